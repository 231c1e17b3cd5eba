#pragma once
#include <QObject>

#include "core/cadastro/Classes.h"

namespace db {
class DataSet;
}

// The places in the stock where products are kept.
const cadastro::Definicao& DefinicaoLocalizacoes();

class TDmLocalizacoes : public cadastro::ModuloDe<DefinicaoLocalizacoes> {
    Q_OBJECT
public:
    using ModuloDe::ModuloDe;
    db::DataSet* const cdsLocalizacoes = lista;  // the list's rows
};
inline TDmLocalizacoes& DmLocalizacoes() {
    return cadastro::Unico<TDmLocalizacoes>();
}

class TfDadosLocalizacoes : public cadastro::EntradaDe<DefinicaoLocalizacoes> {
    Q_OBJECT
public:
    using EntradaDe::EntradaDe;
};

class TfManutLocalizacoes
    : public cadastro::ListaDe<DefinicaoLocalizacoes, TfDadosLocalizacoes, DmLocalizacoes> {
    Q_OBJECT
public:
    using ListaDe::ListaDe;
};

// The location entry as "Novo_Fora", for the product form's F7.
void NovaLocalizacaoFora();
