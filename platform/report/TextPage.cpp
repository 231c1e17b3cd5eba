/*
 * Lays prepared pages out as lines of characters and hands them on as printer bytes. textLines
 * runs pageLines over the pages asked for, textBytes encodes the result, and both exportText and
 * printText take their bytes from there, so a saved file and a printout match. Printing goes
 * through one replaceable function kept by textPrinter, which starts as lpPrint.
 */
#include "platform/report/TextPage.h"

#include <QFile>
#include <QProcess>
#include <cmath>
#include <stdexcept>

namespace report {

namespace {

// Rounds to the nearest column instead of cutting, so an edge at 2.9999 character widths still
// lands in column 3.
int column(double mm) {
    return int(std::lround(mm / CharWidthMm));
}
int lineOf(double mm) {
    return int(std::lround(mm / CharLineMm));
}

// "Ação" -> "Acao": the letter without its marks; anything else as it is.
QString plainLetters(const QString& s) {
    bool plain = true;
    for (QChar c : s) plain &= c.unicode() < 128;
    if (plain) return s;
    QString out;
    out.reserve(s.size());
    // Form D splits "ã" into "a" and a combining tilde, which the next line drops by its category.
    for (QChar c : s.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing) out += c;
    return out;
}

// Appends one page's lines to out. Items are drawn in their stored order, so where two overlap the
// later one's characters stay.
void pageLines(const PreparedReport& r, const PreparedPage& page, QStringList& out) {
    const int width = r.textColumns > 0 ? r.textColumns : column(page.size.width());
    std::vector<QString> grid(std::max(0, lineOf(page.size.height())));
    // Cells left, right or above the page are dropped, while a line below it makes the grid
    // longer. A row is padded to the full width on its first write, so indexing it by col stays in
    // range.
    auto put = [&](int line, int col, QChar c) {
        if (line < 0 || col < 0 || col >= width) return;
        if (line >= int(grid.size())) grid.resize(line + 1);
        QString& l = grid[line];
        if (l.size() < width) l.append(QString(width - l.size(), QLatin1Char(' ')));
        l[col] = c.isPrint() ? c : QLatin1Char(' ');
    };
    for (const Item& it : page.items) {
        const int left = column(it.rect.left());
        const int cols = column(it.rect.width());
        if (it.kind == Item::Text) {
            const int height = std::max(1, lineOf(it.rect.height()));
            int line = lineOf(it.rect.top());
            // The text takes a single line of its box: in a box of 4 lines the bottom one is top +
            // 3 and the centred one top + 1.
            if (it.align & Qt::AlignBottom)
                line += height - 1;
            else if (it.align & Qt::AlignVCenter)
                line += (height - 1) / 2;
            // Cutting first means the text does not start left of its box. With 10 columns and 7
            // letters, right alignment starts 3 columns in and centring 1.
            const QString text = it.text.left(std::max(0, cols));
            const int len = int(text.size());
            int start = left;
            if (it.align & Qt::AlignRight)
                start = left + cols - len;
            else if (it.align & Qt::AlignHCenter)
                start = left + (cols - len) / 2;
            for (int i = 0; i < len; ++i) put(line, start + i, text[i]);
        } else if (it.kind == Item::Line) {
            const QRectF l = it.rect.normalized();
            if (l.height() < CharLineMm / 2) {  // a rule
                // The end column is left out: a rule from column 5 to 15 prints 10 dashes.
                for (int c = column(l.left()); c < column(l.right()); ++c)
                    put(lineOf(l.top()), c, QLatin1Char('-'));
            } else if (l.width() < CharWidthMm / 2) {
                for (int n = lineOf(l.top()); n < lineOf(l.bottom()); ++n)
                    put(n, column(l.left()), QLatin1Char('|'));
            }
        }
        // Pictures: a text-mode printer prints none.
    }
    for (const QString& l : grid) {
        qsizetype end = l.size();
        while (end > 0 && l[end - 1] == QLatin1Char(' ')) --end;
        out << plainLetters(l.left(end));
    }
}

void lpPrint(const QString& printer, const QString& title, const QByteArray& data) {
    QStringList args;
    if (!printer.isEmpty()) args << QStringLiteral("-d") << printer;
    args << QStringLiteral("-o") << QStringLiteral("raw");
    if (!title.isEmpty()) args << QStringLiteral("-t") << title;
    QProcess lp;
    lp.start(QStringLiteral("lp"), args);
    if (!lp.waitForStarted(10000))
        throw std::runtime_error(
            "Não foi possível imprimir: o comando lp do sistema de impressão não foi encontrado.");
    lp.write(data);
    // lp reads its input to the end, so without this it would wait until the time-out below.
    lp.closeWriteChannel();
    const bool finished = lp.waitForFinished(60000);
    if (!finished || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        QString why = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        if (!finished) lp.kill(), lp.waitForFinished(1000);
        if (why.isEmpty()) why = QStringLiteral("o sistema de impressão não aceitou o trabalho");
        throw std::runtime_error(
            QStringLiteral("Não foi possível imprimir na impressora %1: %2")
                .arg(printer.isEmpty() ? QStringLiteral("padrão") : printer, why)
                .toStdString());
    }
}

TextPrinter& textPrinter() {
    static TextPrinter p = lpPrint;
    return p;
}

}  // namespace

QStringList textLines(const PreparedReport& r, int page) {
    QStringList out;
    for (int p = 0; p < r.pageCount(); ++p)
        if (page < 0 || page == p) pageLines(r, r.pages[p], out);
    return out;
}

QByteArray textBytes(const PreparedReport& r) {
    QByteArray out;
    for (const QString& line : textLines(r)) {
        for (QChar c : line) out += c.unicode() < 128 ? char(c.unicode()) : '?';
        out += "\r\n";
    }
    return out;
}

void exportText(const PreparedReport& r, const QString& path) {
    QFile f(path);
    // QFile buffers, so a full disk may show only at the flush.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(textBytes(r)) < 0 ||
        !f.flush())
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path).toStdString());
}

void printText(const PreparedReport& r, const QString& printer, int copies) {
    const QByteArray once = textBytes(r);
    // The copies are joined into one job; a count below 1 prints one.
    textPrinter()(printer, r.name, once.repeated(std::max(1, copies)));
}

// An empty function puts lpPrint back.
TextPrinter setTextPrinter(TextPrinter printer) {
    TextPrinter old = std::move(textPrinter());
    textPrinter() = printer ? std::move(printer) : TextPrinter(lpPrint);
    return old;
}

}  // namespace report
