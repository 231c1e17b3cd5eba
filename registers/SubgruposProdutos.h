#pragma once
#include <QObject>

#include "core/cadastro/Classes.h"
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
inline TDmSubgruposProdutos& DmSubgruposProdutos() {
    return cadastro::Unico<TDmSubgruposProdutos>();
}

class TfDadosSubGruposProdutos : public cadastro::EntradaDe<DefinicaoSubgruposProdutos> {
    Q_OBJECT
public:
    using EntradaDe::EntradaDe;
    // Inside the caller's transaction: the subgroup's group and description, and its products
    // follow it into the group.
    static bool Alterar(int IdSubGrupoProdutos, int IdGrupoProdutos, const QString& Descricao,
                        db::Connection& c = db::Connection::instance());
};

class TfManutSubGruposProdutos
    : public cadastro::ListaDe<DefinicaoSubgruposProdutos, TfDadosSubGruposProdutos,
                               DmSubgruposProdutos> {
    Q_OBJECT
public:
    using ListaDe::ListaDe;
};

// The subgroup entry as "Novo_Fora", for the product form's F7.
void NovoSubgrupoProdutosFora();
