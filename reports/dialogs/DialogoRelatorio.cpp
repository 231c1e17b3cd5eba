/*
 * Builds a report parameter form out of one declaration, creating just the controls it asks for
 * and leaving the other pointers null, so later steps test a pointer or the declaration before
 * using a control. The constructor lays out the fields and records their Tab order, and formShow
 * puts back the starting values and reloads the lists at each showing. Leaving a code edit looks
 * the record up and fills the edits beside it, with consultado_ remembering the code last looked
 * up. Confirmar repeats the checks that a mouse click or an edit still in focus may have skipped,
 * then hands the control values to the report routine.
 */
#include "reports/dialogs/DialogoRelatorio.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <limits>

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/ambiente/OrdemServico.h"
#include "core/cadastro/Disposicao.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/uHintPadrao.h"
#include "finance/cash_bank/ContasBancarias.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/KeyboardFlow.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/Teclas.h"

namespace dialogos {

namespace {

// A tamanho of 0 leaves the control's own limit alone; passing 0 on to setMaxLength would let
// nothing be typed.
TEditZk* edit(QWidget* dono, const QString& nome, int tamanho = 0) {
    auto* e = new TEditZk(dono);
    e->setObjectName(nome);
    if (tamanho > 0) e->setMaxLength(tamanho);
    return e;
}

TEditZk* editDigitos(QWidget* dono, const QString& nome, int tamanho) {
    auto* e = edit(dono, nome, tamanho);
    // The pattern also accepts an empty text, so an emptied edit is still valid input and "nothing
    // typed" is left for the later checks to refuse. The edit owns the validator.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
    e->setAlignment(Qt::AlignRight);
    return e;
}

// Shows a looked-up value. It takes no focus by Tab or click and is left out of the Tab order
// list, so typing goes from one editable field to the next.
TEditZk* editNome(QWidget* dono, const QString& nome) {
    auto* e = edit(dono, nome);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

TEditZk* editData(QWidget* dono, const char* nome) {
    auto* e = edit(dono, QLatin1String(nome), 10);
    e->setData(true);
    e->setDataRequerida(true);
    return e;
}

TBitBtnZk* botao(QWidget* dono, const QString& nome, const QString& texto) {
    auto* b = new TBitBtnZk(texto, dono);
    b->setObjectName(nome);
    return b;
}

// The five captions of the service orders' user-labelled fields, as the settings hold them now.
std::array<const QString*, 5> rotulosCampos() {
    const AmbienteOrdemServico& a = AmbOrdemServico();
    // The order is a contract: formShow fills the combo in this order and parametros() uses the
    // chosen position as an index here. Pointers are returned, so each call reads the captions as
    // they are at that moment.
    return {&a.AMB_OrdemServico_LabelCampo1, &a.AMB_OrdemServico_LabelCampo2,
            &a.AMB_OrdemServico_LabelCampo3, &a.AMB_OrdemServico_LabelCampo4,
            &a.AMB_OrdemServico_LabelCampo5};
}

// An edit that shows what is typed in capitals, the cursor where it was.
void emMaiusculas(TEditZk* e) {
    // setText does not emit textEdited, so the handler does not call itself again. It does move
    // the cursor to the end, which is why the position is saved first; without that, typing in the
    // middle of a word would jump to its end.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
}

// A typed code as the lookups take it; 0 (no record has it) for one beyond their range.
qint64 numero(const QString& texto) {
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    // "2147483647" passes as it is, while "3000000000" fits the 64-bit parse but not this range
    // and gives 0. An empty text fails the parse and gives 0 too.
    return ok && n >= 0 && n <= std::numeric_limits<qint32>::max() ? n : 0;
}

}  // namespace

// The controls as they are made: the grid's next row and the Tab order.
struct TfDialogoRelatorio::Montagem {
    cadastro::Grade grade;
    // poe() does not advance it: a method places as many fields as it wants side by side, then
    // increments it once for the row.
    int linha = 0;
    // Controls are appended in the order they are to be visited, and the constructor links them at
    // the end. One that is not appended is not placed in that chain.
    QList<QWidget*> ordem;

    void poe(QWidget* dono, const QString& rotulo, QWidget* w, int coluna = 0, int largura = 1) {
        grade.poe(linha, coluna, largura, new QLabel(rotulo, dono), w);
    }
};

// The declaration is kept by reference, so it must outlive the dialog. The order of the calls
// below sets both the rows on screen and the Tab order.
TfDialogoRelatorio::TfDialogoRelatorio(const Declaracao& d, QWidget* parent)
    : ui::FormBase(parent), d_(d) {
    // The first two characters of the class name give way to "f": TfGraficosVendas becomes
    // fGraficosVendas.
    setObjectName(QStringLiteral("f") + relatorio::ClasseDialogo(d.dialogo).mid(2));
    setWindowTitle(d.titulo);
    ui::enterMovesOn(*this);
    auto* campos = new QGridLayout;
    Montagem m{cadastro::Grade(campos)};
    criaCombos(m);
    // The product dialog makes its own edCodigo in criaProduto; running both would put two code
    // edits on the form and lose the pointer to the first.
    if (d.codigo && d.especial != Especial::Produto) criaCodigo(m);
    switch (d.especial) {
        case Especial::Produto: criaProduto(m); break;
        case Especial::Mes: criaMes(m); break;
        case Especial::Conta:
            contas = new ContasBancarias(this);
            m.poe(this, QStringLiteral("Conta"), contas->combo, 0, 3);
            // With linha at 0 the details go to grid row 2, with linha at 1 to row 4. The count
            // then rises by two instead of one, so the next field does not land on the details.
            campos->addLayout(contas->linhaDetalhes(), m.linha * 2 + 2, 0, 1, 3);
            m.ordem << contas->combo;
            m.linha += 2;
            break;
        case Especial::Dias:
            edDias = editDigitos(this, QStringLiteral("edDias"), 4);
            m.poe(this, QStringLiteral("Número de Dias"), edDias);
            m.ordem << edDias;
            ++m.linha;
            break;
        case Especial::Nenhum: break;
    }
    criaTextos(m);
    if (d.datas) criaDatas(m);
    campos->setColumnStretch(1, 1);

    btnConfirmar = botao(this, QStringLiteral("btnConfirmar"), QStringLiteral("Confirmar"));
    btnFechar = botao(this, QStringLiteral("btnFechar"), QStringLiteral("Fechar"));
    ui::teclaEsc(*btnFechar);
    m.ordem << btnConfirmar << btnFechar;
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    // setTabOrder links two controls at a time, so the chain must be made from neighbouring pairs
    // in sequence: first to second, second to third, and so on.
    for (int i = 1; i < m.ordem.size(); ++i) setTabOrder(m.ordem[i - 1], m.ordem[i]);
    setMinimumWidth(520);

    connect(btnConfirmar, &QAbstractButton::clicked, this, [this] { btnConfirmarClick(); });
    connect(btnFechar, &QAbstractButton::clicked, this, &QDialog::close);
}

// A member that declares subgrupo must declare combo as well, because carregaSubgrupos reads the
// group combo's key without testing the pointer.
void TfDialogoRelatorio::criaCombos(Montagem& m) {
    if (d_.combo) {
        cbGrupo = criaCombo(*d_.combo, dsGrupo_);
        m.poe(this, d_.combo->rotulo, cbGrupo, 0, 3);
        m.ordem << cbGrupo;
        ++m.linha;
    }
    if (d_.subgrupo) {
        cbSubgrupo = criaCombo(d_.subgrupo->subgrupo, dsSubgrupo_);
        m.poe(this, d_.subgrupo->subgrupo.rotulo, cbSubgrupo, 0, 3);
        m.ordem << cbSubgrupo;
        ++m.linha;
    }
}

void TfDialogoRelatorio::criaCodigo(Montagem& m) {
    const campocodigo::Tipo& t = *d_.codigo->tipo;
    edCodigo = editDigitos(this, QStringLiteral("edCod") + t.sufixo, t.digitos);
    edNome = editNome(this, t.objetoNome);
    btnBusca = botao(this, QStringLiteral("btnB") + t.sufixo, QStringLiteral("..."));
    btnBusca->setFixedWidth(28);
    m.poe(this, d_.codigo->rotuloCodigo.isEmpty() ? t.rotuloCodigo : d_.codigo->rotuloCodigo,
          edCodigo);
    m.poe(this, t.rotuloNome, edNome, 1);
    m.grade.poe(m.linha, 2, 1, nullptr, btnBusca);
    std::vector<QWidget*> preenchidos;
    // edUnidade exists here only when the declaration has a function for the unit. saiDoCodigo
    // relies on that: it tests the edit before calling the function, and calling an empty
    // std::function would throw.
    if (d_.codigo->unidade) {
        edUnidade = editNome(this, QStringLiteral("edUnidade"));
        edUnidade->setFixedWidth(48);
        m.poe(this, QStringLiteral("Unid."), edUnidade, 3);
        preenchidos.push_back(edUnidade);
    }
    m.ordem << edCodigo << btnBusca;
    ++m.linha;
    connect(edCodigo, &TEditZk::exited, this, [this] { saiDoCodigo(); });
    campocodigo::Liga(
        t, *edCodigo, edNome, btnBusca, nullptr,
        {.modulo = relatorio::ClasseDialogo(d_.dialogo).mid(2), .preenchidos = preenchidos});
}

// The product code is free text of up to 15 characters, unlike the digit-only codes of criaCodigo.
// Either the code or the barcode identifies the product, and a successful lookup from one fills
// the other.
void TfDialogoRelatorio::criaProduto(Montagem& m) {
    edCodigo = edit(this, QStringLiteral("edCodPro"), 15);
    edCodigoBarras = editDigitos(this, QStringLiteral("edCodigoBarras"), 14);
    edCodigoBarras->setAlignment(Qt::AlignLeft);
    edNome = editNome(this, QStringLiteral("edDescPro"));
    edUnidade = editNome(this, QStringLiteral("edUnidade"));
    btnBusca = botao(this, QStringLiteral("btnBPro"), QStringLiteral("..."));
    btnBusca->setFixedWidth(28);
    m.poe(this, QStringLiteral("Código"), edCodigo);
    m.poe(this, QStringLiteral("Código de Barras"), edCodigoBarras, 1);
    m.grade.poe(m.linha, 2, 1, nullptr, btnBusca);
    ++m.linha;
    m.poe(this, QStringLiteral("Descrição"), edNome, 0, 2);
    m.poe(this, QStringLiteral("Un."), edUnidade, 2);
    ++m.linha;
    // A scanner's Enter in the barcode goes on to the next field, never to the "..." that F5 is.
    btnBusca->setFocusPolicy(Qt::NoFocus);
    m.ordem << edCodigo << edCodigoBarras;
    // Blanks are removed on entry before the text is selected, so they neither use up the 15
    // characters nor stay behind at the end of what is typed.
    connect(edCodigo, &TEditZk::entered, this, [this] {
        edCodigo->setText(edCodigo->text().trimmed());
        edCodigo->selectAll();
    });
    connect(edCodigoBarras, &TEditZk::entered, edCodigoBarras, &QLineEdit::selectAll);
    connect(edCodigo, &TEditZk::exited, this, [this] { saiDoCodigo(); });
    connect(edCodigoBarras, &TEditZk::exited, this, [this] { saiDoCodigoBarras(); });
    // The picker's product is looked up at once, its barcode and unit shown.
    const QString modulo = relatorio::ClasseDialogo(d_.dialogo).mid(2);
    campocodigo::Liga(
        campocodigo::Produto(), *edCodigo, edNome, btnBusca, nullptr,
        {.modulo = modulo, .preenchidos = {edCodigoBarras, edUnidade}, .confereAoEscolher = true});
    // F5 in the barcode: the same picker, the chosen product's code in the code field.
    campocodigo::Liga(campocodigo::CodigoBarras(), *edCodigoBarras, edNome, nullptr, nullptr,
                      {.modulo = modulo,
                       .preenchidos = {edCodigo, edUnidade},
                       .teclas = {{Qt::Key_F5, [this] { btnBusca->click(); },
                                   campocodigo::CodigoBarras().buscaDiz}}});
}

void TfDialogoRelatorio::criaMes(Montagem& m) {
    cbMes = new QComboBox(this);
    cbMes->setObjectName(QStringLiteral("cbMes"));
    // Month names come from a fixed Brazilian locale, not from the machine's settings. They are
    // lower case there, so "março" is shown as "Março".
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    for (int mes = 1; mes <= 12; ++mes) {
        QString nome = br.standaloneMonthName(mes);
        nome[0] = nome[0].toUpper();
        cbMes->addItem(nome);
    }
    m.poe(this, QStringLiteral("Mês"), cbMes);
    m.ordem << cbMes;
    ++m.linha;
}

// The document code, the service order's field and its value, the text.
void TfDialogoRelatorio::criaTextos(Montagem& m) {
    // This fills the same edCodigo pointer as criaCodigo, so a member declares either a typed code
    // or a document code. The edit has no length limit; numero() turns a value that is too large
    // into 0 at the lookup.
    if (d_.documento) {
        edCodigo = editDigitos(this, QStringLiteral("edCodigo"), 0);
        m.poe(this, d_.documento->rotulo, edCodigo);
        m.ordem << edCodigo;
        ++m.linha;
        connect(edCodigo, &TEditZk::exited, this, [this] { saiDoCodigoDocumento(); });
    }
    if (d_.campoOS) {
        cbCampoOS = new QComboBox(this);  // a list of its items only: no typing
        cbCampoOS->setObjectName(QStringLiteral("cbCampoOS"));
        // The list takes one column when a value edit follows it in the row, and three when it
        // stands alone.
        m.poe(this, QStringLiteral("Campo"), cbCampoOS, 0, d_.campoOS->valor ? 1 : 3);
        m.ordem << cbCampoOS;
        if (d_.campoOS->valor) {
            edCampoOS = edit(this, QStringLiteral("edCampoOS"), 50);
            emMaiusculas(edCampoOS);
            m.poe(this, QStringLiteral("Valor"), edCampoOS, 1, 3);
            m.ordem << edCampoOS;
        }
        ++m.linha;
    }
    if (d_.texto) {
        edTexto = edit(this, d_.texto->objeto);
        if (d_.texto->maiusculas) emMaiusculas(edTexto);
        m.poe(this, d_.texto->rotulo, edTexto, 0, 3);
        m.ordem << edTexto;
        ++m.linha;
    }
}

void TfDialogoRelatorio::criaDatas(Montagem& m) {
    edDataInicial = editData(this, "edDataInicial");
    edDataFinal = editData(this, "edDataFinal");
    m.poe(this, QStringLiteral("Data Inicial"), edDataInicial);
    m.poe(this, QStringLiteral("Data Final"), edDataFinal, 1);
    m.ordem << edDataInicial << edDataFinal;
    ++m.linha;
    // This works only because the constructor calls criaProduto before criaDatas; until then the
    // barcode pointer is null and the connection would be skipped.
    if (edCodigoBarras)
        connect(edCodigoBarras, &QLineEdit::returnPressed, edDataInicial,
                qOverload<>(&QWidget::setFocus));
}

// Only the command text is set here. The data set is handed back through ds and opened later, by
// formShow for groups and by carregaSubgrupos for subgroups. The event filter is what brings the
// wheel and focus events to eventFilter.
ui::LookupCombo* TfDialogoRelatorio::criaCombo(const Combo& c, db::DataSet*& ds) {
    ds = new db::DataSet(this);
    ds->setCommandText(QLatin1String(c.sql));
    auto* cb = new ui::LookupCombo(this);
    cb->setObjectName(c.objeto);
    cb->installEventFilter(this);
    // The list answers the wheel only while it has the focus, one row a notch (below).
    cb->setFocusPolicy(Qt::StrongFocus);
    return cb;
}

void TfDialogoRelatorio::formShow() {
    if (edDataInicial) {
        const QString hoje = QDate::currentDate().toString(zk::FormatoData);
        edDataInicial->setText(hoje);
        edDataFinal->setText(hoje);
    }
    // The list is emptied before it is filled, or each showing would add five more rows and a
    // position past the fifth would have no caption behind it.
    if (cbCampoOS) {
        // Captions changed in the settings show at the next showing; the choice is a position.
        cbCampoOS->clear();
        for (const QString* r : rotulosCampos()) cbCampoOS->addItem(*r);
        cbCampoOS->setCurrentIndex(0);
    }
    for (TEditZk* e : {edCodigo, edNome, edCodigoBarras, edUnidade, edTexto, edCampoOS})
        if (e) e->clear();
    // Cleared together with the code edit, so the two agree: Confirmar on an untouched form skips
    // the lookup and goes straight to the message for an empty code.
    consultado_.clear();
    if (cbMes) cbMes->setCurrentIndex(0);
    if (edDias) edDias->setText(QStringLiteral("30"));
    // The first of these controls that exists gets the focus; an account combo, and after it a
    // group combo, overrides the choice further down. A form with dates alone leaves this null,
    // hence the test before setFocus.
    QWidget* foco = edCodigo    ? static_cast<QWidget*>(edCodigo)
                    : edTexto   ? static_cast<QWidget*>(edTexto)
                    : edDias    ? static_cast<QWidget*>(edDias)
                    : cbCampoOS ? static_cast<QWidget*>(cbCampoOS)
                                : static_cast<QWidget*>(cbMes);
    if (contas) {
        // Reread at each showing: accounts and balances change between reports.
        if (!contas->recarrega()) {
            ExibeMensagem(QStringLiteral(
                "Nenhuma conta bancária cadastrada no sistema, faça o cadastramento das contas "
                "bancárias em Cadastros->Contas Bancárias."));
            fecharAoMostrar();
            return;
        }
        contas->combo->setCurrentIndex(0);
        foco = contas->combo;
    }
    if (cbGrupo) {
        // The key is read before the rows are replaced, since what has to survive the reload is
        // the record chosen, not its position: a group registered meanwhile can shift the rows.
        const qint64 antes = cbGrupo->currentKey();
        // Reopened at each showing: groups registered meanwhile are listed.
        dsGrupo_->close();
        dsGrupo_->open();
        cbGrupo->setDataSet(dsGrupo_, QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
        // The first row is taken when the declaration asks for it, when subgroups depend on the
        // group, or when nothing was chosen before. Otherwise the former key is chosen again. An
        // empty list gets index -1, no choice.
        if (d_.combo->primeiraLinha || d_.subgrupo || antes <= 0)
            cbGrupo->setCurrentIndex(dsGrupo_->isEmpty() ? -1 : 0);
        else
            cbGrupo->setCurrentKey(antes);
        foco = cbGrupo;
        if (d_.subgrupo) {
            if (dsGrupo_->isEmpty()) {
                ExibeMensagem(d_.subgrupo->semGrupo);
                fecharAoMostrar();
                return;
            }
            // Choosing the group from code raises no focus event, so the subgroups have to be
            // loaded here for the first time.
            carregaSubgrupos();
        }
    }
    if (foco) foco->setFocus();
}

void TfDialogoRelatorio::carregaSubgrupos() {
    // The group combo may be left without a change of group, and the reload happens even so.
    // Saving the key and choosing it again afterwards keeps the user's subgroup in that case.
    const qint64 antes = cbSubgrupo->currentKey();
    dsSubgrupo_->close();
    // The parameter is set while the data set is closed, so that the open below runs the query for
    // the group now chosen.
    dsSubgrupo_->setParam(QStringLiteral("grupo"), cbGrupo->currentKey());
    dsSubgrupo_->open();
    cbSubgrupo->setDataSet(dsSubgrupo_, QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
    cbSubgrupo->setCurrentKey(antes);
}

bool TfDialogoRelatorio::eventFilter(QObject* watched, QEvent* e) {
    auto* cb = qobject_cast<QComboBox*>(watched);
    if (cb && e->type() == QEvent::Wheel) {
        // The count test also protects the clamp, whose upper bound would be -1 on an empty list,
        // below its lower bound. With three rows, wheeling up at row 0 stays at 0 and wheeling
        // down at row 2 stays at 2.
        if (cb->hasFocus() && cb->count() > 0) {
            const int passo = static_cast<QWheelEvent*>(e)->angleDelta().y() < 0 ? 1 : -1;
            cb->setCurrentIndex(std::clamp(cb->currentIndex() + passo, 0, cb->count() - 1));
        }
        // The wheel event is consumed even when the combo lacks the focus; passed on, it would
        // reach the combo and change the choice.
        return true;
    }
    // The event is not consumed: the base class and the combo still need it to finish losing the
    // focus.
    if (cb == cbGrupo && cbSubgrupo && e->type() == QEvent::FocusOut) carregaSubgrupos();
    return ui::FormBase::eventFilter(watched, e);
}

// Returns true for an empty code as well as for a found one; refusing an empty code is left to
// btnConfirmarClick. The dependent edits are cleared before the lookup, so a miss does not leave
// the previous record's name beside the new code.
bool TfDialogoRelatorio::saiDoCodigo() {
    consultado_ = edCodigo->text();
    if (d_.especial == Especial::Produto) {
        // Shown as the register keeps it (upper case), without the blanks it is stored with: a
        // character typed at its end then fits.
        edCodigo->setText(edCodigo->text().trimmed().toUpper());
        // Recorded again after the clean-up: "ab1 " is now shown as "AB1", and comparing that with
        // the text as typed would make Confirmar look it up a second time.
        consultado_ = edCodigo->text();
        edNome->clear();
        edUnidade->clear();
        edCodigoBarras->clear();
        if (edCodigo->text().isEmpty()) return true;
        db::Query q(
            QStringLiteral("SELECT codigo_barras, descricao, unidade FROM produtos "
                           "WHERE codigo = :codigo"));
        // The same formatting is applied in parametros(), so the report receives the code in the
        // form that was looked up here.
        q.bind(QStringLiteral("codigo"), core::FormataCodigoProduto(edCodigo->text()));
        q.exec();
        if (q.next()) {
            edCodigoBarras->setText(q.value(0).toString().trimmed());
            edNome->setText(q.value(1).toString());
            edUnidade->setText(q.value(2).toString());
            return true;
        }
        ExibeMensagem(campocodigo::Produto().naoCadastrado);
        edCodigo->setFocus();
        return false;
    }
    edNome->clear();
    if (edUnidade) edUnidade->clear();
    if (edCodigo->text().trimmed().isEmpty()) return true;
    edNome->setText(d_.codigo->tipo->nome(edCodigo->text()));
    // An empty name is the sign that no record was found, so a record whose name is blank is
    // treated as not registered.
    if (!edNome->text().isEmpty()) {
        if (edUnidade) edUnidade->setText(d_.codigo->unidade(numero(edCodigo->text())));
        return true;
    }
    ExibeMensagem(d_.codigo->tipo->naoCadastrado);
    edCodigo->setFocus();
    return false;
}

bool TfDialogoRelatorio::saiDoCodigoBarras() {
    // An empty barcode changes nothing, so a user who typed the product code can pass through this
    // edit without losing the product. Leaving an empty code edit, by contrast, clears the barcode
    // too.
    if (edCodigoBarras->text().trimmed().isEmpty()) return true;
    edCodigo->clear();
    edNome->clear();
    edUnidade->clear();
    db::Query q(
        QStringLiteral("SELECT codigo, descricao, unidade FROM produtos "
                       "WHERE codigo_barras = :codigo_barras"));
    q.bind(QStringLiteral("codigo_barras"), edCodigoBarras->text().trimmed());
    q.exec();
    if (q.next()) {
        edCodigo->setText(q.value(0).toString().trimmed());
        edNome->setText(q.value(1).toString());
        edUnidade->setText(q.value(2).toString());
        // The code was filled in from the record just read, so it is marked as looked up and
        // Confirmar does not query it again.
        consultado_ = edCodigo->text();
        return true;
    }
    ExibeMensagem(campocodigo::Produto().naoCadastrado);
    // The barcode stays for correction while the code remains empty, and it is the empty code that
    // makes Confirmar refuse to run.
    edCodigoBarras->setFocus();
    return false;
}

void TfDialogoRelatorio::saiDoCodigoDocumento() {
    if (edCodigo->text().trimmed().isEmpty()) return;
    // A table name cannot be a bound parameter, so it is put into the text from the declaration's
    // literal; the typed code is bound.
    db::Query q(QStringLiteral("SELECT situacao FROM %1 WHERE codigo = :codigo")
                    .arg(QLatin1String(d_.documento->tabela)));
    q.bind(QStringLiteral("codigo"), numero(edCodigo->text()));
    q.exec();
    // The method returns nothing: a refused code is emptied, and the empty-code check in
    // btnConfirmarClick then stops the report.
    if (!q.next()) {
        ExibeMensagem(d_.documento->naoEncontrado);
        edCodigo->clear();
    } else if (q.value(0).toString() != QLatin1String("F")) {
        ExibeMensagem(d_.documento->naoFinalizado);
        edCodigo->clear();
    }
}

bool TfDialogoRelatorio::recusa(const QString& texto, QWidget* foco) {
    ExibeMensagem(texto);
    if (foco) foco->setFocus();
    return false;
}

// A field whose control the dialog does not have keeps its default value. Dates go out as the text
// in the edits.
relatorio::Parametros TfDialogoRelatorio::parametros() const {
    relatorio::Parametros p;
    if (edDataInicial) {
        p.dataInicial = edDataInicial->text();
        p.dataFinal = edDataFinal->text();
    }
    if (edCodigo) p.codigo = edCodigo->text().trimmed();
    // Replaces the trimmed code set just above, so it has to come after it.
    if (d_.especial == Especial::Produto) p.codigo = core::FormataCodigoProduto(edCodigo->text());
    if (edNome) p.nome = edNome->text();
    if (cbGrupo) {
        p.chave = cbGrupo->currentKey();
        p.textoCombo = cbGrupo->currentText();
    }
    if (cbSubgrupo) {
        p.chaveSubgrupo = cbSubgrupo->currentKey();
        p.textoSubgrupo = cbSubgrupo->currentText();
    }
    if (edTexto) {
        // The capitals flag also decides where the text goes: cidade when it is set, documento
        // when it is not.
        if (d_.texto->maiusculas)
            p.cidade = edTexto->text();
        else
            p.documento = edTexto->text();
    }
    // Row 0 is January, so the month runs from 1 to 12.
    if (cbMes) p.mes = cbMes->currentIndex() + 1;
    if (cbCampoOS) {
        // With no row chosen the index is -1, which is raised to 0 and gives field 1, keeping the
        // caption lookup within its five entries.
        const int i = std::max(0, cbCampoOS->currentIndex());
        p.campo = i + 1;
        p.rotuloCampo = relatorio::NormalizaRotulo(*rotulosCampos()[i]);
        if (edCampoOS) p.valorCampo = edCampoOS->text();
    }
    if (contas) {
        // Accounts share chave and textoCombo with the group combo. In a dialog that had both, the
        // account would win, being read last.
        p.chave = contas->contaAtual();
        p.textoCombo = contas->combo->currentText();
        p.detalhes = contas->detalhes->text();
        p.detalhesSaldo = contas->saldo->text();
    }
    if (edDias) p.dias = edDias->text().trimmed().toInt();
    return p;
}

void TfDialogoRelatorio::btnConfirmarClick() {
    // A group without a choice is refused only when the declaration has a message for it. Subgroup
    // dialogs skip this test and are held to the subgroup check that follows.
    if (cbGrupo && !d_.combo->vazio.isEmpty() && cbGrupo->currentKey() < 1 && !d_.subgrupo) {
        recusa(d_.combo->vazio, cbGrupo);
        return;
    }
    if (cbSubgrupo && cbSubgrupo->currentKey() < 1) {
        recusa(d_.subgrupo->subgrupo.vazio, cbSubgrupo);
        return;
    }
    // A code typed and confirmed with the mouse is looked up before the report runs.
    if (edCodigo && !d_.documento && edCodigo->text() != consultado_ && !saiDoCodigo()) return;
    // If the edit still has the focus, its exit handler has not run for the present text, so the
    // document is checked here. This must precede the empty test, which catches a code that was
    // just cleared.
    if (d_.documento && edCodigo->hasFocus()) saiDoCodigoDocumento();
    if (edCodigo && edCodigo->text().trimmed().isEmpty()) {
        recusa(d_.documento ? d_.documento->vazio : d_.codigo->tipo->vazio, edCodigo);
        return;
    }
    if (edTexto && edTexto->text().trimmed().isEmpty()) {
        recusa(d_.texto->vazio, edTexto);
        return;
    }
    if (contas && contas->contaAtual() < 1) {
        ExibeMensagem(QStringLiteral("Escolha uma conta para emitir o relório."));
        return;
    }
    // Nothing typed says no more days than "0" does.
    if (edDias && edDias->text().trimmed().toInt() == 0) {
        recusa(QStringLiteral("O número de dias precisa ser maior que 0."), edDias);
        return;
    }
    // The parameters are read last, after the lookups above may have rewritten the code and name
    // edits.
    relatorio::Executa(d_.dialogo, Modulo, parametros());
}

// Returns null when no member declares the dialog, so the caller must test the result. The pointer
// refers to the entry in the table behind Membros(), not to a copy.
const Declaracao* Membro(relatorio::Dialogo d) {
    for (const Declaracao& m : Membros())
        if (m.dialogo == d) return &m;
    return nullptr;
}

}  // namespace dialogos
