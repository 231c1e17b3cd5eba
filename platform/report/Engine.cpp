#include "platform/report/Engine.h"

#include <unordered_map>

#include "platform/report/BandLayout.h"
#include "platform/report/Chart.h"
#include "platform/report/Fonts.h"

namespace report {

using namespace detail;

namespace {

constexpr double Eps = 0.01;

// Puts a dataset back on its row however the band's printing ends (a cancel throws).
struct RowRestore {
    RowSource* source;
    int row;
    explicit RowRestore(RowSource* s) : source(s), row(s ? s->currentRow() : 0) {}
    ~RowRestore() {
        if (source) source->setCurrentRow(row);
    }
    RowRestore(const RowRestore&) = delete;
    RowRestore& operator=(const RowRestore&) = delete;
};

struct Group {
    const Band* header = nullptr;
    const Band* footer = nullptr;
    std::vector<Segment> condition;
};

// A data band with what belongs to it in the flow.
struct Section {
    const Band* header = nullptr;
    std::vector<Group> groups;  // outer first
    const Band* master = nullptr;
    std::vector<const Band*> details;
    const Band* footer = nullptr;
};

struct Compiled {
    std::vector<CompiledObject> objects;
    std::vector<int> feeds;      // aggregates that take this data band's rows
    std::vector<int> pageFeeds;  // the same for page totals: fed once the row has its page
    std::vector<int> resets;     // aggregates restarted where this band's scope starts
};

class Engine {
public:
    Engine(const Report& r, const PrepareOptions& o) : r_(r), page_(r.page()), opt_(o) {}
    PreparedReport run();

private:
    void compile();
    void compileBand(const Band& b, const Section* s);
    const Band* byType(BandType t) const;
    const Band* byName(const QString& name) const;
    RowSource* sourceOf(const Band& b) const;
    int rowsOf(const Band& b) const;

    void newPage();
    void finishPage();
    void printBand(const Band* b);
    double heightOf(const Band* b);
    bool keepWithNext(std::initializer_list<std::pair<const Band* const*, size_t>> chain,
                      double tail);
    void placeLabel(LaidBand&& laid, const Band& b);
    void place(LaidBand&& laid, const Band& b, double x);
    void emit(std::vector<Item>& items, double x, double y, bool totals, size_t from, size_t to);
    void runSection(const Section& s, size_t index);
    double lastRowTail(const Section& s, size_t index, int row);
    void keepLastRowWithSummary(const Section& s, size_t index);
    double heightFrom(size_t index);
    void startGroup(const Section& s, size_t level);
    void reset(const Band* b);
    void feed(const Band* b, bool page);
    void printRow(const Band* b);
    void runDetail(const Band& d, RowSource* master);
    void tick();

    const Report& r_;
    PageSetup page_;
    PrepareOptions opt_;
    PreparedReport out_;
    std::vector<Aggregate> aggs_;
    std::unordered_map<const Band*, Compiled> compiled_;
    std::vector<Section> sections_;
    EvalContext ctx_;

    int pageIdx_ = -1;
    double y_ = 0, limit_ = 0, bodyTop_ = 0;
    bool inPageFrame_ = false;
    const Section* active_ = nullptr;
    size_t openGroups_ = 0;
    int column_ = 0;
    double columnTop_ = 0;
    std::vector<std::pair<int, size_t>> totalPages_;
    int rowsDone_ = 0, rowsTotal_ = 0;  // master rows
    int rowsPrinted_ = 0;               // master and detail rows
    int label_ = 0, labelPage_ = -1;    // labels placed on the label sheet of page labelPage_
    // The section whose last row goes with a summary that keeps with the data; none: size().
    size_t lastList_ = 0;
};

const Band* Engine::byType(BandType t) const {
    for (const Band& b : r_.layout().bands)
        if (b.type == t && b.visible) return &b;
    return nullptr;
}

const Band* Engine::byName(const QString& name) const {
    return name.isEmpty() ? nullptr : r_.findBand(name);
}

RowSource* Engine::sourceOf(const Band& b) const {
    if (b.dataset.isEmpty()) return nullptr;
    RowSource* s = r_.source(b.dataset);
    if (!s)
        throw LayoutError(QStringLiteral("Relatório %1, banda %2: o dataset %3 não está ligado")
                              .arg(r_.name(), b.name, b.dataset));
    return s;
}

int Engine::rowsOf(const Band& b) const {
    RowSource* s = sourceOf(b);
    return s ? s->rowCount() : std::max(b.rowCount, b.dataset.isEmpty() ? 1 : 0);
}

void Engine::compile() {
    QStringList children;
    for (const Band& b : r_.layout().bands)
        if (!b.child.isEmpty()) children << b.child.toLower();

    Section pending;
    Section* cur = nullptr;
    for (const Band& b : r_.layout().bands) {
        if (children.contains(b.name.toLower()) || b.type == BandType::Child) continue;
        auto misplaced = [&] {
            throw LayoutError(QStringLiteral("Relatório %1: a banda %2 está fora de lugar")
                                  .arg(r_.name(), b.name));
        };
        switch (b.type) {
            case BandType::Header: pending.header = &b; break;
            case BandType::GroupHeader: pending.groups.push_back({&b, nullptr, {}}); break;
            case BandType::MasterData:
                sections_.push_back(std::move(pending));
                pending = Section{};
                cur = &sections_.back();
                cur->master = &b;
                break;
            case BandType::DetailData:
                if (!cur) misplaced();
                cur->details.push_back(&b);
                break;
            case BandType::GroupFooter: {
                if (!cur) misplaced();
                auto it = std::find_if(cur->groups.rbegin(), cur->groups.rend(),
                                       [](const Group& g) { return !g.footer; });
                if (it == cur->groups.rend()) misplaced();
                it->footer = &b;
                break;
            }
            case BandType::Footer:
                if (!cur) misplaced();
                cur->footer = &b;
                break;
            default: break;
        }
    }
    if (pending.header || !pending.groups.empty())
        throw LayoutError(
            QStringLiteral("Relatório %1: cabeçalho sem banda de dados").arg(r_.name()));

    std::unordered_map<const Band*, const Section*> owner;
    for (const Section& s : sections_) {
        for (const Band* b : {s.header, s.master, s.footer})
            if (b) owner[b] = &s;
        for (const Group& g : s.groups)
            for (const Band* b : {g.header, g.footer})
                if (b) owner[b] = &s;
        for (const Band* d : s.details) owner[d] = &s;
    }
    for (Section& s : sections_)
        for (Group& g : s.groups)
            g.condition = compileText(g.header->condition, r_, g.header->name, aggs_);
    for (const Band& b : r_.layout().bands) {
        const Band* parent = &b;
        // A child band counts as part of the band that prints it.
        for (const Band& p : r_.layout().bands)
            if (p.child.compare(b.name, Qt::CaseInsensitive) == 0) parent = &p;
        auto it = owner.find(parent);
        compileBand(b, it == owner.end() ? nullptr : it->second);
    }
}

void Engine::compileBand(const Band& b, const Section* s) {
    Compiled& c = compiled_[&b];
    for (const ReportObject& o : b.objects) {
        if (!o.visible) continue;
        CompiledObject co;
        co.object = &o;
        size_t firstAgg = aggs_.size();
        if (o.kind == ObjectKind::Memo || o.kind == ObjectKind::Barcode) {
            co.font = out_.fontIndex(o.font);
            co.segments = o.literal ? std::vector<Segment>{Segment::literal(o.text)}
                                    : compileText(o.text, r_, o.name, aggs_);
        } else if (o.kind == ObjectKind::Chart) {
            compileChart(co, r_, out_);
        } else if (o.kind == ObjectKind::Picture && !o.field.isEmpty()) {
            co.picture = resolveField(o.field, r_, o.name);
            co.hasPicture = true;
        }
        for (size_t a = firstAgg; a < aggs_.size(); ++a) {
            const Band* data = byName(aggs_[a].band);
            if (!data && s) data = s->master;
            if (!data)
                for (const Band& x : r_.layout().bands)
                    if (x.type == BandType::MasterData) {
                        data = &x;
                        break;
                    }
            if (data)
                (b.type == BandType::PageFooter ? compiled_[data].pageFeeds : compiled_[data].feeds)
                    .push_back(int(a));
            c.resets.push_back(int(a));
        }
        c.objects.push_back(std::move(co));
    }
}

void Engine::reset(const Band* b) {
    if (!b) return;
    for (int a : compiled_[b].resets) aggs_[a].reset();
    if (const Band* child = byName(b->child)) reset(child);
}

void Engine::feed(const Band* b, bool page) {
    for (int a : page ? compiled_[b].pageFeeds : compiled_[b].feeds) aggs_[a].add();
}

void Engine::printRow(const Band* b) {
    feed(b, false);
    printBand(b);
    feed(b, true);
}

void Engine::runDetail(const Band& d, RowSource* master) {
    if (!d.visible) return;
    RowSource* src = sourceOf(d);
    if (!src) {
        for (int i = 0; i < rowsOf(d); ++i) printRow(&d);
        return;
    }
    int masterField = -1, detailField = -1;
    if (!d.link.isEmpty()) {
        const QStringList parts = d.link.split(QLatin1Char('='));
        if (master && parts.size() == 2) {
            masterField = master->fieldIndex(parts[0].trimmed());
            detailField = src->fieldIndex(parts[1].trimmed());
        }
        if (masterField < 0 || detailField < 0)
            throw LayoutError(QStringLiteral("Relatório %1, banda %2: ligação inválida \"%3\"")
                                  .arg(r_.name(), d.name, d.link));
    }
    const db::Value key = masterField >= 0 ? master->value(masterField) : db::Value();
    RowRestore restore(src);
    const int line = ctx_.line;
    int shown = 0;
    for (int row = 0; row < src->rowCount(); ++row) {
        src->setCurrentRow(row);
        if (detailField >= 0 && db::Value::compare(src->value(detailField), key) != 0) continue;
        ctx_.line = ++shown;
        printRow(&d);
        tick();
    }
    ctx_.line = line;
}

// Every 256 printed data rows: progress, and a chance to cancel.
void Engine::tick() {
    if (++rowsPrinted_ % 256 != 0) return;
    if (opt_.progress) opt_.progress(rowsDone_, rowsTotal_);
    if (opt_.cancelled && opt_.cancelled()) throw PrepareCancelled();
}

void Engine::newPage() {
    if (pageIdx_ >= 0) finishPage();
    PreparedPage p;
    p.size = QSizeF(page_.width, page_.height);
    p.landscape = page_.landscape;
    p.paperCode = page_.paperCode;
    out_.pages.push_back(std::move(p));
    ++pageIdx_;
    ctx_.page = pageIdx_ + 1;
    y_ = page_.top;
    const Band* footer = byType(BandType::PageFooter);
    limit_ = page_.endless ? 1e12 : page_.height - page_.bottom - (footer ? footer->height : 0);
    column_ = 0;
    reset(footer);

    inPageFrame_ = true;
    if (pageIdx_ == 0) printBand(byType(BandType::ReportTitle));
    printBand(byType(BandType::PageHeader));
    printBand(byType(BandType::ColumnHeader));
    if (active_) {
        if (active_->header && active_->header->reprint) printBand(active_->header);
        for (size_t g = 0; g < openGroups_; ++g)
            if (active_->groups[g].header->reprint) printBand(active_->groups[g].header);
    }
    inPageFrame_ = false;
    bodyTop_ = y_;
}

void Engine::finishPage() {
    const Band* footer = byType(BandType::PageFooter);
    if (footer) {
        inPageFrame_ = true;
        if (!page_.endless) y_ = page_.height - page_.bottom - footer->height;
        limit_ = 1e12;
        printBand(footer);
        inPageFrame_ = false;
    }
    if (page_.endless) out_.pages[pageIdx_].size.setHeight(y_ + page_.bottom);
}

void Engine::emit(std::vector<Item>& items, double x, double y, bool totals, size_t from,
                  size_t to) {
    auto& dest = out_.pages[pageIdx_].items;
    for (size_t i = from; i < to; ++i) {
        Item& it = items[i];
        it.rect.translate(x, y);
        if (totals && it.kind == Item::Text && it.text.contains(QChar(TotalPagesMark)))
            totalPages_.emplace_back(pageIdx_, dest.size());
        dest.push_back(std::move(it));
    }
}

void Engine::place(LaidBand&& laid, const Band& b, double x) {
    if (!laid.cells.empty())
        out_.rows.push_back({pageIdx_ + 1, b.type, b.name, std::move(laid.cells)});
    std::stable_sort(laid.items.begin(), laid.items.end(),
                     [](const Item& a, const Item& c) { return a.rect.top() < c.rect.top(); });
    double offset = 0;  // band coordinates already placed on earlier pages
    size_t next = 0;
    while (true) {
        const double remaining = laid.height - offset;
        if (inPageFrame_ || y_ + remaining <= limit_ + Eps) {
            emit(laid.items, x, y_ - offset, laid.hasTotalPages, next, laid.items.size());
            y_ += remaining;
            return;
        }
        const bool atTop = y_ <= bodyTop_ + Eps;
        if (!b.canSplit && !atTop && offset == 0) {
            newPage();
            continue;
        }
        // Split between lines: what fits stays here, the rest goes on the next page.
        double cut = findCut(laid, offset + (limit_ - y_));
        if (cut <= offset + Eps) {
            if (!atTop) {
                newPage();
                continue;
            }
            cut = offset + (limit_ - y_);  // taller than a whole page: cut through
        }
        size_t end = next;
        while (end < laid.items.size() && laid.items[end].rect.top() < cut - Eps) ++end;
        emit(laid.items, x, y_ - offset, laid.hasTotalPages, next, end);
        next = end;
        offset = cut;
        newPage();
    }
}

// The height a band and its children take for the current rows.
double Engine::heightOf(const Band* b) {
    if (!b || !b->visible) return 0;
    double h = layoutBand(*b, compiled_[b].objects, ctx_, page_, out_.fonts).height;
    return h + heightOf(byName(b->child));
}

// Bands about to print one after another (runs of a list): while each keeps with the next, they
// start a new page together rather than leave the first ones at this page's foot. `tail` is what
// must follow the band that ends the run (see lastRowTail); it goes along where one page holds
// it all. Returns whether any band kept with that one.
bool Engine::keepWithNext(std::initializer_list<std::pair<const Band* const*, size_t>> chain,
                          double tail) {
    const bool check = !inPageFrame_ && y_ > bodyTop_ + Eps;
    double need = 0;
    bool keeps = false;
    for (auto [bands, n] : chain)
        for (size_t i = 0; i < n; ++i) {
            const Band* b = bands[i];
            if (!b || !b->visible) continue;
            if (check) need += heightOf(b);
            if (!b->keepWithNext) {
                if (keeps && check) {
                    const double page = limit_ - bodyTop_ + Eps;
                    if (need + tail <= page) need += tail;
                    if (y_ + need > limit_ + Eps && need <= page) newPage();
                }
                return keeps;
            }
            keeps = true;
        }
    return keeps;
}

void Engine::printBand(const Band* b) {
    if (!b || !b->visible) return;
    if (b->startNewPage && !inPageFrame_ && y_ > bodyTop_ + Eps) newPage();
    if (b->keepTogether && !inPageFrame_ && b->columns <= 1 && b->labelRows == 0 &&
        y_ > bodyTop_ + Eps) {
        const double need = heightOf(b);
        if (y_ + need > limit_ + Eps && need <= limit_ - bodyTop_ + Eps) newPage();
    }
    const Compiled& c = compiled_[b];
    LaidBand laid = layoutBand(*b, c.objects, ctx_, page_, out_.fonts);
    if (b->labelRows > 0 && !inPageFrame_) {
        placeLabel(std::move(laid), *b);
    } else if (b->columns > 1 && !inPageFrame_) {
        const double colWidth =
            b->columnWidth > 0 ? b->columnWidth : page_.printableWidth() / b->columns;
        if (column_ == 0) {
            if (y_ + laid.height > limit_ + Eps && y_ > bodyTop_ + Eps) newPage();
            columnTop_ = y_;
        }
        const double keepY = y_;
        y_ = columnTop_;
        inPageFrame_ = true;  // a column never breaks the page on its own
        place(std::move(laid), *b, page_.left + column_ * colWidth);
        inPageFrame_ = false;
        y_ = std::max(y_, keepY);
        column_ = (column_ + 1) % b->columns;
    } else {
        column_ = 0;
        place(std::move(laid), *b, page_.left);
    }
    if (const Band* child = byName(b->child)) printBand(child);
}

// Label sheets: each row is the next label of the sheet's grid, placed by the sheet's pitch
// whatever the bottom margin says; a full sheet goes on to the next page.
void Engine::placeLabel(LaidBand&& laid, const Band& b) {
    if (labelPage_ == pageIdx_ && label_ >= b.labelRows * b.columns) newPage();
    if (labelPage_ != pageIdx_) {
        if (y_ > bodyTop_ + Eps) newPage();
        labelPage_ = pageIdx_;
        label_ = 0;
    }
    const double pitchX = b.columnWidth > 0 ? b.columnWidth : page_.printableWidth() / b.columns;
    const double pitchY = b.rowPitch > 0 ? b.rowPitch : b.height;
    y_ = bodyTop_ + (label_ / b.columns) * pitchY;
    inPageFrame_ = true;
    place(std::move(laid), b, page_.left + (label_ % b.columns) * pitchX);
    inPageFrame_ = false;
    ++label_;
}

void Engine::startGroup(const Section& s, size_t level) {
    reset(s.groups[level].header);
    reset(s.groups[level].footer);
    openGroups_ = level + 1;
    printBand(s.groups[level].header);
}

// The height of everything after section `from` up to the summary, as it will print: the later
// sections (each with its rows) and the summary.
double Engine::heightFrom(size_t from) {
    double h = 0;
    for (size_t i = from + 1; i < sections_.size(); ++i) {
        const Section& t = sections_[i];
        if (!t.master->visible) continue;
        RowSource* src = sourceOf(*t.master);
        RowRestore restore(src);
        const int n = rowsOf(*t.master);
        if (n == 0) continue;
        h += heightOf(t.header) + heightOf(t.footer);
        for (int row = 0; row < n; ++row) {
            if (src) src->setCurrentRow(row);
            h += heightOf(t.master);
        }
    }
    return h + heightOf(byType(BandType::ReportSummary));
}

// What the last row of the last list before a summary kept with the data takes along: its
// footers, the data bands after it and the summary. Nothing for any other row.
double Engine::lastRowTail(const Section& s, size_t index, int row) {
    if (index != lastList_ || row != rowsOf(*s.master) - 1) return 0;
    double need = 0;
    for (const Group& g : s.groups) need += heightOf(g.footer);
    return need + heightOf(s.footer) + heightFrom(index);
}

// Before the last row of the last list: when that row and what follows it down to the summary do
// not fit on this page but fit on a page of their own, they start the next page together.
void Engine::keepLastRowWithSummary(const Section& s, size_t index) {
    if (index != lastList_ || inPageFrame_ || y_ <= bodyTop_ + Eps) return;
    const double need = heightOf(s.master) + lastRowTail(s, index, rowsOf(*s.master) - 1);
    if (y_ + need > limit_ + Eps && need <= limit_ - bodyTop_ + Eps) newPage();
}

void Engine::runSection(const Section& s, size_t index) {
    const Band& m = *s.master;
    if (!m.visible) return;
    RowSource* src = sourceOf(m);
    const int n = rowsOf(m);
    if (n == 0) return;
    RowRestore restore(src);
    openGroups_ = 0;
    reset(s.header);
    reset(s.footer);
    std::vector<const Band*> headers;
    for (const Group& g : s.groups) headers.push_back(g.header);
    if (src) src->setCurrentRow(0);
    // A heading kept with the first row goes wherever that row goes, also when the row is the
    // last one and goes with the summary. The section is active only after this: a new page
    // started here must not repeat the heading that is printed next.
    const bool headed =
        keepWithNext({{&s.header, 1}, {headers.data(), headers.size()}, {&s.master, 1}},
                     lastRowTail(s, index, 0));
    active_ = &s;
    printBand(s.header);
    std::vector<QString> keys(s.groups.size());
    for (int row = 0; row < n; ++row) {
        if (src) src->setCurrentRow(row);
        size_t changed = s.groups.size();
        for (size_t g = 0; g < s.groups.size(); ++g) {
            QString k = evaluate(s.groups[g].condition, QString(), ctx_);
            if (row == 0 || (changed == s.groups.size() && k != keys[g]))
                changed = std::min(changed, g);
            keys[g] = k;
        }
        if (row > 0 && changed < s.groups.size()) {
            if (src) src->setCurrentRow(row - 1);  // footers show the group's last row
            for (size_t g = s.groups.size(); g-- > changed;) printBand(s.groups[g].footer);
            if (src) src->setCurrentRow(row);
        }
        bool groupHeaded = false;
        if (changed < s.groups.size()) {
            openGroups_ = changed;  // a new page repeats only the groups that go on
            groupHeaded =
                keepWithNext({{headers.data() + changed, headers.size() - changed}, {&s.master, 1}},
                             lastRowTail(s, index, row));
        }
        for (size_t g = changed; g < s.groups.size(); ++g) startGroup(s, g);
        ctx_.line = row + 1;
        // A row right under its headings was placed with them.
        if (row == n - 1 && !groupHeaded && !(row == 0 && headed)) keepLastRowWithSummary(s, index);
        printRow(&m);
        for (const Band* d : s.details) runDetail(*d, src);
        ++rowsDone_;
        tick();
    }
    for (size_t g = s.groups.size(); g-- > 0;) printBand(s.groups[g].footer);
    openGroups_ = 0;
    column_ = 0;
    printBand(s.footer);
    active_ = nullptr;
}

PreparedReport Engine::run() {
    registerFonts();
    out_.name = r_.name();
    out_.title = r_.layout().title;
    out_.textColumns = page_.textColumns;
    ctx_.now = opt_.now.isValid() ? opt_.now : QDateTime::currentDateTime();
    ctx_.aggregates = &aggs_;
    compile();
    for (const Section& s : sections_)
        if (s.master->visible) rowsTotal_ += rowsOf(*s.master);
    // The last list before a summary that keeps with the data: data bands after it that keep
    // with the next go along.
    lastList_ = sections_.size();
    if (const Band* summary = byType(BandType::ReportSummary); summary && summary->keepWithData)
        for (size_t i = sections_.size(); i-- > 0;) {
            const Band& m = *sections_[i].master;
            if (!m.visible || rowsOf(m) == 0) continue;
            if (m.keepWithNext) continue;
            lastList_ = i;
            break;
        }
    newPage();
    for (size_t i = 0; i < sections_.size(); ++i) runSection(sections_[i], i);
    column_ = 0;
    printBand(byType(BandType::ReportSummary));
    finishPage();
    const QString total = QString::number(out_.pageCount());
    for (auto [p, i] : totalPages_)
        out_.pages[p].items[i].text.replace(QChar(TotalPagesMark), total);
    for (StreamRow& row : out_.rows)
        for (StreamCell& c : row.cells) c.text.replace(QChar(TotalPagesMark), total);
    if (opt_.progress) opt_.progress(rowsTotal_, rowsTotal_);
    return std::move(out_);
}

}  // namespace

PreparedReport prepare(const Report& report, const PrepareOptions& options) {
    return Engine(report, options).run();
}

}  // namespace report
