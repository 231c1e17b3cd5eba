#pragma once
#include <QObject>

#include "core/cadastro/uDadosCadastro.h"
#include "core/cadastro/uManutCadastro.h"

namespace db {
class DataSet;
}

// The places in the stock where products are kept.
const cadastro::Definicao& DefinicaoLocalizacoes();

class TDmLocalizacoes : public cadastro::TDmCadastro {
    Q_OBJECT
public:
    explicit TDmLocalizacoes(QObject* parent = nullptr);
    db::DataSet* const cdsLocalizacoes = lista;  // the list's rows
};
TDmLocalizacoes& DmLocalizacoes();

class TfDadosLocalizacoes : public cadastro::TfDadosCadastro {
    Q_OBJECT
public:
    explicit TfDadosLocalizacoes(QWidget* parent = nullptr);
};

class TfManutLocalizacoes : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutLocalizacoes(QWidget* parent = nullptr);
};

// The location entry as "Novo_Fora", for the product form's F7.
void NovaLocalizacaoFora();
