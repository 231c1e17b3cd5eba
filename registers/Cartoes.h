#pragma once
#include <QObject>

#include "core/cadastro/uDadosCadastro.h"
#include "core/cadastro/uManutCadastro.h"

namespace db {
class DataSet;
}

// The cards and agreements customers pay with: fees, instalments and where the money goes.
const cadastro::Definicao& DefinicaoCartoes();

class TDmCartoes : public cadastro::TDmCadastro {
    Q_OBJECT
public:
    explicit TDmCartoes(QObject* parent = nullptr);
    db::DataSet* const CdsCartoes = lista;  // the list's rows

    // The most instalments a transaction may have; 0 when the card does not exist.
    static int GetNroMaxParcelas(qint64 IdCartao);
    // Empty when the card does not exist.
    static QString GetNomeCartao(qint64 IdCartao);
};
TDmCartoes& DmCartoes();

class TfDadosCartoes : public cadastro::TfDadosCadastro {
    Q_OBJECT
public:
    explicit TfDadosCartoes(QWidget* parent = nullptr);
};

class TfManutCartoes : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutCartoes(QWidget* parent = nullptr);
};
