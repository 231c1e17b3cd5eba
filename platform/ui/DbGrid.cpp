#include "platform/ui/DbGrid.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <vector>

#include "platform/ui/DataSetModel.h"
#include "platform/ui/KeyboardFlow.h"

namespace ui {

const QColor DbGrid::Highlight(191, 205, 219);

namespace {

// The selected row: the highlight colour and a bold font over the row's own text colour.
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(o, index);
        auto* view = qobject_cast<const QAbstractItemView*>(o->widget);
        // Where several rows may be chosen, the current one is not thereby chosen: its frame
        // alone shows it.
        bool current = view && view->selectionMode() == QAbstractItemView::SingleSelection &&
                       view->currentIndex().row() == index.row();
        if (!(o->state & QStyle::State_Selected) && !current) return;
        o->state &= ~QStyle::State_Selected;
        o->state &= ~QStyle::State_HasFocus;
        o->backgroundBrush = DbGrid::Highlight;
        o->font.setBold(true);
    }
    // A grid with the keyboard focus frames its current row, so the clerk sees where keys go.
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(p, option, index);
        auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        if (!view || !view->hasFocus() || view->currentIndex().row() != index.row()) return;
        const QRect r = option.rect;
        p->save();
        p->setPen(QPen(option.palette.color(QPalette::Active, QPalette::Highlight), 2));
        p->drawLine(r.left(), r.top() + 1, r.right(), r.top() + 1);
        p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        const QHeaderView* h = static_cast<const QTableView*>(view)->horizontalHeader();
        const int visual = h->visualIndex(index.column());
        if (visual == 0) p->drawLine(r.left() + 1, r.top(), r.left() + 1, r.bottom());
        if (visual == h->count() - 1 - h->hiddenSectionCount())
            p->drawLine(r.right(), r.top(), r.right(), r.bottom());
        p->restore();
    }
};

// Ctrl+Tab and Ctrl+Shift+Tab leave a grid as Tab and Shift+Tab do.
class CtrlTab : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (!(k->modifiers() & Qt::ControlModifier) ||
            (k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab))
            return false;
        const bool back = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
        QKeyEvent tab(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab,
                      back ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::sendEvent(watched, &tab);
        return true;
    }
};

}  // namespace

void leavesOnTab(QAbstractItemView& view) {
    view.setTabKeyNavigation(false);
    view.installEventFilter(new CtrlTab(&view));
}

DbGrid::DbGrid(QWidget* parent) : QTableView(parent) {
    leavesOnTab(*this);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setItemDelegate(new RowDelegate(this));
    setWordWrap(false);
    // Fixed row heights: a view never measures rows it does not show.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DbGrid::onTitleClicked);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (!spreading_ && horizontalHeader()->underMouse()) userSized_ = true;
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { Q_EMIT rowActivated(); });
}

void DbGrid::setDataSet(db::DataSet* ds, const QStringList& columns) {
    auto* old = model_;
    if (old && old->dataSet()) disconnect(old->dataSet(), nullptr, this, nullptr);
    model_ = new DataSetModel(ds, this);
    if (!columns.isEmpty()) model_->setColumns(columns);
    setModel(model_);
    delete old;
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) {
                if (syncing_ || !cur.isValid() || !dataSet()) return;
                syncing_ = true;
                dataSet()->setRecNo(cur.row() + 1);
                syncing_ = false;
            });
    connect(ds, &db::DataSet::currentChanged, this, &DbGrid::followDataSet);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        sizeColumns();
        if (dataSet()) followDataSet(dataSet()->recNo() - 1);
    });
    // A value wider than its column, changed in place or read in a later packet, widens it.
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& a, const QModelIndex& b) { growColumns(a.row(), b.row()); });
    connect(model_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { growColumns(first, last); });
    sizeColumns();
    followDataSet(ds->recNo() - 1);
}

db::DataSet* DbGrid::dataSet() const {
    return model_ ? model_->dataSet() : nullptr;
}

void DbGrid::followDataSet(int row) {
    if (syncing_ || !model_) return;
    syncing_ = true;
    if (row >= 0 && row < model_->rowCount()) {
        QModelIndex idx = model_->index(row, std::max(0, currentIndex().column()));
        selectionModel()->setCurrentIndex(
            idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(idx);
    }
    syncing_ = false;
    viewport()->update();
}

namespace {

// On two lines, the narrowest split at a space: its longer half.
int larguraTitulo(const QFontMetrics& m, const QString& titulo, bool duasLinhas) {
    int largura = m.horizontalAdvance(titulo);
    if (!duasLinhas) return largura;
    for (qsizetype i = titulo.indexOf(u' '); i >= 0; i = titulo.indexOf(u' ', i + 1))
        largura = std::min(largura, std::max(m.horizontalAdvance(titulo.left(i).trimmed()),
                                             m.horizontalAdvance(titulo.mid(i + 1).trimmed())));
    return largura;
}

}  // namespace

void DbGrid::fitToWidth() {
    cabe_ = true;
    QHeaderView* h = horizontalHeader();
    h->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    h->setTextElideMode(Qt::ElideNone);
    QFont negrito = h->font();
    negrito.setBold(true);
    const int margem = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    h->setMinimumHeight(2 * QFontMetrics(negrito).lineSpacing() + 2 * margem + 2);
    sizeColumns();
}

// Each column as wide as its widest value among the rows already read (a list reads one packet
// at its opening, so a 100,000-row list still opens at once), in the selected row's bold face,
// and never narrower than its bold title or its declared width. Before any row is read the
// field's size stands in for its values.
void DbGrid::sizeColumns() {
    if (!model_ || !dataSet()) return;
    if (!fillField_.isEmpty()) return fitColumns();
    medidas_.clear();
    pisos_.clear();
    const QScopedValueRollback guarda(spreading_, true);
    QFont negrito = font();
    negrito.setBold(true);
    const QFontMetrics m(negrito);
    QFont fonteTitulo = horizontalHeader()->font();
    fonteTitulo.setBold(true);
    const QFontMetrics mt(fonteTitulo);
    const int margem = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) +
                       m.averageCharWidth() + 4;
    // No room for a sort arrow: the grid shows none, its sort column's title turns bold.
    const int margemTitulo = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) + 4;
    // Up to fifty capitals: a name's whole length, but never a long note's.
    const int maxima = 50 * m.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")) / 26;
    const int linhas = std::min(model_->rowCount(), kLinhasMedidas);
    for (int c = 0; c < model_->columnCount(); ++c) {
        const db::FieldDef& f = dataSet()->fieldDef(model_->fieldAt(c));
        int valores = 0;
        if (linhas == 0)
            valores = (f.size > 0 ? std::min(f.size, 40) : 12) * fontMetrics().averageCharWidth();
        for (int r = 0; r < linhas && valores < maxima; ++r)
            valores = std::max(valores, m.horizontalAdvance(model_->index(r, c).data().toString()));
        const int titulo = larguraTitulo(
            mt, model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), cabe_);
        const int piso = titulo + margemTitulo;
        int minima = piso;
        const auto fixed = widths_.constFind(f.name);
        if (fixed != widths_.cend()) minima = std::max(minima, *fixed);
        const int largura = std::max(std::min(valores, maxima) + margem, minima);
        medidas_[c] = largura;
        // A list that must fit gives up a text column's least width before it scrolls.
        pisos_[c] = cabe_ ? piso : minima;
        setColumnWidth(c, largura);
    }
    spread();
}

// The rows' values measured as sizeColumns() does; a column only ever grows here, and the room
// is spread again when one did.
void DbGrid::growColumns(int first, int last) {
    if (!model_ || !dataSet() || userSized_ || !fillField_.isEmpty() || medidas_.isEmpty()) return;
    QFont negrito = font();
    negrito.setBold(true);
    const QFontMetrics m(negrito);
    const int margem = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) +
                       m.averageCharWidth() + 4;
    const int maxima = 50 * m.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")) / 26;
    first = std::max(first, 0);
    last = std::min({last, first + kLinhasMedidas - 1, model_->rowCount() - 1});
    bool cresceu = false;
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (!medidas_.contains(c)) continue;
        int valores = 0;
        for (int r = first; r <= last && valores < maxima; ++r)
            valores = std::max(valores, m.horizontalAdvance(model_->index(r, c).data().toString()));
        const int largura = std::min(valores, maxima) + margem;
        if (largura <= medidas_[c]) continue;
        medidas_[c] = largura;
        cresceu = true;
    }
    if (!cresceu) return;
    const QScopedValueRollback guarda(spreading_, true);
    for (auto c = medidas_.cbegin(); c != medidas_.cend(); ++c) setColumnWidth(c.key(), c.value());
    spread();
}

// A list narrower than its window gives the room left to its widest text column (a name, a
// description) instead of leaving a blank band at the right; one that must fit and is too wide
// takes the difference from its widest text columns. Once the user has dragged a column the
// widths are theirs.
void DbGrid::spread() {
    if (!model_ || !dataSet() || userSized_) return;
    int total = 0, preencher = -1;
    std::vector<int> textos;
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (isColumnHidden(c) || !medidas_.contains(c)) continue;
        total += medidas_[c];
        if (dataSet()->fieldDef(model_->fieldAt(c)).type != db::Value::Type::Text) continue;
        textos.push_back(c);
        if (preencher < 0 || medidas_[c] > medidas_[preencher]) preencher = c;
    }
    if (preencher < 0) return;
    const QScopedValueRollback guarda(spreading_, true);
    const int sobra = viewport()->width() - total;
    // Columns wider together than the grid: the widest text columns narrow, evenly from the
    // top and never below their titles or least widths, before the list scrolls.
    if (sobra >= 0) {
        for (int c : textos) setColumnWidth(c, medidas_[c]);
        setColumnWidth(preencher, medidas_[preencher] + std::max(0, sobra));
        return;
    }
    narrow(textos, medidas_, pisos_, -sobra);
}

// The highest level the text columns can be cut down to that gives back `excess`, each column
// never below its floor.
void DbGrid::narrow(const std::vector<int>& texts, const QHash<int, int>& widths,
                    const QHash<int, int>& floors, int excess) {
    const auto cut = [&](int c, int level) {
        return std::max(std::min(widths[c], level), floors[c]);
    };
    const auto givesBack = [&](int level) {
        int d = 0;
        for (int c : texts) d += widths[c] - cut(c, level);
        return d;
    };
    int level = 0, high = 0;
    for (int c : texts) high = std::max(high, widths[c]);
    while (level < high) {
        const int mid = (level + high + 1) / 2;
        if (givesBack(mid) >= excess)
            level = mid;
        else
            high = mid - 1;
    }
    for (int c : texts) setColumnWidth(c, cut(c, level));
}

int DbGrid::neededWidth() const {
    int total = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (auto c = medidas_.cbegin(); c != medidas_.cend(); ++c)
        if (!isColumnHidden(c.key())) total += c.value();
    return total;
}

void DbGrid::fitColumnsToContents(const QString& fillField) {
    fillField_ = fillField;
    for (auto sinal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model_, sinal, this, &DbGrid::sizeColumns, Qt::UniqueConnection);
    connect(model_, &QAbstractItemModel::dataChanged, this, &DbGrid::sizeColumns,
            Qt::UniqueConnection);
    sizeColumns();
}

// In the selected row's bold face, which is the widest a text is ever drawn.
void DbGrid::fitColumns() {
    QFont negrito = font();
    negrito.setBold(true);
    const QFontMetrics m(negrito);
    const int margem = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) +
                       m.averageCharWidth() + 4;
    QFont titulo = horizontalHeader()->font();
    titulo.setBold(true);
    const QFontMetrics mt(titulo);
    int total = 0, preencher = -1;
    std::vector<int> textos;
    QHash<int, int> larguras, pisos;
    for (int c = 0; c < model_->columnCount(); ++c) {
        const int titulo =
            mt.horizontalAdvance(model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        int largura = titulo;
        for (int r = 0; r < model_->rowCount(); ++r)
            largura = std::max(largura, m.horizontalAdvance(model_->index(r, c).data().toString()));
        setColumnWidth(c, largura + margem);
        if (isColumnHidden(c)) continue;
        total += largura + margem;
        if (fieldAt(c) == fillField_) preencher = c;
        if (model_->fieldAt(c) < 0 ||
            dataSet()->fieldDef(model_->fieldAt(c)).type != db::Value::Type::Text)
            continue;
        textos.push_back(c);
        larguras[c] = largura + margem;
        pisos[c] = titulo + margem;
    }
    const int sobra = viewport()->width() - total;
    if (preencher >= 0 && sobra > 0) setColumnWidth(preencher, columnWidth(preencher) + sobra);
    // Too wide for the grid: the widest texts are cut short before the last columns hide.
    if (sobra < 0) narrow(textos, larguras, pisos, -sobra);
}

void DbGrid::setColumnWidthFor(const QString& field, int width) {
    widths_[field] = width;
    sizeColumns();
}

void DbGrid::keepSortAcross(const std::function<void()>& reopen) {
    const int column = sortColumn();
    // Nothing chosen yet: the rows stay in the query's own order. Sorting them here would make
    // a list read in packets ask the database for every row in another order, only for the
    // caller to sort them again by its own first column.
    if (column < 0) return reopen();
    const QString f = fieldAt(column);
    const bool descending = !f.isEmpty() && dataSet()->hasIndex(f) && dataSet()->indexDescending(f);
    if (isSortable(column)) dataSet()->setNextOpenOrder(f, descending);
    try {
        reopen();
    } catch (...) {
        dataSet()->setNextOpenOrder({});
        throw;
    }
    dataSet()->setNextOpenOrder({});
    sortByColumn(column, descending);
}

void DbGrid::setSortColumn(int column, bool descending) {
    if (!isSortable(column)) return;
    model_->setBoldColumn(column);
    db::DataSet* ds = dataSet();
    if (ds->isActive()) return;
    const QString f = fieldAt(column);
    ds->addIndex(f, {f}, descending);
    ds->setIndex(f);
}

QString DbGrid::fieldAt(int column) const {
    int f = model_ ? model_->fieldAt(column) : -1;
    return f < 0 ? QString() : dataSet()->fieldDef(f).name;
}

int DbGrid::columnOf(const QString& field) const {
    return model_ ? model_->columnOf(field) : -1;
}

void DbGrid::setColumnTitle(const QString& field, const QString& title) {
    if (!model_ || model_->columnOf(field) < 0) return;
    model_->setTitle(field, title);
    sizeColumns();  // a longer title widens its column
}

void DbGrid::setStriped(bool on) {
    if (model_) model_->setStriped(on);
}

void DbGrid::setRowForeground(std::function<QColor(const db::RowRef&)> f) {
    if (model_) model_->setRowForeground(std::move(f));
}

bool DbGrid::isSortable(int column) const {
    int f = model_ ? model_->fieldAt(column) : -1;
    if (f < 0) return false;
    const db::FieldDef& d = dataSet()->fieldDef(f);
    return d.kind != db::FieldDef::Kind::Calculated && d.type != db::Value::Type::Blob;
}

int DbGrid::sortColumn() const {
    return model_ ? model_->boldColumn() : -1;
}

bool DbGrid::nextDescending(int column) const {
    const QString f = fieldAt(column);
    return !f.isEmpty() && dataSet()->hasIndex(f) && !dataSet()->indexDescending(f);
}

void DbGrid::sortByColumn(int column, bool descending) {
    if (!isSortable(column)) return;
    db::DataSet* ds = dataSet();
    const QString f = fieldAt(column);
    model_->setBoldColumn(column);
    if (ds->hasIndex(f) && ds->indexName() != f) {
        ds->setIndex(f);
        return;
    }
    ds->sortBy(f, descending);
}

void DbGrid::onTitleClicked(int column) {
    Q_EMIT titleClicked(column);
    if (titleSorts_) sortByColumn(column, nextDescending(column));
}

void DbGrid::focusInEvent(QFocusEvent* e) {
    QTableView::focusInEvent(e);
    viewport()->update();
}

void DbGrid::focusOutEvent(QFocusEvent* e) {
    QTableView::focusOutEvent(e);
    viewport()->update();
}

bool DbGrid::viewportEvent(QEvent* e) {
    if (e->type() == QEvent::Resize) fillField_.isEmpty() ? spread() : sizeColumns();
    return QTableView::viewportEvent(e);
}

void DbGrid::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        e->modifiers() == Qt::NoModifier) {
        if (currentIndex().isValid()) Q_EMIT rowActivated();
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

}  // namespace ui
