/*
 * Keeps an in-memory list of cheques on a document-finishing form, in one variant for cheques
 * received and one for cheques issued. The base class owns the list and the flow shared by both,
 * while each subclass creates the entry fields, checks the bank or account, builds the row and
 * supplies the query for stored cheques. Data goes from the fields through the include button into
 * CdsCheques, and leaves through cheques() or the TOTAL sum. After the user adds or removes a row
 * the mudou callback runs, so that the owner can call calcula with the amount still to be covered.
 * A subclass constructor must create every widget before it calls ordem, and reinicia or gravados
 * then prepares the block for a new or a stored document.
 */
#include "documents/BlocoCheques.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/MemoZk.h"
#include "core/uHintPadrao.h"
#include "documents/FinalizaDocumento.h"
#include "finance/cash_bank/ContasBancarias.h"
#include "finance/cheques_cards/Cheques.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/Teclas.h"
#include "registers/Bancos.h"

using db::Currency;
using db::Value;

namespace {

QString hoje() {
    return QDate::currentDate().toString(zk::FormatoData);
}

// A list's columns: name, type, caption (none: hidden) and size.
struct Coluna {
    // Must match the names used in lista, in cheques() and in the stored-cheque query, because
    // rows are filled and read by these names.
    const char* nome;
    Value::Type tipo;
    const char* rotulo;
    int tamanho = 0;
};

// Defines the fields first, then the TOTAL sum, and only then creates the data set. The list must
// contain a VALOR column, since TOTAL adds it up and total() reads that sum.
void colunas(db::DataSet& ds, std::initializer_list<Coluna> lista) {
    for (const Coluna& c : lista) {
        db::FieldDef& f = ds.addField(QLatin1String(c.nome), c.tipo,
                                      c.rotulo ? QString::fromUtf8(c.rotulo) : QString());
        // A hidden column still holds its value in each row. That is how ID_BANCO, ID_CONTA and
        // OBSERVACOES travel with a cheque without being shown.
        f.visible = c.rotulo != nullptr;
        if (c.tamanho) f.size = c.tamanho;
        if (c.tipo == Value::Type::Date) f.displayFormat = QStringLiteral("dd/mm/yyyy");
        if (c.tipo == Value::Type::Currency) f.currency = true;
    }
    ds.addSum(QStringLiteral("TOTAL"), QStringLiteral("VALOR"));
    ds.createDataSet();
}

}  // namespace

// The list belongs to this object, while the widgets are created on dono_. The widget pointers are
// filled by the subclass constructors, so nothing here may touch them yet.
BlocoCheques::BlocoCheques(QWidget* dono)
    : QObject(dono), CdsCheques(new db::DataSet(this)), dono_(dono) {
    // No change log is needed: the rows are read back whole through cheques() and the sum, not as
    // a set of edits.
    CdsCheques->setLogChanges(false);
}

TEditZk* BlocoCheques::novoEdit(const char* nome) {
    auto* e = new TEditZk(dono_);
    e->setObjectName(QLatin1String(nome));
    return e;
}

TEditZk* BlocoCheques::novaData(const char* nome) {
    TEditZk* e = novoEdit(nome);
    e->setData(true);
    return e;
}

// A text field limited to `tamanho` characters that turns typed letters into capitals at once.
// Only typing is covered: text set by code does not emit textEdited, which also keeps the setText
// inside the handler from calling the handler again.
TEditZk* BlocoCheques::novoTexto(const char* nome, int tamanho) {
    TEditZk* e = novoEdit(nome);
    e->setMaxLength(tamanho);
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        if (t == t.toUpper()) return;
        // setText moves the cursor to the end, so the position is saved and put back. Otherwise a
        // letter typed in the middle of a word would throw the user to its end.
        const int cursor = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(cursor);
    });
    return e;
}

// Creates the down payment and the number of cheques, which both variants have. Each subclass
// calls it at its own point of construction, but always before ordem, which may link both fields.
void BlocoCheques::novaEntrada() {
    edEntrada = TfFinalizaDocumento::campoMoeda(dono_, "edEntrada");
    edNroCheques = novoEdit("edNroCheques");
    edNroCheques->setMaxLength(3);
}

// Creates the buttons, the grid and the two total labels, and connects the clicks. `gradeAntes`
// puts the grid before the delete button in creation order, which Qt takes as the initial tab
// order; ordem later sets the explicit chain.
void BlocoCheques::novosBotoes(bool gradeAntes) {
    btnIncluirCheque = new TBitBtnZk(QStringLiteral("Incluir Cheque"), dono_);
    btnIncluirCheque->setObjectName(QStringLiteral("btnIncluirCheque"));
    auto grade = [this] {
        dbgCheques = new ui::DbGrid(dono_);
        dbgCheques->setObjectName(QStringLiteral("dbgCheques"));
    };
    if (gradeAntes) grade();
    btnExcluirCheque = new TBitBtnZk(QStringLiteral("Excluir Cheque"), dono_);
    btnExcluirCheque->setObjectName(QStringLiteral("btnExcluirCheque"));
    if (!gradeAntes) grade();
    lbTotalChequesLancados = new TLabelZk(QString(), dono_);
    lbTotalChequesLancados->setObjectName(QStringLiteral("lbTotalChequesLancados"));
    lbValorRestante = new TLabelZk(QString(), dono_);
    lbValorRestante->setObjectName(QStringLiteral("lbValorRestante"));
    connect(btnIncluirCheque, &QPushButton::clicked, this, [this] { btnIncluirChequeClick(); });
    connect(btnExcluirCheque, &QPushButton::clicked, this, [this] { btnExcluirChequeClick(); });
}

// Chains the tab order from `antes` through the entry fields to the include button, the grid and
// the delete button. When `antes` is edNroCheques itself, the down payment and the count are left
// out of the chain, as the count is already its start; with another widget both are inserted after
// it. entradas_ must be filled before the call.
void BlocoCheques::ordem(QWidget* antes) {
    QList<QWidget*> w{antes};
    if (antes != edNroCheques) w << edEntrada << edNroCheques;
    w << entradas_ << btnIncluirCheque << dbgCheques << btnExcluirCheque;
    // setTabOrder links just two widgets, so the pairs go in sequence: for A, B, C it links A to
    // B, then B to C.
    for (qsizetype i = 1; i < w.size(); ++i) QWidget::setTabOrder(w[i - 1], w[i]);
}

// Prepares the block for a new document: zero amounts, one cheque, today's dates, freshly read
// banks or accounts and an empty list. It does not call mudou or calcula itself, so the owner
// calls calcula afterwards to bring the proposed value and the total labels up to date.
void BlocoCheques::reinicia() {
    for (TEditZk* e : {edEntrada, edValorCheque}) e->setText(QStringLiteral("R$ 0,00"));
    edNroCheques->setText(QStringLiteral("1"));
    edData->setText(hoje());
    edBomPara->setText(hoje());
    edNumero->clear();
    edObservacoes->clear();
    recarrega();
    esvazia();
}

// Switches between editing and viewing; the subclasses extend it with their own controls. calcula
// also sets the include button, so in read-only mode it has to be called with `editavel` false or
// the button comes back to life.
void BlocoCheques::somenteLeitura(bool sim) {
    btnIncluirCheque->setEnabled(!sim);
    for (TEditZk* e : {edEntrada, edNroCheques, edData, edBomPara, edValorCheque, edNumero})
        e->setReadOnly(sim);
    edObservacoes->setReadOnly(sim);
    for (QWidget* w :
         std::initializer_list<QWidget*>{btnExcluirCheque, lbTotalChequesLancados, lbValorRestante})
        w->setVisible(!sim);
}

Currency BlocoCheques::total() const {
    const Value soma = CdsCheques->aggregate(QStringLiteral("TOTAL"));
    // With no rows the sum is null, which counts here as zero.
    return soma.isNull() ? Currency() : soma.toCurrency();
}

Currency BlocoCheques::entrada() const {
    return TfFinalizaDocumento::reais(edEntrada);
}

// Shows what is still to be covered and proposes the value of the next cheque. cheque::Proposta
// receives the amount due, the total listed, the number of cheques planned and the number already
// listed. `editavel` affects only the include button; the proposed value and the labels are
// updated either way.
void BlocoCheques::calcula(Currency falta, bool editavel) {
    // An empty count would convert to 0 cheques, so it becomes 1 before it is used.
    if (edNroCheques->text().trimmed().isEmpty()) edNroCheques->setText(QStringLiteral("1"));
    const Currency listado = total();
    const cheque::Falta f = cheque::Proposta(falta, listado, edNroCheques->text().trimmed().toInt(),
                                             CdsCheques->recordCount());
    // When no further cheque is to be included, the value field keeps what it had. A negative
    // proposal is raised to zero, so the field is never filled with a negative amount.
    btnIncluirCheque->setEnabled(f.incluir && editavel);
    if (f.incluir)
        edValorCheque->setText(TfFinalizaDocumento::textoMoeda(std::max(f.proposta, Currency())));
    lbTotalChequesLancados->setText(QStringLiteral("Valor Total dos Cheques já Cadastrados:") +
                                    TfFinalizaDocumento::textoMoeda(listado));
    // The sign chooses the caption and the amount is shown positive: a remainder of -5,00 appears
    // as 5,00 under "Valor Lançado a mais:", while exactly zero still reads as "Valor Restante:".
    lbValorRestante->setText(f.restante >= Currency()
                                 ? QStringLiteral("Valor Restante:") +
                                       TfFinalizaDocumento::textoMoeda(f.restante)
                                 : QStringLiteral("Valor Lançado a mais:") +
                                       TfFinalizaDocumento::textoMoeda(-f.restante));
}

// Checks the value, then the bank or account, then the two dates, and stops at the first refusal
// with the focus on that field, before the list is changed. Only a cheque that passes all of them
// reaches lista.
void BlocoCheques::btnIncluirChequeClick() {
    const Currency valor = TfFinalizaDocumento::reais(edValorCheque);
    if (valor <= Currency()) {
        zk::recusaCampo(edValorCheque, QStringLiteral("O valor do cheque precisa ser preenchido."));
        edValorCheque->setFocus();
        return;
    }
    if (!escolhido()) return;
    // A cheque without its dates could never be cleared or listed by due date.
    for (const auto& [e, nome] : {std::pair{edData, QStringLiteral("Data de Emissão")},
                                  {edBomPara, QStringLiteral("Bom Para")}})
        if (!e->dataDigitada().isValid()) {
            zk::recusaCampo(e, e->text().trimmed().isEmpty()
                                   ? QStringLiteral("O campo %1 precisa ser preenchido, preencha "
                                                    "o campo e tente novamente.")
                                         .arg(nome)
                                   : QStringLiteral("Data inválida, digite uma data válida no "
                                                    "formato: dd/mm/aaaa"));
            e->setFocus();
            return;
        }
    // The focus moves first: the last cheque disables this button, and Qt would hand the focus
    // on itself, scrolling the form to wherever that lands.
    edData->setFocus();
    // The amount was read at the top, before the focus moved, so the row gets exactly the value
    // that was checked. mudou runs after the row is in, because the owner's new calculation
    // depends on the updated sum.
    lista(valor);
    if (mudou) mudou();
    // Only the number is cleared here, since each cheque has its own; the holder, branch, account
    // and notes stay for the next one.
    edNumero->clear();
}

// Removes the row the grid's cursor is on and lets the owner recalculate. An empty list is left
// alone, without calling mudou.
void BlocoCheques::btnExcluirChequeClick() {
    if (CdsCheques->isEmpty()) return;
    CdsCheques->remove();
    if (mudou) mudou();
}

// Row by row: the grid keeps its columns' widths.
void BlocoCheques::esvazia() {
    // Controls are detached while the rows go, so that the grid does not follow each removal.
    // mudou is not called; totals are the caller's concern.
    CdsCheques->disableControls();
    while (!CdsCheques->isEmpty()) {
        CdsCheques->first();
        CdsCheques->remove();
    }
    CdsCheques->enableControls();
}

// Replaces the list with the cheques stored for one document, found by both its id and its module.
// The subclass supplies the query, which must have the :id_modulo and :modulo parameters bound
// here. As this is a load and not an edit, mudou is not called.
void BlocoCheques::gravados(qint64 idModulo, dominio::Modulo modulo) {
    esvazia();
    db::Query q(consultaGravados());
    q.bind(QStringLiteral("id_modulo"), idModulo);
    q.bind(QStringLiteral("modulo"), dominio::texto(modulo));
    q.exec();
    CdsCheques->disableControls();
    while (q.next()) {
        CdsCheques->append();
        // Copies by column name, so each column or alias in the query must have a field of the
        // same name in the list: nome_banco fills NOME_BANCO. A field the query does not select is
        // left unset.
        for (int i = 0; i < q.columnCount(); ++i)
            CdsCheques->setValue(q.columns()[size_t(i)].name, q.value(i));
        CdsCheques->post();
    }
    // Appending leaves the cursor on the last row, so it is moved back to the top before the grid
    // is attached again.
    CdsCheques->first();
    CdsCheques->enableControls();
    edNroCheques->setText(QString::number(CdsCheques->recordCount()));
}

// ---- received

BlocoChequesRecebidos::BlocoChequesRecebidos(QWidget* dono)
    : BlocoCheques(dono), CdsBancos(new db::DataSet(this)) {
    using T = Value::Type;
    // These fields must exist before the grid is given its column names below.
    colunas(*CdsCheques, {{"DATA", T::Date, "D.Emissão"},
                          {"BOM_PARA", T::Date, "Bom Para"},
                          {"VALOR", T::Currency, "Valor"},
                          {"ID_BANCO", T::Int, nullptr},
                          {"NOME_BANCO", T::Text, "Banco", 50},
                          {"AGENCIA", T::Text, "Agência", 15},
                          {"CC", T::Text, "Conta", 15},
                          {"NUMERO", T::Text, "Nro.Cheque", 10},
                          {"TITULAR", T::Text, "Titular do Cheque", 50},
                          {"OBSERVACOES", T::Text, nullptr}});
    CdsBancos->setCommandText(QStringLiteral("SELECT * FROM BANCOS Order by nome"));

    edData = novaData("edData");
    edBomPara = novaData("edBomPara");
    for (TEditZk* e : {edData, edBomPara}) {
        e->setDataRequerida(true);
        e->setMinimumWidth(100);
    }
    edValorCheque = TfFinalizaDocumento::campoMoeda(dono, "edValorCheque");
    edValorCheque->setAceitaNumeroNegativo(false);
    edValorCheque->setMinimumWidth(120);
    cbBancos = new TComboBoxZk(dono);
    cbBancos->setObjectName(QStringLiteral("cbBancos"));
    cbBancos->setMinimumWidth(220);
    btnNBanco = new TBitBtnZk(QStringLiteral("..."), dono);
    btnNBanco->setObjectName(QStringLiteral("btnNBanco"));
    btnNBanco->setFixedWidth(30);
    btnNBanco->setFocusPolicy(Qt::NoFocus);  // F7 on the bank list, as its hint says
    ui::teclaDoCampo(*cbBancos, Qt::Key_F7, *btnNBanco, QStringLiteral("Cadastra um novo banco"));
    TfHintPadrao::aplica(cbBancos,
                         ui::dicaComTeclas(QStringLiteral("Bancos"),
                                           QStringLiteral("Selecione o banco ou"), *cbBancos));
    TfHintPadrao::aplica(btnNBanco, QStringLiteral("Novo Banco|Cadastra um novo banco.|0"));
    edAgencia = novoTexto("edAgencia", 15);
    edCC = novoTexto("edCC", 15);
    edNumero = novoTexto("edNumero", 10);
    edTitular = novoTexto("edTitular", 50);
    edObservacoes = new TMemoZk(dono);
    edObservacoes->setObjectName(QStringLiteral("edObservacoes"));
    edObservacoes->setFixedHeight(50);
    novosBotoes(true);
    dbgCheques->setDataSet(
        CdsCheques, {QStringLiteral("DATA"), QStringLiteral("BOM_PARA"), QStringLiteral("VALOR"),
                     QStringLiteral("NOME_BANCO"), QStringLiteral("AGENCIA"), QStringLiteral("CC"),
                     QStringLiteral("NUMERO"), QStringLiteral("TITULAR")});
    // Clicking a title does not sort, so the cheques keep the order of the list.
    dbgCheques->setTitleClickSorts(false);
    dbgCheques->fitColumnsToContents(QStringLiteral("TITULAR"));
    dbgCheques->setMinimumHeight(140);
    novaEntrada();
    // The pattern accepts an empty field as well as up to three digits, so the user can clear it
    // and retype; calcula turns an empty one into 1.
    edNroCheques->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,3}")), edNroCheques));

    // The order here is the tab order, and ordem reads it on the next step. All the widgets named
    // must already exist.
    entradas_ = {edData, edBomPara, edValorCheque, cbBancos,     edAgencia,
                 edCC,   edNumero,  edTitular,     edObservacoes};
    ordem(edNroCheques);

    // The list opens once the focus has settled on it: opened while the focus is still moving
    // (the field left runs its exit work in between), the closed list kept the keyboard until
    // Esc, and the next fields took no typing.
    connect(cbBancos, &TComboBoxZk::entered, this, [this] {
        // By the time the timer fires the focus may have moved on or another window may be active,
        // so both are checked again. Having cbBancos as the timer's context cancels the call if
        // the combo is destroyed first.
        QTimer::singleShot(0, cbBancos, [this] {
            if (cbBancos->hasFocus() && cbBancos->count() > 0 && dono_->isActiveWindow())
                cbBancos->showPopup();
        });
    });
    // While the list is open its keys go to the view and not to the combo, so Tab has to be caught
    // there by eventFilter.
    cbBancos->view()->installEventFilter(this);
    connect(btnNBanco, &QPushButton::clicked, this, [this] { btnNBancoClick(); });
}

// Takes three consecutive places in `raiz`: the entry group at `posicao`, the grid after it and
// the footer last. For `posicao` 2 they land at 2, 3 and 4, and whatever was there moves down. The
// grid alone has a stretch here. The down payment and the cheque count are not placed by this
// method.
void BlocoChequesRecebidos::poe(QVBoxLayout* raiz, int posicao) {
    auto* inclusao = new QGroupBox(QStringLiteral("Inclusão dos Cheques"), dono_);
    auto* g = new QGridLayout(inclusao);
    // Each caption names its field in the refusals.
    auto rotulo = [&](const QString& t, int linha, int coluna, QWidget* campo) {
        auto* l = new TLabelZk(t, inclusao);
        l->setBuddy(campo);
        g->addWidget(l, linha, coluna);
    };
    rotulo(QStringLiteral("Data de Emissão"), 0, 0, edData);
    rotulo(QStringLiteral("Bom Para"), 0, 1, edBomPara);
    rotulo(QStringLiteral("Valor do Cheque"), 0, 2, edValorCheque);
    rotulo(QStringLiteral("Banco"), 0, 3, cbBancos);
    g->addWidget(edData, 1, 0);
    g->addWidget(edBomPara, 1, 1);
    g->addWidget(edValorCheque, 1, 2);
    auto* banco = new QHBoxLayout;
    banco->addWidget(cbBancos, 1);
    banco->addWidget(btnNBanco);
    g->addLayout(banco, 1, 3);
    rotulo(QStringLiteral("Agência"), 2, 0, edAgencia);
    rotulo(QStringLiteral("Conta"), 2, 1, edCC);
    rotulo(QStringLiteral("Número do Cheque"), 2, 2, edNumero);
    rotulo(QStringLiteral("Titular do Cheque"), 2, 3, edTitular);
    g->addWidget(edAgencia, 3, 0);
    g->addWidget(edCC, 3, 1);
    g->addWidget(edNumero, 3, 2);
    g->addWidget(edTitular, 3, 3);
    rotulo(QStringLiteral("Observações do Cheque"), 4, 0, edObservacoes);
    g->addWidget(edObservacoes, 5, 0, 1, 3);
    g->addWidget(btnIncluirCheque, 5, 3, Qt::AlignBottom | Qt::AlignRight);
    g->setColumnStretch(3, 1);
    raiz->insertWidget(posicao, inclusao);
    raiz->insertWidget(posicao + 1, dbgCheques, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(btnExcluirCheque);
    rodape->addStretch(1);
    auto* totais = new QVBoxLayout;
    totais->addWidget(lbTotalChequesLancados, 0, Qt::AlignRight);
    totais->addWidget(lbValorRestante, 0, Qt::AlignRight);
    rodape->addLayout(totais);
    raiz->insertLayout(posicao + 2, rodape);
}

// Returns true when the event was used up. eventFilter below does not call it, so it works only
// where the form passes its events here. The open list is a window of its own, so its wheel fails
// the window() test and scrolls the list normally.
bool BlocoChequesRecebidos::filtra(QObject* watched, QEvent* e) {
    // The wheel anywhere on the form walks the bank list while it has the focus.
    if (e->type() == QEvent::Wheel && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == dono_ && cbBancos->hasFocus() &&
        cbBancos->isEnabled() && cbBancos->count() > 0) {
        // Wheel down goes to the next bank, and the index stays within the list: with 5 banks,
        // index 4 plus 1 stays at 4. From no choice (-1), either direction lands on 0.
        const int passo = static_cast<QWheelEvent*>(e)->angleDelta().y() < 0 ? 1 : -1;
        cbBancos->setCurrentIndex(
            qBound(0, cbBancos->currentIndex() + passo, cbBancos->count() - 1));
        return true;
    }
    return false;
}

bool BlocoChequesRecebidos::eventFilter(QObject* watched, QEvent* e) {
    // Tab or Shift+Tab in the open list closes it and goes on as from the closed list.
    if (watched == cbBancos->view() && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            cbBancos->hidePopup();
            // The key is sent on as a new event once the list is closed, so the combo handles it
            // as its own. sendEvent delivers before returning, which is why the event can live on
            // the stack. Returning true keeps the view from also acting on the original key.
            QKeyEvent tecla(QEvent::KeyPress, k->key(), k->modifiers());
            QCoreApplication::sendEvent(cbBancos, &tecla);
            return true;
        }
    }
    return BlocoCheques::eventFilter(watched, e);
}

// Clears the fields only this variant has, reads the banks again and chooses the first, if there
// is one.
void BlocoChequesRecebidos::recarrega() {
    for (TEditZk* e : {edAgencia, edCC, edTitular}) e->clear();
    carregaBancos();
    if (cbBancos->count() > 0) cbBancos->setCurrentIndex(0);
}

// Rereads the banks from the database and refills the combo, with each bank's id as the item's
// data, which escolhido and lista rely on. The combo's signals are blocked so that listeners do
// not react to a half-filled list. The earlier choice is lost, so callers set the selection
// afterwards.
void BlocoChequesRecebidos::carregaBancos() {
    CdsBancos->close();
    CdsBancos->open();
    const QSignalBlocker b(cbBancos);
    cbBancos->clear();
    const int nome = CdsBancos->indexOf(QStringLiteral("NOME"));
    const int id = CdsBancos->indexOf(QStringLiteral("ID_BANCO"));
    for (int i = 0; i < CdsBancos->recordCount(); ++i)
        cbBancos->addItem(CdsBancos->valueAt(i, nome).toString(),
                          CdsBancos->valueAt(i, id).toInt());
}

void BlocoChequesRecebidos::somenteLeitura(bool sim) {
    BlocoCheques::somenteLeitura(sim);
    for (QWidget* w : std::initializer_list<QWidget*>{cbBancos, btnNBanco}) w->setEnabled(!sim);
    for (TEditZk* e : {edAgencia, edCC, edTitular}) e->setReadOnly(sim);
}

// Accepts only a selected item with a non-zero id; otherwise it refuses the field and keeps the
// focus there.
bool BlocoChequesRecebidos::escolhido() {
    if (cbBancos->currentIndex() >= 0 && cbBancos->currentData().toLongLong() != 0) return true;
    zk::recusaCampo(cbBancos, QStringLiteral("O banco precisa ser escolhido, escolha um banco já "
                                             "cadastrado ou faça o cadastramento de um novo "
                                             "banco."));
    cbBancos->setFocus();
    return false;
}

// Adds the row from the fields, already checked by btnIncluirChequeClick. Capitals are applied
// again here because the fields convert only typed text and the notes field does not convert at
// all. The bank goes in twice: its id for cheques() and its name for the grid.
void BlocoChequesRecebidos::lista(Currency valor) {
    CdsCheques->appendRecord(
        {{QStringLiteral("DATA"), edData->dataDigitada()},
         {QStringLiteral("BOM_PARA"), edBomPara->dataDigitada()},
         {QStringLiteral("VALOR"), valor},
         {QStringLiteral("ID_BANCO"), cbBancos->currentData().toLongLong()},
         {QStringLiteral("NOME_BANCO"), cbBancos->currentText()},
         {QStringLiteral("AGENCIA"), edAgencia->text().toUpper()},
         {QStringLiteral("CC"), edCC->text().toUpper()},
         {QStringLiteral("NUMERO"), edNumero->text().toUpper()},
         {QStringLiteral("TITULAR"), edTitular->text().toUpper()},
         {QStringLiteral("OBSERVACOES"), edObservacoes->toPlainText().toUpper()}});
}

// One entry form is created on the first click and reused from then on.
void BlocoChequesRecebidos::btnNBancoClick() {
    static auto* entrada = new TfDadosBancos;
    entrada->novoFora(QString());
    // The id has to be read before carregaBancos empties the combo. If that bank is no longer in
    // the list, findData gives -1, nothing is selected and escolhido refuses the next cheque until
    // a bank is chosen.
    const qint64 atual = cbBancos->currentIndex() < 0 ? 0 : cbBancos->currentData().toLongLong();
    carregaBancos();
    // The bank chosen before stays chosen; the new one is not picked for the user.
    cbBancos->setCurrentIndex(cbBancos->findData(atual));
}

// Turns each listed row into the record to be stored, in list order. Rows are read by index,
// without walking the cursor the grid shows.
std::vector<ChequeRecebido> BlocoChequesRecebidos::cheques() const {
    std::vector<ChequeRecebido> lista;
    db::DataSet& ds = *CdsCheques;
    auto col = [&](const char* nome) { return ds.indexOf(QLatin1String(nome)); };
    for (int i = 0; i < ds.recordCount(); ++i) {
        ChequeRecebido ch;
        ch.data = ds.valueAt(i, col("DATA")).toDate();
        ch.bomPara = ds.valueAt(i, col("BOM_PARA")).toDate();
        ch.valor = ds.valueAt(i, col("VALOR")).toCurrency();
        ch.idBanco = ds.valueAt(i, col("ID_BANCO")).toInt();
        ch.agencia = ds.valueAt(i, col("AGENCIA")).toString();
        ch.cc = ds.valueAt(i, col("CC")).toString();
        ch.numero = ds.valueAt(i, col("NUMERO")).toString();
        ch.titular = ds.valueAt(i, col("TITULAR")).toString();
        ch.observacoes = ds.valueAt(i, col("OBSERVACOES")).toString();
        lista.push_back(ch);
    }
    return lista;
}

// Passes on only what pagamento::ChequeEmitido is given here: the account travels as its id, while
// the nickname, bank, branch and account number serve the grid. The designated initialisers must
// follow the order in which the struct declares its members.
std::vector<pagamento::ChequeEmitido> BlocoChequesEmitidos::cheques() const {
    std::vector<pagamento::ChequeEmitido> lista;
    const db::DataSet& l = *CdsCheques;
    for (int i = 0; i < l.recordCount(); ++i) {
        const db::RowRef r = l.rowAt(i);
        lista.push_back({.bomPara = r[QStringLiteral("BOM_PARA")].toDate(),
                         .idConta = r[QStringLiteral("ID_CONTA")].toInt(),
                         .valor = r[QStringLiteral("VALOR")].toCurrency(),
                         .numero = r[QStringLiteral("NUMERO")].toString(),
                         .observacoes = r[QStringLiteral("OBSERVACOES")].toString()});
    }
    return lista;
}

// The outer join keeps a cheque whose bank is not found, with an empty bank name. Ordering by the
// key gives a fixed order each time the document is shown.
QString BlocoChequesRecebidos::consultaGravados() const {
    return QStringLiteral(
        "SELECT c.data, c.bom_para, c.valor,c.agencia, c.cc, c.numero, c.titular, b.nome AS "
        "nome_banco FROM cheques_recebidos c LEFT OUTER JOIN bancos b ON (c.id_banco = "
        "b.id_banco) WHERE id_modulo = :id_modulo AND modulo = :modulo ORDER BY "
        "c.id_cheque_recebido");
}

// ---- issued

BlocoChequesEmitidos::BlocoChequesEmitidos(QWidget* dono)
    : BlocoCheques(dono), contas(new ContasBancarias(dono)), cbContas(contas->combo) {
    using T = Value::Type;
    // ID_CONTA is the value cheques() hands over; the account's other columns are copies for
    // display.
    colunas(*CdsCheques, {{"DATA", T::Date, "D.Emissão"},
                          {"BOM_PARA", T::Date, "Bom Para"},
                          {"APELIDO", T::Text, "Apelido da Conta", 20},
                          {"VALOR", T::Currency, "Valor"},
                          {"NOME_BANCO", T::Text, "Banco", 50},
                          {"AGENCIA", T::Text, "Agência", 15},
                          {"CONTA", T::Text, "Nro.Conta", 15},
                          {"NUMERO", T::Text, "Nro.Cheque", 10},
                          {"OBSERVACOES", T::Text, nullptr},
                          {"ID_CONTA", T::Int, nullptr}});
    novaEntrada();
    edNroCheques->setNumero(true);
    edNroCheques->setCasaDecimal(0);
    edNroCheques->setAlignment(Qt::AlignRight);
    edData = novaData("edData");
    edBomPara = novaData("edBomPara");
    // Left empty on the way; a cheque is listed only with both dates.
    for (TEditZk* e : {edData, edBomPara}) {
        e->setMaxLength(10);
        e->setDataRequerida(false);
    }
    edValorCheque = TfFinalizaDocumento::campoMoeda(dono, "edValorCheque");
    edNumero = novoTexto("edNumero", 10);
    edObservacoes = new TMemoZk(dono);
    edObservacoes->setObjectName(QStringLiteral("edObservacoes"));
    edObservacoes->setMaximumHeight(60);
    edObservacoes->setMinimumWidth(320);
    // The grid is created after the delete button here, yet ordem still puts it before that button
    // in the tab order.
    novosBotoes(false);
    dbgCheques->setStriped(true);
    dbgCheques->setDataSet(CdsCheques);
    dbgCheques->setColumnWidthFor(QStringLiteral("APELIDO"), 110);
    dbgCheques->setColumnWidthFor(QStringLiteral("NOME_BANCO"), 110);
    dbgCheques->setMinimumSize(820, 120);
    // The account where the group shows it, after the cheque's value (made first, with its
    // details).
    entradas_ = {edData, edBomPara, edValorCheque, cbContas, edNumero, edObservacoes};
    ordem(edNroCheques);
}

// Adds five rows to the caller's grid and advances `linha` past them: starting at 3, they fill
// rows 3 to 7 and `linha` comes back as 8. The down payment and the cheque count are not placed
// here.
void BlocoChequesEmitidos::poe(QGridLayout* campos, int& linha) {
    auto* grupo = new QGroupBox(QStringLiteral("Inclusão dos Cheques"), dono_);
    auto* g = new QGridLayout(grupo);
    int l = 0;
    for (const auto& [rotulo, w] : std::initializer_list<std::pair<QString, QWidget*>>{
             {QStringLiteral("Data de Emissão"), edData},
             {QStringLiteral("Bom Para"), edBomPara},
             {QStringLiteral("Valor do Cheque"), edValorCheque},
             {QStringLiteral("Conta"), cbContas},
             {QStringLiteral("Número do Cheque"), edNumero},
             {QStringLiteral("Observações do Cheque"), edObservacoes}}) {
        auto* r = new TLabelZk(rotulo, grupo);
        r->setBuddy(w);  // a refusal names the field by it
        g->addWidget(r, l, 0);
        g->addWidget(w, l++, 1);
    }
    // The six fields took rows 0 to 5 of the group, so the account details go on row 6 and the
    // include button on row 7.
    g->addLayout(contas->linhaDetalhes(), l++, 0, 1, 2);
    g->addWidget(btnIncluirCheque, l++, 0, 1, 2, Qt::AlignLeft);
    g->setColumnStretch(2, 1);  // the inputs keep their own width
    campos->addWidget(grupo, linha++, 0, 1, 4);
    campos->addWidget(dbgCheques, linha++, 0, 1, 4);
    campos->addWidget(btnExcluirCheque, linha++, 0, 1, 4, Qt::AlignLeft);
    campos->addWidget(lbTotalChequesLancados, linha++, 0, 1, 4);
    campos->addWidget(lbValorRestante, linha++, 0, 1, 4);
    campos->setColumnStretch(3, 1);
}

// The details come after the reload, so that they describe the account chosen in the fresh list.
void BlocoChequesEmitidos::recarrega() {
    contas->recarrega();
    contas->detalha();
}

// Extends the base switch to the accounts and the focus. Switching back to editing does not refill
// the value and dates cleared for viewing; reinicia does that.
void BlocoChequesEmitidos::somenteLeitura(bool sim) {
    BlocoCheques::somenteLeitura(sim);
    // A stored invoice lists its cheques; no next cheque is proposed.
    if (sim)
        for (TEditZk* e : {edValorCheque, edData, edBomPara}) e->clear();
    // Without a focus policy the fields are skipped by both Tab and mouse while a stored document
    // is viewed; editing restores both.
    for (QWidget* w : std::initializer_list<QWidget*>{edEntrada, edNroCheques, edData, edBomPara,
                                                      edValorCheque, edNumero, edObservacoes})
        w->setFocusPolicy(sim ? Qt::NoFocus : Qt::StrongFocus);
    cbContas->setEnabled(!sim);
    contas->detalha();
}

bool BlocoChequesEmitidos::escolhido() {
    if (contas->conta().id != 0) return true;
    zk::recusaCampo(
        cbContas,
        QStringLiteral("A conta precisa ser escolhida, escolha a conta do cheque emitido."));
    cbContas->setFocus();
    return false;
}

// Takes the chosen account once, so that its nickname, bank, branch, number and id in the row all
// come from the same account.
void BlocoChequesEmitidos::lista(Currency valor) {
    const ContasBancarias::Conta conta = contas->conta();
    CdsCheques->appendRecord(
        {{QStringLiteral("DATA"), edData->dataDigitada()},
         {QStringLiteral("BOM_PARA"), edBomPara->dataDigitada()},
         {QStringLiteral("APELIDO"), conta.apelido},
         {QStringLiteral("VALOR"), valor},
         {QStringLiteral("NOME_BANCO"), conta.banco},
         {QStringLiteral("AGENCIA"), conta.agencia},
         {QStringLiteral("CONTA"), conta.numero},
         {QStringLiteral("NUMERO"), edNumero->text().toUpper()},
         {QStringLiteral("OBSERVACOES"), edObservacoes->toPlainText().toUpper()},
         {QStringLiteral("ID_CONTA"), conta.id}});
}

// The bank is reached through the account, and the outer joins keep a cheque even if either is not
// found. The rows come by due date, whereas the received cheques come by key.
QString BlocoChequesEmitidos::consultaGravados() const {
    return QStringLiteral(
        "SELECT che.data, che.bom_para, che.valor, ban.nome AS nome_banco, con.agencia, "
        "con.conta, con.apelido, che.numero, che.observacoes, che.id_conta FROM "
        "cheques_emitidos che LEFT OUTER JOIN contas con ON (che.id_conta = con.id_conta) LEFT "
        "OUTER JOIN bancos ban ON (con.id_banco = ban.id_banco) WHERE che.id_modulo = "
        ":id_modulo AND che.modulo = :modulo ORDER BY che.bom_para");
}
