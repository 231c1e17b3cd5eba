/*
 * Writes a report's row stream as a one-sheet workbook through libxlsxwriter. columnLefts first
 * fixes the sheet's columns from the memo positions; Writer::run then walks the rows and splits
 * each into printed lines by height, writeLine gives the memos their columns and writeCell writes
 * a typed value. Number formats come from excelFormat and are cached, as one workbook format
 * serves many cells. Rows go out strictly downward, which the library's constant-memory mode
 * requires.
 */
#include "platform/report/XlsxExport.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace report {

namespace {

int decimaisMostrados(const QString& excel);

constexpr double Eps = 0.05;
constexpr double SameLineMm = 1.0;   // objects of a band this close in height share a sheet row
constexpr int MaxPageBreaks = 1023;  // the most a worksheet holds
constexpr int MaxCellText = 32767;

[[noreturn]] void cannotWrite(const QString& path) {
    throw std::runtime_error(
        QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path).toStdString());
}

bool isData(BandType t) {
    return t == BandType::MasterData || t == BandType::DetailData;
}

// Column lefts (mm): where the data bands' memos start, so the data land in clean columns;
// a report without data bands takes every memo's left.
std::vector<double> columnLefts(const PreparedReport& r, std::vector<double>& widths) {
    std::vector<double> lefts;
    bool anyData = false;
    // Bands without cells do not count, so a report whose data bands are empty still gets columns
    // from its other memos.
    for (const StreamRow& row : r.rows) anyData |= isData(row.bandType) && !row.cells.empty();
    for (const StreamRow& row : r.rows)
        if (!anyData || isData(row.bandType))
            for (const StreamCell& c : row.cells) lefts.push_back(c.x);
    std::sort(lefts.begin(), lefts.end());
    std::vector<double> out;
    // The distance is taken from the last left kept, not from the neighbour: of 10.00, 10.03 and
    // 10.07 the second is dropped and the third kept.
    for (double x : lefts)
        if (out.empty() || x - out.back() > Eps) out.push_back(x);
    // writeLine and widths.back() need at least one column.
    if (out.empty()) out.push_back(0);

    widths.assign(out.size(), 0);
    for (size_t i = 0; i + 1 < out.size(); ++i) widths[i] = out[i + 1] - out[i];
    // The last column has no next left to end at: it gets 20 mm, or more when a memo starting
    // there reaches further right.
    double lastRight = out.back() + 20;
    for (const StreamRow& row : r.rows)
        if (!anyData || isData(row.bandType))
            for (const StreamCell& c : row.cells)
                if (c.x >= out.back() - Eps) lastRight = std::max(lastRight, c.x + c.width);
    widths.back() = lastRight - out.back();
    return out;
}

// Something to write: text, or a number or date (whose format may show no text).
bool shows(const StreamCell& c) {
    using T = db::Value::Type;
    const T t = c.value.type();
    return !c.text.isEmpty() || t == T::Int || t == T::Currency || t == T::Double || t == T::Date ||
           t == T::DateTime || t == T::Time;
}

QString cleanText(const QString& in) {
    QString s = in.left(MaxCellText);
    for (QChar& c : s)
        if (c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\t'))
            c = QLatin1Char(' ');
    return s;
}

// Worksheet names: at most 31 characters, none of []:*?/\.
QString sheetName(const QString& reportName) {
    QString s = reportName;
    // "Vendas A/B" becomes "Vendas AB"; a name with nothing left falls back to a fixed one.
    s.remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")));
    s = s.trimmed().left(31);
    return s.isEmpty() ? QStringLiteral("Planilha1") : s;
}

// State of one export: run is called once. The workbook owns the sheet and the formats, so the
// pointers kept here are good only until workbook_close. lefts_ must be set before the first
// writeLine, and row_ only grows.
class Writer {
public:
    Writer(const PreparedReport& r, const QString& path) : r_(r), path_(path) {}
    void run();

private:
    lxw_format* formatFor(const QString& excel);
    lxw_format* formatFor(const StreamCell& c);
    void writeCell(int col, const StreamCell& c);
    void writeLine(std::vector<const StreamCell*>& cells);

    const PreparedReport& r_;
    QString path_;
    lxw_workbook* wb_ = nullptr;
    lxw_worksheet* ws_ = nullptr;
    QHash<QString, lxw_format*> formats_;
    // By value type and memo format: the workbook format and the decimals it shows.
    struct Formato {
        lxw_format* fmt;
        int casas;
    };
    QHash<QPair<int, QString>, Formato> byMemo_;
    const Formato& formatoDe(const StreamCell& c);
    std::vector<double> lefts_;
    lxw_row_t row_ = 0;
};

lxw_format* Writer::formatFor(const QString& excel) {
    if (excel.isEmpty()) return nullptr;
    auto it = formats_.find(excel);
    if (it == formats_.end()) {
        lxw_format* f = workbook_add_format(wb_);
        format_set_num_format(f, excel.toUtf8().constData());
        it = formats_.insert(excel, f);
    }
    return it.value();
}

// The reference points into the hash and may not outlive the next insertion, so it is used at
// once.
const Writer::Formato& Writer::formatoDe(const StreamCell& c) {
    // The type is part of the key because the same memo format can translate differently: an empty
    // one gives General for Int but "0.00" for Currency.
    const auto key = qMakePair(int(c.value.type()), c.format);
    auto it = byMemo_.find(key);
    if (it == byMemo_.end()) {
        const QString excel = excelFormat(c.format, c.value.type());
        it = byMemo_.insert(key, {formatFor(excel), decimaisMostrados(excel)});
    }
    return it.value();
}

lxw_format* Writer::formatFor(const StreamCell& c) {
    return formatoDe(c).fmt;
}

// A case that writes a number returns; one that breaks, like a type without a case, falls to the
// text write at the end.
void Writer::writeCell(int col, const StreamCell& c) {
    const db::Value& v = c.value;
    lxw_format* fmt = formatFor(c);
    switch (v.type()) {
        case db::Value::Type::Int:
            worksheet_write_number(ws_, row_, col, double(v.toInt()), fmt);
            return;
        case db::Value::Type::Currency:
            // scaled() counts ten-thousandths: 97100 is written as 9.71.
            worksheet_write_number(ws_, row_, col, v.toCurrency().scaled() / 10000.0, fmt);
            return;
        case db::Value::Type::Double: {
            if (!qIsFinite(v.toDouble())) break;  // no such number in a workbook
            // A sum the engine made in binary (9,710000000000001) is the amount it shows: what
            // the cell holds is that amount, to its last decimal shown.
            double x = v.toDouble();
            // With 2 decimals, 9.710000000000001 becomes 971 after scaling and rounding, then
            // 9.71. A count of -1 leaves the value alone.
            if (const int casas = formatoDe(c).casas; casas >= 0) {
                const double escala = std::pow(10.0, casas);
                x = std::round(x * escala) / escala;
            }
            worksheet_write_number(ws_, row_, col, x, fmt);
            return;
        }
        case db::Value::Type::Date:
        case db::Value::Type::DateTime: {
            // Workbook day numbers (days since 30/12/1899), right from March 1900 on (before it
            // the numbering counts a 29 Feb 1900 that never was); such old dates go as text.
            // (A date goes without a QDateTime: making one asks the time zone each time.)
            QDate date;
            QTime time(0, 0);
            if (const QDate* d = v.get<QDate>()) {
                date = *d;
            } else {
                const QDateTime t = v.toDateTime();
                date = t.date(), time = t.time();
            }
            // 1 March 1900 is day 61, and a time of 18:00 adds 0.75.
            static const QDate epoch(1899, 12, 30), firstRight(1900, 3, 1);
            if (!date.isValid() || date < firstRight) break;
            worksheet_write_number(
                ws_, row_, col, epoch.daysTo(date) + time.msecsSinceStartOfDay() / 86400000.0, fmt);
            return;
        }
        case db::Value::Type::Time: {
            const QTime t = v.toTime();
            if (!t.isValid()) break;
            worksheet_write_number(ws_, row_, col, t.msecsSinceStartOfDay() / 86400000.0, fmt);
            return;
        }
        default: break;
    }
    if (!c.text.isEmpty())
        worksheet_write_string(ws_, row_, col, cleanText(c.text).toUtf8().constData(), nullptr);
}

// One printed line: each memo in the column it starts in; one that finds its column taken
// moves right, and past the last column its text joins the last one's.
void Writer::writeLine(std::vector<const StreamCell*>& cells) {
    std::sort(cells.begin(), cells.end(),
              [](const StreamCell* a, const StreamCell* b) { return a->x < b->x; });
    const int n = int(lefts_.size());
    std::vector<const StreamCell*> slot(n, nullptr);
    std::vector<QString> joined(n);
    for (const StreamCell* c : cells) {
        if (!shows(*c)) continue;
        // The last column whose left is at or before the memo's, give or take Eps: with lefts 0,
        // 30 and 60, a memo at 29.97 or at 45 falls in column 1. One left of the first column
        // gives -1, raised to 0 below.
        int col =
            int(std::upper_bound(lefts_.begin(), lefts_.end(), c->x + Eps) - lefts_.begin()) - 1;
        col = std::max(col, 0);
        while (col < n && (slot[col] || !joined[col].isEmpty())) ++col;
        if (col == n) {
            int last = n - 1;
            // The memo already there turns into text as well, so a number in the last column is
            // written as text once another joins it: "A" and "B" give "A B".
            if (slot[last]) joined[last] = slot[last]->text, slot[last] = nullptr;
            joined[last] += QLatin1Char(' ') + c->text;
            continue;
        }
        slot[col] = c;
    }
    for (int i = 0; i < n; ++i) {
        if (slot[i])
            writeCell(i, *slot[i]);
        else if (!joined[i].isEmpty())
            worksheet_write_string(ws_, row_, i, cleanText(joined[i]).toUtf8().constData(),
                                   nullptr);
    }
    // Counts even when no cell was written, so an empty data line keeps its row.
    ++row_;
}

void Writer::run() {
    lxw_workbook_options options{};
    // The library keeps only the current row in memory, so a row once left cannot be written
    // again.
    options.constant_memory = LXW_TRUE;
    const QByteArray file = QFile::encodeName(path_);
    wb_ = workbook_new_opt(file.constData(), &options);
    if (!wb_) cannotWrite(path_);
    ws_ = workbook_add_worksheet(wb_, sheetName(r_.displayTitle()).toUtf8().constData());
    if (!ws_) ws_ = workbook_add_worksheet(wb_, nullptr);

    std::vector<double> widths;
    lefts_ = columnLefts(r_, widths);
    // Pixels at 96 to the inch: 25.4 mm gives 96. Very narrow columns get 8.
    for (size_t i = 0; i < widths.size(); ++i)
        worksheet_set_column_pixels(ws_, lxw_col_t(i), lxw_col_t(i),
                                    std::max(8u, unsigned(widths[i] * 96 / 25.4)), nullptr);
    if (!r_.pages.empty()) {
        const PreparedPage& first = r_.pages.front();
        if (first.size.width() > first.size.height()) worksheet_set_landscape(ws_);
        if (first.paperCode == 9) worksheet_set_paper(ws_, 9);
    }

    std::vector<lxw_row_t> breaks;
    int page = r_.rows.empty() ? 0 : r_.rows.front().page;
    std::vector<const StreamCell*> order, line;
    for (const StreamRow& row : r_.rows) {
        // A break is the index of the row it precedes, and 0 ends the list, so none is recorded
        // before the first written row. Past the limit, further page changes get no break.
        if (row.page != page && row_ > 0 && int(breaks.size()) < MaxPageBreaks)
            breaks.push_back(row_);
        page = row.page;
        order.clear();
        for (const StreamCell& c : row.cells) order.push_back(&c);
        std::stable_sort(order.begin(), order.end(),
                         [](const StreamCell* a, const StreamCell* b) { return a->y < b->y; });
        const bool data = isData(row.bandType);
        for (size_t i = 0; i < order.size();) {
            size_t j = i;
            line.clear();
            bool filled = false;
            // Heights are compared with the line's first memo, so a drift cannot chain: 0, 0.6 and
            // 1.2 mm make two lines, the third on its own.
            while (j < order.size() && order[j]->y - order[i]->y < SameLineMm) {
                filled |= shows(*order[j]);
                line.push_back(order[j++]);
            }
            if (filled || data) writeLine(line);
            i = j;
        }
    }
    if (!breaks.empty()) {
        breaks.push_back(0);
        worksheet_set_h_pagebreaks(ws_, breaks.data());
    }
    // The workbook file is assembled here, so a failed write shows up only now; the call also
    // frees the workbook.
    const lxw_error err = workbook_close(wb_);
    wb_ = nullptr;
    if (err != LXW_NO_ERROR) cannotWrite(path_);
}

// The decimals a workbook format shows ("#,##0.00" two); -1 when it shows a number as it is.
int decimaisMostrados(const QString& excel) {
    if (excel.isEmpty()) return -1;
    // Only the first section, the one for positive numbers, counts. "#,##0" gives 0 and "0.0##"
    // gives 3.
    const QString primeira = excel.section(u';', 0, 0);
    const int ponto = primeira.lastIndexOf(u'.');
    if (ponto < 0) return primeira.contains(u'0') || primeira.contains(u'#') ? 0 : -1;
    int n = 0;
    for (int i = ponto + 1; i < primeira.size() && (primeira[i] == u'0' || primeira[i] == u'#');
         ++i)
        ++n;
    return n;
}

QString decimalsOf(int n) {
    return n > 0 ? QStringLiteral(".") + QString(n, QLatin1Char('0')) : QString();
}

}  // namespace

QString excelFormat(const QString& format, db::Value::Type type) {
    using T = db::Value::Type;
    switch (type) {
        case T::Date:
        case T::DateTime:
        case T::Time: {
            QString f = format;
            // A printf-like format says nothing about a date, so the type's default is used.
            if (f.isEmpty() || f.startsWith(QLatin1Char('%')))
                f = type == T::Date       ? QStringLiteral("dd/mm/yyyy")
                    : type == T::DateTime ? QStringLiteral("dd/mm/yyyy hh:mm:ss")
                                          : QStringLiteral("hh:mm");
            // Minutes are nn in a memo and mm in a workbook, which reads mm as minutes next to
            // hours: "hh:nn" becomes "hh:mm".
            return f.replace(QStringLiteral("nn"), QStringLiteral("mm"), Qt::CaseInsensitive);
        }
        case T::Int:
        case T::Currency:
        case T::Double: break;
        default: return {};
    }
    // The groups are width, decimals and kind; the width is not used. "%2.2m" is 2 decimals of
    // kind m, while "%n" gives no decimals and takes 2.
    static const QRegularExpression printf(QStringLiteral("^%(\\d*)(?:\\.(\\d+))?([mnfdMNFD])$"));
    const QRegularExpressionMatch m = printf.match(format);
    if (m.hasMatch()) {
        const QChar kind = m.captured(3).at(0).toLower();
        if (kind == QLatin1Char('d')) return QStringLiteral("0");
        const QString dec = decimalsOf(m.captured(2).isEmpty() ? 2 : m.captured(2).toInt());
        // The second section is for negatives and puts the minus before the currency sign.
        if (kind == QLatin1Char('m'))
            return QStringLiteral("\"R$ \"#,##0%1;-\"R$ \"#,##0%1").arg(dec);
        if (kind == QLatin1Char('n')) return QStringLiteral("#,##0") + dec;
        return QStringLiteral("0") + dec;
    }
    // Picture formats ("#,##0.00", "\"R$ \",###,##0.00") read the same way as workbook formats.
    if (format.contains(QLatin1Char('0')) || format.contains(QLatin1Char('#'))) return format;
    // Without a format a report prints amounts with two decimals and whole numbers as they are.
    return type == T::Int ? QString() : QStringLiteral("0.00");
}

void exportXlsx(const PreparedReport& r, const QString& path) {
    Writer(r, path).run();
}

}  // namespace report
