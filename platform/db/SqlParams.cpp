/*
 * Turns named SQL parameters into question-mark markers and detects statements that lock the rows
 * they read. Both scans step over literals, quoted names and comments with skipText, so a colon, a
 * marker or the lock words inside them count for nothing. The lock check comes first because it
 * also covers statements whose text is then returned unchanged. The syntax is not validated:
 * whatever the scanner does not recognise is copied as it stands.
 */
#include "platform/db/SqlParams.h"

#include <QRegularExpression>
#include <algorithm>

namespace db {
namespace {

// EXECUTE counts here only when BLOCK follows, so the parameters of an EXECUTE PROCEDURE are still
// converted.
bool isDdl(const QString& sql) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*(create|alter|recreate|drop|comment|grant|revoke|declare|set\\s+term|"
                       "execute\\s+block)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

bool identStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}
bool identPart(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The end of the literal, quoted name or comment that starts at `i`; `i` when none does.
qsizetype skipText(const QString& sql, qsizetype i) {
    const qsizetype n = sql.size();
    const QChar c = sql[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        qsizetype j = i + 1;
        while (j < n) {
            if (sql[j] == c) {
                // A doubled quote stands for one quote inside the text, so 'it''s' ends at its
                // last quote.
                if (j + 1 < n && sql[j + 1] == c) {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        return std::min(j + 1, n);
    }
    if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
        const qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
        return j < 0 ? n : j;
    }
    if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
        // The search starts past the opening mark, so its star cannot also serve as the closing
        // one.
        const qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
        return j < 0 ? n : j + 2;
    }
    return i;
}

// WITH LOCK in the statement itself, not in a literal, a quoted name or a comment.
bool readsWithLock(const QString& sql) {
    QString code;
    code.reserve(sql.size());
    for (qsizetype i = 0; i < sql.size();) {
        const qsizetype end = skipText(sql, i);
        if (end > i) {
            // Blanks keep the neighbouring words apart: WITH and LOCK with a comment between them
            // still match.
            code += QString(end - i, QLatin1Char(' '));
            i = end;
        } else {
            code += sql[i++];
        }
    }
    static const QRegularExpression re(QStringLiteral("\\bwith\\s+lock\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(code).hasMatch();
}

}  // namespace

SqlParams parseSqlParams(const QString& sql) {
    SqlParams r;
    r.withLock = readsWithLock(sql);
    if (isDdl(sql)) {
        r.sql = sql;
        return r;
    }
    r.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        const qsizetype end = skipText(sql, i);
        if (end > i) {  // kept as it is
            r.sql += sql.mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char(':') && i + 1 < n && identStart(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && identPart(sql[j])) ++j;
            const QString name = sql.mid(i + 1, j - i - 1).toUpper();
            int idx = int(r.names.indexOf(name));
            // A repeated name reuses its entry: ":a + :A" gives names [A], order [0, 0] and the
            // text "? + ?".
            if (idx < 0) {
                idx = int(r.names.size());
                r.names << name;
            }
            r.order.push_back(idx);
            r.sql += QLatin1Char('?');
            i = j;
        } else if (c == QLatin1Char('?')) {  // positional marker: a parameter named by its index
            // The name is the marker's position in `order`: after one ":x" it is "1". A named
            // parameter cannot start with a digit, so the two kinds do not clash.
            const QString name = QString::number(r.order.size());
            r.names << name;
            r.order.push_back(int(r.names.size()) - 1);
            r.sql += c;
            ++i;
        } else {
            r.sql += c;
            ++i;
        }
    }
    return r;
}

}  // namespace db
