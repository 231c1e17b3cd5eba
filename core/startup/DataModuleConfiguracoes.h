#pragma once

// The general settings row (table `configuracoes`, one row without key).
class TdmConfiguracoes {
public:
    static TdmConfiguracoes& instancia();

    // Switches login off in the database (in the caller's transaction, if any) and in AMB_Login.
    // Database errors reach the caller.
    void DesabilitaLogin();
};
