/*
 * Binds the customer group definition to the generic module, entry form and list; the list also
 * takes the accessor DmGruposClientes, which gives it the module.
 */
#pragma once
#include "core/cadastro/Classes.h"

// The customer groups that classify customers.
const cadastro::Definicao& DefinicaoGruposClientes();

class TDmGruposClientes : public cadastro::ModuloDe<DefinicaoGruposClientes> {
    Q_OBJECT
public:
    using ModuloDe::ModuloDe;
    // Set from the inherited lista, which exists already because the base is constructed first.
    db::DataSet* const CdsGruposClientes = lista;
};
inline TDmGruposClientes& DmGruposClientes() {
    return cadastro::Unico<TDmGruposClientes>();
}

class TfDadosGruposClientes : public cadastro::EntradaDe<DefinicaoGruposClientes> {
    Q_OBJECT
public:
    using EntradaDe::EntradaDe;
};

class TfManutGruposClientes
    : public cadastro::ListaDe<DefinicaoGruposClientes, TfDadosGruposClientes, DmGruposClientes> {
    Q_OBJECT
public:
    using ListaDe::ListaDe;
};
