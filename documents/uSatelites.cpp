/*
 * Runs the small dialogs that act on an existing document: its observations, a copy of it, a new
 * code and its cancellation. An `Abre...` function creates the dialog and shows it modally; the
 * dialog takes its texts and table details from the `Satelites` it is given, writes inside one
 * transaction and tells the clerk how it went. A `core::Recusa` is a refusal with its own
 * sentence, while other exceptions are reported as failures. The two code dialogs keep both the
 * code first shown and the latest proposal, so a proposal can move on while the final message
 * still names the code the clerk saw.
 */
#include "documents/uSatelites.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Anotacoes.h"
#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Identificadores.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Recusa.h"
#include "core/cadastro/uManutCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/MemoZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "documents/DadosDocumento.h"
#include "documents/Documento.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Teclas.h"

namespace {

TBitBtnZk* botao(QWidget* dono, const char* nome, const QString& texto) {
    auto* b = new TBitBtnZk(texto, dono);
    b->setObjectName(QLatin1String(nome));
    return b;
}

// Nine characters at most, so the number always fits the `qint64` that `inteiro` returns.
TEditZk* codigo(QWidget* dono, const char* nome) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(9);
    e->setCodigo(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

TMemoZk* memo(QWidget* dono, const char* nome) {
    auto* m = new TMemoZk(dono);
    m->setObjectName(QLatin1String(nome));
    ForcaCaixaAlta(m);
    return m;
}

// The buttons of a dialog, right-aligned under its fields.
void botoes(QVBoxLayout* v, std::initializer_list<TBitBtnZk*> bs) {
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    for (TBitBtnZk* b : bs) h->addWidget(b);
    v->addLayout(h);
}

// The buttons under the form's status line, which says what moved on the clerk's behalf (a
// proposed code taken elsewhere): the dialog's width, wrapped, read whole.
void botoesComStatus(ui::FormBase& f, QVBoxLayout* v, std::initializer_list<TBitBtnZk*> bs) {
    QLabel* status = f.lbStatus();
    status->setWordWrap(true);
    // Keeps one line's height while the label is empty, so a short message does not push the
    // buttons down.
    status->setMinimumHeight(status->fontMetrics().lineSpacing());
    v->addWidget(status);
    botoes(v, bs);
}

// A code the dialog proposed that another workstation took, moved on to `depois`: said in the
// status line and in the log.
void avisaTroca(ui::FormBase& f, qint64 antes, qint64 depois) {
    const QString texto = documento::CodigoTrocado(antes, depois);
    qCInfo(lcVendas()).noquote() << core::Onde(&f) << "-" << texto;
    f.mostraStatus(texto, 5000);
}

// The success sentence, with the move when the code written is not the one the clerk was
// proposed (logged: the dialog closes on it).
QString comTroca(const ui::FormBase& f, const QString& sucesso, qint64 pedido, qint64 usado) {
    // `pedido` is the code the clerk was shown and `usado` the one written. Shown 120 and written
    // 120 gives the plain sentence; written 122, the move from 120 to 122 is added.
    if (usado == pedido) return sucesso;
    const QString texto = documento::CodigoTrocado(pedido, usado);
    qCInfo(lcVendas()).noquote() << core::Onde(&f) << "-" << texto;
    return core::Frases({sucesso, texto});
}

// The cast is made on a pointer, so an exception that is not a refusal yields null and falls
// through to the general cause instead of throwing again.
QString texto(const std::exception& e) {
    if (const auto* r = dynamic_cast<const core::Recusa*>(&e)) return r->texto();
    return core::CausaFalha(e);
}

// An empty or unreadable field gives 0, so a caller that must tell "empty" from a code tests the
// text first.
qint64 inteiro(const TEditZk* e) {
    return e->text().trimmed().toLongLong();
}

}  // namespace

TfObsDocumento::TfObsDocumento(const documento::Satelites& s, TfDadosDocumento& dados)
    : ui::FormBase(&dados), s_(s), dados_(dados) {
    setObjectName(QStringLiteral("fObsDocumento"));
    setWindowTitle(s_.tituloObs);
    edObservacoes = memo(this, "edObservacoes");
    btnGravar = botao(this, "btnGravar", QStringLiteral("Gravar"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    ui::teclaEsc(*btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(edObservacoes, 1);
    botoes(v, {btnGravar, btnFechar});
    resize(560, 320);
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

void TfObsDocumento::formShow() {
    // A new document gets its row now, so the observations have a row to go to.
    dados_.gravaCabecalho();
    // Still 0 after the header was saved means there is no row to write to. The close waits for
    // the event loop because the dialog is still in the middle of being shown.
    if (dados_.IdDocumento == 0) {
        QTimer::singleShot(0, this, &QDialog::close);
        return;
    }
    edObservacoes->setPlainText(documento::LeObservacoes(*s_.documento, dados_.IdDocumento,
                                                         db::Connection::instance(), s_.colunaObs));
    // Any operation other than "Consultar" may edit; when consulting, the text can be read but
    // there is no button to save it.
    const bool edita = dados_.Operacao != QLatin1String("Consultar");
    edObservacoes->setReadOnly(!edita);
    btnGravar->setVisible(edita);
    edObservacoes->setFocus();
}

void TfObsDocumento::btnGravarClick() {
    if (const std::optional<zk::Recusa> r = zk::primeiraRecusa(this)) {
        zk::recusaCampo(r->campo, r->texto);
        r->campo->setFocus();
        return;
    }
    try {
        db::transact(db::Connection::instance(), [&] {
            documento::GravaObservacoes(
                *s_.documento, dados_.IdDocumento, edObservacoes->toPlainText(), s_.naoAbertoObs,
                s_.logObs.arg(dados_.edCodigo->text().trimmed()), db::Connection::instance(),
                s_.colunaObs, s_.inexistenteObs);
        });
    } catch (const core::Recusa& e) {
        // This handler has to stand before the one for `std::exception`, which would otherwise
        // take refusals too. After a refusal the dialog closes, and the document's window with it
        // when the kind asks for that; after a failure the dialog stays open and the typed text is
        // kept.
        core::ExibeRecusa(
            lcVendas(),
            core::Onde(this, QStringLiteral("documento %1").arg(dados_.edCodigo->text().trimmed())),
            e.texto());
        close();
        if (s_.obsRecusadaFechaDocumento) dados_.close();
        return;
    } catch (const std::exception& e) {
        core::RegistraFalha(lcVendas(), s_.falhaObs, e);
        ExibeMensagem(core::TextoFalha(s_.falhaObs, e));
        return;
    }
    ExibeMensagem(s_.obsGravadas);
}

TfDuplicarDocumento::TfDuplicarDocumento(const documento::Satelites& s, qint64 idOrigem,
                                         std::function<void()> depois, QWidget* parent)
    : ui::FormBase(parent), s_(s), idOrigem_(idOrigem), depois_(std::move(depois)) {
    setObjectName(QStringLiteral("fDuplicarDocumento"));
    setWindowTitle(QStringLiteral("Preencha os dados e clique em duplicar"));
    edCodigo = codigo(this, "edCodigo");
    cbObservacoes = new QCheckBox(QStringLiteral("Duplicar também as observações"), this);
    cbObservacoes->setObjectName(QStringLiteral("cbObservacoes"));
    cbObservacoes->setChecked(true);
    btnDuplicar = botao(this, "btnDuplicar", QStringLiteral("Duplicar"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    ui::teclaEsc(*btnFechar);
    auto* v = new QVBoxLayout(this);
    auto* h = new QHBoxLayout;
    h->addWidget(new TLabelZk(s_.rotuloNovoCodigo, this));
    h->addWidget(edCodigo);
    h->addStretch(1);
    v->addLayout(h);
    v->addWidget(cbObservacoes);
    // A kind without an optional part gets no box for it. `btnDuplicarClick` reads a missing box
    // as "yes", so the pointer has to be tested before use.
    for (auto [o, cb] : {std::pair{&s_.duplicacao.opcional, &cbOpcional},
                         std::pair{&s_.duplicacao.opcional2, &cbOpcional2}})
        if (*o) {
            *cb = new QCheckBox((*o)->rotulo, this);
            (*cb)->setObjectName((*o)->nome);
            (*cb)->setChecked(true);
            v->addWidget(*cb);
        }
    botoesComStatus(*this, v, {btnDuplicar, btnFechar});
    resize(420, sizeHint().height());
    connect(edCodigo, &TEditZk::exited, this, [this] { edCodigoExit(); });
    connect(btnDuplicar, &QPushButton::clicked, this, [this] { btnDuplicarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

// Starts a fresh proposal: the code shown and the code proposed are the same again, and any
// earlier move is forgotten. The number is not reserved, hence the later checks.
void TfDuplicarDocumento::novoCodigo() {
    mostrado_ = proposto_ = core::RetornaProximoCodigo(s_.documento->tabela);
    edCodigo->setText(QString::number(proposto_));
}

// Only `proposto_` moves; `mostrado_` keeps the first code. Shown 50 and moved here to 51, then
// written as 52, the success message tells of 50 becoming 52, not 51.
void TfDuplicarDocumento::segue() {
    const qint64 antes = proposto_;
    proposto_ = core::RetornaProximoCodigo(s_.documento->tabela);
    edCodigo->setText(QString::number(proposto_));
    avisaTroca(*this, antes, proposto_);
}

void TfDuplicarDocumento::formShow() {
    novoCodigo();
    edCodigo->setFocus();
}

// Leaving the field has four outcomes: an empty one is refused and filled again, a free code is
// accepted silently, a taken proposal moves on, and a taken code of the clerk's own is refused and
// brings the focus back.
void TfDuplicarDocumento::edCodigoExit() {
    if (edCodigo->text().trimmed().isEmpty()) {
        zk::recusaCampo(edCodigo, QStringLiteral("O campo do código precisa ser preenchido."));
        novoCodigo();
        return;
    }
    const qint64 codigo = inteiro(edCodigo);
    if (!core::VerificaCodigoEmUso(s_.documento->tabela, codigo, s_.documento->chave, 0)) return;
    // The code this dialog proposed, taken by another workstation: the clerk chose none of it,
    // and the focus stays where the clerk sent it (a click on "Duplicar" duplicates).
    if (codigo == proposto_) return segue();
    ExibeMensagem(s_.emUsoCampo.arg(edCodigo->text().trimmed()));
    novoCodigo();
    edCodigo->setFocus();
}

void TfDuplicarDocumento::btnDuplicarClick() {
    // Here an empty field counts as accepting a proposal, so the click goes on with a new one.
    if (edCodigo->text().trimmed().isEmpty()) novoCodigo();
    qint64 codigo = inteiro(edCodigo);
    // A proposed code another workstation takes, now or while the copy is written, moves on to
    // the next free one, said with the success; a typed one is the clerk's choice: refused,
    // naming it, and nothing written.
    const bool proposto = codigo == proposto_;
    // For a proposal the comparison starts from the code first shown, which may be older than the
    // one now in the field.
    const qint64 pedido = proposto ? mostrado_ : codigo;
    const QString emUso = proposto ? QString() : s_.emUsoDuplicar.arg(codigo);
    const auto recusaCodigo = [this](const QString& texto) {
        zk::recusaCampo(edCodigo, texto);
        novoCodigo();
        edCodigo->setFocus();
    };
    // This early check spares a transaction for a typed code that is already taken. The code can
    // still be taken before the write, which is why the same refusal is handled again below.
    if (!proposto &&
        core::VerificaCodigoEmUso(s_.documento->tabela, codigo, s_.documento->chave, 0))
        return recusaCodigo(emUso);
    try {
        // The refusal text goes in with its placeholder open, while `emUso` has the code filled
        // in. The handler below recognises the refusal by comparing sentences, so both have to
        // come out alike.
        db::transact(db::Connection::instance(), [&] {
            documento::Duplica(
                *s_.documento, s_.duplicacao, idOrigem_, codigo, cbObservacoes->isChecked(),
                db::Connection::instance(), !cbOpcional || cbOpcional->isChecked(),
                !cbOpcional2 || cbOpcional2->isChecked(), proposto ? QString() : s_.emUsoDuplicar);
        });
    } catch (const core::Recusa& e) {
        if (!proposto && e.texto() == emUso) return recusaCodigo(emUso);
        core::ExibeRecusa(
            lcVendas(), core::Onde(this, QStringLiteral("registro %1").arg(idOrigem_)), e.texto());
        // Without the source document another try cannot succeed, so the dialog closes; after
        // other refusals it stays open for a correction.
        if (e.texto() == s_.duplicacao.naoEncontrado) close();
        return;
    } catch (const std::exception& e) {
        core::RegistraFalha(lcVendas(), s_.falhaDuplicar, e);
        ExibeMensagem(core::Frases({s_.falhaDuplicar, texto(e)}));
        close();
        return;
    }
    // The callback runs before the message box, so whatever it refreshes is already up to date
    // while the box is up. It may be empty.
    if (depois_) depois_();
    ExibeMensagem(comTroca(*this, s_.duplicado, pedido, codigo));
    close();
}

TfAlteraCodigoDocumento::TfAlteraCodigoDocumento(const documento::Satelites& s, qint64 id,
                                                 const QString& antigo,
                                                 std::function<void()> depois, QWidget* parent)
    : ui::FormBase(parent), s_(s), id_(id), depois_(std::move(depois)) {
    setObjectName(QStringLiteral("fAlteraCodigoDocumento"));
    setWindowTitle(s_.tituloCodigo);
    edCodigoAntigo = codigo(this, "edCodigoAntigo");
    edCodigoAntigo->setReadOnly(true);
    edCodigoAntigo->setFocusPolicy(Qt::NoFocus);
    edCodigoAntigo->setText(antigo);
    edCodigoNovo = codigo(this, "edCodigoNovo");
    btnGravar = botao(this, "btnGravar", QStringLiteral("Gravar"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    ui::teclaEsc(*btnFechar);
    auto* v = new QVBoxLayout(this);
    auto* h = new QHBoxLayout;
    // Each field stands under its own label, the two pairs side by side. The labels are narrow
    // literals with accents, so they are decoded as UTF-8.
    for (auto [rotulo, e] :
         {std::pair{"Código Antigo", edCodigoAntigo}, std::pair{"Novo Código", edCodigoNovo}}) {
        auto* c = new QVBoxLayout;
        c->addWidget(new TLabelZk(QString::fromUtf8(rotulo), this));
        c->addWidget(e);
        h->addLayout(c);
    }
    v->addLayout(h);
    botoesComStatus(*this, v, {btnGravar, btnFechar});
    resize(360, sizeHint().height());
    connect(edCodigoNovo, &TEditZk::exited, this, [this] { CodigoEmUso(); });
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

void TfAlteraCodigoDocumento::formShow() {
    novoCodigo();
    edCodigoNovo->setFocus();
}

void TfAlteraCodigoDocumento::novoCodigo() {
    mostrado_ = proposto_ = core::RetornaProximoCodigo(s_.documento->tabela);
    edCodigoNovo->setText(QString::number(proposto_));
}

// True means the save has to stop. A proposal that was taken is replaced and still gives false:
// with 80 taken and 81 free, the field changes to 81 and a click on "Gravar" saves 81.
bool TfAlteraCodigoDocumento::CodigoEmUso() {
    const qint64 codigo = inteiro(edCodigoNovo);
    if (!core::VerificaCodigoEmUso(s_.documento->tabela, codigo, s_.documento->chave, id_))
        return false;
    // The code this dialog proposed, taken by another workstation: the clerk chose none of it,
    // and the focus stays where the clerk sent it (a click on "Gravar" saves).
    if (codigo == proposto_) {
        const qint64 antes = proposto_;
        proposto_ = core::RetornaProximoCodigo(s_.documento->tabela);
        edCodigoNovo->setText(QString::number(proposto_));
        avisaTroca(*this, antes, proposto_);
        return false;
    }
    ExibeMensagem(s_.emUsoCodigo.arg(codigo));
    novoCodigo();
    edCodigoNovo->setFocus();
    return true;
}

void TfAlteraCodigoDocumento::btnGravarClick() {
    // Unlike the duplicate dialog, an empty field is refused here and no code is proposed in its
    // place.
    if (edCodigoNovo->text().trimmed().isEmpty())
        return zk::recusaCampo(edCodigoNovo,
                               QStringLiteral("O novo código precisa ser preenchido."));
    // Has to run before the field is read, since it may put a newer proposal there.
    if (CodigoEmUso()) return;
    // A proposed code taken while it is written moves on as above; a typed one is refused.
    qint64 codigo = inteiro(edCodigoNovo);
    const bool proposto = codigo == proposto_;
    const qint64 pedido = proposto ? mostrado_ : codigo;
    const QString emUso = proposto ? QString() : s_.emUsoCodigo.arg(codigo);
    try {
        db::transact(db::Connection::instance(), [&] {
            documento::AlteraSoCodigo(*s_.documento, id_, codigo,
                                      proposto ? QString() : s_.emUsoCodigo,
                                      s_.logCodigo.arg(edCodigoAntigo->text().trimmed()));
        });
    } catch (const std::exception& e) {
        // A typed code taken between the check and the write arrives here as a refusal with the
        // same sentence: the field gets a new proposal and the dialog stays open. Other refusals
        // join the failures below, told with their own text after the general sentence.
        if (const auto* r = dynamic_cast<const core::Recusa*>(&e);
            r && !emUso.isEmpty() && r->texto() == emUso) {
            zk::recusaCampo(edCodigoNovo, emUso);
            novoCodigo();
            edCodigoNovo->setFocus();
            return;
        }
        core::RegistraFalha(lcVendas(), s_.falhaCodigo, e);
        return ExibeMensagem(core::Frases({s_.falhaCodigo, texto(e)}));
    }
    // The message comes before the callback, so what the callback refreshes changes only after the
    // clerk has closed the box.
    ExibeMensagem(comTroca(*this, s_.codigoAlterado, pedido, codigo));
    if (depois_) depois_();
    close();
}

TfCancelamentoDocumento::TfCancelamentoDocumento(const documento::Satelites& s,
                                                 std::function<void()> depois, QWidget* parent)
    : ui::FormBase(parent), s_(s), depois_(std::move(depois)) {
    setObjectName(QStringLiteral("fCancelamentoDocumento"));
    lbMotivo = new TLabelZk(s_.tituloMotivo, this);
    edMotivoCancelamento = memo(this, "edMotivoCancelamento");
    btnCancelar = botao(this, "btnCancelar", QStringLiteral("Cancelar"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    ui::teclaEsc(*btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(lbMotivo);
    v->addWidget(edMotivoCancelamento, 1);
    botoes(v, {btnCancelar, btnFechar});
    resize(520, 300);
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

// The document is the list's current row when the dialog opens. Its key is kept in `id_`, so the
// cancellation does not depend on where the list stands later. For a document already cancelled
// ("C") the dialog only shows the reason.
void TfCancelamentoDocumento::formShow() {
    db::DataSet& l = *s_.lista;
    id_ = l.field(s_.campoChave).asInteger();
    edMotivoCancelamento->setPlainText(s_.motivo(id_));
    const bool cancelada =
        l.field(QStringLiteral("SITUACAO")).asString().trimmed() == QLatin1String("C");
    edMotivoCancelamento->setReadOnly(cancelada);
    btnCancelar->setVisible(!cancelada);
    setWindowTitle(cancelada ? s_.tituloMotivo : s_.tituloCancelar);
    edMotivoCancelamento->setFocus();
}

// Repeats the cancellation in the list's memory without reading the database again. A closed list,
// or one that does not hold the document, is left alone. The log is merged at the end so that the
// edit does not remain as a pending change.
void TfCancelamentoDocumento::mostraCancelado() {
    db::DataSet& l = *s_.lista;
    if (!l.isActive() || !l.locate(s_.campoChave, id_)) return;
    l.edit();
    l.setValue(QStringLiteral("SITUACAO"), QStringLiteral("C"));
    l.setValue(s_.campoExtenso, s_.extensoCancelado);
    l.post();
    l.mergeChangeLog();
}

void TfCancelamentoDocumento::btnCancelarClick() {
    // Declared outside the transaction because the success message needs it after the commit, but
    // filled inside, from the connection that did the cancelling.
    QString anotacoes;
    try {
        db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            s_.cancela(id_, edMotivoCancelamento->toPlainText(), t.connection());
            anotacoes = core::Anotacoes(t.connection());
        });
    } catch (const std::exception& e) {
        const QString onde = core::Onde(this, QStringLiteral("registro %1").arg(id_));
        // A refusal says why ("já cancelada" by another workstation); "tente novamente" would not.
        const auto* recusa = dynamic_cast<const core::Recusa*>(&e);
        // With `falhaComErro` set, refusals and failures alike go through `ExibeFalha` on the next
        // line; without it a refusal shows its own sentence alone. Each path returns before the
        // list is touched and leaves the dialog open with the reason still typed.
        if (recusa && !s_.falhaComErro) return core::ExibeRecusa(lcVendas(), onde, recusa->texto());
        if (s_.falhaComErro) return core::ExibeFalha(lcVendas(), onde, s_.falhaCancelar, e);
        core::RegistraFalha(lcVendas(), s_.falhaCancelar, e);
        // A server lost is told as every save tells it: nothing was written.
        return ExibeMensagem(core::TextoFalha(s_.falhaCancelar, e));
    }
    // Opened from the list: the list reads the document's rows again, and its totals with them,
    // before the box, so that they are the sums of the rows shown while it is up.
    if (auto* lista = qobject_cast<cadastro::TfManutCadastro*>(parentWidget());
        lista && lista->isVisible())
        lista->repeteConsulta();
    else
        mostraCancelado();
    ExibeMensagem(s_.cancelado + anotacoes);
    if (depois_) depois_();
    close();
}

namespace documento {

namespace {

// `showModal` has to block until the dialog is closed, because the deletion is requested right
// after it. `deleteLater` leaves the object alive until control is back in the event loop, so
// events still being handled find it there.
template <class T>
void mostra(T* d) {
    d->setWindowFlags(d->windowFlags() | Qt::Window);
    d->showModal();
    d->deleteLater();
}

}  // namespace

// Takes no callback: the dialog works on the open document's window and reads the id and the
// operation from it.
void AbreObservacoes(const Satelites& s, TfDadosDocumento& dados) {
    mostra(new TfObsDocumento(s, dados));
}

// `depois` runs only after the copy is committed, not when the dialog is closed or the copy fails.
void AbreDuplicar(const Satelites& s, QWidget* dono, qint64 id, std::function<void()> depois) {
    mostra(new TfDuplicarDocumento(s, id, std::move(depois), dono));
}

void AbreAlteraCodigo(const Satelites& s, QWidget* dono, qint64 id, const QString& antigo,
                      std::function<void()> depois) {
    mostra(new TfAlteraCodigoDocumento(s, id, antigo, std::move(depois), dono));
}

// No id is passed: the caller has to leave `s.lista` on the document to cancel. `dono` matters
// too, for a visible register list as owner is queried again, while with any other owner only the
// row in memory is changed.
void AbreCancelamento(const Satelites& s, QWidget* dono, std::function<void()> depois) {
    mostra(new TfCancelamentoDocumento(s, std::move(depois), dono));
}

}  // namespace documento
