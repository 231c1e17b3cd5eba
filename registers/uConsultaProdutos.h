#pragma once
#include "registers/ListaProdutos.h"

const cadastro::Definicao& DefinicaoConsultaProdutos();

// The F12 lookup: prices, stock and location of the active products, from anywhere; it only
// shows.
class TfConsultaProdutos : public TfListaProdutos {
    Q_OBJECT
public:
    explicit TfConsultaProdutos(QWidget* parent = nullptr);
};
