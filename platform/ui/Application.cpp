#include "platform/ui/Application.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QRadioButton>
#include <QThread>
#include <QTranslator>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "platform/db/ErrorCause.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Teclas.h"

namespace ui {

namespace {
Q_LOGGING_CATEGORY(lcTranslation, "corvane.traducao")
Q_LOGGING_CATEGORY(lcErro, "corvane.erro")
}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    installQtTranslation();
}

bool installQtTranslation() {
    // Qt's own windows and menus (file and print dialogs, a text field's context menu) speak
    // the program's language only with Qt's translation installed.
    static QTranslator* installed = nullptr;
    if (installed) return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!t->load(QStringLiteral("qtbase_pt_BR"), folder)) {
        qCWarning(lcTranslation) << "tradução do Qt não encontrada em" << folder;
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    installed = t;
    return true;
}

namespace {

// Enter on a focused button presses it, as Space does: clerks go from field to field with Enter
// and expect it to work on "Confirmar" and "Gravar" too. Check boxes and radio buttons keep
// Enter for their form.
bool pressionaBotao(QObject* receiver, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !receiver->isWidgetType()) return false;
    auto* k = static_cast<QKeyEvent*>(event);
    if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) ||
        (k->modifiers() & ~Qt::KeypadModifier))
        return false;
    auto* b = qobject_cast<QAbstractButton*>(receiver);
    if (!b || qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b) || !b->isEnabled())
        return false;
    if (!k->isAutoRepeat()) {
        const AcaoEmCurso acao(*b);
        b->click();
    }
    return true;
}

// The action a failure came out of, until a box tells it.
struct FalhaDeAcao {
    QString palavras;  // the button's words
    bool gravou;       // a transaction committed on its way
    bool tentou;       // a save began on its way
};

std::optional<FalhaDeAcao>& falhaDeAcao() {
    static std::optional<FalhaDeAcao> f;
    return f;
}

QString lowerFirst(QString t) {
    if (!t.isEmpty()) t[0] = t[0].toLower();
    return t;
}

// After the action's save committed: what was written stays.
const QString kFicouGravado =
    QStringLiteral("\" gravou: o que foi gravado ficou gravado; confira a tela antes de repetir.");

// A read failed after the action's save committed.
QString lostAfterSaveText(const QString& acao) {
    return QStringLiteral("A conexão com o servidor do banco de dados foi perdida depois que \"") +
           acao + kFicouGravado +
           QStringLiteral(
               " Aguarde o servidor voltar (verifique a rede e se o servidor está ligado): o "
               "programa se reconecta sozinho.");
}

// The server refused the kept password when the program reconnected: the action (if any) and
// what became of it.
QString keptPasswordRefusedText(const std::optional<FalhaDeAcao>& acao) {
    if (!acao) return textoSenhaRecusada(QStringLiteral("."));
    if (acao->gravou)
        return textoSenhaRecusada(QStringLiteral(" depois que \"") + acao->palavras +
                                  kFicouGravado);
    return textoSenhaRecusada(
        QStringLiteral(": não foi possível concluir \"") + acao->palavras +
        (acao->tentou ? QStringLiteral("\"; nada foi gravado.") : QStringLiteral("\".")));
}

// The button whose press `event` is part of, if any: the release of a click, Space or Enter on
// it, the timer of a shortcut's animated click, and the focus a click takes for it from a field
// (that field's leaving work runs before the button sees the press). Its work, and a lost server
// on the way, is told as that button's action.
const QAbstractButton* botaoPressionado(QObject* receiver, const QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonRelease:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Timer: return qobject_cast<const QAbstractButton*>(receiver);
        case QEvent::FocusOut:
            if (static_cast<const QFocusEvent*>(event)->reason() != Qt::MouseFocusReason ||
                QApplication::mouseButtons() == Qt::NoButton)
                return nullptr;
            return qobject_cast<const QAbstractButton*>(QApplication::focusWidget());
        default: return nullptr;
    }
}

}  // namespace

namespace {

thread_local const AcaoEmCurso* acaoAtual = nullptr;

// The window of each action under way, innermost last, and the event loop it started in: an action
// belongs to its button's window.
struct JanelaDaAcao {
    const QWidget* janela;  // compared, never used
    int nivel;
};

std::vector<JanelaDaAcao>& janelasDasAcoes() {
    thread_local std::vector<JanelaDaAcao> v;
    return v;
}

// While an event of another window than the action's is handled (and its failure told): no action
// under way.
class NenhumaAcao {
public:
    explicit NenhumaAcao(bool fora) : fora_(fora), antes_(acaoAtual) {
        if (fora_) acaoAtual = nullptr;
    }
    ~NenhumaAcao() {
        if (fora_) acaoAtual = antes_;
    }
    NenhumaAcao(const NenhumaAcao&) = delete;
    NenhumaAcao& operator=(const NenhumaAcao&) = delete;

private:
    bool fora_;
    const AcaoEmCurso* antes_;
};

// Whether `event`, sent to `receiver`, is no part of the action under way.
bool foraDaAcao(const QObject* receiver, const QEvent* event);

}  // namespace

bool Application::notify(QObject* receiver, QEvent* event) {
    // Held past the catch: the box of a failure there names no action of another window.
    const NenhumaAcao nenhuma(foraDaAcao(receiver, event));
    try {
        if (pressionaBotao(receiver, event)) return true;
        if (const QAbstractButton* b = botaoPressionado(receiver, event)) {
            const AcaoEmCurso acao(*b);
            return QApplication::notify(receiver, event);
        }
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        showException(e);
    } catch (...) {
        qCCritical(lcErro) << "Exceção desconhecida ao tratar um evento";
        showMessage(MessageKind::Error, QStringLiteral("Erro"),
                    QStringLiteral("Erro desconhecido."));
    }
    return false;
}

int Application::run() {
    if (terminationRequested()) return 0;
    return exec();
}

void guarded(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        showException(e);
    }
}

namespace {
ExceptionLog exceptionLog = nullptr;
}

AcaoEmCurso::AcaoEmCurso(const QAbstractButton& botao)
    : botao_(botao),
      excecoes_(std::uncaught_exceptions()),
      commits_(db::commitsDone()),
      gravacoes_(db::savesBegun()),
      anterior_(std::exchange(acaoAtual, this)) {
    janelasDasAcoes().push_back({botao.window(), QThread::currentThread()->loopLevel()});
}

AcaoEmCurso::~AcaoEmCurso() {
    acaoAtual = anterior_;
    janelasDasAcoes().pop_back();
    // Unwinding a failure: the innermost action it leaves is the one told.
    if (std::uncaught_exceptions() > excecoes_ && !falhaDeAcao())
        falhaDeAcao() = FalhaDeAcao{palavras(), gravou(), tentouGravar()};
}

const AcaoEmCurso* AcaoEmCurso::atual() {
    return acaoAtual;
}

namespace {

bool foraDaAcao(const QObject* receiver, const QEvent* event) {
    // Under no action, or already outside the one under way.
    if (!acaoAtual) return false;
    const JanelaDaAcao& acao = janelasDasAcoes().back();
    // A modal window the action opened, or a box it asked, runs a loop of its own: what comes
    // out of it is that window's.
    if (QThread::currentThread()->loopLevel() > acao.nivel) return true;
    // Without a loop of its own (a window driven from inside the action), the clerk's keys and
    // clicks in another window, and the work left for later there, are that window's too.
    if (!receiver->isWidgetType() || static_cast<const QWidget*>(receiver)->window() == acao.janela)
        return false;
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::MetaCall:
        case QEvent::Timer: return true;
        default: return false;
    }
}

}  // namespace

QString AcaoEmCurso::palavras() const {
    return palavrasDoBotao(botao_);
}

bool AcaoEmCurso::gravou() const {
    return db::commitsDone() != commits_;
}

namespace {
constexpr const char* kSoLe = "ui.soLe";
}

void soLe(QAbstractButton& botao) {
    botao.setProperty(kSoLe, true);
}

bool AcaoEmCurso::tentouGravar() const {
    return !botao_.property(kSoLe).toBool() || db::savesBegun() != gravacoes_ || gravou();
}

void setExceptionLog(ExceptionLog log) {
    exceptionLog = log;
}

QString lostServerText() {
    return db::lostServerText(db::SaveEnd::None);
}

void showException(const std::exception& e) {
    std::optional<FalhaDeAcao> acao = std::exchange(falhaDeAcao(), std::nullopt);
    if (const AcaoEmCurso* emCurso = AcaoEmCurso::atual(); !acao && emCurso)
        acao = FalhaDeAcao{emCurso->palavras(), emCurso->gravou(), emCurso->tentouGravar()};
    QString text = QString::fromUtf8(e.what());
    // The engine speaks English: its cause goes first in Portuguese. A server that cannot be
    // reached again while the program runs means the connection to it was lost, told in the
    // program's words alone (the engine's go to the log line, after them).
    if (const auto* dbError = dynamic_cast<const db::Error*>(&e)) {
        db::Cause cause = db::causeOf(*dbError);
        if (cause == db::Cause::Unreachable) cause = db::Cause::ConnectionLost;
        const db::SaveEnd fim = db::saveEndOf(e);
        if (cause == db::Cause::Login && db::Connection::instance().passwordRefused()) {
            // The engine's words go to the log line alone.
            text = keptPasswordRefusedText(acao);
        } else if (cause == db::Cause::ConnectionLost && acao && fim == db::SaveEnd::None) {
            // A read on the action's way, before its save or after it: which one, told.
            // An action that only read had nothing to write: no "nada foi gravado" after it.
            text = acao->gravou ? lostAfterSaveText(acao->palavras)
                                : QStringLiteral("Não foi possível concluir \"") + acao->palavras +
                                      QStringLiteral("\": ") +
                                      lowerFirst(db::lostServerText(
                                          acao->tentou ? db::SaveEnd::Undone : db::SaveEnd::None));
        } else if (cause == db::Cause::ConnectionLost) {
            text = db::lostServerText(fim);
        } else if (cause != db::Cause::Other) {
            text = db::causeText(cause) + QStringLiteral("\r\r") + text;
        }
    }
    if (exceptionLog)
        exceptionLog(text, e);
    else
        qCWarning(lcErro).noquote()
            << "Erro mostrado ao usuário:" << text.simplified() << "-" << e.what();
    showMessage(MessageKind::Error, QStringLiteral("Erro"), text);
}

}  // namespace ui
