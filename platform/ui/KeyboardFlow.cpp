/*
 * Builds the Tab order of a form from its layouts. tabFollowsLayout walks the layout tree depth
 * first: inScreenOrder sorts the items of one layout, and the two collect overloads call each
 * other for widgets and nested layouts, appending to one shared list the widgets that take a
 * place. Only when the walk is over is that list chained, pair by pair.
 */
#include "platform/ui/KeyboardFlow.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <tuple>
#include <vector>

namespace ui {

namespace {

// The items of a layout in the order they show, top to bottom and left to right.
std::vector<QLayoutItem*> inScreenOrder(QLayout& l) {
    // Sorted by row, column, then index in the layout. The index is unique, so items at the same
    // place keep their order and the pointers are never compared.
    std::vector<std::tuple<int, int, int, QLayoutItem*>> items;
    auto* grid = qobject_cast<QGridLayout*>(&l);
    auto* form = qobject_cast<QFormLayout*>(&l);
    auto* box = qobject_cast<QBoxLayout*>(&l);
    const bool reversed = box && (box->direction() == QBoxLayout::RightToLeft ||
                                  box->direction() == QBoxLayout::BottomToTop);
    for (int i = 0; i < l.count(); ++i) {
        // A box has row 0 alone; reversed, three items get columns 0, -1 and -2, so the one added
        // last comes first.
        int row = 0, column = reversed ? -i : i;
        if (grid) {
            int rs = 0, cs = 0;
            grid->getItemPosition(i, &row, &column, &rs, &cs);
        } else if (form) {
            QFormLayout::ItemRole role{};
            form->getItemPosition(i, &row, &role);
            column = role == QFormLayout::LabelRole ? 0 : 1;
        }
        items.emplace_back(row, column, i, l.itemAt(i));
    }
    std::sort(items.begin(), items.end());
    std::vector<QLayoutItem*> r;
    for (const auto& it : items) r.push_back(std::get<3>(it));
    return r;
}

void collect(QLayout& l, const QWidget& window, std::vector<QWidget*>& out);

void collect(QWidget& w, const QWidget& window, std::vector<QWidget*>& out) {
    if (w.window() != &window) return;
    // One with a focus proxy (a tab widget's bar) stands for it. Every choice of a group of radio
    // buttons takes its place: Tab stops on the one checked at the time, whichever it is.
    const auto* choice = qobject_cast<QAbstractButton*>(&w);
    if ((w.focusPolicy() & Qt::TabFocus) ||
        (choice && choice->isCheckable() && (choice->autoExclusive() || choice->group()) &&
         w.focusPolicy() != Qt::NoFocus))
        out.push_back(&w);
    // Pages are collected whether or not they are the current one, so the order holds when the
    // user changes tab.
    if (auto* tabs = qobject_cast<QTabWidget*>(&w)) {
        for (int i = 0; i < tabs->count(); ++i)
            if (QWidget* page = tabs->widget(i)) collect(*page, window, out);
        return;
    }
    if (auto* splitter = qobject_cast<QSplitter*>(&w)) {
        for (int i = 0; i < splitter->count(); ++i) collect(*splitter->widget(i), window, out);
        return;
    }
    if (auto* scroll = qobject_cast<QScrollArea*>(&w)) {
        if (scroll->widget()) collect(*scroll->widget(), window, out);
        return;
    }
    if (w.layout()) collect(*w.layout(), window, out);
}

void collect(QLayout& l, const QWidget& window, std::vector<QWidget*>& out) {
    for (QLayoutItem* item : inScreenOrder(l)) {
        if (QWidget* w = item->widget())
            collect(*w, window, out);
        else if (QLayout* inner = item->layout())
            collect(*inner, window, out);
    }
}

}  // namespace

void tabFollowsLayout(QWidget& root) {
    std::vector<QWidget*> order;
    if (root.layout()) collect(*root.layout(), *root.window(), order);
    // For A, B, C this links A to B, then B to C: each call puts its second widget after its
    // first, so the pairs run front to back.
    for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace ui
