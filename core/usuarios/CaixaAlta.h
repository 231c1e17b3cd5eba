#pragma once
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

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

// The memo keeps its text in upper case, however it was typed or set.
inline void ForcaCaixaAlta(QPlainTextEdit* memo) {
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
        const QString texto = memo->toPlainText();
        const QString alta = texto.toUpper();
        if (alta == texto) return;
        const int cursor = memo->textCursor().position();
        memo->setPlainText(alta);
        QTextCursor c = memo->textCursor();
        c.setPosition(std::min(cursor, int(alta.size())));
        memo->setTextCursor(c);
    });
}
