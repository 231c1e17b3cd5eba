#include "purchasing/invoicing/EscolhaFormaPedidoCompra.h"

#include "core/Mensagens.h"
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
      btnTransferencia(botao(F::Deposito)) {}

void TfFormaPagamentoPedidoCompra::abre(TfDadosPedidosCompras& pedido) {
    Pedido = &pedido;
    showModal();
}

qint64 TfFormaPagamentoPedidoCompra::idCliente() const {
    return 0;  // a supplier has no credit to check
}

bool TfFormaPagamentoPedidoCompra::confere(F forma) {
    if (forma == F::AVista || !Pedido->edCodFor->text().trimmed().isEmpty()) return true;
    const std::pair<F, const char*> semFornecedor[] = {
        {F::APrazo,
         "Para faturar um pedido a prazo é necessário que o fornecedor esteja cadastrado."},
        {F::Cheque,
         "Para faturar um pedido com cheques é necessário que o fornecedor esteja cadastrado."},
        {F::Deposito,
         "Para faturar um pedido com PIX/transferência é necessário que o fornecedor esteja "
         "cadastrado."}};
    for (const auto& [f, texto] : semFornecedor)
        if (f == forma) {
            ExibeMensagem(QString::fromUtf8(texto));
            return false;
        }
    // A form added beside these is refused alike, in its own caption.
    ExibeMensagem(QStringLiteral("Para faturar um pedido com %1 é necessário que o fornecedor "
                                 "esteja cadastrado.")
                      .arg(FaturamentoPedidoCompra().forma(forma).rotulo));
    return false;
}

void TfFormaPagamentoPedidoCompra::abreForma(F forma) {
    finalizacao::TelaDe<TfFaturaPedidoCompra>(forma).abre(*Pedido);
}

TfFormaPagamentoPedidoCompra& FormaPagamentoPedidoCompra() {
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
        if (!forma) return;
        finalizacao::TelaDe<TfFaturaPedidoCompra>(forma->forma).abre(pedido);
    };
}

}  // namespace purchasing
