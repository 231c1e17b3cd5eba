#include "documents/FinalizaDocumento.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"

using db::Currency;

namespace {

TEditZk* valor(QWidget* dono, const char* nome, bool somenteLeitura) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    e->setNumero(true);
    e->setMoeda(true);
    e->setCasaDecimal(2);
    e->setAlignment(Qt::AlignRight);
    if (somenteLeitura) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

TComboBoxZk* unidades(QWidget* dono, const char* nome) {
    auto* c = new TComboBoxZk(dono);
    c->setObjectName(QLatin1String(nome));
    c->addItems({QStringLiteral("Reais"), QStringLiteral("Porcentagem")});
    return c;
}

finalizacao::Desconto le(const TComboBoxZk* combo, const TEditZk* e) {
    return {combo->currentIndex() == 1 ? QStringLiteral("P") : QStringLiteral("R"),
            core::ConverteTextoMoeda(e->text())};
}

}  // namespace

TfFinalizaDocumento::TfFinalizaDocumento(QWidget* parent, const Totais& totais)
    : ui::FormBase(parent), totais_(totais) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    edValorTotal = valor(this, "edValorTotal", true);
    cbDescRP = unidades(this, "cbDescRP");
    lbDesconto = new TLabelZk(QStringLiteral("Desconto(R$)"), this);
    lbDesconto->setObjectName(QStringLiteral("lbDesconto"));
    edDesconto = valor(this, "edDesconto", false);
    edDesconto->setAceitaNumeroNegativo(false);
    edValorTotalComDescontos = valor(this, totais.nomeResultado, true);
    btnConfirmar = new TBitBtnZk(QStringLiteral("&Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    campos_ = new QGridLayout;
    auto linha = [this](QWidget* rotulo, QWidget* w) {
        campos_->addWidget(rotulo, linhaCampos_, 0);
        campos_->addWidget(w, linhaCampos_++, 1);
    };
    linha(new TLabelZk(QStringLiteral("Valor Total"), this), edValorTotal);
    linha(new TLabelZk(QStringLiteral("Desconto em R$ ou em %"), this), cbDescRP);
    linha(lbDesconto, edDesconto);
    if (totais.acrescimo) {
        cbAcreRP = unidades(this, "cbAcreRP");
        lbAcrescimo = new TLabelZk(QStringLiteral("Acréscimo(R$)"), this);
        lbAcrescimo->setObjectName(QStringLiteral("lbAcrescimo"));
        edAcrescimo = valor(this, "edAcrescimo", false);
        edAcrescimo->setAceitaNumeroNegativo(false);
        linha(new TLabelZk(QStringLiteral("Acréscimo em R$ ou em %"), this), cbAcreRP);
        linha(lbAcrescimo, edAcrescimo);
        connect(cbAcreRP, &QComboBox::currentIndexChanged, this, [this] { cbAcreRPChange(); });
        connect(edAcrescimo, &TEditZk::exited, this, [this] { CalculaValorTotal(); });
    }
    linha(new TLabelZk(totais.rotuloResultado, this), edValorTotalComDescontos);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(campos_);
    v->addLayout(botoes);

    connect(cbDescRP, &QComboBox::currentIndexChanged, this, [this] { cbDescRPChange(); });
    connect(edDesconto, &TEditZk::exited, this, [this] { edDescontoExit(); });
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

QString TfFinalizaDocumento::textoMoeda(Currency v) {
    return zk::formataNumero(v.toString(4), zk::EstiloNumero::Moeda, 2)
        .value_or(QStringLiteral("R$ 0,00"));
}

Currency TfFinalizaDocumento::reais(const TEditZk* e) {
    return core::ConverteTextoReais(e->text());
}

void TfFinalizaDocumento::adicionaCampo(const QString& rotulo, QWidget* w) {
    campos_->addWidget(new TLabelZk(rotulo, this), linhaCampos_, 0);
    campos_->addWidget(w, linhaCampos_++, 1);
}

void TfFinalizaDocumento::reinicia() {
    for (TEditZk* e : {edValorTotal, edDesconto, edValorTotalComDescontos})
        e->setText(QStringLiteral("R$ 0,00"));
    trocaUnidade(cbDescRP, lbDesconto, edDesconto, QStringLiteral("Desconto"), false);
    if (edAcrescimo) {
        edAcrescimo->setText(QStringLiteral("R$ 0,00"));
        trocaUnidade(cbAcreRP, lbAcrescimo, edAcrescimo, QStringLiteral("Acréscimo"), false);
    }
    btnConfirmar->setVisible(true);
}

Currency TfFinalizaDocumento::total() const {
    return core::ConverteTextoMoeda(edValorTotal->text());
}

finalizacao::Desconto TfFinalizaDocumento::desconto() const {
    return le(cbDescRP, edDesconto);
}

finalizacao::Desconto TfFinalizaDocumento::acrescimo() const {
    return edAcrescimo ? le(cbAcreRP, edAcrescimo) : finalizacao::Desconto{};
}

void TfFinalizaDocumento::trocaUnidade(TComboBoxZk* combo, TLabelZk* rotulo, TEditZk* e,
                                       const QString& nome, bool porcentagem) {
    QString numero = core::RemoveFormatacaoNumero(e->text());
    if (numero.isEmpty()) numero = QStringLiteral("0,00");
    const QSignalBlocker bloqueio(combo);
    combo->setCurrentIndex(porcentagem ? 1 : 0);
    rotulo->setText(nome + (porcentagem ? QStringLiteral("(%)") : QStringLiteral("(R$)")));
    e->setMoeda(!porcentagem);
    e->setPorcentagem(porcentagem);
    e->setText(porcentagem ? numero + QStringLiteral(" %") : QStringLiteral("R$ ") + numero);
}

namespace {

QString numero(Currency v) {
    return zk::formataNumero(v.toString(4), zk::EstiloNumero::Numero, 2)
        .value_or(QStringLiteral("0,00"));
}

}  // namespace

void TfFinalizaDocumento::mostraDesconto(const QString& unidade, Currency valor) {
    edDesconto->setText(numero(valor));
    trocaUnidade(cbDescRP, lbDesconto, edDesconto, QStringLiteral("Desconto"),
                 unidade == QLatin1String("P"));
}

void TfFinalizaDocumento::mostraAcrescimo(const QString& unidade, Currency valor) {
    if (!edAcrescimo) return;
    edAcrescimo->setText(numero(valor));
    trocaUnidade(cbAcreRP, lbAcrescimo, edAcrescimo, QStringLiteral("Acréscimo"),
                 unidade == QLatin1String("P"));
}

void TfFinalizaDocumento::totaisEditaveis(bool sim) {
    cbDescRP->setEnabled(sim);
    edDesconto->setReadOnly(!sim);
    if (edAcrescimo) {
        cbAcreRP->setEnabled(sim);
        edAcrescimo->setReadOnly(!sim);
    }
    btnConfirmar->setVisible(sim);
}

void TfFinalizaDocumento::cbDescRPChange() {
    trocaUnidade(cbDescRP, lbDesconto, edDesconto, QStringLiteral("Desconto"),
                 cbDescRP->currentIndex() == 1);
    CalculaValorTotal();
}

void TfFinalizaDocumento::cbAcreRPChange() {
    trocaUnidade(cbAcreRP, lbAcrescimo, edAcrescimo, QStringLiteral("Acréscimo"),
                 cbAcreRP->currentIndex() == 1);
    CalculaValorTotal();
}

void TfFinalizaDocumento::edDescontoExit() {
    CalculaValorTotal();
}

bool TfFinalizaDocumento::CalculaValorTotal() {
    const finalizacao::Desconto d = desconto();
    if (d.porcentagem() && d.valor > Currency::fromUnits(100)) {
        ExibeMensagem(
            QStringLiteral("O valor do desconto deve ser de no máximo 100%. Corrija o "
                           "valor do desconto."));
        edDesconto->setText(QStringLiteral("0,00 %"));
        edDesconto->setFocus();
        return false;
    }
    const Currency limite =
        totais_.descontoAteAcrescimo ? finalizacao::Liquido(total(), {}, acrescimo()) : total();
    if (!d.porcentagem() && d.valor > limite) {
        ExibeMensagem(totais_.descontoMaior);
        edDesconto->setText(QStringLiteral("R$ 0,00"));
        edDesconto->setFocus();
        return false;
    }
    edValorTotalComDescontos->setText(textoMoeda(finalizacao::Liquido(total(), d, acrescimo())));
    return true;
}
