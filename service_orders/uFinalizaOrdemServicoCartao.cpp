/*
 * Finishes a service order with a card or agreement, or shows how one was finished. The base form
 * holds the order's totals, discounts and advances, and BlocoCartao the card, instalments,
 * interest and down payment; CalculaValorTotal passes the net total and the advances from the
 * first to the second. Confirming recalculates, validates, writes the finishing and only then
 * updates the order's row in the list.
 */
#include "service_orders/uFinalizaOrdemServicoCartao.h"

#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "platform/db/DataSet.h"
#include "platform/ui/LookupCombo.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/FinalizaOrdemServicos.h"
#include "service_orders/uDadosOrdensServicos.h"

using db::Currency;

// Members are initialised in the order the header declares them, so Cartao must stay declared
// before the aliases that read its controls here.
TfFinalizaOrdemServicoCartao::TfFinalizaOrdemServicoCartao(QWidget* parent)
    : TfFinalizaOrdemServicos(parent, totaisComDescontos(), true),
      Cartao(new BlocoCartao(this, DmOrdensServicos().CdsCartoes)),
      cbCartoes(Cartao->cbCartoes),
      edNumeroParcelas(Cartao->edNumeroParcelas),
      edJuros(Cartao->edJuros),
      edEntrada(Cartao->edEntrada),
      edValorParcela(Cartao->edValorParcela),
      edValorTotalDescontoJuros(Cartao->edValorTotalDescontoJuros) {
    setObjectName(QStringLiteral("fFinalizaOrdemServicoCartao"));
    setWindowTitle(QStringLiteral("Finalização da Ordem de Serviço com Cartão/Convênio"));
    adicionaCampo(QStringLiteral("Nro. de Parcelas"), edNumeroParcelas);
    adicionaCampo(QStringLiteral("Juros nas Parcelas(%)"), edJuros);
    adicionaCampo(QStringLiteral("Entrada(R$)"), edEntrada);
    adicionaCampo(QStringLiteral("Adiantamento(R$)"), edAdiantamento);
    adicionaCampo(QStringLiteral("Valor de Cada Parcela"), edValorParcela);
    adicionaCampo(QStringLiteral("Valor Total com Desconto e Juros"), edValorTotalDescontoJuros);
    adicionaCampo(QStringLiteral("Cartão/Convênio"), cbCartoes);
    setTabOrder(edDescontoS, edNumeroParcelas);
    setTabOrder(edNumeroParcelas, edJuros);
    setTabOrder(edJuros, edEntrada);
    setTabOrder(edEntrada, btnConfirmar);
    setTabOrder(btnConfirmar, btnFechar);
    setTabOrder(btnFechar, cbCartoes);

    // The instalment count has its own handler because its limit is checked before the
    // recalculation, which runs whatever the check answers.
    connect(edNumeroParcelas, &TEditZk::exited, this, [this] {
        ChecaNumeroMaxParcelas();
        CalculaValorTotal();
    });
    recalculaAoMudar([this] { CalculaValorTotal(); },
                     {edDescontoP, edDescontoS, edJuros, edEntrada});
}

// One form serves the whole run and is never destroyed, so formShow has to reset what the previous
// order left.
TfFinalizaOrdemServicoCartao& FinalizaOrdemServicoCartao() {
    static auto* f = new TfFinalizaOrdemServicoCartao;
    return *f;
}

void TfFinalizaOrdemServicoCartao::formShow() {
    // False means there is no card or agreement to choose from, so the form explains why and
    // closes instead of opening unusable.
    if (!Cartao->reinicia(consultando())) {
        ExibeMensagem(
            QStringLiteral("Nenhum cartão/convênio cadastrado, antes de finalizar a ordem de de "
                           "serviços com cartão/convênio é necessário ter pelo menos 1 "
                           "cartão/convênio cadastrado no sistema."));
        fecharAoMostrar();
        return;
    }
    mostraOrdem();
    if (!consultando()) {
        if (recusaSemValor()) return;
        CalculaValorTotal();
        cbCartoes->setFocus();
        return;
    }
    mostraFinalizada();
    db::DataSet& o = *DmOrdensServicos().CdsOrdensServicos;
    // Without a current row there are no stored values to read, and the card block stays as reset.
    if (!o.isActive() || o.isEmpty()) return;
    Cartao->mostraGravado(o.field(QStringLiteral("ID_CARTAO")).asInteger(),
                          int(o.field(QStringLiteral("NUMERO_PARCELAS")).asInteger()),
                          o.field(QStringLiteral("VALOR_TOTAL")).asCurrency(),
                          o.field(QStringLiteral("ENTRADA")).asCurrency(),
                          o.field(QStringLiteral("JUROS")).asCurrency(),
                          o.field(QStringLiteral("ADIANTAMENTO")).asCurrency());
}

bool TfFinalizaOrdemServicoCartao::CalculaValorTotal() {
    if (!TfFinalizaOrdemServicos::CalculaValorTotal()) return false;
    // Skipped when consulting, so the stored figures shown by formShow are not replaced by newly
    // computed ones.
    if (!consultando()) Cartao->calcula(liquido(), adiantamento());
    return true;
}

bool TfFinalizaOrdemServicoCartao::ChecaNumeroMaxParcelas() {
    return Cartao->ChecaNumeroMaxParcelas();
}

// Any failed step returns with the form still open and nothing written, so the user can correct
// the values and confirm again.
void TfFinalizaOrdemServicoCartao::btnConfirmarClick() {
    if (!CalculaValorTotal()) return;
    if (!ChecaNumeroMaxParcelas()) return;
    // Equality is refused too: 100,00 down on a net total of 100,00 leaves nothing for the card.
    if (liquido() <= Cartao->entrada())
        return ExibeMensagem(
            QStringLiteral("O valor da entrada deve ser menor que o valor total com descontos."));
    // Catches what the test above lets through because of the advances: with a net total of
    // 100,00, 40,00 down and 60,00 advanced, the down payment is below the total but the
    // instalments come to zero.
    if (reais(edValorParcela) <= Currency())
        return ExibeMensagem(
            QStringLiteral("O valor da(s) parcela(s) deve ser maior que 0, corrija os valores de "
                           "entrada, adiantamento ou descontos."));
    if (!confereHoraELimites()) return;
    pagamento::CartaoPedido d;
    d.idDocumento = Ordem->idDocumento();
    d.total = totalLado(0);
    d.desconto = descontoLado(0);
    // Fills in the card's part of the request, from which the list's row is also set below.
    Cartao->dados(d, adiantamento());
    const Currency totalJuros = reais(edValorTotalDescontoJuros);
    const finalizacao::Complemento extra = complemento();
    // On failure the list is left alone, as it must show only a finishing that was stored.
    if (!grava([&](db::Connection& c) {
            pagamento::GravaCartao(FinalizacaoOrdemServicos(), d, c, extra);
        }))
        return;
    concluida(dominio::FormaPagamentoVenda::Cartao,
              QStringLiteral("Ordem de serviços %1 finalizada com cartão/convênio."),
              [&](db::DataSet& ds) {
                  ds.setValue(QStringLiteral("VALOR_TOTAL"), totalJuros);
                  ds.setValue(QStringLiteral("ID_CARTAO"), d.idCartao);
                  ds.setValue(QStringLiteral("NUMERO_PARCELAS"), qint64(d.numeroParcelas));
                  ds.setValue(QStringLiteral("ENTRADA"), d.entrada);
                  ds.setValue(QStringLiteral("JUROS"), d.juros);
              });
}
