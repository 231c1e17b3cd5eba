#include "tests/support/PercorreTab.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QWidget>

namespace test {

namespace {

bool paraNoTab(const QWidget& w, const QWidget& janela) {
    if (!w.isVisibleTo(&janela) || !w.isEnabled() || !(w.focusPolicy() & Qt::TabFocus) ||
        w.focusProxy() || qobject_cast<const QScrollArea*>(&w))
        return false;
    const auto* e = qobject_cast<const QLineEdit*>(&w);
    return !e || !e->isReadOnly();
}

QString nome(const QWidget* w) {
    if (!w) return QStringLiteral("(nothing)");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

}  // namespace

QString ParadaAtual(const QWidget& janela) {
    QWidget* w = QApplication::focusWidget();
    QWidget* r = w;
    for (QWidget* p = w; p && p != &janela; p = p->parentWidget())
        if (paraNoTab(*p, janela)) r = p;
    return nome(r);
}

Percurso PercorreTab(QWidget& janela, const QStringList& paradas) {
    if (QWidget* primeiro = janela.findChild<QWidget*>(paradas.front())) primeiro->setFocus();
    QStringList ida{ParadaAtual(janela)}, volta{ParadaAtual(janela)};
    for (qsizetype i = 0; i < paradas.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ida << ParadaAtual(janela);
    }
    for (qsizetype i = 0; i < paradas.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        volta.prepend(ParadaAtual(janela));
    }
    return {ida.join(u' '), volta.join(u' ')};
}

}  // namespace test
