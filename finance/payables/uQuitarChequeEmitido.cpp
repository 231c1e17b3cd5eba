/*
 * Collects the data of an issued cheque and returns it in memory. formShow resets the form and
 * copies the caller's public fields to the edits, so a value set after opening is not shown.
 * btnGravarClick checks the due date and the account, fills Cheque and accepts, while closing by
 * btnFechar leaves Cheque as formShow emptied it.
 */
#include "finance/payables/uQuitarChequeEmitido.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/MemoZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "finance/cash_bank/ContasBancarias.h"
#include "platform/report/Format.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/Teclas.h"

namespace {

// The parent owns the edit. A tamanho of 0 sets no length limit, as edValor uses for its formatted
// amount.
TEditZk* campo(QWidget* pai, const char* nome, int tamanho, bool somenteLeitura = false) {
    auto* e = new TEditZk(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (tamanho > 0) e->setMaxLength(tamanho);
    e->setReadOnly(somenteLeitura);
    return e;
}

}  // namespace

TfQuitarChequeEmitido::TfQuitarChequeEmitido(QWidget* parent)
    : ui::FormBase(parent), contas(new ContasBancarias(this)) {
    setObjectName(QStringLiteral("fQuitarChequeEmitido"));
    setWindowTitle(QStringLiteral("Dados do Cheque Emitido"));
    edData = campo(this, "edData", 10, true);
    edCodFor = campo(this, "edCodFor", 6, true);
    edRazao = campo(this, "edRazao", 50, true);
    edNumero = campo(this, "edNumero", 10);
    ForcaCaixaAlta(edNumero);
    edDocumento = campo(this, "edDocumento", 10);
    ForcaCaixaAlta(edDocumento);
    edBomPara = campo(this, "edBomPara", 10);
    edBomPara->setData(true);
    edValor = campo(this, "edValor", 0, true);
    edValor->setMoeda(true);
    edValor->setCasaDecimal(2);
    // Unlike the number and the document, the notes are not forced to capitals here;
    // btnGravarClick converts them on saving.
    edObservacoes = new TMemoZk(this);
    edObservacoes->setObjectName(QStringLiteral("edObservacoes"));
    btnGravar = new TBitBtnZk(QStringLiteral("&Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnFechar = new TBitBtnZk(QStringLiteral("&Fechar"), this);
    ui::teclaEsc(*btnFechar);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Data da Emissão"), edData);
    auto* fornecedor = new QHBoxLayout;
    fornecedor->addWidget(edCodFor);
    fornecedor->addWidget(edRazao, 1);
    f->addRow(QStringLiteral("Fornecedor"), fornecedor);
    f->addRow(QStringLiteral("Conta"), contas->combo);
    f->addRow(contas->linhaDetalhes());
    f->addRow(QStringLiteral("Número do Cheque"), edNumero);
    f->addRow(QStringLiteral("Documento"), edDocumento);
    f->addRow(QStringLiteral("Bom Para"), edBomPara);
    f->addRow(QStringLiteral("Valor"), edValor);
    f->addRow(QStringLiteral("Observações"), edObservacoes);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(botoes);
    resize(560, 420);

    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

// Accounts are reloaded on each showing, so one registered since the last time can be chosen. The
// first is preselected, and detalha comes after that so that the details belong to the selected
// account.
void TfQuitarChequeEmitido::formShow() {
    contas->recarrega();
    if (contas->combo->count() > 0) contas->combo->setCurrentIndex(0);
    contas->detalha();
    // Without this, a form reused for a second payment and closed unsaved would still hold the
    // first payment's cheque, and the caller would pay with it.
    Cheque.reset();
    edData->setText(Data.toString(zk::FormatoData));
    edCodFor->setText(CodigoFornecedor);
    edRazao->setText(RazaoFornecedor);
    edDocumento->setText(Documento);
    edNumero->clear();
    edObservacoes->clear();
    // The due date starts at today, not at the payment date: a payment dated the 10th and entered
    // on the 12th offers the 12th.
    edBomPara->setText(QDate::currentDate().toString(zk::FormatoData));
    edValor->setText(report::currencyText(Valor));
    edNumero->setFocus();
}

// Only the due date and the account are required; number, document and notes may stay blank. Each
// refusal leaves the form open with the focus on the field to correct.
void TfQuitarChequeEmitido::btnGravarClick() {
    const QDate bomPara = edBomPara->dataDigitada();
    if (!bomPara.isValid()) {
        ExibeMensagem(QStringLiteral(
            "O campo bom para precisa ser preenchido, preencha o campo e tente novamente."));
        edBomPara->setFocus();
        return;
    }
    if (contas->contaAtual() <= 0) {
        ExibeMensagem(QStringLiteral(
            "A conta precisa ser escolhida, escolha uma conta já cadastrado ou faça o "
            "cadastramento de uma nova conta e retorna para quitar."));
        contas->combo->setFocus();
        return;
    }
    // Data comes from the caller's field, not from its read-only edit. No amount is set: edValor
    // only displays Valor, which the caller already has. Cheque must be filled before accept,
    // because the caller reads it as soon as showModal returns.
    Cheque = pagar::Cheque{.data = Data,
                           .bomPara = bomPara,
                           .idConta = contas->contaAtual(),
                           .documento = edDocumento->text().trimmed(),
                           .numero = edNumero->text().trimmed(),
                           .observacoes = edObservacoes->toPlainText().toUpper()};
    accept();
}
