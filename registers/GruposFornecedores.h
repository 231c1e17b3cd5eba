/*
 * Ties the supplier group definition to the generic module, entry form and list, and adds two
 * static lookups to the module. They can be called without creating the module, since they use no
 * member of it.
 */
#pragma once
#include "core/cadastro/Classes.h"

// The supplier groups that classify suppliers.
const cadastro::Definicao& DefinicaoGruposFornecedores();

class TDmGruposFornecedores : public cadastro::ModuloDe<DefinicaoGruposFornecedores> {
    Q_OBJECT
public:
    using ModuloDe::ModuloDe;
    db::DataSet* const CdsGruposFornecedores = lista;
    // The group's description; empty when there is no such group.
    static QString RetornaDescricaoGrupoFornecedores(int IdGrupoFornecedores);
    // Whether a group with this code is stored in the database at the time of the call.
    static bool Existe(int IdGrupoFornecedores);
};
inline TDmGruposFornecedores& DmGruposFornecedores() {
    return cadastro::Unico<TDmGruposFornecedores>();
}

class TfDadosGruposFornecedores : public cadastro::EntradaDe<DefinicaoGruposFornecedores> {
    Q_OBJECT
public:
    using EntradaDe::EntradaDe;
};

class TfManutGruposFornecedores
    : public cadastro::ListaDe<DefinicaoGruposFornecedores, TfDadosGruposFornecedores,
                               DmGruposFornecedores> {
    Q_OBJECT
public:
    using ListaDe::ListaDe;
};
