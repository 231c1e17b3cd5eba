#pragma once
#include <map>

#include "core/Dominio.h"

class FormaNaTela;
class TfFinalizaDocumento;

namespace finalizacao {

// Each payment form's part of a kind's finishing window, made on it: the screen of its row of
// the payment forms' table (`pagamento::Formas()`).
FormaNaTela* TelaVista(TfFinalizaDocumento& janela);
FormaNaTela* TelaDeposito(TfFinalizaDocumento& janela);
FormaNaTela* TelaCheque(TfFinalizaDocumento& janela);
FormaNaTela* TelaPrazo(TfFinalizaDocumento& janela);
FormaNaTela* TelaCartao(TfFinalizaDocumento& janela);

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
