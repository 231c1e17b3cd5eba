#pragma once
#include "core/cadastro/Cadastro.h"

// The customer attendances (`atendimentos_clientes`): the list's rows.
class TDmAtendimentosClientes : public cadastro::TDmCadastro {
    Q_OBJECT
public:
    explicit TDmAtendimentosClientes(QObject* parent = nullptr);
    db::DataSet* const CdsAtendimentosClientes = lista;
};
TDmAtendimentosClientes& DmAtendimentosClientes();
