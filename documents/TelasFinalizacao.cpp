/*
 * Builds, on the finishing window it is given, the screen part that matches a payment form.
 */
#include "documents/TelasFinalizacao.h"

#include "documents/FinalizaCartao.h"
#include "documents/FinalizaCheque.h"
#include "documents/FinalizaDeposito.h"
#include "documents/FinalizaPrazo.h"
#include "documents/FinalizaVista.h"

namespace finalizacao {

FormaNaTela* TelaDaForma(dominio::FormaPagamentoVenda forma, TfFinalizaDocumento& tela) {
    using F = dominio::FormaPagamentoVenda;
    switch (forma) {
        case F::AVista: return new TfFinalizaVista(tela);
        case F::Deposito: return new TfFinalizaDeposito(tela);
        case F::Cheque: return new TfFinalizaCheque(tela);
        case F::APrazo: return new TfFinalizaPrazo(tela);
        case F::Cartao: return new TfFinalizaCartao(tela);
    }
    // Reached only when `forma` holds none of the five values above, so a caller has to allow for
    // null.
    return nullptr;
}

}  // namespace finalizacao
