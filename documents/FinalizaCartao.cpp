/*
 * Pays a document by card inside a window that the document kind supplies. The constructor threads
 * the card block's fields through that window's grid and tab order, then connects the inputs to a
 * recalculation. Data runs one way: the window works out the net amount from its discounts, and
 * the card block takes that amount and the advances to work out the plan. Confirming repeats the
 * calculation, applies the checks in order and hands the window two callbacks, one writing through
 * a connection and one filling a row. Showing the form either starts a new plan or displays a
 * stored one.
 */
#include "documents/FinalizaCartao.h"

#include <QGridLayout>
#include <initializer_list>

#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "documents/BlocoCartao.h"
#include "documents/TelasFinalizacao.h"
#include "platform/db/DataSet.h"
#include "platform/ui/LookupCombo.h"

// The field pointers are aliases of the block's own widgets. They can be read from Cartao here
// because the header declares Cartao before them, and members are initialised in declaration
// order.
TfFinalizaCartao::TfFinalizaCartao(TfFinalizaDocumento& t)
    : FormaNaTela(t),
      Cartao(new BlocoCartao(&t)),
      cbCartoes(Cartao->cbCartoes),
      edNumeroParcelas(Cartao->edNumeroParcelas),
      edJuros(Cartao->edJuros),
      edEntrada(Cartao->edEntrada),
      edValorParcela(Cartao->edValorParcela),
      edValorTotalDescontoJuros(Cartao->edValorTotalDescontoJuros) {
    const bool primeiro = t.palavras().cartaoPrimeiro;
    if (primeiro) {
        // The rows the window laid out move one down.
        QGridLayout* g = t.campos_;
        // Goes from the last row up so that each target row is already free: with three rows, 2
        // moves to 3, 1 to 2 and 0 to 1, which empties row 0. Both columns of every row must hold
        // a widget, as each cell is dereferenced.
        for (int l = t.linhaCampos_ - 1; l >= 0; --l)
            for (int c = 0; c < 2; ++c) {
                QWidget* w = g->itemAtPosition(l, c)->widget();
                g->removeWidget(w);
                g->addWidget(w, l + 1, c);
            }
        auto* rotulo = new TLabelZk(QStringLiteral("Cartão/Convênio"), &t);
        rotulo->setBuddy(cbCartoes);  // a refusal names the field by it
        g->addWidget(rotulo, 0, 0);
        g->addWidget(cbCartoes, 0, 1);
        ++t.linhaCampos_;
    }
    t.adicionaCampo(QStringLiteral("Nro. de Parcelas"), edNumeroParcelas);
    t.adicionaCampo(QStringLiteral("Juros nas Parcelas(%)"), edJuros);
    t.adicionaCampo(QStringLiteral("Entrada(R$)"), edEntrada);
    if (TEditZk* adiantamento = t.campoAdiantamento())
        t.adicionaCampo(QStringLiteral("Adiantamento(R$)"), adiantamento);
    t.adicionaCampo(QStringLiteral("Valor de Cada Parcela"), edValorParcela);
    // The caption is the block's own widget, so the pair is placed by hand. The row counter
    // advances only with the second widget, which keeps both on one row.
    t.campos_->addWidget(Cartao->lbValorUltimaParcela, t.linhaCampos_, 0);
    t.campos_->addWidget(Cartao->edValorUltimaParcela, t.linhaCampos_++, 1);
    t.adicionaCampo(QStringLiteral("Valor Total com Desconto e Juros"), edValorTotalDescontoJuros);
    if (!primeiro) t.adicionaCampo(QStringLiteral("Cartão/Convênio"), cbCartoes);

    if (primeiro) {
        QWidget::setTabOrder(cbCartoes, t.cbDescRP);
        QWidget::setTabOrder(t.cbDescRP, t.edDesconto);
    }
    // The card list, where it is not first, is the last field on the screen.
    QWidget* antes = t.edDesconto2 ? t.edDesconto2 : t.edDesconto;
    // Null entries are skipped without breaking the chain, because `antes` moves on only past a
    // widget that was linked.
    for (QWidget* w :
         {static_cast<QWidget*>(edNumeroParcelas), static_cast<QWidget*>(edJuros),
          static_cast<QWidget*>(edEntrada), primeiro ? nullptr : static_cast<QWidget*>(cbCartoes),
          static_cast<QWidget*>(t.btnConfirmar), static_cast<QWidget*>(t.btnFechar)}) {
        if (!w) continue;
        QWidget::setTabOrder(antes, w);
        antes = w;
    }

    // The result of the limit check is not used here; confirma() runs it again and stops on a
    // refusal.
    connect(edNumeroParcelas, &TEditZk::exited, this, [this] {
        Cartao->ChecaNumeroMaxParcelas();
        CalculaValorTotal();
    });
    // After the window's own handling of the discounts, which leaves the net amount.
    for (QComboBox* c : std::initializer_list<QComboBox*>{t.cbDescRP, t.cbDescRP2})
        if (c) connect(c, &QComboBox::currentIndexChanged, this, [this] { CalculaValorTotal(); });
    for (TEditZk* e : {t.edDesconto, t.edDesconto2, edJuros, edEntrada})
        if (e) connect(e, &TEditZk::exited, this, [this] { CalculaValorTotal(); });
}

// False means the window refused its own amounts, and the card block is then left untouched. While
// a stored document is consulted the result is still true, but the block's plan is not
// recalculated.
bool TfFinalizaCartao::CalculaValorTotal() {
    if (!tela.CalculaValorTotal()) return false;
    if (!tela.consultando())
        Cartao->calcula(TfFinalizaDocumento::reais(tela.edValorTotalComDescontos),
                        tela.adiantado());
    return true;
}

void TfFinalizaCartao::confirma() {
    if (!CalculaValorTotal() || !Cartao->ChecaNumeroMaxParcelas()) return;
    // Equality is refused too: with a net amount of 100.00, a down payment of 100.00 would leave
    // nothing for the card.
    if (TfFinalizaDocumento::reais(tela.edValorTotalComDescontos) <= Cartao->entrada())
        return zk::recusaCampo(
            edEntrada,
            QStringLiteral("O valor da entrada deve ser menor que o valor total com descontos."));
    // Tests the smallest instalment, so one at zero or below is enough to refuse the plan.
    // Advances can cause this even when the down payment alone passed the test above.
    if (Cartao->menorParcela() <= db::Currency())
        return tela.recusou(
            QStringLiteral("O valor da(s) parcela(s) deve ser maior que 0, corrija os valores "
                           "de entrada, adiantamento ou descontos."));
    if (!tela.limites()) {
        CalculaValorTotal();  // a discount was reset
        return;
    }
    const pagamento::VistaPedido v = tela.pedido();
    pagamento::CartaoPedido d{.idDocumento = v.idDocumento,
                              .total = v.total,
                              .desconto = v.desconto,
                              .forma = tela.linha().forma};
    Cartao->dados(d, tela.adiantado());
    // Taken from the screen after the last recalculation. The row's VALOR_TOTAL therefore includes
    // interest, while d.total comes from the window's order.
    const db::Currency totalJuros = TfFinalizaDocumento::reais(edValorTotalDescontoJuros);
    const finalizacao::Complemento extra = tela.complemento();
    // Both callbacks capture locals by reference, so conclui() must run them before it returns.
    tela.conclui([&](db::Connection& c) { pagamento::GravaCartao(tela.tipo(), d, c, extra); },
                 [&](db::DataSet& ds) {
                     ds.setValue(QStringLiteral("VALOR_TOTAL"), totalJuros);
                     ds.setValue(QStringLiteral("ID_CARTAO"), d.idCartao);
                     ds.setValue(QStringLiteral("NUMERO_PARCELAS"), qint64(d.numeroParcelas));
                     ds.setValue(QStringLiteral("ENTRADA"), d.entrada);
                     ds.setValue(QStringLiteral("JUROS"), d.juros);
                 });
}

// The block is reset before the window shows its document, and a failed reset closes the form. A
// new document ends with focus on the card list, a stored one on the close button.
void TfFinalizaCartao::mostra() {
    if (!Cartao->reinicia(tela.consultando())) {
        ExibeMensagem(tela.palavras().semCartao);
        return tela.fecharAoMostrar();
    }
    if (!tela.mostra()) return;
    if (!tela.consultando()) {
        if (tela.recusaSemValor()) return;
        CalculaValorTotal();
        cbCartoes->setFocus();
        return;
    }
    db::DataSet* r = tela.registro();
    // Without a stored row there is nothing to fill in, and the fields stay as the reset and the
    // window left them.
    if (!r || !r->isActive() || r->isEmpty()) return;
    auto campo = [r](const char* nome) { return r->field(QLatin1String(nome)); };
    // Advances already paid, as stored (none for a kind without them).
    const db::Currency adiantado =
        tela.campoAdiantamento() ? campo("ADIANTAMENTO").asCurrency() : db::Currency();
    Cartao->mostraGravado(campo("ID_CARTAO").asInteger(), int(campo("NUMERO_PARCELAS").asInteger()),
                          campo("VALOR_TOTAL").asCurrency(), campo("ENTRADA").asCurrency(),
                          campo("JUROS").asCurrency(), adiantado);
    tela.btnFechar->setFocus();
}

FormaNaTela* finalizacao::TelaCartao(TfFinalizaDocumento& janela) {
    return new TfFinalizaCartao(janela);
}
