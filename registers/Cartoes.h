#pragma once
#include <QObject>

#include "core/cadastro/uDadosCadastro.h"
#include "core/cadastro/uManutCadastro.h"

class TEditZk;
namespace db {
class DataSet;
}
namespace ui {
class LookupCombo;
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

// The number of instalments typed against the chosen card's maximum: 0 (set back to 1), a card
// not found, or a number above the maximum is told to the user with the focus on the field to
// mend; false then.
bool ChecaNumeroMaxParcelas(TEditZk* numeroParcelas, ui::LookupCombo* cartoes);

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
