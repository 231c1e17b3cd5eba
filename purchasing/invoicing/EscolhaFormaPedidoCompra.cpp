/*
 * Lets the clerk choose how a purchase order is invoiced and opens the matching invoice window.
 * RegistraFaturamento hooks it into the order's entry form: `faturar` sets `Local`, then calls
 * abre, which must set `Pedido` before the modal window runs, because confere and abreForma read
 * the order through it. A stored invoice is shown by its form's letter, without the chooser.
 */
#include "purchasing/invoicing/EscolhaFormaPedidoCompra.h"

#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "documents/TelasFinalizacao.h"
#include "purchasing/invoicing/FaturamentoPedidoCompra.h"
#include "purchasing/invoicing/uFaturaPedidoCompra.h"
#include "purchasing/orders/uDadosPedidosCompras.h"

using F = dominio::FormaPagamentoVenda;

TfFormaPagamentoPedidoCompra::TfFormaPagamentoPedidoCompra(QWidget* parent)
    : TfFormaPagamentoDocumento(parent,
                                {.tipo = &FaturamentoPedidoCompra(),
                                 .nomeObjeto = QStringLiteral("fFormaPagamentoPedidoCompra")}),
      btnTransferencia(findChild<TBitBtnZk*>(QStringLiteral("btnTransferencia"))) {}

void TfFormaPagamentoPedidoCompra::abre(TfDadosPedidosCompras& pedido) {
    Pedido = &pedido;
    showModal();
}

qint64 TfFormaPagamentoPedidoCompra::idCliente() const {
    return 0;  // a supplier has no credit to check
}

bool TfFormaPagamentoPedidoCompra::confere(F forma) {
    const finalizacao::FormaPagamento& linha = FaturamentoPedidoCompra().forma(forma);
    // Only the field's text is looked at: blanks count as no supplier, and a typed code passes
    // here without being looked up in the register.
    if (linha.semFornecedor || !Pedido->edCodFor->text().trimmed().isEmpty()) return true;
    // A form added beside the program's is refused alike, in its own caption.
    ExibeMensagem(linha.palavra("semFornecedor",
                                QStringLiteral("Para faturar um pedido com %1 é necessário que o "
                                               "fornecedor esteja cadastrado.")
                                    .arg(linha.rotulo)));
    return false;
}

void TfFormaPagamentoPedidoCompra::abreForma(F forma) {
    finalizacao::TelaDe<TfFaturaPedidoCompra>(forma).abre(*Pedido);
}

TfFormaPagamentoPedidoCompra& FormaPagamentoPedidoCompra() {
    // One window without a parent, made on first use and kept, so `Local` and `Pedido` hold the
    // last call's values until set again.
    static auto* f = new TfFormaPagamentoPedidoCompra;
    return *f;
}

namespace purchasing {

void RegistraFaturamento() {
    auto& g = TfDadosPedidosCompras::ganchos();
    g.faturar = [](TfDadosPedidosCompras& pedido) {
        FormaPagamentoPedidoCompra().Local = kFaturar;
        FormaPagamentoPedidoCompra().abre(pedido);
    };
    g.consultaFaturamento = [](TfDadosPedidosCompras& pedido, const QString& letra) {
        const finalizacao::FormaPagamento* forma = FaturamentoPedidoCompra().porLetra(letra);
        // A letter that matches no form opens nothing and tells nothing.
        if (!forma) return;
        finalizacao::TelaDe<TfFaturaPedidoCompra>(forma->forma).abre(pedido);
    };
}

}  // namespace purchasing
