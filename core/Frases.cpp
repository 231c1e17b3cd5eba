#include "core/Frases.h"

namespace core {

namespace {

bool quebra(QChar c) {
    return c == u'\r' || c == u'\n';
}

// The sentence before already ends: in a stop, or in a quote or bracket closed after one.
bool terminada(const QString& r) {
    qsizetype i = r.size() - 1;
    while (i > 0 && (r[i] == u'"' || r[i] == u')' || r[i] == u'\u201d')) --i;
    const QChar c = r[i];
    return c == u'.' || c == u':' || c == u'!' || c == u'?' || c == u';' || c == u',' ||
           c == u'\u2026';
}

}  // namespace

QString Frases(const QStringList& partes) {
    QString r, anterior;
    for (const QString& parte : partes) {
        qsizetype i = 0, f = parte.size();
        while (i < f && parte[i] == u' ') ++i;
        while (f > i && parte[f - 1] == u' ') --f;
        const QString p = parte.mid(i, f - i);
        if (p.isEmpty() || p == anterior) continue;
        anterior = p;
        if (r.isEmpty() || quebra(r.back()) || quebra(p.front()))
            r += p;
        else
            r += (terminada(r) ? QStringLiteral(" ") : QStringLiteral(". ")) + p;
    }
    return r;
}

}  // namespace core
