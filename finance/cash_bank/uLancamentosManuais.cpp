/*
 * Two dialogs for entries typed by hand, one for the cash book and one for a bank account, on a
 * shared base form. The base builds the fields and drives the save: it checks date and amount,
 * calls grava, then aposGravar, then clears the fields for the next entry. The derived forms
 * supply the text field's name and length, the write itself and the failure sentence. The bank
 * form also keeps a balance in saldo_, from which it previews what the account will hold after the
 * entry.
 */
#include "finance/cash_bank/uLancamentosManuais.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Funcoes.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Recusa.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "finance/cash_bank/DataModuleCaixa.h"
#include "finance/cash_bank/DataModuleLancamentosContas.h"
#include "finance/cash_bank/DataValor.h"
#include "platform/db/Transaction.h"
#include "platform/report/Format.h"
#include "platform/ui/Teclas.h"

namespace {

const QString kZero = QStringLiteral("R$ 0,00");

TEditZk* edit(QWidget* dono, const char* nome, int tamanho) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    return e;
}

}  // namespace

// texto is the object name of the free-text field and tamanho its maximum length, 50 for cash and
// 80 for the bank; the derived forms reach the same field under their own names.
TfLancamentoManual::TfLancamentoManual(const QString& titulo, const char* texto,
                                       const QString& rotuloTexto, int tamanho, QWidget* parent)
    : ui::FormBase(parent) {
    setWindowTitle(titulo);
    edData = edit(this, "edData", 10);
    edData->setData(true);
    edData->setMaximumWidth(110);
    cbDC = new TComboBoxZk(this);
    cbDC->setObjectName(QStringLiteral("cbDC"));
    // The order matters: dc() reads index 1 as debit and anything else as credit, and limpa goes
    // back to index 0.
    cbDC->addItems({QStringLiteral("CRÉDITO"), QStringLiteral("DÉBITO")});
    edDocumento = edit(this, "edDocumento", 10);
    ForcaCaixaAlta(edDocumento);
    edTexto = edit(this, texto, tamanho);
    ForcaCaixaAlta(edTexto);
    edValor = edit(this, "edValor", 15);
    edValor->setNumero(true);
    edValor->setMoeda(true);
    edValor->setCasaDecimal(2);
    edValor->setMaximumWidth(150);
    btnGravar = new TBitBtnZk(QStringLiteral("Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    ui::teclaEsc(*btnFechar);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    // Kept in campos_ so that a derived form can add to it; the bank form puts its preview in the
    // free cells beside the amount.
    auto* g = campos_ = new QGridLayout;
    // Each caption names its field in the refusals ("O campo \"Histórico\" contém ...").
    const auto rotulo = [this](const QString& texto, QWidget* campo) {
        auto* l = new QLabel(texto, this);
        l->setBuddy(campo);
        return l;
    };
    g->addWidget(rotulo(QStringLiteral("Data"), edData), 0, 0);
    g->addWidget(rotulo(QStringLiteral("Crédito/Débito"), cbDC), 0, 1);
    g->addWidget(rotulo(QStringLiteral("Documento"), edDocumento), 0, 2);
    g->addWidget(edData, 1, 0);
    g->addWidget(cbDC, 1, 1);
    g->addWidget(edDocumento, 1, 2);
    g->addWidget(rotulo(rotuloTexto, edTexto), 2, 0);
    g->addWidget(edTexto, 3, 0, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Valor"), edValor), 4, 0);
    g->addWidget(edValor, 5, 0);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lbStatus(), 1);
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnFechar);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(g);
    lay->addStretch();
    lay->addLayout(botoes);
    resize(520, sizeHint().height());

    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] {
        // Runs before the window closes, and may be left unset; the statement screen uses it to
        // read its list again.
        if (aoFechar) aoFechar();
        close();
    });
}

void TfLancamentoManual::formShow() {
    limpa();
}

void TfLancamentoManual::limpa() {
    edData->setText(QDate::currentDate().toString(zk::FormatoData));
    cbDC->setCurrentIndex(0);
    edDocumento->clear();
    edTexto->clear();
    // The same text that DataEValorPreenchidos refuses as not filled in, so a form saved untouched
    // does not write a zero entry.
    edValor->setText(kZero);
    edData->setFocus();
}

QString TfLancamentoManual::dc() const {
    return cbDC->currentIndex() == 1 ? QStringLiteral("D") : QStringLiteral("C");
}

QDate TfLancamentoManual::data() const {
    return edData->dataDigitada();
}

db::Currency TfLancamentoManual::valor() const {
    return dinheiro::LeValor(edValor);
}

void TfLancamentoManual::btnGravarClick() {
    if (!dinheiro::DataEValorPreenchidos(edData, edValor, semData_)) return;
    try {
        grava();
    } catch (const core::Recusa& e) {
        // A refusal brings its own text, so it is shown as it is. After either kind of failure the
        // fields keep what was typed, and the user can correct it and save again.
        ExibeMensagem(e.texto());
        return;
    } catch (const std::exception& e) {
        // The cause after the sentence, as every save tells it: a lost server, and whether
        // anything was written. The cash writer's own sentence is this one: said once.
        core::ExibeFalha(lcFinanceiro(), core::Onde(this), falha(), e, core::Caixa::Aviso);
        return;
    }
    // Must come before limpa: the bank form's aposGravar reads the amount and the direction from
    // the fields that limpa resets.
    aposGravar();
    limpa();
}

TfDadosCaixa::TfDadosCaixa(QWidget* parent)
    : TfLancamentoManual(QStringLiteral("Lançamentos de Caixa"), "edDescricao",
                         QStringLiteral("Descrição"), 50, parent),
      edDescricao(edTexto) {
    setObjectName(QStringLiteral("fDadosCaixa"));
    semData_ = QStringLiteral(
        "O campo data precisa ser preenchido, preencha o campo da data tente novamente.");
}

void TfDadosCaixa::grava() {
    TVOCaixa l;
    l.Descricao = edDescricao->text();
    l.Data = data();
    l.Valor = valor();
    l.Modulo = QStringLiteral("CAIXA");
    l.DC = dc();
    l.Documento = edDocumento->text();
    // Row and log line share one transaction, whose connection is handed on; an exception undoes
    // both and goes up to btnGravarClick.
    db::transact(db::Connection::instance(), [&](db::Transaction& t) {
        TDmCaixa::GravaLancamentoManual(
            l,
            QStringLiteral("Novo lançamento de caixa, operação:") + cbDC->currentText() +
                QStringLiteral(", data:") + edData->text() + QStringLiteral(", valor:") +
                edValor->text() + QStringLiteral(", descrição:") + edDescricao->text(),
            t.connection());
    });
    mostraStatus(QStringLiteral("Lançamento gravado com sucesso."), 5000);
}

QString TfDadosCaixa::falha() const {
    return QStringLiteral("Não foi possível gerar o lançamento de caixa.");
}

// edHistorico and lbMensagem are second names for widgets the base form made, while lbSaldoAtual
// is a new label of this form.
TfDadosLancamentosContas::TfDadosLancamentosContas(QWidget* parent)
    : TfLancamentoManual(QStringLiteral("Lançamentos de Conta Bancária"), "edHistorico",
                         QStringLiteral("Histórico"), 80, parent),
      edHistorico(edTexto),
      lbSaldoAtual(new QLabel(this)),
      lbMensagem(lbStatus()) {
    setObjectName(QStringLiteral("fDadosLancamentosContas"));
    lbSaldoAtual->setObjectName(QStringLiteral("lbSaldoAtual"));
    lbMensagem->setObjectName(QStringLiteral("lbMensagem"));
    QFont f = lbSaldoAtual->font();
    f.setBold(true);
    lbSaldoAtual->setFont(f);
    campos_->addWidget(new QLabel(QStringLiteral("Saldo após o lançamento")), 4, 1, 1, 2);
    campos_->addWidget(lbSaldoAtual, 5, 1, 1, 2);
    connect(edValor, &QLineEdit::textChanged, this, [this] { previa(); });
    connect(cbDC, &QComboBox::currentIndexChanged, this, [this] { previa(); });
    resize(620, sizeHint().height());
}

void TfDadosLancamentosContas::formShow() {
    // Set first, because clearing the fields may already trigger previa through their signals. The
    // call at the end covers the case where limpa changes nothing and no signal comes.
    saldo_ = saldoInicial;
    limpa();
    previa();
}

void TfDadosLancamentosContas::previa() {
    const db::Currency v = valor();
    // With 100,00 in saldo_ and a debit of 130,00 the preview is -30,00, in red. saldo_ itself is
    // left alone until the entry is saved.
    const db::Currency s = dc() == u"C" ? saldo_ + v : saldo_ - v;
    lbSaldoAtual->setText(report::currencyText(s));
    QPalette p = lbSaldoAtual->palette();
    p.setColor(QPalette::WindowText,
               s < db::Currency() ? QColor(Qt::red) : palette().color(QPalette::WindowText));
    lbSaldoAtual->setPalette(p);
}

void TfDadosLancamentosContas::grava() {
    db::transact(db::Connection::instance(), [&](db::Transaction& t) {
        // No key is given: GravaLancamentoManual draws it. The amount is the figure typed, with
        // the direction in dc.
        TDmLancamentosContas::GravaLancamentoManual(
            {.idConta = IDConta,
             .dc = dc() == u"C" ? dominio::DebitoCredito::Credito : dominio::DebitoCredito::Debito,
             .data = data(),
             .historico = edHistorico->text(),
             .valor = valor(),
             .documento = edDocumento->text(),
             .modulo = dominio::Modulo::Conta},
            QStringLiteral("Novo lançamento de conta bancária, conta:") + apelidoConta +
                QStringLiteral(", operação:") + cbDC->currentText() + QStringLiteral(", valor:") +
                edValor->text() + QStringLiteral(", histórico:") + edHistorico->text(),
            t.connection());
    });
}

void TfDadosLancamentosContas::aposGravar() {
    const db::Currency v = valor();
    // Carries the saved entry into the balance without reading the account again, so several
    // entries can follow each other: from 100,00, a credit of 50,00 leaves 150,00, and a debit of
    // 20,00 typed next previews 130,00.
    saldo_ = dc() == u"C" ? saldo_ + v : saldo_ - v;
    mostraStatus(QStringLiteral("Lançamento gravado com sucesso."), 5000);
}

QString TfDadosLancamentosContas::falha() const {
    return QStringLiteral(
        "Não foi possível fazer a inclusão do lançamento, tente novamente, caso o problema "
        "persista entre em contato com o suporte técnico.");
}
