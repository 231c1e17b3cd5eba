/*
 * Moves money from cash to a bank account, between two bank accounts, or from an account to cash.
 * TfTransferencia holds the date, the amount and the buttons; its click handler checks both fields
 * and then calls transfere(), which each derived form implements. There the accounts are checked,
 * the movement and its log line run inside one db::transact call, and the screen is refreshed on
 * success. Forms whose source is an account read it from `origem`, which their constructors leave
 * for the opener to set before showing.
 */
#include "finance/cash_bank/uTransferencias.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/Falha.h"
#include "core/Funcoes.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/usuarios/Log.h"
#include "finance/cash_bank/DataModuleCaixa.h"
#include "finance/cash_bank/DataModuleLancamentosContas.h"
#include "finance/cash_bank/DataValor.h"
#include "platform/db/Transaction.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/Teclas.h"

namespace {

const QString kZero = QStringLiteral("R$ 0,00");
const QString kSucesso = QStringLiteral("Transferência efetuada com sucesso.");
// Shared by the two forms that have the cash book on one side; the transfer between accounts words
// its own failure.
const QString kFalhaCaixa = QStringLiteral(
    "Não foi possível realizar a transferência, tente novamente caso o problema persista entre "
    "em contato com o suporte técnico.");

QLabel* rotulo(QWidget* dono, const char* nome) {
    auto* l = new QLabel(dono);
    l->setObjectName(QLatin1String(nome));
    return l;
}

// The layout is returned without a parent, so the caller must add it to another layout, which then
// owns it. The final stretch keeps both labels together on the left.
QHBoxLayout* lado(QLabel* detalhes, QLabel* saldo) {
    auto* l = new QHBoxLayout;
    l->setSpacing(10);
    l->addWidget(detalhes);
    l->addWidget(saldo);
    l->addStretch();
    return l;
}

}  // namespace

TfTransferencia::TfTransferencia(const QString& titulo, QWidget* parent) : ui::FormBase(parent) {
    setWindowTitle(titulo);
    setTabFollowsLayout();
    edData = new TEditZk(this);
    edData->setObjectName(QStringLiteral("edData"));
    edData->setData(true);
    edData->setMaxLength(10);
    edData->setMaximumWidth(110);
    edValor = new TEditZk(this);
    edValor->setObjectName(QStringLiteral("edValor"));
    edValor->setNumero(true);
    edValor->setMoeda(true);
    edValor->setCasaDecimal(2);
    edValor->setMaxLength(16);
    edValor->setMaximumWidth(150);
    btnTransferir = new TBitBtnZk(QStringLiteral("Transferir"), this);
    btnTransferir->setObjectName(QStringLiteral("btnTransferir"));
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    ui::teclaEsc(*btnFechar);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    auto* topo = new QHBoxLayout;
    for (auto [texto, e] :
         {std::pair{QStringLiteral("Data"), edData}, std::pair{QStringLiteral("Valor"), edValor}}) {
        auto* v = new QVBoxLayout;
        auto* rotulo = new QLabel(texto, this);
        rotulo->setBuddy(e);  // names the field in its refusals
        v->addWidget(rotulo);
        v->addWidget(e);
        topo->addLayout(v);
    }
    topo->addStretch();
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnTransferir);
    botoes->addWidget(btnFechar);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(topo);
    // An empty slot between the fields and the buttons. Derived constructors run after this one,
    // so they can add their account groups to it.
    corpo_ = new QVBoxLayout;
    lay->addLayout(corpo_);
    lay->addStretch();
    lay->addLayout(botoes);

    connect(btnTransferir, &QPushButton::clicked, this, [this] { btnTransferirClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] {
        // Runs before close() so the list behind can refresh first. The test is needed because
        // calling an empty std::function throws.
        if (aoFechar) aoFechar();
        close();
    });
}

void TfTransferencia::formShow() {
    limpa();
}

// Puts back today's date and a zero amount, both on showing and after a successful transfer.
// Failure paths skip it, so what was typed stays there for another try.
void TfTransferencia::limpa() {
    edData->setText(QDate::currentDate().toString(zk::FormatoData));
    edValor->setText(kZero);
}

QDate TfTransferencia::data() const {
    return edData->dataDigitada();
}

db::Currency TfTransferencia::valor() const {
    return dinheiro::LeValor(edValor);
}

// The only place where date and amount are checked: the transfere() overrides count on it and test
// just the accounts.
void TfTransferencia::btnTransferirClick() {
    if (!dinheiro::DataEValorPreenchidos(edData, edValor, semData_)) return;
    transfere();
}

TfTransferenciaCaixaConta::TfTransferenciaCaixaConta(QWidget* parent)
    : TfTransferencia(QStringLiteral("Transferência do Caixa para Conta Bancária"), parent),
      contasPara(new ContasBancarias(this, QStringLiteral("Para"))) {
    setObjectName(QStringLiteral("fTransferenciaCaixaConta"));
    auto* g = new QGroupBox(QStringLiteral("Para:"), this);
    auto* gl = new QVBoxLayout(g);
    gl->addWidget(contasPara->combo);
    gl->addLayout(contasPara->linhaDetalhes());
    corpo_->addWidget(g);
    resize(620, sizeHint().height());
}

// Replaces the base version without calling it, so it has to call limpa() itself. The destination
// list is reloaded at each showing, and an empty one closes the form, since there would be nowhere
// to send the money.
void TfTransferenciaCaixaConta::formShow() {
    limpa();
    if (!contasPara->recarrega()) {
        ExibeMensagem(QStringLiteral(
            "Nenhuma conta bancária cadastrada para fazer transferência, para fazer transferência "
            "é necessário ter pelo menos uma conta bancária cadastradas no sistema, faça o "
            "cadastramento da conta bancárias em Cadastros->Contas Bancárias."));
        fecharAoMostrar();
        return;
    }
    contasPara->combo->setCurrentIndex(0);
    contasPara->combo->setFocus();
}

void TfTransferenciaCaixaConta::transfere() {
    // The account is copied before anything is written, so the movement and the log line describe
    // the same one. An id of 0 means that none is selected.
    const ContasBancarias::Conta para = contasPara->conta();
    if (para.id == 0) {
        ExibeMensagem(QStringLiteral(
            "Nenhuma conta foi selecionada, selecione uma conta e tente novamente."));
        return;
    }
    const QString valorTexto = edValor->text();
    try {
        // The movement, the log line and the reading of the fields all happen inside the block, so
        // an exception from any of them reaches the catch and skips the success steps. The history
        // text is cut to its first 50 characters: one of 62 loses the last 12.
        db::transact(db::Connection::instance(), [&] {
            TDmCaixa::TransferirCaixaConta(
                para.id, QStringLiteral("Transferência do caixa"),
                ContasBancarias::historico(QStringLiteral("Transf.para Conta:"), para).left(50),
                valor(), data());
            GeraLog(QStringLiteral("Transferência de caixa para conta:") + para.apelido +
                    QStringLiteral(", data:") + edData->text() + QStringLiteral(", valor:") +
                    valorTexto);
        });
    } catch (const std::exception& e) {
        // The failure is recorded first and then shown, and the return keeps the form open with
        // its fields unchanged.
        core::RegistraFalha(lcFinanceiro(), kFalhaCaixa, e);
        ExibeAviso(core::TextoFalha(kFalhaCaixa, e));
        return;
    }
    // The accounts are read again because the transfer has changed the destination's balance; this
    // comes before the message, so the form is already up to date when it appears.
    limpa();
    contasPara->recarrega();
    ExibeMensagem(kSucesso);
}

// Only the destination has a combo. The source is shown in two plain labels, because it is chosen
// outside this form and cannot be changed here.
TfTransferenciaContas::TfTransferenciaContas(QWidget* parent)
    : TfTransferencia(QStringLiteral("Transferência entre Contas Bancárias"), parent),
      contasPara(new ContasBancarias(this, QStringLiteral("Para"))),
      lbDetalhesContaDe(rotulo(this, "lbDetalhesContaDe")),
      lbDetalhesSaldoDe(rotulo(this, "lbDetalhesSaldoDe")) {
    setObjectName(QStringLiteral("fTransferenciaContas"));
    auto* de = new QGroupBox(QStringLiteral("De:"), this);
    auto* dl = new QVBoxLayout(de);
    dl->addLayout(lado(lbDetalhesContaDe, lbDetalhesSaldoDe));
    auto* para = new QGroupBox(QStringLiteral("Para:"), this);
    auto* pl = new QVBoxLayout(para);
    pl->addWidget(contasPara->combo);
    pl->addLayout(contasPara->linhaDetalhes());
    corpo_->addWidget(de);
    corpo_->addWidget(para);
    resize(680, sizeHint().height());
}

// Without an `origem` an empty Conta is passed, so the labels are still rewritten instead of
// keeping the details of an earlier showing.
void TfTransferenciaContas::detalhaOrigem() {
    ContasBancarias::detalha(lbDetalhesContaDe, lbDetalhesSaldoDe,
                             origem ? origem->conta() : ContasBancarias::Conta{}, true);
}

void TfTransferenciaContas::formShow() {
    limpa();
    // The check is for an empty list only. With a single account registered the form opens, and it
    // is transfere() that refuses the same account on both sides.
    if (!contasPara->recarrega()) {
        ExibeMensagem(QStringLiteral(
            "Nenhuma conta bancária cadastrada para fazer transferência, para fazer transferência "
            "é necessário ter pelo menos duas contas bancárias cadastradas no sistema, faça o "
            "cadastramento das contas bancárias em Cadastros->Contas Bancárias."));
        fecharAoMostrar();
        return;
    }
    contasPara->combo->setCurrentIndex(0);
    contasPara->combo->setFocus();
    detalhaOrigem();
}

void TfTransferenciaContas::transfere() {
    // A null `origem` becomes an empty Conta, so one test on id 0 covers both a missing source and
    // one with nothing selected.
    const ContasBancarias::Conta de = origem ? origem->conta() : ContasBancarias::Conta{};
    const ContasBancarias::Conta para = contasPara->conta();
    if (de.id == 0 || para.id == 0) {
        ExibeMensagem(QStringLiteral(
            "Nenhuma conta foi selecionada, selecione uma conta e tente novamente."));
        return;
    }
    // Source 3 with destination 3 stops here, before any write; the two entries would only cancel
    // each other out in one account.
    if (de.id == para.id) {
        ExibeMensagem(QStringLiteral("A conta de destino deve ser diferente da conta de origem."));
        return;
    }
    const QString valorTexto = edValor->text();
    try {
        db::transact(db::Connection::instance(), [&] {
            // The texts follow the order of the ids, and each names the opposite account: the
            // first tells where the money went, the second where it came from. The limit here is
            // 80 characters, against 50 for the transfers that touch the cash book.
            TDmLancamentosContas::TransferirContaConta(
                de.id, para.id,
                ContasBancarias::historico(QStringLiteral("Transf.para Conta:"), para).left(80),
                ContasBancarias::historico(QStringLiteral("Transf.da Conta:"), de).left(80),
                valor(), data());
            GeraLog(QStringLiteral("Transferência entre contas, conta origem:") + de.apelido +
                    QStringLiteral(", conta destino:") + para.apelido + QStringLiteral(",data:") +
                    edData->text() + QStringLiteral(", valor:") + valorTexto);
        });
    } catch (const std::exception& e) {
        // The exception goes only to the failure record; the user gets a fixed message without its
        // details.
        core::RegistraFalha(lcFinanceiro(), QStringLiteral("Transferência entre contas"), e);
        ExibeAviso(QStringLiteral(
            "Não foi possível fazer a transferência, tente novamente, caso o problema persista "
            "entre em contato com o suporte técnico."));
        return;
    }
    // `origem` needs no null test here, because a null one was already refused through id 0. It
    // must be reloaded before detalhaOrigem(), which reads the account from it; in the other order
    // the labels would show the balance from before the transfer.
    origem->recarrega();
    contasPara->recarrega();
    detalhaOrigem();
    ExibeMensagem(kSucesso);
    // Runs after the message, so the date and amount just transferred remain in the fields until
    // the message call returns.
    limpa();
}

TfTransferenciaContaCaixa::TfTransferenciaContaCaixa(QWidget* parent)
    : TfTransferencia(QStringLiteral("Transferência para o Caixa"), parent),
      lbDetalhesConta(rotulo(this, "lbDetalhesConta")),
      lbDetalhesSaldo(rotulo(this, "lbDetalhesSaldo")) {
    setObjectName(QStringLiteral("fTransferenciaContaCaixa"));
    auto* g = new QGroupBox(QStringLiteral("Dados da Conta"), this);
    auto* gl = new QVBoxLayout(g);
    gl->addLayout(lado(lbDetalhesConta, lbDetalhesSaldo));
    corpo_->addWidget(g);
    resize(620, sizeHint().height());
}

// Counterpart of detalhaOrigem() for this form's own labels; it is called on showing and again
// after each transfer, as the balance has changed by then.
void TfTransferenciaContaCaixa::detalhaConta() {
    ContasBancarias::detalha(lbDetalhesConta, lbDetalhesSaldo,
                             origem ? origem->conta() : ContasBancarias::Conta{}, true);
}

// There is no list to load, since the destination is the cash book, so the focus goes straight to
// the date. A missing source does not prevent opening; it is refused when the transfer is asked
// for.
void TfTransferenciaContaCaixa::formShow() {
    limpa();
    detalhaConta();
    edData->setFocus();
}

void TfTransferenciaContaCaixa::transfere() {
    const ContasBancarias::Conta de = origem ? origem->conta() : ContasBancarias::Conta{};
    if (de.id == 0) {
        ExibeMensagem(QStringLiteral(
            "Nenhuma conta foi selecionada, selecione uma conta e tente novamente."));
        return;
    }
    // The amount is kept as typed for the log line, while the movement itself uses the number from
    // valor().
    const QString valorTexto = edValor->text();
    try {
        db::transact(db::Connection::instance(), [&] {
            // Only the account's id is passed, as the other side is the cash book; the history
            // names the account the money came from, within 50 characters.
            TDmLancamentosContas::TransferirContaCaixa(
                de.id, QStringLiteral("Transferência para o caixa"),
                ContasBancarias::historico(QStringLiteral("Transf.da Conta:"), de).left(50),
                valor(), data());
            GeraLog(QStringLiteral("Transferência da conta ") + de.apelido +
                    QStringLiteral(" para o caixa, data:") + edData->text() +
                    QStringLiteral(", valor:") + valorTexto);
        });
    } catch (const std::exception& e) {
        core::RegistraFalha(lcFinanceiro(), QStringLiteral("Transferência da conta para o caixa"),
                            e);
        ExibeAviso(kFalhaCaixa);
        return;
    }
    limpa();
    // Same order as between accounts: reload first, then rewrite the labels from the fresh data.
    // Reaching this line implies that `origem` is set.
    origem->recarrega();
    detalhaConta();
    ExibeMensagem(kSucesso);
}
