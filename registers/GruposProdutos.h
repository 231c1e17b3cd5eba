#pragma once
#include <QObject>

#include "core/cadastro/Classes.h"

namespace db {
class DataSet;
}

// The product groups that classify products.
const cadastro::Definicao& DefinicaoGruposProdutos();

class TDmGruposProdutos : public cadastro::ModuloDe<DefinicaoGruposProdutos> {
    Q_OBJECT
public:
    using ModuloDe::ModuloDe;
    db::DataSet* const CdsGruposProdutos = lista;  // the list's rows
    static bool Existe(int IdGrupoProdutos);
    // The group's description; empty when there is no such group.
    static QString RetornaDescricaoGrupoProdutos(int IdGrupoProdutos);
};
inline TDmGruposProdutos& DmGruposProdutos() {
    return cadastro::Unico<TDmGruposProdutos>();
}

class TfDadosGruposProdutos : public cadastro::EntradaDe<DefinicaoGruposProdutos> {
    Q_OBJECT
public:
    using EntradaDe::EntradaDe;
};

class TfManutGruposProdutos
    : public cadastro::ListaDe<DefinicaoGruposProdutos, TfDadosGruposProdutos, DmGruposProdutos> {
    Q_OBJECT
public:
    using ListaDe::ListaDe;
};

// The group entry as "Novo_Fora", for the forms that register a group on the spot (F7).
void NovoGrupoProdutosFora();
