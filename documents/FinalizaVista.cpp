/*
 * Finishes a document paid in cash: once the window's check passes, the request, complement and
 * payment form are read first and then written by GravaComoVista inside conclui.
 */
#include "documents/FinalizaVista.h"

#include "documents/Pagamentos.h"
#include "documents/TelasFinalizacao.h"

void TfFinalizaVista::confirma() {
    if (!tela.confere()) return;
    const pagamento::VistaPedido dados = tela.pedido();
    const finalizacao::Complemento extra = tela.complemento();
    const dominio::FormaPagamentoVenda forma = tela.linha().forma;
    tela.conclui(
        [&](db::Connection& c) { pagamento::GravaComoVista(forma, tela.tipo(), dados, c, extra); });
}

FormaNaTela* finalizacao::TelaVista(TfFinalizaDocumento& janela) {
    return new TfFinalizaVista(janela);
}
