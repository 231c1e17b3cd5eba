#pragma once
#include <QObject>

#include "core/cadastro/uDadosCadastro.h"
#include "core/cadastro/uManutCadastro.h"
#include "platform/db/Connection.h"

namespace db {
class DataSet;
}

// The product subgroups, each inside one product group.
const cadastro::Definicao& DefinicaoSubgruposProdutos();

class TDmSubgruposProdutos : public cadastro::TDmCadastro {
    Q_OBJECT
public:
    explicit TDmSubgruposProdutos(QObject* parent = nullptr);
    db::DataSet* const CdsSubgruposProdutos =
        lista;  // the list's rows, with DESCRICAO_GRUPO_PRODUTOS
    // True only when the subgroup exists in that group.
    static bool Existe(int IdSubgrupoProdutos, int IdGrupoProdutos);
    static QString RetornaDescricaoSubGrupoProdutos(int IdSubGrupoProdutos);
};
TDmSubgruposProdutos& DmSubgruposProdutos();

class TfDadosSubGruposProdutos : public cadastro::TfDadosCadastro {
    Q_OBJECT
public:
    explicit TfDadosSubGruposProdutos(QWidget* parent = nullptr);
    // Inside the caller's transaction: the subgroup's group and description, and its products
    // follow it into the group.
    static bool Alterar(int IdSubGrupoProdutos, int IdGrupoProdutos, const QString& Descricao,
                        db::Connection& c = db::Connection::instance());
};

class TfManutSubGruposProdutos : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutSubGruposProdutos(QWidget* parent = nullptr);
};

// The subgroup entry as "Novo_Fora", for the product form's F7.
void NovoSubgrupoProdutosFora();
