#include "sales/uFinalizaVendaCartao.h"

#include <QGridLayout>

#include "core/Dominio.h"
#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/PlanoParcelas.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "platform/db/DataSet.h"
#include "platform/ui/LookupCombo.h"
#include "registers/Cartoes.h"
#include "sales/DataModuleVendas.h"

using db::Currency;

namespace {

QString juros(Currency v) {
    return zk::formataNumero(v.toString(4), zk::EstiloNumero::Numero, 4)
               .value_or(QStringLiteral("0,0000")) +
           QStringLiteral("%");
}

TEditZk* edit(QWidget* dono, const char* nome) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    e->setNumero(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

TEditZk* valor(QWidget* dono, const char* nome, bool somenteLeitura) {
    TEditZk* e = edit(dono, nome);
    e->setMoeda(true);
    e->setCasaDecimal(2);
    if (somenteLeitura) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

}  // namespace

TfFinalizaVendaCartao::TfFinalizaVendaCartao(QWidget* parent) : TfFinalizaVenda(parent) {
    setObjectName(QStringLiteral("fFinalizaVendaCartao"));
    setWindowTitle(QStringLiteral("Finalização da Venda com Cartão/Convênio"));
    cbCartoes = new ui::LookupCombo(this);
    cbCartoes->setObjectName(QStringLiteral("cbCartoes"));
    cbCartoes->setDataSet(DmVendas().CdsCartoes, QStringLiteral("ID_CARTAO"),
                          QStringLiteral("NOME"));
    edNumeroParcelas = edit(this, "edNumeroParcelas");
    edNumeroParcelas->setMaxLength(3);
    edJuros = edit(this, "edJuros");
    edJuros->setPorcentagem(true);
    edJuros->setCasaDecimal(4);
    edEntrada = valor(this, "edEntrada", false);
    edValorParcela = valor(this, "edValorParcela", true);
    edValorTotalDescontoJuros = valor(this, "edValorTotalDescontoJuros", true);

    // The card comes first: the rows the base laid out move one down.
    for (int linha = linhaCampos_ - 1; linha >= 0; --linha)
        for (int coluna = 0; coluna < 2; ++coluna) {
            QWidget* w = campos_->itemAtPosition(linha, coluna)->widget();
            campos_->removeWidget(w);
            campos_->addWidget(w, linha + 1, coluna);
        }
    campos_->addWidget(new TLabelZk(QStringLiteral("Cartão/Convênio"), this), 0, 0);
    campos_->addWidget(cbCartoes, 0, 1);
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
    db::DataSet& cartoes = *DmVendas().CdsCartoes;
    cartoes.close();
    cartoes.open();
    cbCartoes->reload();
    if (cartoes.isEmpty()) {
        ExibeMensagem(
            QStringLiteral("Nenhum cartão/convênio cadastrado, antes de finalizar a venda "
                           "com cartão/convênio é necessário ter pelo menos 1 "
                           "cartão/convênio cadastrado no sistema."));
        fecharAoMostrar();
        return;
    }
    cbCartoes->setCurrentIndex(0);

    reinicia();
    for (TEditZk* e : {edEntrada, edValorParcela, edValorTotalDescontoJuros})
        e->setText(QStringLiteral("R$ 0,00"));
    edNumeroParcelas->setText(QStringLiteral("1"));
    edJuros->setText(QStringLiteral("0,0000%"));
    const bool editavel = !consultando();
    cbCartoes->setEnabled(editavel);
    for (TEditZk* e : {edNumeroParcelas, edJuros, edEntrada}) e->setReadOnly(!editavel);
    if (!mostraVenda()) return;
    CalculaValorTotal();
    if (!consultando()) {
        cbCartoes->setFocus();
        return;
    }
    db::DataSet& v = *DmVendas().CdsVendas;
    if (!v.isActive() || v.isEmpty()) return;
    const int n = int(v.field(QStringLiteral("NUMERO_PARCELAS")).asInteger());
    const Currency total = v.field(QStringLiteral("VALOR_TOTAL")).asCurrency();
    const Currency entrada = v.field(QStringLiteral("ENTRADA")).asCurrency();
    cbCartoes->setCurrentKey(v.field(QStringLiteral("ID_CARTAO")).asInteger());
    edNumeroParcelas->setText(QString::number(n));
    // A stored count of 0 (never written by this window) shows no instalment rather than
    // dividing by it.
    edValorParcela->setText(
        textoMoeda(n > 0 ? Currency::div(total - entrada, Currency::fromUnits(n)) : Currency()));
    edEntrada->setText(textoMoeda(entrada));
    edJuros->setText(juros(v.field(QStringLiteral("JUROS")).asCurrency()));
    edValorTotalDescontoJuros->setText(textoMoeda(total));
    btnFechar->setFocus();
}

void TfFinalizaVendaCartao::hideEvent(QHideEvent* e) {
    DmVendas().CdsCartoes->close();
    TfFinalizaVenda::hideEvent(e);
}

bool TfFinalizaVendaCartao::CalculaValorTotal() {
    if (!TfFinalizaVenda::CalculaValorTotal()) return false;
    const Currency liquido = core::ConverteTextoMoeda(edValorTotalComDescontos->text());
    const Currency entrada = reais(edEntrada);
    const int n = core::ConverteTextoInteiro(edNumeroParcelas->text());
    // No instalment yet (the count is refused on leaving it and on confirming): nothing is
    // financed, so nothing is divided by it.
    if (n < 1) {
        edValorParcela->setText(QStringLiteral("R$ 0,00"));
        edValorTotalDescontoJuros->setText(textoMoeda(liquido));
        return true;
    }
    const double parcela = parcelas::ValorParcela((liquido - entrada).toDouble(),
                                                  core::ConverteTextoFloat(edJuros->text()), n);
    edValorParcela->setText(textoMoeda(parcelas::Centavos(parcela)));
    edValorTotalDescontoJuros->setText(
        textoMoeda(parcelas::Centavos(entrada.toDouble() + n * parcela)));
    return true;
}

bool TfFinalizaVendaCartao::ChecaNumeroMaxParcelas() {
    return ::ChecaNumeroMaxParcelas(edNumeroParcelas, cbCartoes);
}

pagamento::CartaoPedido TfFinalizaVendaCartao::dados() const {
    pagamento::CartaoPedido d;
    d.idDocumento = Venda->idDocumento();
    d.total = total();
    d.desconto = desconto();
    d.idCartao = cbCartoes->currentKey();
    d.numeroParcelas = core::ConverteTextoInteiro(edNumeroParcelas->text());
    d.juros = core::ConverteTextoMoeda(edJuros->text());
    d.entrada = reais(edEntrada);
    d.valorTotal = core::ConverteTextoMoeda(edValorTotalDescontoJuros->text());
    return d;
}

void TfFinalizaVendaCartao::btnConfirmarClick() {
    if (!CalculaValorTotal()) return;
    const Currency liquido = core::ConverteTextoMoeda(edValorTotalComDescontos->text());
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
    const pagamento::CartaoPedido d = dados();
    if (!grava([&d](db::Connection& c) { pagamento::GravaCartao(d, c); })) {
        ExibeMensagem(kNaoFinalizada);
        return;
    }
    // The plan too, so that consulting the sale from the list shows it before a refresh.
    Venda->espelha([&d](db::DataSet& ds) {
        ds.setValue(QStringLiteral("ID_CARTAO"), d.idCartao);
        ds.setValue(QStringLiteral("NUMERO_PARCELAS"), qint64(d.numeroParcelas));
        ds.setValue(QStringLiteral("ENTRADA"), d.entrada);
        ds.setValue(QStringLiteral("JUROS"), d.juros);
    });
    concluida(dominio::FormaPagamentoVenda::Cartao,
              QStringLiteral("Venda %1 finalizada com cartão/convênio."), d.valorTotal);
}
