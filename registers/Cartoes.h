#pragma once
#include <QObject>

#include "core/cadastro/Classes.h"

class TEditZk;
namespace db {
class DataSet;
}
namespace ui {
class LookupCombo;
}

// The cards and agreements customers pay with: fees, instalments and where the money goes.
const cadastro::Definicao& DefinicaoCartoes();

class TDmCartoes : public cadastro::ModuloDe<DefinicaoCartoes> {
    Q_OBJECT
public:
    using ModuloDe::ModuloDe;
    db::DataSet* const CdsCartoes = lista;  // the list's rows

    // The most instalments a transaction may have; 0 when the card does not exist.
    static int GetNroMaxParcelas(qint64 IdCartao);
    // Empty when the card does not exist.
    static QString GetNomeCartao(qint64 IdCartao);
};
inline TDmCartoes& DmCartoes() {
    return cadastro::Unico<TDmCartoes>();
}

// The number of instalments typed against the chosen card's maximum: 0 (set back to 1), a card
// not found, or a number above the maximum is told to the user with the focus on the field to
// mend; false then.
bool ChecaNumeroMaxParcelas(TEditZk* numeroParcelas, ui::LookupCombo* cartoes);

class TfDadosCartoes : public cadastro::EntradaDe<DefinicaoCartoes> {
    Q_OBJECT
public:
    using EntradaDe::EntradaDe;
};

class TfManutCartoes : public cadastro::ListaDe<DefinicaoCartoes, TfDadosCartoes, DmCartoes> {
    Q_OBJECT
public:
    using ListaDe::ListaDe;
};
