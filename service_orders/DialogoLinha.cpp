#include "service_orders/DialogoLinha.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/Funcoes.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/MemoZk.h"

using db::Currency;

TfDialogoLinhaOrdem::TfDialogoLinhaOrdem(const QString& nomeObjeto, std::function<QString()> zero,
                                         QWidget* parent)
    : ui::FormBase(parent) {
    setObjectName(nomeObjeto);
    edQuantidade = edit("edQuantidade", false);
    edQuantidade->setNumero(true);
    edQuantidade->setAlignment(Qt::AlignRight);
    edValorUnitario = edit("edValorUnitario", false);
    edValorUnitario->setNumero(true);
    edValorUnitario->setMoeda(true);
    edValorUnitario->setCasaDecimal(2);
    edValorUnitario->setAlignment(Qt::AlignRight);
    edValorTotal = edit("edValorTotal", true);
    edValorTotal->setAlignment(Qt::AlignRight);
    edObservacoes = new TMemoZk(this);
    edObservacoes->setObjectName(QStringLiteral("edObservacoes"));
    edObservacoes->setReadOnly(true);
    edObservacoes->setFocusPolicy(Qt::NoFocus);
    btnBusca = new TBitBtnZk(QStringLiteral("..."), this);
    btnNovo = new TBitBtnZk(QStringLiteral("+"), this);
    for (TBitBtnZk* b : {btnBusca, btnNovo}) {
        b->setFocusPolicy(Qt::ClickFocus);
        b->setFixedWidth(28);
    }
    btnIncluir = new TBitBtnZk(this);
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    grade = new QGridLayout;
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnIncluir);
    botoes->addStretch(1);
    botoes->addWidget(btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(grade);
    v->addLayout(botoes);

    connect(edQuantidade, &TEditZk::exited, this, [this, zero] {
        if (core::ConverteTextoMoeda(edQuantidade->text()) > Currency::fromUnits(9999999999LL))
            edQuantidade->setText(zero());
        CalculaVTotal();
    });
    connect(edValorUnitario, &TEditZk::exited, this, [this] { CalculaVTotal(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

TEditZk* TfDialogoLinhaOrdem::edit(const char* nome, bool somenteLeitura) {
    auto* e = new TEditZk(this);
    e->setObjectName(QLatin1String(nome));
    if (somenteLeitura) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

void TfDialogoLinhaOrdem::campo(int linha, int coluna, int largura, const QString& rotulo,
                                QWidget* w, std::initializer_list<QWidget*> extras) {
    auto* l = new QLabel(rotulo, this);
    l->setBuddy(w);
    grade->addWidget(l, linha, coluna, 1, largura);
    auto* h = new QHBoxLayout;
    h->setSpacing(2);
    h->addWidget(w, 1);
    for (QWidget* x : extras) h->addWidget(x);
    grade->addLayout(h, linha + 1, coluna, 1, largura);
}

void TfDialogoLinhaOrdem::precoEditavel(bool editavel) {
    edValorUnitario->setReadOnly(!editavel);
    edValorUnitario->setFocusPolicy(editavel ? Qt::StrongFocus : Qt::NoFocus);
}

void TfDialogoLinhaOrdem::limpaValores(const QString& quantidade) {
    edObservacoes->clear();
    edQuantidade->setText(quantidade);
    edValorUnitario->setText(QStringLiteral("R$ 0,00"));
    edValorTotal->setText(QStringLiteral("R$ 0,00"));
}

void TfDialogoLinhaOrdem::CalculaVTotal() {
    edValorTotal->setText(moeda(Currency::mul(core::ConverteTextoMoeda(edQuantidade->text()),
                                              core::ConverteTextoMoeda(edValorUnitario->text()),
                                              db::Rounding::HalfAwayFromZero)));
}

QString TfDialogoLinhaOrdem::moeda(Currency v) {
    return zk::formataNumero(v.toString(4), zk::EstiloNumero::Moeda, 2)
        .value_or(QStringLiteral("R$ 0,00"));
}

QString TfDialogoLinhaOrdem::numero(Currency v, int casas) {
    return zk::formataNumero(v.toString(4), zk::EstiloNumero::Numero, casas).value_or(QString());
}
