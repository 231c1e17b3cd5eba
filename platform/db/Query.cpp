#include "platform/db/Query.h"

#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringDecoder>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <exception>
#include <utility>

#include "platform/db/FbApi.h"
#include "platform/db/SqlParams.h"
#include "platform/db/Transaction.h"

using namespace Firebird;

namespace db {
namespace {

constexpr unsigned kUtf8 = 4;
constexpr int kMaxInlineText = 32000;  // bytes; longer text goes to a BLOB parameter

const QDate kEpoch(1858, 11, 17);  // the engine's day zero

// Reading ahead on a trip to the connection's thread: the rows a cursor's first trip reads after
// the caller's (no more than the library's first packet from a server holds, so a lookup that
// takes one row costs nothing more), the rows of each later trip, and how long a trip reads.
constexpr int kAheadFirst = 7;
constexpr int kAheadRows = 256;
constexpr std::chrono::milliseconds kAheadFor{20};

Value::Type typeOf(unsigned sqlType, int scale, int subType) {
    switch (sqlType & ~1u) {
        case SQL_TEXT:
        case SQL_VARYING: return Value::Type::Text;
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: return scale < 0 ? Value::Type::Currency : Value::Type::Int;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT: return Value::Type::Double;
        case SQL_TYPE_DATE: return Value::Type::Date;
        case SQL_TYPE_TIME: return Value::Type::Time;
        case SQL_TIMESTAMP: return Value::Type::DateTime;
        case SQL_BLOB: return subType == 1 ? Value::Type::Text : Value::Type::Blob;
        case SQL_BOOLEAN: return Value::Type::Int;
        default: return Value::Type::Null;
    }
}

QTime timeFrom(ISC_TIME t) {
    return QTime::fromMSecsSinceStartOfDay(int(t / 10));  // engine time is in 1/10000 s
}
ISC_TIME timeTo(QTime t) {
    return ISC_TIME(t.msecsSinceStartOfDay()) * 10;
}

// A date or time that is none goes as NULL, never as the engine's day zero or midnight: a date a
// caller forgot to check then fails a NOT NULL column or matches nothing, instead of being kept
// as a false date.
Value bound(const Value& v) {
    switch (v.type()) {
        case Value::Type::Date: return v.get<QDate>()->isValid() ? v : Value();
        case Value::Type::Time: return v.get<QTime>()->isValid() ? v : Value();
        case Value::Type::DateTime: return v.get<QDateTime>()->isValid() ? v : Value();
        default: return v;
    }
}

QString decodeText(const char* p, int bytes, unsigned charSet) {
    if (charSet == kUtf8 || charSet == 3) return QString::fromUtf8(p, bytes);
    if (charSet == 53) {
        QStringDecoder dec("windows-1252");
        return dec.decode(QByteArrayView(p, bytes));
    }
    return QString::fromLatin1(p, bytes);
}

// The statement's words in upper case, one space between them, its quoted texts and comments
// left out.
QString palavras(const QString& sql) {
    QString r;
    const auto espaco = [&r] {
        if (!r.endsWith(u' ')) r += u' ';
    };
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = sql[i];
        const QStringView dois = QStringView(sql).mid(i, 2);
        qsizetype fim;  // the last character left out
        if (ch == u'\'' || ch == u'"') {
            fim = sql.indexOf(ch, i + 1);  // a doubled quote inside reads as two texts
        } else if (dois == u"--") {
            fim = sql.indexOf(u'\n', i);
        } else if (dois == u"/*") {
            fim = sql.indexOf(u"*/", i + 2);
            if (fim >= 0) ++fim;
        } else {
            if (ch.isSpace())
                espaco();
            else
                r += ch.toUpper();
            continue;
        }
        i = fim < 0 ? n : fim;
        espaco();
    }
    return r;
}

// A query that draws a generator's value moves it for good, whatever rolls back: a write. A
// selectable procedure that writes would be known by its name alone; the schema has none
// (PROC_DIGITOS only reads), and one run by EXECUTE PROCEDURE is a write already.
bool drawsGenerator(const QString& sql) {
    if (!sql.contains(u"GEN_ID", Qt::CaseInsensitive) &&
        !sql.contains(u"NEXT", Qt::CaseInsensitive))
        return false;
    static const QRegularExpression geracao(
        QStringLiteral("(^|[^A-Z0-9_$])(GEN_ID ?\\(|NEXT VALUE FOR )"));
    return geracao.match(palavras(sql)).hasMatch();
}

// Anything but a query (SELECT, or WITH ... SELECT) writes or changes the schema.
bool writes(const QString& sql) {
    int i = 0;
    const int n = int(sql.size());
    for (;;) {
        while (i < n && sql[i].isSpace()) ++i;
        if (sql.mid(i, 2) == QLatin1String("--")) {
            while (i < n && sql[i] != QLatin1Char('\n')) ++i;
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            const int fim = sql.indexOf(QLatin1String("*/"), i + 2);
            i = fim < 0 ? n : fim + 2;
        } else {
            break;
        }
    }
    int j = i;
    while (j < n && sql[j].isLetter()) ++j;
    const QStringView palavra = QStringView(sql).mid(i, j - i);
    return (palavra.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0 &&
            palavra.compare(QLatin1String("WITH"), Qt::CaseInsensitive) != 0) ||
           drawsGenerator(sql);
}

}  // namespace

struct QueryImpl final : OpenCursor {
    Connection* conn;
    std::source_location where;
    bool writes = false;      // not a plain SELECT: belongs in a save (checkOnRoad)
    bool reading = false;     // own read-only snapshot, even inside the caller's transaction
    bool registered = false;  // in the connection's list of cursors with their own transaction
    bool cutOff = false;      // the connection closed under the open cursor
    QString sql;
    SqlParams parsed;
    std::vector<Value> params;  // one per distinct name (or position)

    quint64 generation = 0;
    IStatement* stmt = nullptr;
    IMessageMetadata* outMeta = nullptr;
    std::vector<ColumnInfo> columns;
    std::vector<unsigned> outType, outOffset, outNullOffset, outCharSet, outLength;
    std::vector<int> outScale, outSubType;
    QByteArray outBuf;
    unsigned stmtType = 0;
    // The engine locks each row as it is fetched (WITH LOCK, FOR UPDATE): never read ahead, a
    // row the caller never saw would stay locked.
    bool locksRows = false;

    IResultSet* cursor = nullptr;
    ITransaction* ownTra = nullptr;  // the short transaction of a statement outside one
    ITransaction* curTra = nullptr;
    bool pendingRow = false;  // execute() with outputs leaves one row to hand out
    qint64 fetched = 0;       // rows the open cursor gave
    std::vector<Value> row;
    // Rows read after `row` on a trip to the connection's thread, and what came after them: the
    // cursor's end, or the failure the next row met, which reaches the caller at that row.
    std::deque<std::vector<Value>> ahead;
    bool aheadEnd = false;
    std::exception_ptr aheadFailure;
    // A cursor in the caller's transaction: the connection's count of ended transactions when it
    // opened.
    bool inOuter = false;
    quint64 outerEnds = 0;
    int affected = 0;

    ~QueryImpl() { reset(); }

    void releaseStatement() noexcept {
        fb::StatusHolder s;
        if (outMeta) outMeta->release();
        outMeta = nullptr;
        if (stmt) {
            try {
                stmt->free(&s.st);
            } catch (...) {
                // A lost link frees it on the server; only the handle is left to release.
                stmt->release();
            }
        }
        stmt = nullptr;
    }

    void endForDetach() noexcept override {
        closeCursor(false);
        cutOff = true;
    }

    void enlist() {
        if (registered || !cursor || !ownTra) return;
        conn->impl().cursors.push_back(this);
        registered = true;
    }

    void closeCursor(bool commitOwn) noexcept {
        if (registered) {
            auto& l = conn->impl().cursors;
            l.erase(std::remove(l.begin(), l.end(), this), l.end());
            registered = false;
        }
        fb::StatusHolder s;
        if (cursor) {
            try {
                cursor->close(&s.st);
            } catch (...) {
                // As above: the server closed it with the link.
                cursor->release();
            }
            cursor = nullptr;
        }
        pendingRow = false;
        fetched = 0;
        dropAhead();
        inOuter = false;
        if (ownTra) {
            try {
                conn->impl().call([&] {
                    if (commitOwn)
                        ownTra->commit(&s.st);
                    else
                        ownTra->rollback(&s.st);
                });
            } catch (...) {
                // As above: the server ends it with the link; a read has nothing to keep.
                ownTra->release();
            }
            ownTra = nullptr;
        }
        curTra = nullptr;
    }

    void reset() noexcept {
        closeCursor(false);
        releaseStatement();
    }

    void dropAhead() noexcept {
        ahead.clear();
        aheadEnd = false;
        aheadFailure = nullptr;
    }

    void prepare(fb::Status& st, ITransaction* tra) {
        releaseStatement();
        const QByteArray text = parsed.sql.toUtf8();
        stmt = conn->impl().att->prepare(&st, tra, 0, text.constData(), 3,
                                         IStatement::PREPARE_PREFETCH_METADATA);
        generation = conn->impl().generation;
        stmtType = stmt->getType(&st);
        locksRows = stmtType == isc_info_sql_stmt_select_for_upd || parsed.withLock;
        describeOutput(st);
    }

    void describeOutput(fb::Status& st) {
        IMessageMetadata* m = stmt->getOutputMetadata(&st);
        const unsigned n = m->getCount(&st);
        IMetadataBuilder* b = m->getBuilder(&st);
        columns.assign(n, {});
        outType.assign(n, 0);
        outScale.assign(n, 0);
        outSubType.assign(n, 0);
        outCharSet.assign(n, 0);
        outLength.assign(n, 0);
        for (unsigned i = 0; i < n; ++i) {
            unsigned t = m->getType(&st, i) & ~1u;
            const int scale = m->getScale(&st, i);
            const int sub = m->getSubType(&st, i);
            unsigned cs = m->getCharSet(&st, i);
            unsigned len = m->getLength(&st, i);
            ColumnInfo& c = columns[i];
            c.name = QString::fromUtf8(m->getAlias(&st, i));
            c.relation = QString::fromUtf8(m->getRelation(&st, i));
            c.field = QString::fromUtf8(m->getField(&st, i));
            c.nullable = m->isNullable(&st, i);
            c.scale = -scale;
            c.type = typeOf(t, scale, sub);
            c.textBlob = (t == SQL_BLOB && sub == 1);
            if ((t == SQL_TEXT || t == SQL_VARYING) && cs != kUtf8 && cs > 1) {
                // Ask for UTF8 whatever the column's own character set.
                const int bpc = cs == 3 ? 3 : 1;
                len = std::min<unsigned>(len / bpc * 4, 32765);
                b->setCharSet(&st, i, kUtf8);
                b->setLength(&st, i, len);
                cs = kUtf8;
            }
            if (t == SQL_TEXT || t == SQL_VARYING) c.length = int(cs == kUtf8 ? len / 4 : len);
            outType[i] = t;
            outScale[i] = scale;
            outSubType[i] = sub;
            outCharSet[i] = cs;
            outLength[i] = len;
        }
        m->release();
        outMeta = b->getMetadata(&st);
        b->release();
        outOffset.resize(n);
        outNullOffset.resize(n);
        for (unsigned i = 0; i < n; ++i) {
            outOffset[i] = outMeta->getOffset(&st, i);
            outNullOffset[i] = outMeta->getNullOffset(&st, i);
        }
        outBuf.resize(int(outMeta->getMessageLength(&st)));
        row.assign(n, Value());
    }

    static void setFixed(IMetadataBuilder* b, fb::Status& st, unsigned i, unsigned type,
                         unsigned len) {
        b->setType(&st, i, type + 1);
        b->setLength(&st, i, len);
    }

    // Builds the input message from the bound values; returns metadata (owned by caller).
    IMessageMetadata* buildInput(fb::Status& st, ITransaction* tra, QByteArray& buf) {
        IMessageMetadata* in = stmt->getInputMetadata(&st);
        const unsigned n = in->getCount(&st);
        if (n != unsigned(parsed.order.size())) {
            in->release();
            throw Error(QStringLiteral("Número de parâmetros diferente do comando SQL."));
        }
        IMetadataBuilder* b = in->getBuilder(&st);
        std::vector<QByteArray> texts(n);
        for (unsigned i = 0; i < n; ++i) {
            const Value& v = params[parsed.order[i]];
            switch (v.type()) {
                case Value::Type::Null:
                    break;  // keep the engine's type, flag null
                // The builder keeps the engine's length: every coerced type sets its own.
                case Value::Type::Int:
                    setFixed(b, st, i, SQL_INT64, 8);
                    b->setScale(&st, i, 0);
                    break;
                case Value::Type::Currency:
                    setFixed(b, st, i, SQL_INT64, 8);
                    b->setScale(&st, i, -Currency::Decimals);
                    break;
                case Value::Type::Double: setFixed(b, st, i, SQL_DOUBLE, 8); break;
                case Value::Type::Date: setFixed(b, st, i, SQL_TYPE_DATE, 4); break;
                case Value::Type::Time: setFixed(b, st, i, SQL_TYPE_TIME, 4); break;
                case Value::Type::DateTime: setFixed(b, st, i, SQL_TIMESTAMP, 8); break;
                case Value::Type::Blob:
                    setFixed(b, st, i, SQL_BLOB, sizeof(ISC_QUAD));
                    b->setSubType(&st, i, 0);
                    break;
                case Value::Type::Text:
                    texts[i] = v.toString().toUtf8();
                    if (texts[i].size() > kMaxInlineText) {
                        setFixed(b, st, i, SQL_BLOB, sizeof(ISC_QUAD));
                        b->setSubType(&st, i, 1);
                        b->setCharSet(&st, i, kUtf8);
                    } else {
                        b->setType(&st, i, SQL_VARYING + 1);
                        b->setLength(&st, i, unsigned(std::max<qsizetype>(texts[i].size(), 1)));
                        b->setCharSet(&st, i, kUtf8);
                    }
                    break;
            }
        }
        in->release();
        IMessageMetadata* meta = b->getMetadata(&st);
        b->release();
        buf.fill(0, int(meta->getMessageLength(&st)));
        char* base = buf.data();
        for (unsigned i = 0; i < n; ++i) {
            const Value& v = params[parsed.order[i]];
            char* p = base + meta->getOffset(&st, i);
            auto* nullFlag = reinterpret_cast<short*>(base + meta->getNullOffset(&st, i));
            *nullFlag = v.isNull() ? -1 : 0;
            switch (v.type()) {
                case Value::Type::Null: break;
                case Value::Type::Int: {
                    qint64 x = v.toInt();
                    std::memcpy(p, &x, 8);
                    break;
                }
                case Value::Type::Currency: {
                    qint64 x = v.toCurrency().scaled();
                    std::memcpy(p, &x, 8);
                    break;
                }
                case Value::Type::Double: {
                    double x = v.toDouble();
                    std::memcpy(p, &x, 8);
                    break;
                }
                case Value::Type::Date: {
                    ISC_DATE d = ISC_DATE(kEpoch.daysTo(v.toDate()));
                    std::memcpy(p, &d, 4);
                    break;
                }
                case Value::Type::Time: {
                    ISC_TIME t = timeTo(v.toTime());
                    std::memcpy(p, &t, 4);
                    break;
                }
                case Value::Type::DateTime: {
                    const QDateTime dt = v.toDateTime();
                    ISC_TIMESTAMP ts{ISC_DATE(kEpoch.daysTo(dt.date())), timeTo(dt.time())};
                    std::memcpy(p, &ts, sizeof ts);
                    break;
                }
                case Value::Type::Blob: writeBlob(st, tra, p, v.toBytes()); break;
                case Value::Type::Text:
                    if (texts[i].size() > kMaxInlineText) {
                        writeBlob(st, tra, p, texts[i]);
                    } else {
                        const unsigned short len = ushort(texts[i].size());
                        std::memcpy(p, &len, 2);
                        std::memcpy(p + 2, texts[i].constData(), len);
                    }
                    break;
            }
        }
        return meta;
    }

    void writeBlob(fb::Status& st, ITransaction* tra, char* dest, const QByteArray& data) {
        ISC_QUAD id{};
        IBlob* blob = conn->impl().att->createBlob(&st, tra, &id, 0, nullptr);
        for (qsizetype off = 0; off < data.size(); off += 32768) {
            const unsigned chunk = unsigned(std::min<qsizetype>(32768, data.size() - off));
            blob->putSegment(&st, chunk, data.constData() + off);
        }
        blob->close(&st);
        std::memcpy(dest, &id, sizeof id);
    }

    QByteArray readBlob(fb::Status& st, const ISC_QUAD& id) {
        QByteArray out;
        IBlob* blob =
            conn->impl().att->openBlob(&st, curTra, const_cast<ISC_QUAD*>(&id), 0, nullptr);
        char chunk[32768];
        for (;;) {
            unsigned got = 0;
            const int rc = blob->getSegment(&st, sizeof chunk, chunk, &got);
            if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT) {
                out.append(chunk, int(got));
                continue;
            }
            break;
        }
        blob->close(&st);
        return out;
    }

    // Up to `rows` rows after the caller's, on the same trip to the connection's thread so a row
    // does not cost one, for a short while at most so the user's thread comes back often.
    void readAhead(fb::Status& st, int rows) {
        const auto until = std::chrono::steady_clock::now() + kAheadFor;
        try {
            for (int n = 0; n < rows && std::chrono::steady_clock::now() < until; ++n) {
                if (cursor->fetchNext(&st, outBuf.data()) != IStatus::RESULT_OK) {
                    aheadEnd = true;
                    return;
                }
                std::vector<Value> r(columns.size());
                decodeRow(st, r);
                ahead.push_back(std::move(r));
            }
        } catch (const FbException&) {
            aheadFailure = std::current_exception();
        }
    }

    // The caller's transaction ended under its cursor: the engine closed it, and the rows read
    // ahead go with it, as the library's own do.
    bool outerEnded() const { return inOuter && conn->impl().transactionsEnded != outerEnds; }

    void decodeRow(fb::Status& st, std::vector<Value>& into) {
        const char* base = outBuf.constData();
        for (size_t i = 0; i < columns.size(); ++i) {
            if (*reinterpret_cast<const short*>(base + outNullOffset[i])) {
                into[i] = Value();
                continue;
            }
            const char* p = base + outOffset[i];
            const int scale = outScale[i];
            auto integer = [&](qint64 x) {
                into[i] = scale < 0 ? Value(Currency::fromMantissa(x, scale)) : Value(x);
            };
            switch (outType[i]) {
                case SQL_TEXT: {
                    // A UTF8 CHAR(n) comes padded to 4n bytes: keep its n characters, blanks
                    // included.
                    QString s = decodeText(p, int(outLength[i]), outCharSet[i]);
                    if (outCharSet[i] == kUtf8 && s.size() > columns[i].length)
                        s.truncate(columns[i].length);
                    into[i] = s;
                    break;
                }
                case SQL_VARYING: {
                    unsigned short len;
                    std::memcpy(&len, p, 2);
                    into[i] = decodeText(p + 2, len, outCharSet[i]);
                    break;
                }
                case SQL_SHORT: {
                    short x;
                    std::memcpy(&x, p, 2);
                    integer(x);
                    break;
                }
                case SQL_LONG: {
                    ISC_LONG x;
                    std::memcpy(&x, p, 4);
                    integer(x);
                    break;
                }
                case SQL_INT64: {
                    qint64 x;
                    std::memcpy(&x, p, 8);
                    integer(x);
                    break;
                }
                case SQL_BOOLEAN: into[i] = qint64(*p ? 1 : 0); break;
                case SQL_FLOAT: {
                    float x;
                    std::memcpy(&x, p, 4);
                    into[i] = double(x);
                    break;
                }
                case SQL_DOUBLE:
                case SQL_D_FLOAT: {
                    double x;
                    std::memcpy(&x, p, 8);
                    into[i] = x;
                    break;
                }
                case SQL_TYPE_DATE: {
                    ISC_DATE d;
                    std::memcpy(&d, p, 4);
                    into[i] = kEpoch.addDays(d);
                    break;
                }
                case SQL_TYPE_TIME: {
                    ISC_TIME t;
                    std::memcpy(&t, p, 4);
                    into[i] = timeFrom(t);
                    break;
                }
                case SQL_TIMESTAMP: {
                    ISC_TIMESTAMP ts;
                    std::memcpy(&ts, p, sizeof ts);
                    into[i] =
                        QDateTime(kEpoch.addDays(ts.timestamp_date), timeFrom(ts.timestamp_time));
                    break;
                }
                case SQL_BLOB: {
                    ISC_QUAD id;
                    std::memcpy(&id, p, sizeof id);
                    QByteArray data = readBlob(st, id);
                    if (outSubType[i] == 1)
                        into[i] = QString::fromUtf8(data);
                    else
                        into[i] = data;
                    break;
                }
                default: into[i] = Value(); break;
            }
        }
    }
};

Query::Query(const QString& sql, Connection& c, std::source_location where)
    : d_(std::make_unique<QueryImpl>()) {
    d_->conn = &c;
    d_->sql = sql;
    d_->where = where;
    d_->parsed = parseSqlParams(sql);
    d_->writes = writes(sql) || d_->parsed.withLock;
    d_->params.assign(size_t(d_->parsed.names.size()), Value());
}

Query::~Query() = default;
Query::Query(Query&&) noexcept = default;
Query& Query::operator=(Query&&) noexcept = default;

Query& Query::bind(const QString& name, const Value& v) {
    const int i = d_->parsed.names.indexOf(name.toUpper());
    if (i < 0) throw Error(QStringLiteral("Parâmetro inexistente no comando SQL: ") + name);
    d_->params[size_t(i)] = bound(v);
    return *this;
}

Query& Query::bind(int position, const Value& v) {
    if (position < 0 || size_t(position) >= d_->params.size())
        throw Error(QStringLiteral("Parâmetro inexistente no comando SQL: ") +
                    QString::number(position));
    d_->params[size_t(position)] = bound(v);
    return *this;
}

void Query::setReading(bool on) {
    d_->reading = on;
}

QStringList Query::paramNames() const {
    return d_->parsed.names;
}

namespace {
std::atomic<qint64> executados{0};
void execOnce(QueryImpl& d);
}  // namespace

qint64 Query::executed() {
    return executados.load(std::memory_order_relaxed);
}

void Query::exec() {
    d_->conn->impl().refuseCancelled();
    if (d_->writes && !d_->reading) checkOnRoad(*d_->conn, d_->sql, d_->where);
    executados.fetch_add(1, std::memory_order_relaxed);
    // The statement's own savepoint undid what it did before the lock time-out: it runs again.
    fb::LockWait wait;
    for (;;) {
        try {
            execOnce(*d_);
            return;
        } catch (const Error& e) {
            // Waiting here would keep every row the transaction holds: it gives them back.
            if (Transaction* t = d_->conn->activeTransaction(); t && !d_->reading)
                if (fb::isLockTimeout(e) || fb::isDeadlock(e)) throw t->conflict(e);
            if (!fb::isLockTimeout(e)) throw;
        }
        wait.step();
    }
}

namespace {

void execOnce(QueryImpl& d) {
    QueryImpl* const d_ = &d;
    d_->closeCursor(true);
    d_->cutOff = false;
    Connection& c = *d_->conn;
    Transaction* outer = c.activeTransaction();
    if (outer && outer->isBroken()) throw fb::brokenTransaction();
    if (outer && outer->conflicted() && !d_->reading) throw outer->conflict(Error(QString()));
    c.ensureOpen();
    fb::StatusHolder s;
    // Counted on the caller's thread, whatever thread ran the call (over a server, not the
    // clerk's): the action that asked for it tells by it whether anything of it was written.
    bool proprioGravado = false;
    const auto conta = qScopeGuard([&proprioGravado] {
        if (proprioGravado) detail::countOwnCommit();
    });
    try {
        c.impl().call([&] {
            ITransaction* tra =
                outer && !d_->reading ? static_cast<ITransaction*>(outer->handle()) : nullptr;
            if (!tra) {
                tra = d_->reading
                          ? c.impl().att->startTransaction(&s.st, fb::tpbReadingLength(),
                                                           fb::tpbReading())
                          : c.impl().att->startTransaction(&s.st, fb::tpbLength(), fb::tpb());
                d_->ownTra = tra;
            }
            d_->curTra = tra;
            if (!d_->stmt || d_->generation != c.impl().generation) d_->prepare(s.st, tra);
            QByteArray inBuf;
            IMessageMetadata* inMeta = d_->buildInput(s.st, tra, inBuf);
            const bool select = d_->stmtType == isc_info_sql_stmt_select ||
                                d_->stmtType == isc_info_sql_stmt_select_for_upd;
            if (select) {
                d_->cursor = d_->stmt->openCursor(&s.st, tra, inMeta, inBuf.data(), d_->outMeta, 0);
                inMeta->release();
                d_->affected = 0;
                d_->enlist();
                return;  // rows come through next(); the own transaction ends with the cursor
            }
            const bool hasOutput = !d_->columns.empty();
            d_->stmt->execute(&s.st, tra, inMeta, inBuf.data(), hasOutput ? d_->outMeta : nullptr,
                              hasOutput ? d_->outBuf.data() : nullptr);
            inMeta->release();
            d_->affected = int(d_->stmt->getAffectedRecords(&s.st));
            if (hasOutput) {
                d_->decodeRow(s.st, d_->row);
                d_->pendingRow = true;
            }
            if (d_->ownTra) {
                d_->ownTra->commit(&s.st);
                d_->ownTra = nullptr;
                // Not a select: what it did is written, whatever fails after it.
                proprioGravado = true;
            }
        });
        d_->inOuter = d_->cursor && !d_->ownTra;
        d_->outerEnds = c.impl().transactionsEnded;
    } catch (const FbException& e) {
        Error err = fb::toError(e);
        d_->closeCursor(false);
        if (fb::isConnectionLost(err)) {
            d_->releaseStatement();
            c.impl().linkLost();
            c.close();
        }
        throw c.impl().orCancelled(std::move(err));
    } catch (...) {
        d_->closeCursor(false);
        throw;
    }
}

}  // namespace

bool Query::next() {
    QueryImpl& d = *d_;
    if (d.pendingRow) {
        d.pendingRow = false;
        return true;
    }
    if (!d.cursor) {
        if (d.cutOff)
            throw Error(
                QStringLiteral("A conexão com o banco de dados foi fechada antes de todas as "
                               "linhas serem lidas."));
        return false;
    }
    ConnectionImpl& c = d.conn->impl();
    c.refuseCancelled();
    if (d.outerEnded()) d.dropAhead();  // the fetch fails as on the closed cursor
    if (!d.ahead.empty()) {
        d.row = std::move(d.ahead.front());
        d.ahead.pop_front();
        ++d.fetched;
        return true;
    }
    if (d.aheadEnd) {
        d.closeCursor(true);
        return false;
    }
    fb::LockWait wait;
    for (;;) {
        fb::StatusHolder s;
        try {
            if (d.aheadFailure) std::rethrow_exception(std::exchange(d.aheadFailure, nullptr));
            const int ahead = (d.locksRows || !c.hops()) ? 0
                              : d.fetched == 0           ? kAheadFirst
                                                         : kAheadRows;
            const bool row = c.call([&] {
                if (d.cursor->fetchNext(&s.st, d.outBuf.data()) != IStatus::RESULT_OK) return false;
                d.decodeRow(s.st, d.row);
                if (ahead) d.readAhead(s.st, ahead);
                return true;
            });
            if (row) {
                ++d.fetched;
                return true;
            }
            d.closeCursor(true);
            return false;
        } catch (const FbException& e) {
            Error err = fb::toError(e);
            const bool gaveRows = d.fetched > 0;
            const bool inOuter = d.inOuter;
            d.closeCursor(false);
            // As in exec(): the link died under the fetch, so the next statement reconnects.
            if (fb::isConnectionLost(err)) {
                d.releaseStatement();
                c.linkLost();
                d.conn->close();
            }
            // A row lock (WITH LOCK) is taken as the row is fetched: before the first row,
            // opening the cursor again is the same statement run again.
            if ((fb::isLockTimeout(err) || fb::isDeadlock(err)) && inOuter)
                if (Transaction* t = d.conn->activeTransaction()) throw t->conflict(err);
            if (!fb::isLockTimeout(err) || gaveRows) throw c.orCancelled(err);
        }
        wait.step();
        execOnce(d);
        if (!d.cursor) return false;
    }
}

const Value& Query::value(int column) const {
    return d_->row.at(size_t(column));
}

const Value& Query::value(const QString& column) const {
    for (size_t i = 0; i < d_->columns.size(); ++i)
        if (d_->columns[i].name.compare(column, Qt::CaseInsensitive) == 0) return d_->row[i];
    throw Error(QStringLiteral("Campo inexistente no resultado: ") + column);
}

int Query::columnCount() const {
    return int(d_->columns.size());
}
const std::vector<ColumnInfo>& Query::columns() const {
    return d_->columns;
}
int Query::rowsAffected() const {
    return d_->affected;
}
void Query::close() {
    d_->closeCursor(true);
    d_->cutOff = false;
}

QString Query::plan() {
    Connection& c = *d_->conn;
    c.ensureOpen();
    fb::StatusHolder s;
    Transaction* outer = c.activeTransaction();
    ITransaction* own = nullptr;
    try {
        ITransaction* tra = outer ? static_cast<ITransaction*>(outer->handle()) : nullptr;
        if (!tra) tra = own = c.impl().att->startTransaction(&s.st, fb::tpbLength(), fb::tpb());
        if (!d_->stmt || d_->generation != c.impl().generation) d_->prepare(s.st, tra);
        const char* p = d_->stmt->getPlan(&s.st, false);
        const QString plano = p ? QString::fromUtf8(p).simplified() : QString();
        if (own) own->rollback(&s.st);
        return plano;
    } catch (const FbException& e) {
        if (own) own->release();
        throw fb::toError(e);
    }
}

Value Query::scalar() {
    exec();
    Value v = next() ? value(0) : Value();
    close();
    return v;
}

void Query::execute(const QString& sql, std::initializer_list<std::pair<QString, Value>> params,
                    Connection& c, std::source_location where) {
    Query q(sql, c, where);
    for (const auto& [k, v] : params) q.bind(k, v);
    q.exec();
    q.close();
}

}  // namespace db
