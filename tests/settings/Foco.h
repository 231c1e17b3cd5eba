#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QtTest/QTest>
#include <functional>

#include "core/controls/EditZk.h"

// Gives the control the focus and takes it away again, as a user tabbing through would: its
// enter and exit rules run (they need an active window).
inline void entraESai(QWidget* w, const std::function<void()>& acao = {}) {
    w->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->window()));
    w->setFocus();
    QApplication::processEvents();
    if (acao) acao();
    w->clearFocus();
    QApplication::processEvents();
}

// Types the text into the edit, through its input rules, and leaves it.
inline void digita(TEditZk* e, const QString& texto) {
    entraESai(e, [&] {
        e->clear();
        for (const QChar ch : texto) {
            QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(e, &tecla);
        }
    });
}
