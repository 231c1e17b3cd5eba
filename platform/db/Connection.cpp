#include "platform/db/Connection.h"

#include <firebird/Interface.h>

#include <QDebug>
#include <QLoggingCategory>
#include <QObject>
#include <QSet>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <optional>
#include <random>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/db/EngineIcu.h"
#include "platform/db/ErrorCause.h"
#include "platform/db/FbApi.h"
#include "platform/db/PeerWatch.h"
#include "platform/db/Transaction.h"
#include "platform/db/Waiting.h"

using namespace Firebird;

namespace db {
namespace fb {

IMaster* master() {
    static IMaster* m = [] {
        icu::loadedVersion();  // before the engine's first search for it
        return fb_get_master_interface();
    }();
    return m;
}
IUtil* util() {
    return master()->getUtilInterface();
}

static_assert(Error::UpdateConflict == isc_update_conflict);

// A server passes the system's error on as its text only (a Linux server's wording).
static int systemErrorOfText(const char* text) {
    static const std::pair<const char*, int> known[] = {{"No such file or directory", ENOENT},
                                                        {"Not a directory", ENOTDIR},
                                                        {"Permission denied", EACCES},
                                                        {"Read-only file system", EROFS}};
    for (const auto& [t, err] : known)
        if (text && qstrcmp(text, t) == 0) return err;
    return 0;
}

Error toError(const FbException& e) {
    char buf[2048];
    util()->formatStatus(buf, sizeof buf, e.getStatus());
    QString text = QString::fromUtf8(buf).trimmed();
    const ISC_STATUS* v = e.getStatus()->getErrors();
    long code = (v && v[0] == isc_arg_gds) ? long(v[1]) : 0;
    std::vector<long> codes;
    int systemError = 0;
    for (const ISC_STATUS* p = v; p && *p != isc_arg_end; p += 2) {
        if (p[0] == isc_arg_gds) codes.push_back(long(p[1]));
        if (p[0] == isc_arg_unix && !systemError) systemError = int(p[1]);
        if (p[0] == isc_arg_interpreted && !systemError)
            systemError = systemErrorOfText(reinterpret_cast<const char*>(p[1]));
        if (p[0] == isc_arg_gds && p[1] == isc_transliteration_failed) {
            text = QStringLiteral(
                       "O texto contém um caractere que o banco de dados não aceita "
                       "(fora do conjunto de caracteres WIN1252). ") +
                   text;
            code = isc_transliteration_failed;
            break;
        }
        // Reported under isc_deadlock; a true deadlock must not look like a retryable conflict.
        if (p[0] == isc_arg_gds && p[1] == isc_update_conflict) code = isc_update_conflict;
    }
    Error error(text, code);
    error.setDetails(std::move(codes), systemError);
    return error;
}

bool isConnectionLost(const Error& e) {
    switch (e.code()) {
        case isc_network_error:
        case isc_net_read_err:
        case isc_net_write_err:
        case isc_lost_db_connection:
        case isc_shutdown:
        case isc_att_shutdown:
        case isc_conn_lost: return true;
        default: return false;
    }
}

Error brokenTransaction() {
    Error e(QStringLiteral("A conexão com o banco de dados foi perdida durante a gravação; "
                           "nada foi gravado. Tente novamente."),
            isc_conn_lost);
    e.setDetails({isc_conn_lost}, 0);
    return e;
}

bool isLockTimeout(const Error& e) {
    // The engine reports a wait for a row that timed out as an update conflict, as it does
    // when the other transaction committed meanwhile: either way the statement runs again.
    if (e.isUpdateConflict()) return true;
    // A row read WITH LOCK reports a read conflict instead.
    for (long c : e.codes())
        if (c == isc_lock_timeout || c == isc_read_conflict) return true;
    return false;
}

bool isDeadlock(const Error& e) {
    return e.code() == isc_deadlock;
}

// A lock another transaction holds is waited for in steps of the lock time-out, so the user's
// thread comes back between them (LockWait).
static const unsigned char kTpb[] = {isc_tpb_version3,
                                     isc_tpb_write,
                                     isc_tpb_read_committed,
                                     isc_tpb_rec_version,
                                     isc_tpb_wait,
                                     isc_tpb_lock_timeout,
                                     4,
                                     kLockStepSeconds,
                                     0,
                                     0,
                                     0};
const unsigned char* tpb() {
    return kTpb;
}
static const unsigned char kTpbReading[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency,
                                            isc_tpb_nowait};
const unsigned char* tpbReading() {
    return kTpbReading;
}
unsigned tpbReadingLength() {
    return sizeof kTpbReading;
}
unsigned tpbLength() {
    return sizeof kTpb;
}

namespace {
std::atomic<Waiting*> waiting{nullptr};
std::thread::id waitingThread;
}  // namespace

Waiting* waitingHere() {
    Waiting* w = waiting.load();
    return w && std::this_thread::get_id() == waitingThread ? w : nullptr;
}

LockWait::~LockWait() {
    if (shown_)
        if (Waiting* w = waitingHere()) w->done();
}

void LockWait::step() {
    Waiting* w = waitingHere();
    if (!w) return;
    shown_ = true;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start_);
    if (!w->proceed(WaitKind::Lock, elapsed))
        throw Error(QStringLiteral("A operação foi cancelada enquanto aguardava outra estação; "
                                   "nada foi gravado."),
                    Cancelled);
}

Error timedOut(const peer::Server& server, ISC_STATUS step) {
    const QByteArray host = server.host.toUtf8();
    const ISC_STATUS v[] = {isc_arg_gds,    isc_network_error,
                            isc_arg_string, ISC_STATUS(host.constData()),
                            isc_arg_gds,    step,
                            isc_arg_unix,   ETIMEDOUT,
                            isc_arg_end};
    IStatus* st = fb::master()->getStatus();
    st->setErrors(v);
    const FbException e(st);
    st->dispose();
    return fb::toError(e);
}

}  // namespace fb

bool callUnderWay(const Connection& c) {
    return c.impl().depth > 0 || watch::callsUnderWayHere() > 0;
}

void setWaiting(Waiting* w) {
    fb::waitingThread = std::this_thread::get_id();
    fb::waiting.store(w);
}

namespace {

// The outermost WatchedWork of the waiting's thread, and its connection.
watch::Work* currentWork = nullptr;
ConnectionImpl* currentImpl = nullptr;

Error cancelledReading() {
    return Error(QStringLiteral("A leitura dos dados foi cancelada pelo usuário."), Cancelled);
}

}  // namespace

WatchedWork::WatchedWork(Connection& c) : c_(c), outer_(false) {
    ConnectionImpl* d = &c.impl();
    if (!fb::waitingHere() || d->work) return;
    auto* w = new watch::Work;
    w->stopCall = [d] {
        fb::StatusHolder s;
        try {
            if (d->att) d->att->cancelOperation(&s.st, fb_cancel_raise);
        } catch (const FbException&) {
            // Nothing was under way any more: the next statement is refused instead.
        }
    };
    // A stop that found no statement would wait for the next one: disabling drops it.
    w->clearStop = [d] {
        fb::StatusHolder s;
        for (const int kind : {fb_cancel_disable, fb_cancel_enable}) {
            try {
                if (d->att) d->att->cancelOperation(&s.st, kind);
            } catch (const FbException&) {
                // Nothing under way to cancel: the engine says so, and that is all.
            }
        }
    };
    d->work = currentWork = w;
    currentImpl = d;
    outer_ = true;
}

WatchedWork::~WatchedWork() {
    if (!outer_) return;
    watch::Work* w = std::exchange(c_.impl().work, nullptr);
    currentWork = nullptr;
    currentImpl = nullptr;
    w->rest(fb::waitingHere());
    delete w;
}

bool WatchedWork::cancelled() const {
    return c_.impl().work && c_.impl().work->cancelled;
}

void WatchedWork::pause() {
    Waiting* w = fb::waitingHere();
    if (!w || !currentWork) return;
    currentWork->rest(w, true);
    // Given up after its last statement: nothing more of it is shown.
    if (currentWork->cancelled) throw cancelledReading();
}

WatchedWork::Aside::Aside() {
    pause();
    if (!fb::waitingHere() || !currentWork) return;
    d_ = std::exchange(currentImpl, nullptr);
    work_ = std::exchange(currentWork, nullptr);
    d_->work = nullptr;
}

WatchedWork::Aside::~Aside() {
    if (!work_) return;
    d_->work = currentWork = work_;
    currentImpl = d_;
    work_->rest(nullptr);
}

void ConnectionImpl::refuseCancelled() const {
    if (work && work->cancelled) throw cancelledReading();
}

Error ConnectionImpl::orCancelled(Error e) const {
    return work && work->cancelled ? cancelledReading() : std::move(e);
}

namespace {

enum class ForcedWrites { Keep, On, Off };

QByteArray dpbFor(const ConnectionParams& p, bool create, ForcedWrites fw = ForcedWrites::Keep) {
    fb::StatusHolder s;
    IXpbBuilder* b = fb::util()->getXpbBuilder(&s.st, IXpbBuilder::DPB, nullptr, 0);
    b->insertString(&s.st, isc_dpb_user_name, p.user.toUtf8().constData());
    b->insertString(&s.st, isc_dpb_password, p.password.toUtf8().constData());
    if (!p.role.isEmpty())
        b->insertString(&s.st, isc_dpb_sql_role_name, p.role.toUtf8().constData());
    // The connection speaks UTF8 so Qt strings cross unchanged; the database keeps WIN1252.
    b->insertString(&s.st, isc_dpb_lc_ctype, "UTF8");
    b->insertInt(&s.st, isc_dpb_sql_dialect, 3);
    if (create) {
        b->insertString(&s.st, isc_dpb_set_db_charset, "WIN1252");
        b->insertInt(&s.st, isc_dpb_set_db_sql_dialect, 3);
        b->insertInt(&s.st, isc_dpb_page_size, 8192);
    }
    if (fw != ForcedWrites::Keep)
        b->insertInt(&s.st, isc_dpb_force_write, fw == ForcedWrites::On ? 1 : 0);
    QByteArray out(reinterpret_cast<const char*>(b->getBuffer(&s.st)),
                   int(b->getBufferLength(&s.st)));
    b->dispose();
    return out;
}

// A number the database tells of itself (isc_info_*); nothing when it does not.
std::optional<qint64> infoNumber(IAttachment* att, unsigned char item) {
    const unsigned char pede[] = {item};
    unsigned char resposta[16] = {};
    fb::StatusHolder s;
    try {
        att->getInfo(&s.st, sizeof pede, pede, sizeof resposta, resposta);
    } catch (const FbException& e) {
        throw fb::toError(e);
    }
    // item, 2-byte length, value: all little-endian
    const unsigned tamanho = unsigned(resposta[1]) | (unsigned(resposta[2]) << 8);
    if (resposta[0] != item || tamanho == 0 || tamanho > 8) return std::nullopt;
    qint64 valor = 0;
    for (unsigned i = tamanho; i-- > 0;) valor = (valor << 8) | resposta[3 + i];
    return valor;
}

}  // namespace

ITransaction* ConnectionImpl::startTransaction() {
    if (retained) {
        ITransaction* t = retained;
        retained = nullptr;
        return t;
    }
    fb::StatusHolder s;
    try {
        return call([&] { return att->startTransaction(&s.st, fb::tpbLength(), fb::tpb()); });
    } catch (const FbException& e) {
        Error err = fb::toError(e);
        // The link died before the transaction began (the first call of a save after a silence):
        // the connection goes, as after a statement, so the next one reconnects.
        if (fb::isConnectionLost(err)) {
            linkLost();
            releaseAttachment();
        }
        throw err;
    }
}

void ConnectionImpl::endCursors() noexcept {
    while (!cursors.empty()) cursors.back()->endForDetach();  // each one leaves the list
}

void ConnectionImpl::releaseAttachment() noexcept {
    // Released once: a close asked by an event that the waiting of its own detach runs finds the
    // release under way and leaves it to finish.
    if (releasing) return;
    releasing = true;
    endCursors();
    ++transactionsEnded;
    fb::StatusHolder s;
    if (retained) {
        try {
            call([&] { retained->commit(&s.st); });
        } catch (...) {
            // Detaching anyway: a lost link ends the transaction on the server.
            retained->release();
        }
        retained = nullptr;
    }
    if (att) {
        try {
            call([&] { att->detach(&s.st); });
        } catch (...) {
            att->release();  // the link is gone: just drop the handle
        }
        att = nullptr;
        attachmentId = 0;
    }
    fds.clear();
    releasing = false;
}

Connection::Connection() : d_(std::make_unique<ConnectionImpl>()) {}
namespace {
Q_LOGGING_CATEGORY(lcConexao, "corvane.conexao")
}  // namespace

void ConnectionImpl::linkLost() noexcept {
    // Told inside the call that failed, or just after it.
    lostAfter = callStart == std::chrono::steady_clock::time_point{}
                    ? lastCall
                    : std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - callStart);
    leftOnServer = attachmentId;
    leftOnDatabase = params.database;
    if (!std::exchange(lost, true))
        qCWarning(lcConexao).noquote()
            << "A conexão com o banco de dados foi perdida:" << params.database;
    tell(LinkState::Lost);
}

void ConnectionImpl::tell(LinkState s) noexcept {
    if (std::exchange(told, s) == s) return;
    std::erase_if(watchers, [](const auto& w) { return w.first.isNull(); });
    // Posted: the watchers read and show, which they may not do inside the call that failed.
    for (const auto& w : watchers)
        QMetaObject::invokeMethod(
            w.first.data(), [f = w.second, s] { f(s); }, Qt::QueuedConnection);
}

void watchLinkState(Connection& c, QObject* context, std::function<void(LinkState)> told) {
    std::erase_if(c.impl().watchers, [](const auto& w) { return w.first.isNull(); });
    c.impl().watchers.emplace_back(context, std::move(told));
}

Connection::~Connection() {
    // The process ends (exit() from an event the waiting ran: the display went away) while a
    // call or the release is under way: that one still uses the attachment, and its frames are
    // never resumed. The system drops the link.
    if (d_->releasing || d_->depth > 0) {
        [[maybe_unused]] ConnectionImpl* left = d_.release();
        return;
    }
    close();
}

Connection& Connection::instance() {
    static Connection c;
    return c;
}

void Connection::open(const ConnectionParams& p) {
    close();
    d_->refusedLogin.reset();
    d_->params = p;
    d_->everOpened = true;
    QByteArray dpb = dpbFor(p, false);
    fb::StatusHolder s;
    try {
        d_->att = d_->attach(p.database, [&] {
            return fb::master()->getDispatcher()->attachDatabase(
                &s.st, p.database.toUtf8().constData(), unsigned(dpb.size()),
                reinterpret_cast<const unsigned char*>(dpb.constData()));
        });
    } catch (const FbException& e) {
        throw fb::toError(e);
    }
    ++d_->generation;
    watch::setGivenUp(false);
    if (std::exchange(d_->lost, false))
        qCInfo(lcConexao).noquote() << "Conexão com o banco de dados restabelecida:" << p.database;
    if (peer::serverOf(p.database)) endLeftOnServer();
    d_->tell(LinkState::Up);
}

// A workstation whose link died leaves its attachment on the server, with the open transaction
// and every lock it took, until the server gives the silent client up (a minute or more, some
// fifteen with a server's defaults): the reconnected workstation, or any other one, would wait
// for it on the first row that transaction touched. Back on the same database, the workstation
// ends it itself, which rolls that transaction back at once.
void Connection::endLeftOnServer() noexcept {
    const qint64 deixada = std::exchange(d_->leftOnServer, 0);
    const bool mesmoBanco = std::exchange(d_->leftOnDatabase, {}) == d_->params.database;
    fb::StatusHolder s;
    ITransaction* t = nullptr;
    try {
        d_->attachmentId =
            d_->call([&] { return infoNumber(d_->att, isc_info_attachment_id).value_or(0); });
        if (!deixada || !mesmoBanco) return;
        // The number is the server's own, never a user's text.
        const QByteArray sql =
            "DELETE FROM mon$attachments WHERE mon$attachment_id = " + QByteArray::number(deixada);
        d_->call([&] {
            t = d_->att->startTransaction(&s.st, fb::tpbLength(), fb::tpb());
            d_->att->execute(&s.st, t, 0, sql.constData(), 3, nullptr, nullptr, nullptr, nullptr);
            t->commit(&s.st);
        });
    } catch (const FbException& e) {
        if (t) t->release();
        qWarning("Não foi possível encerrar a conexão anterior no servidor: %s",
                 fb::toError(e).what());
    } catch (const Error& e) {
        qWarning("Não foi possível encerrar a conexão anterior no servidor: %s", e.what());
    }
}

void Connection::createDatabase(const ConnectionParams& p, bool forcedWrites) {
    close();
    d_->params = p;
    d_->everOpened = true;
    QByteArray dpb = dpbFor(p, true, forcedWrites ? ForcedWrites::On : ForcedWrites::Off);
    fb::StatusHolder s;
    try {
        d_->att = d_->attach(p.database, [&] {
            return fb::master()->getDispatcher()->createDatabase(
                &s.st, p.database.toUtf8().constData(), unsigned(dpb.size()),
                reinterpret_cast<const unsigned char*>(dpb.constData()));
        });
    } catch (const FbException& e) {
        throw fb::toError(e);
    }
    ++d_->generation;
}

void Connection::dropDatabase() {
    if (!d_->att) throw Error(QStringLiteral("Não há banco de dados aberto."));
    if (d_->active) d_->active->abandon();
    d_->endCursors();
    ++d_->transactionsEnded;
    fb::StatusHolder s;
    if (d_->retained) {
        try {
            d_->retained->rollback(&s.st);
        } catch (...) {
            // The database is dropped next, with whatever it held.
        }
        d_->retained = nullptr;
    }
    try {
        d_->att->dropDatabase(&s.st);
    } catch (const FbException& e) {
        throw fb::toError(e);
    }
    d_->att = nullptr;
}

void Connection::setForcedWrites(const ConnectionParams& p, bool on) {
    close();
    QByteArray dpb = dpbFor(p, false, on ? ForcedWrites::On : ForcedWrites::Off);
    fb::StatusHolder s;
    try {
        IAttachment* att = d_->attach(p.database, [&] {
            return fb::master()->getDispatcher()->attachDatabase(
                &s.st, p.database.toUtf8().constData(), unsigned(dpb.size()),
                reinterpret_cast<const unsigned char*>(dpb.constData()));
        });
        d_->call([&] { att->detach(&s.st); });
    } catch (const FbException& e) {
        throw fb::toError(e);
    }
}

bool Connection::forcedWrites() {
    ensureOpen();
    const auto valor = infoNumber(d_->att, isc_info_forced_writes);
    if (!valor) throw Error(QStringLiteral("O banco de dados não informou a gravação forçada."));
    return *valor != 0;
}

void Connection::close() noexcept {
    if (d_->releasing) return;
    if (d_->active) {
        d_->releasing = true;  // its rollback's waiting runs events too
        d_->active->abandon();
        d_->releasing = false;
    }
    d_->releaseAttachment();
}

bool Connection::isOpen() const {
    return d_->att != nullptr;
}

void Connection::ensureOpen() {
    if (d_->att) return;
    if (!d_->everOpened)
        throw Error(QStringLiteral("A conexão com o banco de dados não foi configurada."));
    if (d_->refusedLogin) throw *d_->refusedLogin;
    try {
        open(d_->params);
    } catch (const Error& e) {
        if (causeOf(e) == Cause::Login) {
            qCWarning(lcConexao).noquote()
                << "O servidor recusou a senha guardada ao reconectar; nenhuma nova tentativa "
                   "até que outra senha seja informada:"
                << d_->params.database;
            d_->refusedLogin = e;
            d_->tell(LinkState::PasswordRefused);
        } else if (const Cause c = causeOf(e);
                   c == Cause::Unreachable || c == Cause::ConnectionLost) {
            // Closed before (a check, a restore), it is found lost reopening.
            d_->tell(LinkState::Lost);
        }
        throw;
    }
}

bool Connection::linkLost() const {
    return d_->lost && !d_->att;
}

bool Connection::passwordRefused() const {
    return d_->refusedLogin.has_value();
}

const ConnectionParams& Connection::params() const {
    return d_->params;
}
bool Connection::inTransaction() const {
    return d_->active != nullptr;
}
Transaction* Connection::activeTransaction() const {
    return d_->active;
}

namespace {
// The transactions alive on this thread, on any connection.
thread_local std::vector<const Transaction*> transacoesAqui;
std::mutex offRoadMutex;
OffRoadWrites offRoadMode = OffRoadWrites::Log;
std::function<bool(const char*)> offRoadExempt;
std::function<void(const QString&)> offRoadRefused;
// Each place in the code (file and line) logged once, whatever its statement's text: one place
// that builds its text anew (a key, a table name) never uses up the lines for the others.
QSet<QString> offRoadLogged;
}  // namespace

void setOffRoadWrites(OffRoadWrites mode, std::function<bool(const char* file)> exempt,
                      std::function<void(const QString& text)> refused) {
    std::lock_guard lock(offRoadMutex);
    offRoadMode = mode;
    offRoadExempt = std::move(exempt);
    offRoadRefused = std::move(refused);
}

OffRoadWrites setOffRoadMode(OffRoadWrites mode) {
    std::lock_guard lock(offRoadMutex);
    return std::exchange(offRoadMode, mode);
}

StandaloneWrites::StandaloneWrites(Connection& c) : c_(c) {
    ++c_.impl().standalone;
}
StandaloneWrites::~StandaloneWrites() {
    --c_.impl().standalone;
}

namespace {

// `t`: the transaction it runs in, opened bare.
void offRoad(std::unique_lock<std::mutex>& lock, const QString& what,
             const std::source_location& where, const Transaction* t) {
    const QString lugar =
        QStringLiteral("%1:%2").arg(QString::fromUtf8(where.file_name())).arg(where.line());
    QString texto = QStringLiteral("%1 (%2): %3")
                        .arg(QString::fromUtf8(kOffRoadLine), lugar, what.simplified().left(120));
    if (t)
        texto += QStringLiteral(" - numa transação aberta fora de db::transact, em ") +
                 QString::fromUtf8(t->origin());
    if (offRoadMode == OffRoadWrites::Refuse) {
        const auto refused = offRoadRefused;
        lock.unlock();
        if (refused) refused(texto);
        throw std::logic_error(texto.toStdString());
    }
    if (offRoadLogged.size() >= 500 || offRoadLogged.contains(lugar)) return;
    offRoadLogged.insert(lugar);
    lock.unlock();
    qCWarning(lcConexao).noquote() << texto;
}

}  // namespace

void checkOnRoad(Connection& c, const QString& what, const std::source_location& where) {
    const Transaction* t = c.activeTransaction();
    if (t && t->isSave()) return;
    if (!t && c.impl().standalone > 0) return;
    std::unique_lock lock(offRoadMutex);
    if (offRoadExempt && offRoadExempt(where.file_name())) return;
    offRoad(lock, what, where, t);
}

void checkInSave(const QString& what, const std::source_location& where) {
    std::unique_lock lock(offRoadMutex);
    for (const Transaction* t : transacoesAqui)
        if (t->connection().activeTransaction() == t && t->isSave()) return;
    if (offRoadExempt && offRoadExempt(where.file_name())) return;
    offRoad(lock, what, where, nullptr);
}

void shutdownEngine() {
    fb::StatusHolder s;
    try {
        fb::master()->getDispatcher()->shutdown(&s.st, 0, fb_shutrsn_app_stopped);
    } catch (...) {
        // The process is ending; the engine's files are closed by the system.
    }
}

// ---- Transaction

Transaction::Transaction(Connection& c, std::source_location where)
    : conn_(c), origin_(where.file_name()) {
    static std::atomic<std::uint64_t> ultimo{0};
    serial_ = ++ultimo;
    if (c.d_->active) throw Error(QStringLiteral("Já existe uma transação ativa nesta conexão."));
    c.ensureOpen();
    tra_ = c.d_->startTransaction();
    c.d_->active = this;
    transacoesAqui.push_back(this);
}

Transaction::Transaction(Connection& c, Save) : Transaction(c) {
    save_ = true;
}

Transaction::~Transaction() {
    std::erase(transacoesAqui, this);
    rollback();
}

bool Transaction::isActive() const {
    return tra_ != nullptr;
}
void* Transaction::handle() const {
    return tra_;
}

namespace {
thread_local std::uint64_t commitsNestaThread = 0;

Error conflictError(const Error& cause) {
    Error e(QStringLiteral("Outra estação está usando um registro desta operação; nada foi "
                           "gravado. Tente novamente."),
            Error::LockConflict);
    e.setDetails(cause.codes(), 0);
    return e;
}
}  // namespace

Error Transaction::conflict(const Error& cause) {
    if (!conflicted_) conflictCause_ = cause.message().simplified();
    conflicted_ = true;
    return conflictError(cause);
}

void Transaction::commit() {
    if (broken_) throw fb::brokenTransaction();
    if (conflicted_) throw conflictError(Error(QString()));
    if (!tra_) throw Error(QStringLiteral("A transação não está ativa."));
    auto* t = static_cast<ITransaction*>(tra_);
    fb::StatusHolder s;
    try {
        conn_.d_->call([&] {
            if (conn_.d_->params.commitRetaining)
                t->commitRetaining(&s.st);
            else
                t->commit(&s.st);
        });
        if (conn_.d_->params.commitRetaining)
            conn_.d_->retained = t;
        else
            ++conn_.d_->transactionsEnded;
    } catch (const FbException& e) {
        Error err = fb::toError(e);
        // The link died under the commit: the connection goes, as after a statement, so the
        // next one reconnects. Otherwise still active: the destructor rolls back.
        if (fb::isConnectionLost(err)) {
            conn_.d_->linkLost();
            conn_.close();
            err.setCommitUnknown();
        }
        throw err;
    }
    tra_ = nullptr;
    conn_.d_->active = nullptr;
    ++commitsNestaThread;
    for (auto& f : std::exchange(afterCommit_, {})) {
        try {
            f();
        } catch (const std::exception& e) {
            qWarning("Falha ao avisar de uma gravação confirmada: %s", e.what());
        }
    }
}

void Transaction::afterCommit(std::function<void()> f) {
    if (!tra_) throw Error(QStringLiteral("A transação não está ativa."));
    afterCommit_.push_back(std::move(f));
}

void Transaction::rollback() noexcept {
    abandon();
    broken_ = false;
    conflicted_ = false;
    conflictCause_.clear();
    if (conn_.d_->active == this) conn_.d_->active = nullptr;
}

void Transaction::abandon() noexcept {
    afterCommit_.clear();
    if (!tra_) return;
    auto* t = static_cast<ITransaction*>(tra_);
    ++conn_.d_->transactionsEnded;
    fb::StatusHolder s;
    try {
        conn_.d_->call([&] { t->rollback(&s.st); });
    } catch (...) {
        // A lost link: the server rolls the transaction back when it drops the attachment.
        t->release();
    }
    tra_ = nullptr;
    broken_ = true;
}

// ---- transact

namespace {
// The last failure that came out of transact() on this thread: held, so no other exception can
// take its address while saveEndOf() compares it.
thread_local std::exception_ptr ultimaFalhaGravacao;
}  // namespace

std::uint64_t commitsDone() {
    return commitsNestaThread;
}

namespace {
thread_local std::uint64_t gravacoesNestaThread = 0;
}

std::uint64_t savesBegun() {
    return gravacoesNestaThread;
}

void detail::countSaveBegun() noexcept {
    ++gravacoesNestaThread;
}

void detail::countOwnCommit() noexcept {
    ++commitsNestaThread;
}

SaveEnd saveEndOf(const std::exception& e) {
    if (!ultimaFalhaGravacao) return SaveEnd::None;
    try {
        std::rethrow_exception(ultimaFalhaGravacao);
    } catch (const std::exception& guardada) {
        // Only compared: the failure is the caller's to tell.
        if (&guardada != &e) return SaveEnd::None;
        const auto* erro = dynamic_cast<const Error*>(&e);
        return erro && erro->commitUnknown() ? SaveEnd::Unknown : SaveEnd::Undone;
    } catch (...) {
        // Kept only from the failures of std::exception a save throws; nothing else compares.
    }
    return SaveEnd::None;
}

namespace detail {

void noteSaveFailed(const std::exception_ptr& failure) noexcept {
    ultimaFalhaGravacao = failure;
}

namespace {
// Past this, a thread nobody is shown the wait on gives up (the user's thread has "Cancelar").
constexpr auto kLimiteSemJanela = std::chrono::seconds(60);

std::chrono::milliseconds pausaDe(int restarts) {
    // Two workstations that gave back their rows at the same moment must not meet again at the
    // same moment: each waits a different while, longer as the turns go by.
    thread_local std::minstd_rand sorteio{
        unsigned(std::hash<std::thread::id>{}(std::this_thread::get_id()) ^
                 unsigned(std::chrono::steady_clock::now().time_since_epoch().count()))};
    const int teto = std::min(50 + 50 * restarts, 400);
    return std::chrono::milliseconds(20 + int(sorteio() % unsigned(teto)));
}
}  // namespace

void Attempts::pause(const std::exception_ptr& cause, const QString& motivo) {
    if (++restarts_ == 1)
        qCInfo(lcConexao).noquote()
            << "Outra estação segura um registro desta gravação; ela foi desfeita e recomeça:"
            << motivo;
    using namespace std::chrono;
    const auto now = [] { return steady_clock::now(); };
    const auto fim = now() + pausaDe(restarts_);
    for (;;) {
        const auto elapsed = duration_cast<milliseconds>(now() - start_);
        if (Waiting* w = fb::waitingHere()) {
            shown_ = true;
            if (!w->proceed(WaitKind::Lock, elapsed)) {
                qCWarning(lcConexao).noquote()
                    << QStringLiteral(
                           "Gravação abandonada pelo usuário enquanto aguardava outra "
                           "estação (%1 s, %2 tentativas).")
                           .arg(elapsed.count() / 1000)
                           .arg(restarts_);
                throw Error(QStringLiteral("A operação foi cancelada enquanto aguardava outra "
                                           "estação; nada foi gravado."),
                            Cancelled);
            }
        } else if (elapsed > kLimiteSemJanela) {
            qCWarning(lcConexao).noquote()
                << QStringLiteral(
                       "Gravação abandonada depois de %1 s aguardando outra estação (%2 "
                       "tentativas): %3")
                       .arg(elapsed.count() / 1000)
                       .arg(restarts_)
                       .arg(motivo);
            std::rethrow_exception(cause);
        }
        const auto falta = fim - now();
        if (falta <= nanoseconds::zero()) return;
        std::this_thread::sleep_for(std::min<nanoseconds>(falta, milliseconds(20)));
    }
}

void Attempts::succeeded() noexcept {
    if (restarts_ == 0) return;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start_);
    qCInfo(lcConexao).noquote()
        << QStringLiteral(
               "Gravação concluída depois de aguardar outra estação (%1 ms, %2 "
               "tentativas).")
               .arg(elapsed.count())
               .arg(restarts_ + 1);
}

void Attempts::failed(const std::exception_ptr& why) noexcept {
    if (restarts_ == 0) return;
    QString texto;
    try {
        std::rethrow_exception(why);
    } catch (const std::exception& e) {
        texto = QString::fromUtf8(e.what()).simplified();  // only read, for the line below
    } catch (...) {
        texto = QStringLiteral("falha desconhecida");  // nothing to read; the line says so
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start_);
    qCWarning(lcConexao).noquote()
        << QStringLiteral(
               "Gravação não concluída depois de aguardar outra estação (%1 ms, %2 tentativas): "
               "%3")
               .arg(elapsed.count())
               .arg(restarts_ + 1)
               .arg(texto);
}

Attempts::~Attempts() {
    if (shown_)
        if (Waiting* w = fb::waitingHere()) w->done();
}

}  // namespace detail

}  // namespace db
