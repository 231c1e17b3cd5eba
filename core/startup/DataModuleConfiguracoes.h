#pragma once

// The general settings row (table `configuracoes`, one row without key).
class TdmConfiguracoes {
public:
    static TdmConfiguracoes& instancia();

    // Writes the login switch, in the caller's transaction. Database errors reach the caller.
    void GravaLogin(bool ligado);
    // Switches login off in the database, in the caller's save or one of its own, and in
    // AMB_Login. Database errors reach the caller.
    void DesabilitaLogin();
};
