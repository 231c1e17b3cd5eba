/*
 * Presses real Tab keys in a window and reads where the focus lands, either to list the stops in
 * both directions or to find steps that go against the layout. Both walks turn the focused widget
 * into a stop with paradaDe, so an inner editor counts as the control around it. The layout check
 * also records each stop's Lugar while walking, and compares neighbours with volta only after the
 * round has closed. The state they share is the application's focus widget, which each key press
 * moves.
 */
#include "tests/support/PercorreTab.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QWidget>

#include "tests/support/AtivaJanela.h"

namespace test {

namespace {

bool paraNoTab(const QWidget& w, const QWidget& janela) {
    if (!w.isVisibleTo(&janela) || !w.isEnabled() || !(w.focusPolicy() & Qt::TabFocus) ||
        w.focusProxy() || qobject_cast<const QScrollArea*>(&w))
        return false;
    const auto* e = qobject_cast<const QLineEdit*>(&w);
    return !e || !e->isReadOnly();
}

// Climbs from the focused widget to just below the window and keeps the last match, so the
// outermost one wins. With no match the widget itself comes back, and null stays null, which nome
// prints as "(nothing)".
QWidget* paradaDe(QWidget* w, const QWidget& janela) {
    QWidget* r = w;
    for (QWidget* p = w; p && p != &janela; p = p->parentWidget())
        if (paraNoTab(*p, janela)) r = p;
    return r;
}

// Where `w` stands in the window; in a panel that scrolls, where it stands in the content taken
// as unscrolled, and the panel's place for comparing with what lies outside it.
struct Lugar {
    QRect r;
    const QScrollArea* painel = nullptr;
    QRect rPainel;
};
Lugar lugar(const QWidget& w, const QWidget& janela) {
    const auto em = [&](const QWidget& x) {
        return QRect(x.mapTo(&janela, QPoint(0, 0)), x.size());
    };
    for (const QWidget* a = &w; a && a != &janela; a = a->parentWidget()) {
        const QWidget* v = a->parentWidget();
        const auto* s = v ? qobject_cast<const QScrollArea*>(v->parentWidget()) : nullptr;
        // Mapping to the content widget and adding the viewport's origin leaves the scroll offset
        // out: a field at y 900 in the content, with the viewport at y 40, stands at 940 however
        // far the panel is scrolled.
        if (s && s->widget() == a)
            return {QRect(w.mapTo(a, QPoint(0, 0)) + s->viewport()->mapTo(&janela, QPoint(0, 0)),
                          w.size()),
                    s, em(*s)};
    }
    return {em(w)};
}

// Whether `b` comes before `a` as the eye reads the window.
bool volta(const Lugar& la, const Lugar& lb) {
    // Content coordinates compare only within one panel; against anything outside it, the panel's
    // own rectangle stands in for the field.
    const QRect a = la.painel == lb.painel || !la.painel ? la.r : la.rPainel;
    const QRect b = la.painel == lb.painel || !lb.painel ? lb.r : lb.rPainel;
    // One centre inside the other's height is enough: a box from y 0 to 99 shares the row of a
    // small field centred at y 20.
    const bool mesmaLinha = (b.center().y() >= a.top() && b.center().y() <= a.bottom()) ||
                            (a.center().y() >= b.top() && a.center().y() <= b.bottom());
    if (mesmaLinha) return b.center().x() < a.center().x();
    // With `a` spanning x 10 to 110, a higher `b` starting at x 60 goes back, while one starting
    // at x 200 is the next column.
    return b.center().y() < a.center().y() && b.left() < a.right();
}

QString nome(const QWidget* w) {
    if (!w) return QStringLiteral("(nothing)");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

}  // namespace

QString ParadaAtual(const QWidget& janela) {
    return nome(paradaDe(QApplication::focusWidget(), janela));
}

Percurso PercorreTab(QWidget& janela, const QStringList& paradas) {
    if (QWidget* primeiro = janela.findChild<QWidget*>(paradas.front())) primeiro->setFocus();
    QStringList ida{ParadaAtual(janela)}, volta{ParadaAtual(janela)};
    for (qsizetype i = 0; i < paradas.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ida << ParadaAtual(janela);
    }
    // Prepending keeps the return trip in forward order, so stops A B C give "A B C A" both ways.
    for (qsizetype i = 0; i < paradas.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        volta.prepend(ParadaAtual(janela));
    }
    return {ida.join(u' '), volta.join(u' ')};
}

}  // namespace test

namespace test {

QStringList ForaDaOrdemDaTela(QWidget& janela) {
    ativaJanela(janela, 2000);
    if (QWidget* f = QApplication::focusWidget(); !f || f->window() != &janela)
        QTest::keyClick(&janela, Qt::Key_Tab);
    QList<QWidget*> paradas;
    QList<Lugar> lugares;
    const int limite = 2 * int(janela.findChildren<QWidget*>().size()) + 5;
    for (int i = 0; i < limite && janela.isVisible(); ++i) {
        QWidget* foco = QApplication::focusWidget();
        if (!foco || foco->window() != &janela) break;
        QWidget* p = paradaDe(foco, janela);
        // The repeated stop is stored before the loop ends, so the step that closes the round is
        // compared too.
        const bool fechou = paradas.contains(p);
        paradas << p;
        lugares << lugar(*p, janela);
        if (fechou) break;
        QTest::keyClick(foco, Qt::Key_Tab);
    }
    // A field that refused the Tab, or a start outside the round: only the round is read.
    const qsizetype inicio = paradas.isEmpty() ? 0 : paradas.indexOf(paradas.back());
    // For stops X A B C A the round starts at index 1: X is left out, and A to B, B to C and C to
    // A are read.
    QStringList voltas;
    for (qsizetype i = inicio + 1; i < paradas.size(); ++i)
        if (volta(lugares[i - 1], lugares[i]))
            voltas << nome(paradas[i - 1]) + QStringLiteral(" → ") + nome(paradas[i]);
    // A round has to return to its start, so a single backward step is taken as the closing one;
    // with two or more, all stay listed.
    if (voltas.size() <= 1) voltas.clear();
    for (qsizetype i = inicio + 1; i < paradas.size(); ++i)
        if (qobject_cast<const QScrollArea*>(paradas[i]))
            voltas << nome(paradas[i]) + QStringLiteral(": painel que rola");
    return voltas;
}

}  // namespace test
