#pragma once
#include "core/cadastro/uDadosCadastro.h"
#include "core/cadastro/uManutCadastro.h"

// The supplier groups that classify suppliers.
const cadastro::Definicao& DefinicaoGruposFornecedores();

class TDmGruposFornecedores : public cadastro::TDmCadastro {
    Q_OBJECT
public:
    explicit TDmGruposFornecedores(QObject* parent = nullptr);
    db::DataSet* const CdsGruposFornecedores = lista;
    // The group's description; empty when there is no such group.
    static QString RetornaDescricaoGrupoFornecedores(int IdGrupoFornecedores);
    static bool Existe(int IdGrupoFornecedores);
};
TDmGruposFornecedores& DmGruposFornecedores();

class TfDadosGruposFornecedores : public cadastro::TfDadosCadastro {
    Q_OBJECT
public:
    explicit TfDadosGruposFornecedores(QWidget* parent = nullptr);
};

class TfManutGruposFornecedores : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutGruposFornecedores(QWidget* parent = nullptr);
};
