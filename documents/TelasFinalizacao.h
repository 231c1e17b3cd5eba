#pragma once
#include <map>

#include "core/Dominio.h"

class FormaNaTela;
class TfFinalizaDocumento;

namespace finalizacao {

// The part a payment form adds to a kind's finishing window, made on it; nullptr for a form
// without one.
FormaNaTela* TelaDaForma(dominio::FormaPagamentoVenda forma, TfFinalizaDocumento& tela);

// A new finishing window of kind `K` (its adapter on TfFinalizaDocumento) in `forma`, the
// payment form's part in it.
template <class K>
K* NovaTela(dominio::FormaPagamentoVenda forma) {
    auto* t = new K(forma);
    t->poeForma();
    return t;
}

// The one finishing window of kind `K` in `forma`, made on first use and kept while the program
// runs.
template <class K>
K& TelaDe(dominio::FormaPagamentoVenda forma) {
    static std::map<dominio::FormaPagamentoVenda, K*> telas;
    K*& t = telas[forma];
    if (!t) t = NovaTela<K>(forma);
    return *t;
}

}  // namespace finalizacao
