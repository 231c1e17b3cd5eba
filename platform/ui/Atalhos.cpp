/*
 * Reads, strips, escapes and hands out the "&" markers of captions, where a doubled "&" is plain
 * text. daAtalhos uses letraAtalho to learn which letters a menu level already holds.
 */
#include "platform/ui/Atalhos.h"

#include <QAction>
#include <QSet>

namespace ui {

namespace {

// The letter without its accent, lower case: "É" and "e" are one key.
QChar base(QChar c) {
    // Decomposition puts the plain letter first and its accent after it, so "É" yields "E", then
    // "e".
    const QString d = QString(c).normalized(QString::NormalizationForm_D);
    return d.isEmpty() ? c : d.front().toLower();
}

// Only keys every keyboard types at once: an accented letter needs a dead key first.
bool digitavel(QChar c) {
    return c.unicode() < 128 && c.isLetter();
}

}  // namespace

QString semAtalho(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // "&&" adds one "&" and skips both; a single marker goes and its letter falls through to
        // the append, so "&Sim && Não" reads "Sim & Não". A lone "&" at the end is dropped.
        if (texto[i] == u'&') {
            if (i + 1 < texto.size() && texto[i + 1] == u'&') r += u'&';
            ++i;
            if (i >= texto.size() || texto[i] == u'&') continue;
        }
        r += texto[i];
    }
    return r;
}

QString textoLiteral(const QString& texto) {
    QString r = texto;
    return r.replace(u'&', QStringLiteral("&&"));
}

QChar letraAtalho(const QString& texto) {
    for (qsizetype i = 0; i + 1 < texto.size(); ++i) {
        if (texto[i] != u'&') continue;
        if (texto[i + 1] != u'&') return texto[i + 1];
        ++i;
    }
    return {};
}

void daAtalhos(const QList<QAction*>& nivel) {
    QSet<QChar> tomadas;
    QList<QAction*> semLetra;
    // All existing letters are collected before one is given out, so an entry further down keeps
    // its own. With "&Abrir" present, "Ajuda" becomes "A&juda".
    for (QAction* a : nivel) {
        if (a->isSeparator() || a->text().isEmpty()) continue;
        const QChar c = letraAtalho(a->text());
        if (c.isNull())
            semLetra << a;
        else
            tomadas.insert(base(c));
    }
    for (QAction* a : semLetra) {
        const QString t = a->text();
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (t[i] == u'&') {
                ++i;  // a doubled "&" is text
                continue;
            }
            if (!digitavel(t[i]) || tomadas.contains(base(t[i]))) continue;
            tomadas.insert(base(t[i]));
            a->setText(t.left(i) + u'&' + t.mid(i));
            break;
        }
    }
}

}  // namespace ui
