/*
 * Sends Tab key presses to a dialog and gathers a line of text for each failure, so an empty list
 * means none was found. One helper collects the widgets Tab can stop at, and its filter picks out
 * the grids to test, the push buttons to reach and the count that bounds the walk. Each grid is
 * first left by three key combinations, then Tab is pressed onward from it. The dialog must
 * already be shown, and one that closes midway ends the run with the failures so far.
 */
#include "tests/support/TabNasGrades.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include "platform/ui/Atalhos.h"
#include "tests/support/AtivaJanela.h"

namespace test {

namespace {

// The window() test drops widgets of nested dialogs, which findChildren also returns; isVisibleTo
// drops those on a hidden page.
template <class Filtro>
QList<QWidget*> doForm(QDialog& d, Filtro filtro) {
    QList<QWidget*> l;
    for (QWidget* w : d.findChildren<QWidget*>())
        if (w->window() == &d && w->isVisibleTo(&d) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) && filtro(w))
            l << w;
    return l;
}

}  // namespace

QStringList GradesPrendemTab(QDialog& d) {
    QStringList falhas;
    const QList<QWidget*> grades =
        doForm(d, [](QWidget* w) { return qobject_cast<QAbstractItemView*>(w) != nullptr; });
    if (grades.isEmpty()) return falhas;
    // Push buttons: a group of radio buttons is one Tab stop, its choices walked by the arrows.
    const QList<QWidget*> botoes =
        doForm(d, [](QWidget* w) { return qobject_cast<QPushButton*>(w) != nullptr; });
    // Leaving a field may send the focus back to it once (a refused value): room for that.
    const int passos = 3 * int(doForm(d, [](QWidget*) { return true; }).size()) + 5;
    for (QWidget* grade : grades) {
        const QString nome = grade->objectName();
        ativaJanela(d, 2000);
        const std::pair<Qt::Key, Qt::KeyboardModifiers> teclas[] = {
            {Qt::Key_Tab, Qt::NoModifier},
            {Qt::Key_Backtab, Qt::ShiftModifier},
            {Qt::Key_Tab, Qt::ControlModifier}};
        for (const auto& [k, m] : teclas) {
            if (!d.isVisible()) return falhas;
            // The previous key normally moved the focus away, so each combination starts from the
            // grid again.
            grade->setFocus(Qt::TabFocusReason);
            if (QApplication::focusWidget() != grade) {
                falhas << nome + QStringLiteral(": não recebe o foco");
                break;
            }
            QTest::keyClick(grade, k, m);
            if (QApplication::focusWidget() == grade)
                falhas << nome + QStringLiteral(": prende ") +
                              QKeySequence(m | k).toString(QKeySequence::PortableText);
        }
        if (!d.isVisible()) return falhas;
        grade->setFocus(Qt::TabFocusReason);
        QSet<QWidget*> alcancados;
        // With 8 focusable widgets the bound is 3 * 8 + 5 = 29 presses, which ends a walk that
        // cycles without meeting some button.
        for (int i = 0; i < passos && d.isVisible() && alcancados.size() < botoes.size(); ++i) {
            QWidget* w = QApplication::focusWidget();
            if (!w || w->window() != &d) {
                ativaJanela(d, 1000);
                w = QApplication::focusWidget();
            }
            if (!w || w->window() != &d) break;
            QTest::keyClick(w, Qt::Key_Tab);
            // Being a set, it counts a button passed twice once, so its size compares with botoes.
            if (botoes.contains(QApplication::focusWidget()))
                alcancados << QApplication::focusWidget();
        }
        QStringList faltam;
        for (QWidget* b : botoes)
            if (!alcancados.contains(b))
                faltam << ui::semAtalho(static_cast<QAbstractButton*>(b)->text());
        if (!faltam.isEmpty() && d.isVisible())
            falhas << nome + QStringLiteral(": Tab não alcança ") +
                          faltam.join(QStringLiteral(", "));
    }
    return falhas;
}

}  // namespace test
