/*
 * Finishes a sale by card or agreement. On showing, the card block is reset, the sale's amounts
 * are put up and, for a finished sale, the stored plan is laid over them. While typing, a change
 * of discount, instalments, interest or down payment runs CalculaValorTotal, where the base's net
 * amount feeds the card block. Confirming recomputes, passes the checks, writes one CartaoPedido
 * through grava and copies its plan to the list's row. The window is created once and reused, so
 * formShow has to clear what the last sale left.
 */
#include "sales/uFinalizaVendaCartao.h"

#include <QGridLayout>

#include "core/Dominio.h"
#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "platform/db/DataSet.h"
#include "platform/ui/LookupCombo.h"
#include "registers/Cartoes.h"
#include "sales/DataModuleVendas.h"

using db::Currency;

// The field pointers are shortcuts to the card block's own widgets. Members are initialised in the
// order the header declares them, so Cartao has to stay declared ahead of them.
TfFinalizaVendaCartao::TfFinalizaVendaCartao(QWidget* parent)
    : TfFinalizaVenda(parent),
      Cartao(new BlocoCartao(this, DmVendas().CdsCartoes)),
      cbCartoes(Cartao->cbCartoes),
      edNumeroParcelas(Cartao->edNumeroParcelas),
      edJuros(Cartao->edJuros),
      edEntrada(Cartao->edEntrada),
      edValorParcela(Cartao->edValorParcela),
      edValorTotalDescontoJuros(Cartao->edValorTotalDescontoJuros) {
    setObjectName(QStringLiteral("fFinalizaVendaCartao"));
    setWindowTitle(QStringLiteral("Finalização da Venda com Cartão/Convênio"));

    // The card comes first: the rows the base laid out move one down.
    for (int linha = linhaCampos_ - 1; linha >= 0; --linha)
        for (int coluna = 0; coluna < 2; ++coluna) {
            // Going from the last row up keeps the target row free: with three rows, 2, 1 and 0 go
            // to 3, 2 and 1. From the top down, row 0 would land on row 1 before that one had
            // moved. Both columns of each row must hold a widget, since the item is used
            // unchecked.
            QWidget* w = campos_->itemAtPosition(linha, coluna)->widget();
            campos_->removeWidget(w);
            campos_->addWidget(w, linha + 1, coluna);
        }
    campos_->addWidget(new TLabelZk(QStringLiteral("Cartão/Convênio"), this), 0, 0);
    campos_->addWidget(cbCartoes, 0, 1);
    // The card's row went in without adicionaCampo, so the row count is moved on by hand.
    ++linhaCampos_;
    adicionaCampo(QStringLiteral("Nro. de Parcelas"), edNumeroParcelas);
    adicionaCampo(QStringLiteral("Juros nas Parcelas(%)"), edJuros);
    adicionaCampo(QStringLiteral("Entrada(R$)"), edEntrada);
    adicionaCampo(QStringLiteral("Valor de Cada Parcela"), edValorParcela);
    adicionaCampo(QStringLiteral("Valor Total com Desconto e Juros"), edValorTotalDescontoJuros);
    setTabOrder(cbCartoes, cbDescRP);
    setTabOrder(cbDescRP, edDesconto);
    setTabOrder(edDesconto, edNumeroParcelas);
    setTabOrder(edNumeroParcelas, edJuros);
    setTabOrder(edJuros, edEntrada);
    setTabOrder(edEntrada, btnConfirmar);
    setTabOrder(btnConfirmar, btnFechar);

    connect(edNumeroParcelas, &TEditZk::exited, this, [this] {
        // The answer is not used here: the amounts are worked out again whether or not the number
        // was accepted. Confirming is where a refusal stops the sale.
        ChecaNumeroMaxParcelas();
        CalculaValorTotal();
    });
    // After the base's own handling of the discount, which leaves the net amount.
    connect(cbDescRP, &QComboBox::currentIndexChanged, this, [this] { CalculaValorTotal(); });
    connect(edDesconto, &TEditZk::exited, this, [this] { CalculaValorTotal(); });
    connect(edJuros, &TEditZk::exited, this, [this] { CalculaValorTotal(); });
    connect(edEntrada, &TEditZk::exited, this, [this] { CalculaValorTotal(); });
}

TfFinalizaVendaCartao& FinalizaVendaCartao() {
    static auto* f = new TfFinalizaVendaCartao;
    return *f;
}

void TfFinalizaVendaCartao::formShow() {
    if (!Cartao->reinicia(consultando())) {
        ExibeMensagem(
            QStringLiteral("Nenhum cartão/convênio cadastrado, antes de finalizar a venda "
                           "com cartão/convênio é necessário ter pelo menos 1 "
                           "cartão/convênio cadastrado no sistema."));
        fecharAoMostrar();
        return;
    }
    reinicia();
    if (!mostraVenda()) return;
    CalculaValorTotal();
    if (!consultando()) {
        cbCartoes->setFocus();
        return;
    }
    db::DataSet& v = *DmVendas().CdsVendas;
    // The stored plan comes from the current row of the sales list; without one, the amounts just
    // calculated stay.
    if (!v.isActive() || v.isEmpty()) return;
    Cartao->mostraGravado(v.field(QStringLiteral("ID_CARTAO")).asInteger(),
                          int(v.field(QStringLiteral("NUMERO_PARCELAS")).asInteger()),
                          v.field(QStringLiteral("VALOR_TOTAL")).asCurrency(),
                          v.field(QStringLiteral("ENTRADA")).asCurrency(),
                          v.field(QStringLiteral("JUROS")).asCurrency());
    btnFechar->setFocus();
}

void TfFinalizaVendaCartao::hideEvent(QHideEvent* e) {
    DmVendas().CdsCartoes->close();
    TfFinalizaVenda::hideEvent(e);
}

bool TfFinalizaVendaCartao::CalculaValorTotal() {
    if (!TfFinalizaVenda::CalculaValorTotal()) return false;
    // The base must have succeeded first, as it leaves in this field the net amount the card block
    // starts from.
    Cartao->calcula(core::ConverteTextoMoeda(edValorTotalComDescontos->text()));
    return true;
}

bool TfFinalizaVendaCartao::ChecaNumeroMaxParcelas() {
    return Cartao->ChecaNumeroMaxParcelas();
}

pagamento::CartaoPedido TfFinalizaVendaCartao::dados() const {
    pagamento::CartaoPedido d;
    d.idDocumento = Venda->idDocumento();
    d.total = total();
    d.desconto = desconto();
    Cartao->dados(d);
    return d;
}

void TfFinalizaVendaCartao::btnConfirmarClick() {
    if (!CalculaValorTotal()) return;
    const Currency liquido = core::ConverteTextoMoeda(edValorTotalComDescontos->text());
    // Something must be left for the card: on a net amount of 100.00 a down payment of 100.00 is
    // refused and 99.99 passes.
    if (liquido <= reais(edEntrada)) {
        ExibeMensagem(
            QStringLiteral("O valor da entrada deve ser menor que o valor total com "
                           "descontos."));
        return;
    }
    if (!ChecaNumeroMaxParcelas()) return;
    if (!ChecaDescontoMaximo()) {
        CalculaValorTotal();  // the discount was reset
        return;
    }
    // Taken after the checks, so a discount they reset is never stored; the write, the list's row
    // and the closing message all use this one copy.
    const pagamento::CartaoPedido d = dados();
    if (!grava([&d](db::Connection& c) { pagamento::GravaCartao(d, c); })) return;
    // The plan too, so that consulting the sale from the list shows it before a refresh.
    Venda->espelha([&d](db::DataSet& ds) {
        // Together with VALOR_TOTAL, these are the columns formShow reads back for a finished
        // sale.
        ds.setValue(QStringLiteral("ID_CARTAO"), d.idCartao);
        ds.setValue(QStringLiteral("NUMERO_PARCELAS"), qint64(d.numeroParcelas));
        ds.setValue(QStringLiteral("ENTRADA"), d.entrada);
        ds.setValue(QStringLiteral("JUROS"), d.juros);
    });
    concluida(dominio::FormaPagamentoVenda::Cartao,
              QStringLiteral("Venda %1 finalizada com cartão/convênio."), d.valorTotal);
}
