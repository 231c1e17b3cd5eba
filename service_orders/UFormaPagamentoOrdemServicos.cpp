/*
 * Lets the user choose how a service order is paid and hands the order to the finishing form for
 * that choice. The order given to abre stays in Ordem while the modal chooser runs; confere can
 * refuse a form of payment, and abreForma opens the screen with the same order.
 * RegistraFinalizacao puts two functions into the entry form's hooks, one for choosing the payment
 * and one for viewing it, so it has to run before the entry form uses them.
 */
#include "service_orders/UFormaPagamentoOrdemServicos.h"

#include "core/Mensagens.h"
#include "core/ambiente/OrdemServico.h"
#include "core/controls/EditZk.h"
#include "documents/Pagamentos.h"
#include "platform/db/DataSet.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/FinalizaOrdemServicos.h"
#include "service_orders/uDadosOrdensServicos.h"
#include "service_orders/uFinalizaOrdemServicos.h"

using F = dominio::FormaPagamentoVenda;

TfFormaPagamentoOrdemServicos::TfFormaPagamentoOrdemServicos(QWidget* parent)
    : TfFormaPagamentoDocumento(
          parent, {.tipo = &FinalizacaoOrdemServicos(),
                   .nomeObjeto = QStringLiteral("fFormaPagamentoOrdemServicos"),
                   .deixaAtrasada = [] {
                       return AmbOrdemServico().AMB_OrdemServico_DeixarFinalizarContaAtrasada;
                   }}) {}

TfFormaPagamentoOrdemServicos& FormaPagamentoOrdemServicos() {
    // Created on the first call and kept for the rest of the run, so the same dialog and its Ordem
    // pointer serve successive orders.
    static auto* f = new TfFormaPagamentoOrdemServicos;
    return *f;
}

void TfFormaPagamentoOrdemServicos::abre(TfDadosOrdensServicos& ordem) {
    // Set before the modal loop starts, because confere and abreForma dereference Ordem without
    // testing it.
    Ordem = &ordem;
    showModal();
}

qint64 TfFormaPagamentoOrdemServicos::idCliente() const {
    db::DataSet& o = *DmOrdensServicos().CdsOrdensServicos;
    // Returns 0 for the customer when the order dataset is closed or has no row.
    return o.isActive() && !o.isEmpty() ? o.field(QStringLiteral("ID_CLIENTE")).asInteger() : 0;
}

bool TfFormaPagamentoOrdemServicos::confere(F forma) {
    // The cash screen finishes whatever the order holds; an empty one is refused here.
    if (pagamento::DaForma(forma).deixa == pagamento::Forma::Deixa::Caixa &&
        DmOrdensServicos().CdsProdutosOrdemServicos->recordCount() +
                DmOrdensServicos().CdsServicosOrdemServicos->recordCount() ==
            0) {
        ExibeMensagem(
            QStringLiteral("Não é possível finalizar uma ordem de serviços sem nenhum "
                           "produto ou serviço cadastrado."));
        return false;
    }
    // The id is copied into the lambda, which works out the amount when it is called: lines of 500
    // with advances of 200 need credit for 300.
    const qint64 id = Ordem->idDocumento();
    // The credit the order still needs: its lines less the advances, before any discount.
    return confereCliente(forma, !Ordem->edCodCli->text().trimmed().isEmpty(),
                          QStringLiteral("Para finalizar uma ordem de serviços a prazo é "
                                         "necessário que o cliente esteja cadastrado."),
                          [id] {
                              return TDmOrdensServicos::RetornaValorTotal(id) -
                                     TDmOrdensServicos::RetornaTotalAdiantamentos(id);
                          });
}

void TfFormaPagamentoOrdemServicos::abreForma(F forma) {
    finalizacao::TelaDe<TfFinalizaOrdemServicos>(forma).abre(*Ordem);
}

namespace ordens_servicos {

void RegistraFinalizacao() {
    TfDadosOrdensServicos::ganchos().formaPagamento = [](TfDadosOrdensServicos& f) {
        FormaPagamentoOrdemServicos().abre(f);
    };
    // A finished order shows the form it was paid with, read-only.
    TfDadosOrdensServicos::ganchos().consultaFinalizacao = [](TfDadosOrdensServicos& f) {
        const QString letra = DmOrdensServicos()
                                  .CdsOrdensServicos->field(QStringLiteral("FORMA_PAGAMENTO"))
                                  .asString()
                                  .trimmed();
        // A letter that matches no form of payment gives null, and the view then opens nothing.
        const finalizacao::FormaPagamento* forma = FinalizacaoOrdemServicos().porLetra(letra);
        if (!forma) return;
        finalizacao::TelaDe<TfFinalizaOrdemServicos>(forma->forma).abre(f);
    };
}

}  // namespace ordens_servicos
