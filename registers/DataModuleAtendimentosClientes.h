/*
 * Declares the data module behind the attendances list, a TDmCadastro whose inherited dataset
 * lista is also reachable as CdsAtendimentosClientes, the same object.
 */
#pragma once
#include "core/cadastro/Cadastro.h"
#include "core/cadastro/Classes.h"

// The customer attendances (`atendimentos_clientes`): the list's rows.
class TDmAtendimentosClientes : public cadastro::TDmCadastro {
    Q_OBJECT
public:
    explicit TDmAtendimentosClientes(QObject* parent = nullptr);
    db::DataSet* const CdsAtendimentosClientes = lista;
};
inline TDmAtendimentosClientes& DmAtendimentosClientes() {
    return cadastro::Unico<TDmAtendimentosClientes>();
}
