#pragma once
#include <QObject>

#include "core/cadastro/uDadosCadastro.h"
#include "core/cadastro/uManutCadastro.h"

namespace db {
class DataSet;
}

// The product groups that classify products.
const cadastro::Definicao& DefinicaoGruposProdutos();

class TDmGruposProdutos : public cadastro::TDmCadastro {
    Q_OBJECT
public:
    explicit TDmGruposProdutos(QObject* parent = nullptr);
    db::DataSet* const CdsGruposProdutos = lista;  // the list's rows
    static bool Existe(int IdGrupoProdutos);
    // The group's description; empty when there is no such group.
    static QString RetornaDescricaoGrupoProdutos(int IdGrupoProdutos);
};
TDmGruposProdutos& DmGruposProdutos();

class TfDadosGruposProdutos : public cadastro::TfDadosCadastro {
    Q_OBJECT
public:
    explicit TfDadosGruposProdutos(QWidget* parent = nullptr);
};

class TfManutGruposProdutos : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutGruposProdutos(QWidget* parent = nullptr);
};

// The group entry as "Novo_Fora", for the forms that register a group on the spot (F7).
void NovoGrupoProdutosFora();
