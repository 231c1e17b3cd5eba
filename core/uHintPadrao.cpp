/*
 * Builds widget tooltips from hint strings: aplica passes the hint to textoDica, which splits it
 * at the bars and escapes each part it uses before adding its own tags.
 */
#include "core/uHintPadrao.h"

#include <QRegularExpression>
#include <QWidget>

namespace {

// Always rich text: long hints wrap, and a "<" in a hint is shown as typed.
QString html(const QString& texto) {
    // The two-character line end is tried first, so it gives one break, not two.
    static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
    return texto.toHtmlEscaped().replace(quebra, QStringLiteral("<br>"));
}

}  // namespace

QString TfHintPadrao::textoDica(const QString& hint) {
    const QStringList partes = hint.split(u'|');
    if (partes.size() < 2) return QStringLiteral("<p>%1</p>").arg(html(hint));
    QString dica;
    if (!partes[0].isEmpty()) dica += QStringLiteral("<b>%1</b>").arg(html(partes[0]));
    if (!partes[1].isEmpty()) dica += QStringLiteral("<p>%1</p>").arg(html(partes[1]));
    return dica;
}

void TfHintPadrao::aplica(QWidget* controle, const QString& hint) {
    controle->setToolTip(textoDica(hint));
    controle->setToolTipDuration(TempoExibicao);
}
