/*
 * Writes a prepared report as one HTML document, with pictures embedded in it or saved in a folder
 * beside it. exportHtml runs a Writer, which emits the head and style sheet, then the pages in
 * order, then the closing tags. Fonts tie the two halves together: the style sheet names a class
 * after each font's index, and text items refer to that index. Items are placed absolutely, in
 * millimetres, while reports with text columns go out as preformatted lines. A failed write throws
 * and leaves on disk what was written so far.
 */
#include "platform/report/HtmlExport.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>
#include <stdexcept>

#include "platform/report/TextPage.h"

namespace report {

namespace {

[[noreturn]] void cannotWrite(const QString& path) {
    throw std::runtime_error(
        QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path).toStdString());
}

// Millimetres with at most two decimals, without trailing zeros.
QString mm(double v) {
    // QString::number writes a decimal point whatever the locale, as CSS needs. 12.50 becomes 12.5
    // and 3.00 becomes 3.
    QString s = QString::number(v, 'f', 2);
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    // The loop above stops at the point, so 100.00 ends as 100 and keeps its whole zeros.
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    // A tiny negative such as -0.001 rounds to -0.00 and would otherwise print as -0.
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

// Picks the fallbacks from the name: courier or mono gives fixed pitch, times gives serif, and
// other names fall to sans-serif.
QString fontFamilies(const QString& family) {
    const QString f = family.toLower();
    QString generic = QStringLiteral("sans-serif");
    QString alt = QStringLiteral("'Liberation Sans'");
    if (f.contains(QLatin1String("courier")) || f.contains(QLatin1String("mono"))) {
        generic = QStringLiteral("monospace");
        alt = QStringLiteral("'Liberation Mono'");
    } else if (f.contains(QLatin1String("times"))) {
        generic = QStringLiteral("serif");
        alt = QStringLiteral("'Liberation Serif'");
    }
    QString name = family;
    // The name goes inside single quotes within a style element: a quote would end the CSS string
    // early, and a less-than sign could begin a closing tag.
    name.remove(QLatin1Char('\'')).remove(QLatin1Char('"')).remove(QLatin1Char('<'));
    return QStringLiteral("'%1',%2,%3").arg(name, alt, generic);
}

QString styleSheet(const PreparedReport& r) {
    // white-space:pre keeps the line breaks and blanks of the prepared text. The m and b classes
    // make the element a flex box, where text-align no longer places the text, so r and c set
    // justify-content as well. Line height 4.2333mm is 25.4 / 6, six lines to the inch. In print,
    // each page div ends with a page break.
    QString css = QStringLiteral(
        "body{background:#808080;margin:0;padding:8px 0}\n"
        ".p{position:relative;background:#fff;margin:0 auto 8px;overflow:hidden}\n"
        ".p div{position:absolute;white-space:pre;box-sizing:border-box;padding:0 0.5mm;"
        "line-height:normal;overflow:visible}\n"
        ".p pre{margin:0;font:12pt 'Courier New','Liberation Mono',monospace;"
        "line-height:4.2333mm}\n"
        ".p svg,.p img{position:absolute}\n"
        ".r{text-align:right;justify-content:flex-end}.c{text-align:center;justify-content:center}"
        "\n"
        ".m{display:flex;align-items:center}.b{display:flex;align-items:flex-end}\n"
        "@media print{body{background:none;padding:0}.p{margin:0;break-after:page}}\n");
    for (size_t i = 0; i < r.fonts.size(); ++i) {
        const FontSpec& f = r.fonts[i];
        // mm() serves here as a plain number formatter; the size is in points.
        css += QStringLiteral(".f%1{font-family:%2;font-size:%3pt")
                   .arg(i)
                   .arg(fontFamilies(f.family))
                   .arg(mm(f.size));
        if (f.bold) css += QStringLiteral(";font-weight:bold");
        if (f.italic) css += QStringLiteral(";font-style:italic");
        if (f.underline) css += QStringLiteral(";text-decoration:underline");
        css += QStringLiteral("}\n");
    }
    return css;
}

// Runs are start and length pairs and must be in ascending order without overlap, because "at"
// moves forward through the text. For "Total 10" with the run (0, 5), Total goes out bold and the
// rest plain. The pieces are escaped one by one, since the positions count unescaped characters.
QString textWithRuns(const Item& it) {
    if (it.bold.empty()) return it.text.toHtmlEscaped();
    QString out;
    int at = 0;
    for (auto [s, n] : it.bold) {
        out += it.text.mid(at, s - at).toHtmlEscaped();
        out += QStringLiteral("<b>") + it.text.mid(s, n).toHtmlEscaped() + QStringLiteral("</b>");
        at = s + n;
    }
    return out + it.text.mid(at).toHtmlEscaped();
}

// Serves one export: the picture maps and the counter belong to a single output file. The report
// is held by reference and must outlive the Writer.
class Writer {
public:
    Writer(const PreparedReport& r, const QString& path, const HtmlOptions& o)
        : r_(r), path_(path), options_(o), file_(path) {}
    void run();

private:
    QString pictureSource(const QImage& image);
    void writePage(int index);
    void put(const QString& s) {
        // Must be UTF-8, the charset declared in the head.
        if (file_.write(s.toUtf8()) < 0) cannotWrite(path_);
    }

    const PreparedReport& r_;
    QString path_;
    HtmlOptions options_;
    QFile file_;
    QHash<qint64, QString> byKey_;       // pictures already written, by image
    QHash<QByteArray, QString> byHash_;  // the same, by content (copies read from a file)
    int pictures_ = 0;
};

// Returns the src for an image and writes each distinct picture once. The cache key is tried first
// because it costs nothing; the content hash then finds equal pictures held in separate images;
// PNG encoding comes last.
QString Writer::pictureSource(const QImage& image) {
    auto known = byKey_.find(image.cacheKey());
    if (known != byKey_.end()) return known.value();
    // With 32 bits a pixel the rows need no padding, so the hash covers pixels alone.
    const QImage img =
        image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32
            ? image
            : image.convertToFormat(QImage::Format_ARGB32);
    // The width is part of the key because equal bytes can form different pictures: 16 pixels of
    // one colour may be 4 by 4 or 8 by 2.
    const QByteArray hash =
        QCryptographicHash::hash(
            QByteArrayView(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes()),
            QCryptographicHash::Md5) +
        QByteArray::number(img.width());
    auto same = byHash_.find(hash);
    // Also records this image's own key, so its next use skips the hashing.
    if (same != byHash_.end()) return byKey_[image.cacheKey()] = same.value();

    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, "PNG");
    QString src;
    if (options_.inlinePictures) {
        src = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    } else {
        const QFileInfo fi(path_);
        // completeBaseName drops just the last suffix: vendas.2.html gets the folder
        // vendas.2_arquivos.
        const QString folder = fi.completeBaseName() + QStringLiteral("_arquivos");
        const QString name = QStringLiteral("imagem%1.png").arg(++pictures_);
        QDir dir = fi.dir();
        if (!dir.exists(folder) && !dir.mkdir(folder)) cannotWrite(dir.filePath(folder));
        QFile f(dir.filePath(folder + QLatin1Char('/') + name));
        // A short write counts as a failure too, so a truncated picture is not linked.
        if (!f.open(QIODevice::WriteOnly) || f.write(png) != png.size()) cannotWrite(f.fileName());
        // The link is relative, so the document and its folder have to be moved together. The file
        // name is plain ASCII and needs no encoding.
        src = QString::fromLatin1(QUrl::toPercentEncoding(folder)) + QLatin1Char('/') + name;
    }
    byHash_.insert(hash, src);
    byKey_.insert(image.cacheKey(), src);
    return src;
}

// Builds the page as one string and writes it at the end. Lines are gathered first into one
// drawing; the other items follow in their order, and since later elements paint over earlier
// ones, the lines lie beneath them.
void Writer::writePage(int index) {
    const PreparedPage& page = r_.pages[index];
    const QString w = mm(page.size.width()), h = mm(page.size.height());
    QString out = QStringLiteral("<div class=\"p\" style=\"width:%1mm;height:%2mm\">\n").arg(w, h);
    if (r_.textColumns > 0) {
        // Character pages as their printer prints them: a 12-point fixed pitch is 2.54 mm a
        // character, six lines to the inch.
        out += QStringLiteral("<pre>") +
               textLines(r_, index).join(QLatin1Char('\n')).toHtmlEscaped() +
               QStringLiteral("</pre>\n</div>\n");
        put(out);
        return;
    }
    // The viewBox equals the page size in millimetres, so coordinates go in unscaled. Widths below
    // 0.1 mm, zero included, are raised to 0.1 so that the line shows.
    QString lines;
    for (const Item& it : page.items) {
        if (it.kind != Item::Line) continue;
        lines +=
            QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke-width=\"%5\"/>")
                .arg(mm(it.rect.left()), mm(it.rect.top()), mm(it.rect.right()),
                     mm(it.rect.bottom()), mm(std::max(0.1, it.lineWidth)));
    }
    if (!lines.isEmpty())
        out += QStringLiteral(
                   "<svg width=\"%1mm\" height=\"%2mm\" viewBox=\"0 0 %1 %2\" "
                   "stroke=\"#000\">%3</svg>\n")
                   .arg(w, h, lines);
    for (const Item& it : page.items) {
        const QString box = QStringLiteral("left:%1mm;top:%2mm;width:%3mm;height:%4mm")
                                .arg(mm(it.rect.left()), mm(it.rect.top()), mm(it.rect.width()),
                                     mm(it.rect.height()));
        if (it.kind == Item::Text) {
            // The font index must match the class numbering in styleSheet. Left and top alignment
            // get no class, being the default placement.
            QString cls = QStringLiteral("f") + QString::number(it.font);
            if (it.align & Qt::AlignRight)
                cls += QStringLiteral(" r");
            else if (it.align & Qt::AlignHCenter)
                cls += QStringLiteral(" c");
            if (it.align & Qt::AlignVCenter)
                cls += QStringLiteral(" m");
            else if (it.align & Qt::AlignBottom)
                cls += QStringLiteral(" b");
            out += QStringLiteral("<div class=\"%1\" style=\"%2\">%3</div>\n")
                       .arg(cls, box, textWithRuns(it));
        } else if (it.kind == Item::Box) {
            // The style sheet's side padding of 0.5mm would make a box narrower than 1 mm come out
            // 1 mm wide, hence padding:0. name() gives the colour without its alpha.
            out += QStringLiteral("<div style=\"%1;padding:0;background:%2\"></div>\n")
                       .arg(box, QColor::fromRgba(it.color).name());
        } else if (it.kind == Item::Picture && !it.image.isNull()) {
            // In folder mode, pictureSource may write the picture's file here, before the page
            // itself is written.
            out += QStringLiteral("<img alt=\"\" src=\"%1\" style=\"%2;object-fit:%3\"/>\n")
                       .arg(pictureSource(it.image), box,
                            it.keepAspect ? QStringLiteral("contain") : QStringLiteral("fill"));
        }
    }
    out += QStringLiteral("</div>\n");
    put(out);
}

// Truncates an existing file at the path before anything is written.
void Writer::run() {
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) cannotWrite(path_);
    put(QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\"/>\n"
                       "<title>%1</title>\n<style>\n%2</style>\n</head>\n<body>\n")
            .arg(r_.displayTitle().toHtmlEscaped(), styleSheet(r_)));
    for (int i = 0; i < r_.pageCount(); ++i) writePage(i);
    put(QStringLiteral("</body>\n</html>\n"));
    // QFile buffers its writes, so a full disk may show up here rather than in put(); the check
    // after close() catches a failure on closing.
    if (!file_.flush()) cannotWrite(path_);
    file_.close();
    if (file_.error() != QFileDevice::NoError) cannotWrite(path_);
}

}  // namespace

// The report and options need to live just for this call, which returns after the file is closed.
void exportHtml(const PreparedReport& r, const QString& path, const HtmlOptions& options) {
    Writer(r, path, options).run();
}

}  // namespace report
