/*
 * Builds the entry form for cheques the firm issues and supplies what is specific to them: the
 * supplier, the account with its details, and the calls into TDmChequesEmitidos. The constructor
 * lays these fields among the shared ones and wires the supplier code to its lookup. A listed row
 * reaches the screen through mostraProprios, and the screen reaches the writer through digitado,
 * which both confere and grava call, so each works on the fields as they stand at that moment.
 * IDCheque, held by the base, ties the save and the code check to the cheque shown.
 */
#include "finance/cheques_cards/uDadosChequesEmitidos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>

#include "core/Identificadores.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/MemoZk.h"
#include "finance/cash_bank/ContasBancarias.h"
#include "platform/db/DataSet.h"
#include "platform/ui/LookupCombo.h"
#include "registers/CampoCodigo.h"

namespace {

const QString kChave = QStringLiteral("DadosChequesEmitidos");

TBitBtnZk* botao(QWidget* dono, const char* nome, const QString& texto) {
    auto* b = new TBitBtnZk(texto, dono);
    b->setObjectName(QLatin1String(nome));
    b->setFixedWidth(30);
    return b;
}

// Gives no value when the text is empty, is not a number or does not fit 64 bits, so a missing
// supplier differs from code 0. For example " 12 " gives 12, and "" gives nullopt.
std::optional<qint64> codigoDe(const TEditZk* e) {
    bool ok = false;
    const qint64 c = e->text().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(c) : std::nullopt;
}

}  // namespace

TfDadosChequesEmitidos::TfDadosChequesEmitidos(QWidget* parent)
    : TfDadosCheque(QStringLiteral("emitido"), TDmChequesEmitidos::CdsChequesEmitidos(), parent),
      contas(new ContasBancarias(this)) {
    setObjectName(QStringLiteral("fDadosChequesEmitidos"));
    edCodFor = new TEditZk(this);
    edCodFor->setObjectName(QStringLiteral("edCodFor"));
    edCodFor->setMaxLength(6);
    edCodFor->setCodigo(true);
    // Digits only, and since the pattern also matches nothing the field can be left empty. With
    // the length limit of 6 the highest code is 999999.
    edCodFor->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edCodFor));
    edCodFor->setMaximumWidth(90);
    edRazao = new TEditZk(this);
    edRazao->setObjectName(QStringLiteral("edRazao"));
    edRazao->setReadOnly(true);
    // Tab passes over the name, which is filled from the code, while a click still lets the clerk
    // select and copy it.
    edRazao->setFocusPolicy(Qt::ClickFocus);
    btnBFor = botao(this, "btnBFor", QStringLiteral("..."));
    btnNFor = botao(this, "btnNFor", QStringLiteral("+"));

    auto* forn = new QWidget(this);
    auto* fl = new QHBoxLayout(forn);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addWidget(edRazao, 1);
    fl->addWidget(btnBFor);
    fl->addWidget(btnNFor);
    auto* detalhes = new QWidget(this);
    detalhes->setLayout(contas->linhaDetalhes());
    contas->linhaDetalhes()->setContentsMargins(0, 0, 0, 0);
    // The account's details take the room of their columns and never widen them: the fields
    // below stay where the clerk's next typing goes.
    detalhes->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    // Rows go in steps of two because each field has its label in the row above it. The account
    // combo asked for at row 2 therefore sits in row 3, columns 0 and 1, and the details placed at
    // row 3, column 2 continue beside it.
    campo(0, 0, QStringLiteral("Código"), edCodigo);
    campo(0, 1, QStringLiteral("Data da Emissão"), edData);
    campo(0, 2, QStringLiteral("Cód.Fornec."), edCodFor);
    campo(0, 3, QStringLiteral("Razão Social/Nome do Fornecedor"), forn, 3);
    campo(2, 0, QStringLiteral("Conta"), contas->combo, 2);
    grade()->addWidget(detalhes, 3, 2, 1, 4);
    campo(4, 0, QStringLiteral("Número do Cheque"), edNumero);
    campo(4, 1, QStringLiteral("Documento"), edDocumento);
    campo(4, 2, QStringLiteral("Bom Para"), edBomPara);
    campo(4, 3, QStringLiteral("Valor"), edValor);
    campo(4, 4, QStringLiteral("Data da Baixa"), edDataBaixa);
    fechaLayout(6);
    resize(820, sizeHint().height());

    // Has to follow the creation of the code, the name and both buttons, as all four are handed
    // over here.
    campocodigo::Liga(campocodigo::Fornecedor(), *edCodFor, edRazao, btnBFor, btnNFor,
                      {.modulo = kChave});
    connect(edCodFor, &TEditZk::exited, this, [this] {
        // A cheque shown or cleared keeps the supplier it was written to.
        if (!edCodFor->isReadOnly())
            campocodigo::Confere(campocodigo::Fornecedor(), *edCodFor, edRazao);
    });
}

// The accounts are reloaded before one is chosen, so the form starts from the current list.
// detalha comes last, and runs even with no account, so that the details never describe the
// account of the previous cheque.
void TfDadosChequesEmitidos::limpaProprios() {
    edCodFor->clear();
    edRazao->clear();
    contas->combo->setEnabled(true);
    contas->recarrega();
    if (!contas->vazia()) contas->combo->setCurrentIndex(0);
    contas->detalha();
}

void TfDadosChequesEmitidos::mostraProprios(db::DataSet& l) {
    edCodFor->setText(l.field(QStringLiteral("CODFOR")).value().toString());
    edRazao->setText(l.field(QStringLiteral("RAZAO")).value().toString());
    // Selecting by key keeps the cheque on its own account wherever that stands in the list.
    // detalha must follow, as the details go with the selected account.
    contas->combo->setCurrentKey(l.field(QStringLiteral("ID_CONTA")).value().toInt());
    contas->detalha();
}

// The read-only state of edCodFor also serves as a flag: the exited handler in the constructor
// tests it and skips the supplier check. edRazao is read-only from the start and needs no
// switching.
void TfDadosChequesEmitidos::somenteLeitura(bool sim) {
    edCodFor->setReadOnly(sim);
    btnBFor->setEnabled(!sim);
    btnNFor->setEnabled(!sim);
    contas->combo->setEnabled(!sim);
}

ChequeEmitidoDigitado TfDadosChequesEmitidos::digitado() const {
    ChequeEmitidoDigitado ch;
    // Assigns only the base part of the struct, so the shared fields come from digitadoComum and
    // the lines below add the supplier and the account.
    static_cast<cheque::Digitado&>(ch) = digitadoComum();
    ch.codigoFornecedor = codigoDe(edCodFor);
    ch.idConta = contas->contaAtual();
    return ch;
}

void TfDadosChequesEmitidos::confere(cheque::Operacao op) {
    TDmChequesEmitidos::Confere(op, digitado());
}

qint64 TfDadosChequesEmitidos::grava(cheque::Operacao op, db::Connection& c) {
    // Writes on the connection of the caller's transaction, so what is written stands or falls
    // with it. IDCheque is 0 for a new cheque.
    return TDmChequesEmitidos::Grava(op, IDCheque, digitado(), c);
}

bool TfDadosChequesEmitidos::codigoEmUso(qint64 codigo) const {
    return core::VerificaCodigoEmUso("cheques_emitidos", codigo, "id_cheque_emitido", IDCheque);
}

qint64 TfDadosChequesEmitidos::proximoCodigo() const {
    return core::RetornaProximoCodigo("cheques_emitidos");
}

// Names the widget that gets the focus when a refusal points at a field. Only the two fields this
// form adds are answered here, the rest fall to the base.
QWidget* TfDadosChequesEmitidos::campoDe(cheque::Campo campo) const {
    switch (campo) {
        case cheque::Campo::Conta: return contas->combo;
        case cheque::Campo::Fornecedor: return edCodFor;
        default: return TfDadosCheque::campoDe(campo);
    }
}

const QStringList& TfDadosChequesEmitidos::colunasDigitadas() const {
    return TDmChequesEmitidos::ColunasDigitadas();
}
