#pragma once
#include <QList>
#include <QString>

class QAction;

namespace ui {

// A caption as the user reads it: the mnemonic marker out, "&&" back to "&". Code that finds a
// button or an entry by its text compares this.
QString semAtalho(const QString& texto);

// A caption that shows `texto` verbatim: each "&" doubled so it is no mnemonic.
QString textoLiteral(const QString& texto);

// The letter Alt+letter (or the letter alone in an open menu) reaches; null when none.
QChar letraAtalho(const QString& texto);

// Gives each entry of one menu level without a mnemonic the first letter of its caption that no
// other entry of the level holds yet, accents and case aside; an entry whose letters are all
// taken gets none (the arrows reach it). Only the underline changes: the text read stays.
void daAtalhos(const QList<QAction*>& nivel);

}  // namespace ui
