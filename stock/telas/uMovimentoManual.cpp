#include "stock/telas/uMovimentoManual.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/Falha.h"
#include "core/Funcoes.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Recusa.h"
#include "core/ambiente/Decimais.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Teclas.h"

using db::Currency;

namespace {

TEditZk* edit(QWidget* dono, const char* nome, int tamanho) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    return e;
}

TEditZk* numero(QWidget* dono, const char* nome, bool moeda) {
    auto* e = edit(dono, nome, 18);
    e->setNumero(true);
    e->setMoeda(moeda);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// The caption names its field in the field's refusals.
QLabel* rotulo(const QString& texto, QWidget* campo) {
    auto* l = new QLabel(texto);
    l->setBuddy(campo);
    return l;
}

}  // namespace

TfMovimentoManual::TfMovimentoManual(const Textos& t, QWidget* parent)
    : ui::FormBase(parent),
      produto(new estoque::CampoProduto(this, t.chaveBusca, t.inativo, true)),
      edCodPro(produto->edCodPro),
      edCodigoBarras(produto->edCodigoBarras),
      edDescPro(produto->edDescPro),
      edUnidade(produto->edUnidade),
      btnBPro(produto->btnBPro),
      status(lbStatus()),
      campos(new QGridLayout),
      t_(t) {
    setObjectName(QLatin1String(t.objeto));
    setWindowTitle(t.titulo);
    setTabFollowsLayout();
    edDocumento = edit(this, "edDocumento", 10);
    ForcaCaixaAlta(edDocumento);
    edData = edit(this, "edData", 10);
    edData->setData(true);
    edQuantAtual = numero(this, "edQuantAtual", false);
    edQuantAtual->setReadOnly(true);
    edQuantAtual->setFocusPolicy(Qt::ClickFocus);
    edQuantidade = numero(this, "edQuantidade", false);
    edVUnit = numero(this, "edVUnit", true);
    edVTotal = numero(this, "edVTotal", true);
    // Its caption stands in each kind's form: the name its refusals give.
    edVUnit->setProperty("NomeCampo", QStringLiteral("Valor Unitário"));
    edVTotal->setReadOnly(true);
    edVTotal->setFocusPolicy(Qt::ClickFocus);
    zk::totalGravado(edVTotal);  // the movement's stored value
    cbDebito = new TCheckBoxZk(t.caixa, this);
    cbDebito->setObjectName(QStringLiteral("cbDebito"));
    cbDebito->setChecked(true);
    btnGravar = new TBitBtnZk(QStringLiteral("Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    ui::teclaEsc(*btnFechar);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    status->setStyleSheet(QStringLiteral("color: green; font-weight: bold"));

    QGridLayout* g = campos;
    g->addWidget(rotulo(QStringLiteral("Código Produto"), edCodPro), 0, 0);
    g->addWidget(rotulo(QStringLiteral("Código Barras"), edCodigoBarras), 0, 2);
    g->addWidget(rotulo(QStringLiteral("Descrição do Produto"), edDescPro), 0, 3, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Unidade"), edUnidade), 0, 5);
    g->addWidget(edCodPro, 1, 0);
    g->addWidget(btnBPro, 1, 1);
    g->addWidget(edCodigoBarras, 1, 2);
    g->addWidget(edDescPro, 1, 3, 1, 2);
    g->addWidget(edUnidade, 1, 5);
    g->addWidget(rotulo(QStringLiteral("Documento"), edDocumento), 2, 0);
    g->addWidget(rotulo(QStringLiteral("Data"), edData), 2, 2);
    g->addWidget(rotulo(QStringLiteral("Quantidade Atual em Estoque"), edQuantAtual), 2, 3);
    g->addWidget(rotulo(t.quantidade, edQuantidade), 2, 4);
    g->addWidget(edDocumento, 3, 0, 1, 2);
    g->addWidget(edData, 3, 2);
    g->addWidget(edQuantAtual, 3, 3);
    g->addWidget(edQuantidade, 3, 4);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(4, 1);
    edCodPro->setMinimumWidth(130);
    edUnidade->setMaximumWidth(60);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(status, 1);
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnFechar);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(g);
    lay->addWidget(cbDebito);
    lay->addStretch();
    lay->addLayout(botoes);

    connect(edCodigoBarras, &QLineEdit::returnPressed, edDocumento,
            qOverload<>(&QWidget::setFocus));
    connect(produto, &estoque::CampoProduto::limpou, this, [this] { zeraQuantidades(); });
    for (TEditZk* e : {edQuantidade, edVUnit})
        connect(e, &TEditZk::exited, this, &TfMovimentoManual::CalculaVTotal);
    connect(btnGravar, &QPushButton::clicked, this, &TfMovimentoManual::btnGravarClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

void TfMovimentoManual::casasDecimais(int casasValor) {
    const int casasQuantidade = AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade;
    for (TEditZk* e : {edQuantAtual, edQuantidade}) e->setCasaDecimal(casasQuantidade);
    edVUnit->setCasaDecimal(casasValor);
    edVTotal->setCasaDecimal(2);
}

Currency TfMovimentoManual::quantidade() const {
    return core::ConverteTextoMoeda(edQuantidade->text());
}

Currency TfMovimentoManual::total() const {
    return core::ConverteTextoMoeda(edVTotal->text());
}

QDate TfMovimentoManual::data() const {
    return edData->dataDigitada();
}

void TfMovimentoManual::zeraQuantidades() {
    for (TEditZk* e : {edQuantAtual}) e->setText(AmbDecimais().AMB_ProdutoQuantidadeZero);
}

void TfMovimentoManual::CalculaVTotal() {
    const Currency v = Currency::mul(quantidade(), core::ConverteTextoMoeda(edVUnit->text()))
                           .rounded(2, db::Rounding::HalfAwayFromZero);
    edVTotal->setText(zk::formataNumero(v.toString(2), zk::EstiloNumero::Moeda, 2)
                          .value_or(zk::textoZero(zk::EstiloNumero::Moeda, 2)));
}

void TfMovimentoManual::LimpaCampos() {
    produto->limpa();
    edDocumento->clear();
    edData->setText(QDate::currentDate().toString(zk::FormatoData));
    edQuantidade->setText(AmbDecimais().AMB_ProdutoQuantidadeZero);
    zeraQuantidades();
    edVTotal->setText(QStringLiteral("R$ 0,00"));
}

void TfMovimentoManual::btnGravarClick() {
    edCodPro->setText(core::FormataCodigoProduto(edCodPro->text()));
    if (edCodPro->text().isEmpty()) {
        zk::recusaCampo(edCodPro,
                        QStringLiteral("O campo do código do produto não foi preenchido. Preencha "
                                       "o campo do código do produto e tente novamente."));
        edCodPro->setFocus();
        return;
    }
    // Every zero is refused, whatever the quantity's decimals.
    if (quantidade() <= Currency()) {
        zk::recusaCampo(edQuantidade, QStringLiteral("O campo da quantidade deve ser preenchido."));
        edQuantidade->setFocus();
        return;
    }
    if (!data().isValid()) {
        ExibeMensagem(
            QStringLiteral("A data digitada não é válida, corrija a data e tente "
                           "novamente."));
        edData->setFocus();
        return;
    }
    const std::optional<estoque::ProdutoLido> p = produto->releProduto();
    if (!p) {
        ExibeAviso(t_.falha);
        return;
    }
    if (!confere(*p)) return;
    CalculaVTotal();
    // What was saved, or not, and where: the product, the quantity, the value, the document.
    const QString onde = core::Onde(
        this,
        QStringLiteral("produto %1, quantidade %2, valor %3, documento %4")
            .arg(p->codigo.trimmed(),
                 quantidade().toString(AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade, true),
                 QStringLiteral("R$ ") + total().toString(2, true), edDocumento->text().trimmed()));
    try {
        db::transact(db::Connection::instance(),
                     [&](db::Transaction& t) { grava(*p, t.connection()); });
    } catch (const core::Recusa& r) {
        core::RegistraRecusa(lcEstoque(), onde, r.texto());
        ExibeMensagem(r.texto());
        return;
    } catch (const std::exception& e) {
        core::RegistraFalha(lcEstoque(), onde + QStringLiteral(" - ") + t_.falha, e);
        // With the cause the clerk can act on, and whether anything of it was written.
        ExibeAviso(core::TextoFalha(t_.falha, e));
        return;
    }
    qCInfo(lcEstoque()).noquote() << onde << "- gravado";
    mostraStatus(t_.sucesso, 3500);
    LimpaCampos();
    edCodPro->setFocus();
}
