/*
 * Collects the data of one issued cheque and hands it back as a ChequePagamento value. Each
 * showing reads the accounts again, resets the fields, and only then copies in the values the
 * caller set, so those must be in place before the form appears. Choosing an account refreshes the
 * bank and balance labels from the same data set that fills the combo. Leaving the code field and
 * saving share one duplicate check, and a save that passes its checks fills Cheque before the
 * dialog is accepted.
 */
#include "finance/commissions/uPagamentosVendedoresCheque.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/MemoZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "platform/db/DataSet.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/Teclas.h"

namespace {

// A tamanho of 0 sets no length limit, which edValor uses for its formatted amount.
TEditZk* campo(QWidget* pai, const char* nome, int tamanho) {
    auto* e = new TEditZk(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (tamanho > 0) e->setMaxLength(tamanho);
    return e;
}

QString dataTexto(const QDate& d) {
    return d.isValid() ? d.toString(zk::FormatoData) : QString();
}

}  // namespace

TfPagamentosVendedoresCheque::TfPagamentosVendedoresCheque(QWidget* parent)
    : ui::FormBase(parent), CdsContas(new db::DataSet(this)) {
    setObjectName(QStringLiteral("fPagamentosVendedoresCheque"));
    setWindowTitle(QStringLiteral("Dados do Cheque Emitido"));
    // The outer join keeps accounts that have no bank, and the aliases give the bank's columns
    // their own names beside con.*. The query is opened in formShow, not here.
    CdsContas->setCommandText(QStringLiteral(
        "SELECT con.*, ban.codigo AS codigo_banco, ban.nome AS nome_banco FROM contas con "
        "LEFT OUTER JOIN bancos ban ON (con.id_banco = ban.id_banco) ORDER BY con.apelido"));

    edCodigo = campo(this, "edCodigo", 10);
    edCodigo->setCodigo(true);
    edNumero = campo(this, "edNumero", 10);
    ForcaCaixaAlta(edNumero);
    edDocumento = campo(this, "edDocumento", 10);
    ForcaCaixaAlta(edDocumento);
    edValor = campo(this, "edValor", 0);
    edValor->setMoeda(true);
    edValor->setCasaDecimal(2);
    // Display only: the saved cheque takes its amount from Valor, never from this text.
    edValor->setReadOnly(true);
    edData = campo(this, "edData", 10);
    edData->setReadOnly(true);
    cbContas = new ui::LookupCombo(this);
    cbContas->setObjectName(QStringLiteral("cbContas"));
    cbContas->setDataSet(CdsContas, QStringLiteral("ID_CONTA"), QStringLiteral("APELIDO"));
    edBomPara = campo(this, "edBomPara", 10);
    edBomPara->setData(true);
    edObservacoes = new TMemoZk(this);
    edObservacoes->setObjectName(QStringLiteral("edObservacoes"));
    lbDetalhesConta = new TLabelZk(this);
    lbDetalhesConta->setObjectName(QStringLiteral("lbDetalhesConta"));
    lbDetalhesSaldo = new TLabelZk(this);
    lbDetalhesSaldo->setObjectName(QStringLiteral("lbDetalhesSaldo"));
    btnGravar = new TBitBtnZk(QStringLiteral("&Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnFechar = new TBitBtnZk(QStringLiteral("&Fechar"), this);
    ui::teclaEsc(*btnFechar);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Código"), edCodigo);
    campos->addRow(QStringLiteral("Número do Cheque"), edNumero);
    campos->addRow(QStringLiteral("Documento"), edDocumento);
    campos->addRow(QStringLiteral("Valor"), edValor);
    campos->addRow(QStringLiteral("Data Emissão"), edData);
    campos->addRow(QStringLiteral("Conta"), cbContas);
    auto* detalhes = new QHBoxLayout;
    detalhes->setSpacing(10);
    detalhes->addWidget(lbDetalhesConta);
    detalhes->addWidget(lbDetalhesSaldo);
    detalhes->addStretch(1);
    campos->addRow(detalhes);
    campos->addRow(QStringLiteral("Bom Para"), edBomPara);
    campos->addRow(QStringLiteral("Observações"), edObservacoes);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnFechar);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(campos);
    lay->addLayout(botoes);

    // Selecting the whole text lets the first key typed replace the proposed code.
    connect(edCodigo, &TEditZk::entered, this, [this] {
        edCodigo->setText(edCodigo->text().trimmed());
        edCodigo->selectAll();
    });
    connect(edCodigo, &TEditZk::exited, this, &TfPagamentosVendedoresCheque::edCodigoExit);
    connect(cbContas, &QComboBox::currentIndexChanged, this,
            &TfPagamentosVendedoresCheque::DetalhaConta);
    connect(btnGravar, &QPushButton::clicked, this, &TfPagamentosVendedoresCheque::btnGravarClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

// The order matters. The combo can reload only after the query is open, and LimpaCampos must run
// before the caller's values are copied in, because it blanks those same fields. Closing before
// opening makes the balances current at each showing.
void TfPagamentosVendedoresCheque::formShow() {
    CdsContas->close();
    CdsContas->open();
    cbContas->reload();
    LimpaCampos();
    // Drops the cheque of an earlier showing; otherwise closing without saving would leave the
    // caller the old one.
    Cheque.reset();
    // Only a proposal: the user may type over it, and another station may take the number first,
    // hence the checks on exit and on save.
    edCodigo->setText(QString::number(core::RetornaProximoCodigo("cheques_emitidos")));
    edData->setText(dataTexto(Data));
    edDocumento->setText(Documento);
    // Set at every showing, so the field becomes editable again when Modulo changes from "COMIS"
    // to something else.
    edDocumento->setReadOnly(Modulo == QLatin1String("COMIS"));
    edValor->setText(*zk::formataNumero(Valor.toString(4), zk::EstiloNumero::Moeda, 2));
    edObservacoes->setPlainText(Observacoes);
    // Called explicitly because setting the combo to the index it already has emits no signal, and
    // the labels would then keep the previous balance.
    DetalhaConta();
    edCodigo->setFocus();
}

void TfPagamentosVendedoresCheque::LimpaCampos() {
    edCodigo->clear();
    edData->clear();
    edNumero->clear();
    edDocumento->clear();
    edObservacoes->clear();
    // With no accounts there is nothing to select, and btnGravarClick later refuses the save.
    if (cbContas->count() > 0) cbContas->setCurrentIndex(0);
    // The default is today's date, not the payment's Data, and the user may change it.
    edBomPara->setText(dataTexto(QDate::currentDate()));
    edValor->setText(QStringLiteral("R$ 0,00"));
}

// Clears both labels when no account is chosen, the query is closed or the key is not found, so
// one account's details never stay beside another. The locate also moves the data set to the row
// that the field reads below depend on.
void TfPagamentosVendedoresCheque::DetalhaConta() {
    const qint64 id = cbContas->currentKey();
    if (id <= 0 || !CdsContas->isActive() || !CdsContas->locate(QStringLiteral("ID_CONTA"), id)) {
        lbDetalhesConta->clear();
        lbDetalhesSaldo->clear();
        return;
    }
    const auto texto = [this](const char* f) {
        return CdsContas->field(QString::fromLatin1(f)).asString().trimmed();
    };
    lbDetalhesConta->setText(QStringLiteral("Banco: ") + texto("NOME_BANCO") +
                             QStringLiteral(" Agência: ") + texto("AGENCIA") +
                             QStringLiteral(" Nro.Conta: ") + texto("CONTA") +
                             QStringLiteral(" Saldo Atual: R$"));
    const db::Currency saldo = CdsContas->field(QStringLiteral("SALDO")).asCurrency();
    lbDetalhesSaldo->setText(saldo.toString(2, true));
    // The empty style removes an earlier red: going from an account at -50.00 to one at 120.00
    // restores the normal colour. A balance of exactly zero is not red.
    lbDetalhesSaldo->setStyleSheet(saldo < db::Currency() ? QStringLiteral("color: red")
                                                          : QString());
}

// Returns true when the code is taken, after warning the user and emptying the field. The save
// stops on that result; edCodigoExit ignores it, as the field has already been dealt with.
bool TfPagamentosVendedoresCheque::CodigoEmUso() {
    if (!core::VerificaCodigoEmUso("cheques_emitidos", core::ConverteTextoInteiro(edCodigo->text()),
                                   "id_cheque_emitido", 0))
        return false;
    ExibeAviso(QStringLiteral(
        "O código digitado já pertence a outro cheque emitido, escolha outro código."));
    edCodigo->clear();
    edCodigo->setFocus();
    return true;
}

// A blank code passes here so the user can leave the field, for instance to close the form; the
// save is what refuses it.
void TfPagamentosVendedoresCheque::edCodigoExit() {
    if (!edCodigo->text().trimmed().isEmpty()) CodigoEmUso();
}

// The checks run in order and stop at the first failure, with the focus on the field concerned.
// Cheque stays empty until all have passed. The cheque number and document are not required.
void TfPagamentosVendedoresCheque::btnGravarClick() {
    if (edCodigo->text().trimmed().isEmpty()) {
        zk::recusaCampo(edCodigo, QStringLiteral("O campo do código precisa ser preenchido, "
                                                 "preencha o campo do código e tente novamente."));
        edCodigo->setFocus();
        return;
    }
    if (!edBomPara->dataDigitada().isValid()) {
        zk::recusaCampo(edBomPara, QStringLiteral("O campo bom para precisa ser preenchido, "
                                                  "preencha o campo e tente novamente."));
        edBomPara->setFocus();
        return;
    }
    // A key of zero or less counts as no account, the same rule DetalhaConta uses.
    if (cbContas->count() == 0 || cbContas->currentKey() <= 0) {
        zk::recusaCampo(cbContas,
                        QStringLiteral("A conta precisa ser escolhida, escolha uma conta já "
                                       "cadastrado ou faça o cadastramento de uma nova conta e "
                                       "retorna para quitar."));
        cbContas->setFocus();
        return;
    }
    // Told now so the user can change it; the payment's transaction checks it again under the
    // numbering's lock.
    if (CodigoEmUso()) return;
    // The notes are put in capitals here because, unlike the number and document fields, their
    // control was not given ForcaCaixaAlta.
    Cheque = ChequePagamento{.codigo = core::ConverteTextoInteiro(edCodigo->text()),
                             .data = edData->dataDigitada(),
                             .bomPara = edBomPara->dataDigitada(),
                             .idConta = cbContas->currentKey(),
                             .valor = Valor,
                             .documento = edDocumento->text().trimmed(),
                             .numero = edNumero->text().trimmed(),
                             .observacoes = edObservacoes->toPlainText().toUpper()};
    // Comes after the assignment, since accepting ends the dialog and the caller then reads
    // Cheque.
    accept();
}
