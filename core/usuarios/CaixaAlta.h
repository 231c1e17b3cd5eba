#pragma once
#include <QLineEdit>

// The edit keeps its text in upper case, however it was typed or set.
inline void ForcaCaixaAlta(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& texto) {
        const QString alta = texto.toUpper();
        if (alta == texto) return;
        const int cursor = edit->cursorPosition();
        edit->setText(alta.left(edit->maxLength()));
        edit->setCursorPosition(cursor);
    });
}
