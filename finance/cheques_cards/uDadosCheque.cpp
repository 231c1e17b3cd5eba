/*
 * Runs the dialog in which one cheque is entered, altered, settled or consulted, with the wording
 * adapted to the kind of cheque in tipo_. The Operacao string drives it: formShow fills and locks
 * the fields accordingly, and btnGravarClick checks, saves in a transaction and reports. For an
 * existing cheque, formShow takes the data from the current row of lista_ and keeps a copy in
 * lido_, which goes along with the typed values when saving. The constructor only creates the
 * controls; they must be placed with campo, and fechaLayout must come last.
 */
#include "finance/cheques_cards/uDadosCheque.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/Falha.h"
#include "core/Funcoes.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/MemoZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/report/Format.h"
#include "platform/ui/Teclas.h"

namespace {

// Starting text of the value box; it has to remain something ConverteTextoReais can read, since an
// untouched box is converted like any other.
const QString kZero = QStringLiteral("R$ 0,00");

TEditZk* edit(QWidget* dono, const char* nome, int tamanho) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    return e;
}

// The limit of ten characters must be enough for the text zk::FormatoData produces, because
// formShow writes dates in that format.
TEditZk* editData(QWidget* dono, const char* nome) {
    auto* e = edit(dono, nome, 10);
    e->setData(true);
    e->setMaximumWidth(110);
    return e;
}

}  // namespace

// The grid is created without a parent and gets its owner only when fechaLayout adds it to the
// dialog's layout.
TfDadosCheque::TfDadosCheque(const QString& tipo, db::DataSet& lista, QWidget* parent)
    : ui::FormBase(parent), tipo_(tipo), lista_(lista), grade_(new QGridLayout) {
    setWindowTitle(texto("Cheques %2s"));
    setTabFollowsLayout();
    // Nine digits: every code fits the column.
    edCodigo = edit(this, "edCodigo", 9);
    edCodigo->setCodigo(true);
    // The pattern also accepts an empty box, so the code can be erased while typing; digitadoComum
    // turns an empty code into 0.
    edCodigo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), edCodigo));
    edCodigo->setMaximumWidth(110);
    edData = editData(this, "edData");
    edNumero = edit(this, "edNumero", 10);
    edDocumento = edit(this, "edDocumento", 10);
    edBomPara = editData(this, "edBomPara");
    edValor = edit(this, "edValor", 12);
    edValor->setNumero(true);
    edValor->setMoeda(true);
    edValor->setCasaDecimal(2);
    edValor->setAlignment(Qt::AlignRight);
    edValor->setMaximumWidth(150);
    edDataBaixa = editData(this, "edDataBaixa");
    // The settlement date may stay blank, as a cheque still open has none.
    edDataBaixa->setDataRequerida(false);
    edObservacoes = new TMemoZk(this);
    edObservacoes->setObjectName(QStringLiteral("edObservacoes"));
    edObservacoes->setMaximumHeight(70);
    for (TEditZk* e : {edNumero, edDocumento}) ForcaCaixaAlta(e);
    ForcaCaixaAlta(edObservacoes);
    lbSituacao = new TLabelZk(this);
    lbSituacao->setObjectName(QStringLiteral("lbSituacao"));
    QFont f = lbSituacao->font();
    f.setBold(true);
    lbSituacao->setFont(f);
    btnGravar = new TBitBtnZk(QStringLiteral("Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    ui::teclaEsc(*btnFechar);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    connect(edCodigo, &TEditZk::entered, this, [this] {
        edCodigo->setText(edCodigo->text().trimmed());
        edCodigo->selectAll();
    });
    // Warns of a code in use as soon as the field is left, before the rest is typed. Consulting
    // skips the check because the code shown is the cheque's own and cannot be edited.
    connect(edCodigo, &TEditZk::exited, this, [this] {
        if (Operacao != QLatin1String("Consultar") && !edCodigo->text().trimmed().isEmpty())
            confereCodigo();
    });
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

// Replaces %1 with the kind as given and %2 with its first letter in upper case: for "recebido",
// "Cheques %2s" becomes "Cheques Recebidos". tipo_ must not be empty, since its first character is
// accessed directly.
QString TfDadosCheque::texto(const char* modelo) const {
    QString maiusculo = tipo_;
    maiusculo[0] = maiusculo[0].toUpper();
    return QString::fromUtf8(modelo)
        .replace(QStringLiteral("%1"), tipo_)
        .replace(QStringLiteral("%2"), maiusculo);
}

// Takes two grid rows, the label at linha and the field at linha + 1, so fields stacked in the
// same column need row numbers two apart.
void TfDadosCheque::campo(int linha, int coluna, const QString& rotulo, QWidget* w, int largura) {
    auto* l = new TLabelZk(rotulo, this);
    l->setBuddy(w);  // names the field in its refusals
    grade_->addWidget(l, linha, coluna, 1, largura);
    grade_->addWidget(w, linha + 1, coluna, 1, largura);
}

// Call it after the other fields are in place: the notes span columnCount(), which reflects only
// what the grid already holds.
void TfDadosCheque::fechaLayout(int linha) {
    campo(linha, 0, QStringLiteral("Observações"), edObservacoes, grade_->columnCount());
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lbStatus(), 1);
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnFechar);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(lbSituacao);
    lay->addLayout(grade_);
    lay->addStretch();
    lay->addLayout(botoes);
}

// Whatever is not Baixar or Alterar counts as Novo, Consultar included. The result therefore makes
// sense only when saving, and formShow hides the save button when consulting.
cheque::Operacao TfDadosCheque::operacao() const {
    if (Operacao == QLatin1String("Baixar")) return cheque::Operacao::Baixar;
    if (Operacao == QLatin1String("Alterar")) return cheque::Operacao::Alterar;
    return cheque::Operacao::Novo;
}

void TfDadosCheque::formShow() {
    const QString hoje = QDate::currentDate().toString(zk::FormatoData);
    // Everything is reset first because the same dialog is filled again after a new cheque is
    // saved, and the read-only state of an earlier consultation must not persist.
    for (TEditZk* e : {edCodigo, edNumero, edDocumento, edDataBaixa}) e->clear();
    edObservacoes->clear();
    edData->setText(hoje);
    edBomPara->setText(hoje);
    edValor->setText(kZero);
    limpaProprios();
    btnGravar->setVisible(true);
    const bool consulta = Operacao == QLatin1String("Consultar");
    for (TEditZk* e : {edCodigo, edData, edNumero, edDocumento, edBomPara, edValor, edDataBaixa})
        e->setReadOnly(consulta);
    edObservacoes->setReadOnly(consulta);
    somenteLeitura(consulta);

    if (Operacao == QLatin1String("Novo")) {
        IDCheque = 0;
        setWindowTitle(texto("Inclusão de Cheques %2s"));
        lbSituacao->setText(QStringLiteral("Situação do Cheque: Em Aberto"));
        // Only a suggestion: the clerk can change it, and the code is checked again on saving.
        edCodigo->setText(QString::number(proximoCodigo()));
        aposMostrar();
        edCodigo->setFocus();
        return;
    }
    // Reads whichever row lista_ is positioned on, so the list must be on the chosen cheque when
    // the form is shown.
    const auto valor = [this](const char* campo) {
        return lista_.field(QString::fromLatin1(campo)).value();
    };
    // A null date becomes an empty box instead of the text of an invalid date.
    const auto dataCampo = [&](const char* campo) {
        const db::Value v = valor(campo);
        return v.isNull() ? QString() : v.toDate().toString(zk::FormatoData);
    };
    edCodigo->setText(valor("CODIGO").toString());
    edData->setText(dataCampo("DATA"));
    edNumero->setText(valor("NUMERO").toString());
    edDocumento->setText(valor("DOCUMENTO").toString());
    edBomPara->setText(dataCampo("BOM_PARA"));
    edValor->setText(report::currencyText(valor("VALOR").toCurrency()));
    edDataBaixa->setText(dataCampo("DATA_BAIXA"));
    edObservacoes->setPlainText(valor("OBSERVACOES").toString());
    lbSituacao->setText(QStringLiteral("Situação do Cheque: ") +
                        valor("SITUACAOEXTENSO").toString().trimmed());
    mostraProprios(lista_);
    // Copy of the typed columns as they were when shown. It must come from the same row as the
    // fields above, because it represents what the clerk saw before editing.
    lido_ = cadastro::LidoDaLinha(lista_, colunasDigitadas());
    if (Operacao == QLatin1String("Alterar")) {
        setWindowTitle(texto("Alteração de Cheque %2"));
        aposMostrar();
        edCodigo->setFocus();
    } else if (Operacao == QLatin1String("Baixar")) {
        setWindowTitle(texto("Baixa de Cheque %2"));
        // Replaces the stored date just loaded with today's as the proposed settlement date. Focus
        // is set after aposMostrar so that this field ends up with it.
        edDataBaixa->setText(QDate::currentDate().toString(zk::FormatoData));
        aposMostrar();
        edDataBaixa->setFocus();
    } else {
        setWindowTitle(texto("Consulta de Cheque %2"));
        btnGravar->setVisible(false);
        aposMostrar();
        btnFechar->setFocus();
    }
}

cheque::Digitado TfDadosCheque::digitadoComum() const {
    cheque::Digitado d;
    bool ok = false;
    d.codigo = edCodigo->text().trimmed().toLongLong(&ok);
    if (!ok) d.codigo = 0;
    d.data = edData->dataDigitada();
    d.bomPara = edBomPara->dataDigitada();
    d.dataBaixa = edDataBaixa->dataDigitada();
    d.valor = core::ConverteTextoReais(edValor->text());
    d.documento = edDocumento->text();
    d.numero = edNumero->text();
    d.observacoes = edObservacoes->toPlainText();
    // A new cheque has no earlier row, so it carries no copy for comparison.
    if (operacao() != cheque::Operacao::Novo) d.lido = lido_;
    return d;
}

QWidget* TfDadosCheque::campoDe(cheque::Campo campo) const {
    switch (campo) {
        case cheque::Campo::Codigo: return edCodigo;
        case cheque::Campo::BomPara: return edBomPara;
        case cheque::Campo::Valor: return edValor;
        case cheque::Campo::DataBaixa: return edDataBaixa;
        // Some refusals, such as one about the cheque's situation, have no box here; callers must
        // test for null.
        default: return nullptr;
    }
}

void TfDadosCheque::recusa(const cheque::Recusa& r) {
    QString onde = QStringLiteral("%1, código %2").arg(Operacao, edCodigo->text().trimmed());
    if (const QWidget* w = campoDe(r.campo)) onde += QStringLiteral(", campo ") + zk::nomeCampo(w);
    core::ExibeRecusa(lcFinanceiro(), core::Onde(this, onde), r.texto());
    // The code is erased only when the refusal begins with these words, the same opening
    // confereCodigo uses for a code in use. Rewording that message means changing this test too.
    // Other refusals leave the typed code for correction.
    if (r.campo == cheque::Campo::Codigo && !edCodigo->text().trimmed().isEmpty() &&
        r.texto().startsWith(QStringLiteral("O código digitado")))
        edCodigo->clear();
    if (QWidget* w = campoDe(r.campo)) w->setFocus();
}

bool TfDadosCheque::confereCodigo() {
    bool ok = false;
    const qint64 codigo = edCodigo->text().trimmed().toLongLong(&ok);
    // An empty or non-numeric code passes here, as this method judges only duplicates. Altering a
    // cheque without touching its code also comes through, so codigoEmUso must not count the
    // cheque being edited.
    if (!ok || !codigoEmUso(codigo)) return true;
    ExibeAviso(texto("O código digitado já pertence a outro cheque %1, escolha outro código."));
    edCodigo->clear();
    edCodigo->setFocus();
    return false;
}

void TfDadosCheque::btnGravarClick() {
    const cheque::Operacao op = operacao();
    try {
        confere(op);
    } catch (const cheque::Recusa& r) {
        recusa(r);  // the clerk's to correct: told, not a failure
        return;
    }
    // The order matters: antesDeGravar runs only once the code is accepted, and either one can
    // stop the save before a transaction begins.
    if (!confereCodigo() || !antesDeGravar(op)) return;
    try {
        // All the writing of grava happens in one transaction, so a refusal or error thrown inside
        // it reaches the handlers below without a half-saved cheque.
        db::transact(db::Connection::instance(),
                     [&](db::Transaction& t) { IDCheque = grava(op, t.connection()); });
    } catch (const cheque::Recusa& r) {
        recusa(r);
        if (r.campo == cheque::Campo::Situacao) {
            // Changed on another workstation: the list shows what it now is.
            if (aoGravar) aoGravar();
            close();
        }
        return;
    } catch (const cadastro::RegistroAlterado& e) {
        core::ExibeRecusa(
            lcFinanceiro(),
            core::Onde(this,
                       QStringLiteral("%1, código %2").arg(Operacao, edCodigo->text().trimmed())),
            core::CausaFalha(e), core::Caixa::Erro);
        // The list reads the row again, so the cheque reopened shows the other change.
        if (aoGravar) aoGravar();
        // The dialog stays open, but lido_ still describes the old row; only showing the form
        // again loads the current one.
        return;
    } catch (const std::exception& e) {
        // The last branch stands for Baixar, the one operation left. The typed values stay on
        // screen for another attempt.
        const QString falha =
            op == cheque::Operacao::Novo
                ? texto("Não foi possível cadastrar o novo cheque %1. Tente novamente.")
            : op == cheque::Operacao::Alterar
                ? texto("Não foi possível alterar o cheque %1. Tente novamente.")
                : texto("Não foi possível dar baixa no cheque %1. Tente novamente.");
        core::ExibeFalha(
            lcFinanceiro(),
            core::Onde(this,
                       QStringLiteral("%1, código %2").arg(Operacao, edCodigo->text().trimmed())),
            falha, e, core::Caixa::Aviso);
        return;
    }
    // Reached only after the transaction has succeeded, so the list reloads with the saved data.
    if (aoGravar) aoGravar();
    switch (op) {
        case cheque::Operacao::Novo:
            mostraStatus(texto("Cheque %1 lançado com sucesso."), 5000);
            // Prepares the form for the next cheque with a fresh code, which is why success goes
            // to the status line here and not to a message box that would interrupt a series of
            // entries.
            formShow();
            break;
        case cheque::Operacao::Alterar:
            ExibeMensagem(texto("Cheque %1 alterado com sucesso."));
            close();
            break;
        case cheque::Operacao::Baixar:
            ExibeMensagem(texto("Cheque %1 baixado com sucesso."));
            close();
            break;
    }
}
