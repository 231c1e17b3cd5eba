/*
 * Looks things up in a prepared report and turns it into a binary stream and back. save writes a
 * header, the fonts, the pages with their items and then the row stream, each list preceded by its
 * count; load reads the same fields in the same order and uses the stored version to skip those an
 * older file lacks. writeValue and readValue do the same for the typed value of a row's cell. A
 * field added to one side needs its twin on the other, behind a new version number.
 */
#include "platform/report/Prepared.h"

#include <QDataStream>

namespace report {

// Equal fonts share one entry, and a new one goes to the end. Items keep the returned index, so
// entries must not be reordered or removed once items refer to them.
quint16 PreparedReport::fontIndex(const FontSpec& f) {
    for (size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i] == f) return quint16(i);
    fonts.push_back(f);
    return quint16(fonts.size() - 1);
}

// The pointers lead into the page's own items and hold only while that list is unchanged. A page
// out of range gives an empty result.
std::vector<const Item*> PreparedReport::named(int page, const QString& name) const {
    std::vector<const Item*> out;
    if (page < 0 || page >= pageCount()) return out;
    for (const Item& i : pages[page].items)
        if (i.name.compare(name, Qt::CaseInsensitive) == 0) out.push_back(&i);
    return out;
}

QString PreparedReport::pageText(int page) const {
    QStringList lines;
    if (page >= 0 && page < pageCount())
        for (const Item& i : pages[page].items)
            if (i.kind == Item::Text) lines << i.text;
    return lines.join(QLatin1Char('\n'));
}

// Each page appears once, in ascending order, as the scan leaves a page at its first match. The
// match must lie within one text item, so a phrase split over two lines is not found. An empty
// text matches each page that has a text item.
std::vector<int> PreparedReport::find(const QString& text) const {
    std::vector<int> out;
    for (int p = 0; p < pageCount(); ++p)
        for (const Item& i : pages[p].items)
            if (i.kind == Item::Text && i.text.contains(text, Qt::CaseInsensitive)) {
                out.push_back(p);
                break;
            }
    return out;
}

namespace {
constexpr quint32 Magic = 0x43525054;  // "CRPT"
// 2: the row stream follows the pages (version 1 files open without it).
// 3: items carry a colour (boxes).
constexpr quint16 Version = 4;

// A type byte, then a payload whose form depends on it; null has the byte alone. The byte is the
// enumerator's number, so renumbering db::Value::Type would make existing files read wrongly.
void writeValue(QDataStream& out, const db::Value& v) {
    using T = db::Value::Type;
    const T t = v.type() == T::Blob ? T::Null : v.type();  // pictures live in the pages
    out << quint8(t);
    switch (t) {
        case T::Int: out << qint64(v.toInt()); break;
        // The scaled integer keeps the amount exact, with no trip through floating point.
        case T::Currency: out << qint64(v.toCurrency().scaled()); break;
        case T::Double: out << v.toDouble(); break;
        case T::Text: out << v.toString(); break;
        case T::Date: out << v.toDate(); break;
        case T::Time: out << v.toTime(); break;
        case T::DateTime: out << v.toDateTime(); break;
        default: break;
    }
}

db::Value readValue(QDataStream& in) {
    using T = db::Value::Type;
    quint8 t = 0;
    in >> t;
    switch (T(t)) {
        case T::Null: return {};
        case T::Int: {
            qint64 i = 0;
            in >> i;
            return i;
        }
        case T::Currency: {
            qint64 c = 0;
            in >> c;
            return db::Currency::fromScaled(c);
        }
        case T::Double: {
            double d = 0;
            in >> d;
            return d;
        }
        case T::Text: {
            QString s;
            in >> s;
            return s;
        }
        case T::Date: {
            QDate d;
            in >> d;
            return d;
        }
        case T::Time: {
            QTime d;
            in >> d;
            return d;
        }
        case T::DateTime: {
            QDateTime d;
            in >> d;
            return d;
        }
        // An unknown type leaves the payload's length unknown, so nothing after it could be read
        // in step; the status makes load reject the file.
        default: in.setStatus(QDataStream::ReadCorruptData); return {};
    }
}
}  // namespace

void PreparedReport::save(QIODevice& dev) const {
    QDataStream out(&dev);
    // Fixes how Qt types such as dates, fonts' strings and images are encoded, whichever Qt 6
    // runs; load sets the same.
    out.setVersion(QDataStream::Qt_6_0);
    out << Magic << Version << name << qint32(textColumns) << quint32(fonts.size());
    for (const FontSpec& f : fonts) out << f.family << f.size << f.bold << f.italic << f.underline;
    out << quint32(pages.size());
    for (const PreparedPage& p : pages) {
        out << p.size << p.landscape << qint32(p.paperCode) << quint32(p.items.size());
        for (const Item& i : p.items) {
            out << quint8(i.kind) << i.font << qint32(i.align) << i.rect << i.text << i.name
                << i.lineWidth << i.keepAspect << quint32(i.color) << quint32(i.bold.size());
            for (auto [s, n] : i.bold) out << qint32(s) << qint32(n);
            out << i.module << i.moduleOffset;
            // The flag tells load whether an image follows, so items without one cost a single
            // byte here.
            out << bool(!i.image.isNull());
            if (!i.image.isNull()) out << i.image;
        }
    }
    out << quint32(rows.size());
    for (const StreamRow& row : rows) {
        out << qint32(row.page) << qint32(row.bandType) << row.band << quint32(row.cells.size());
        for (const StreamCell& c : row.cells) {
            out << c.name << c.text << c.x << c.width << qint32(c.align) << c.y;
            writeValue(out, c.value);
            out << c.format;
        }
    }
}

PreparedReport PreparedReport::load(QIODevice& dev) {
    QDataStream in(&dev);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint16 version = 0;
    in >> magic >> version;
    // save writes the current version only, while load takes versions 1 to 4; a newer file is
    // refused, as its fields would be unknown.
    if (magic != Magic || version < 1 || version > Version)
        throw LayoutError(QStringLiteral("O arquivo não é um relatório preparado."));
    PreparedReport r;
    qint32 cols = 0;
    quint32 n = 0;
    in >> r.name >> cols >> n;
    r.textColumns = cols;
    // The status check ends the loop at the first failed read, so a damaged count cannot keep it
    // running through billions of empty entries.
    for (quint32 k = 0; k < n && in.status() == QDataStream::Ok; ++k) {
        FontSpec f;
        in >> f.family >> f.size >> f.bold >> f.italic >> f.underline;
        r.fonts.push_back(f);
    }
    in >> n;
    for (quint32 k = 0; k < n && in.status() == QDataStream::Ok; ++k) {
        PreparedPage p;
        qint32 code = 0;
        quint32 count = 0;
        in >> p.size >> p.landscape >> code >> count;
        p.paperCode = code;
        for (quint32 j = 0; j < count && in.status() == QDataStream::Ok; ++j) {
            Item i;
            quint8 kind = 0;
            qint32 align = 0;
            quint32 runs = 0;
            in >> kind >> i.font >> align >> i.rect >> i.text >> i.name >> i.lineWidth >>
                i.keepAspect;
            // Older files hold no colour, and their items keep the opaque black default.
            if (version >= 3) {
                quint32 color = 0;
                in >> color;
                i.color = color;
            }
            in >> runs;
            // The number is checked before the cast, since paintPage chooses how to draw by kind.
            if (kind > Item::Box) in.setStatus(QDataStream::ReadCorruptData);
            i.kind = Item::Kind(kind);
            i.align = align;
            for (quint32 b = 0; b < runs && in.status() == QDataStream::Ok; ++b) {
                qint32 s = 0, len = 0;
                in >> s >> len;
                i.bold.emplace_back(s, len);
            }
            // Version 4 added the barcode measures. In older files they stay 0, and paintPage
            // draws such bars and digits as plain boxes and text.
            if (version >= 4) in >> i.module >> i.moduleOffset;
            bool hasImage = false;
            in >> hasImage;
            if (hasImage) in >> i.image;
            // paintPage indexes the fonts by this number without a check: with two fonts, a text
            // item may hold 0 or 1. Other kinds don't use it.
            if (i.font >= r.fonts.size() && i.kind == Item::Text)
                in.setStatus(QDataStream::ReadCorruptData);
            p.items.push_back(std::move(i));
        }
        r.pages.push_back(std::move(p));
    }
    // A version 1 file ends with its pages, so its report has no rows.
    if (version >= 2) {
        in >> n;
        for (quint32 k = 0; k < n && in.status() == QDataStream::Ok; ++k) {
            StreamRow row;
            qint32 page = 0, type = 0;
            quint32 count = 0;
            in >> page >> type >> row.band >> count;
            row.page = page;
            row.bandType = BandType(type);
            for (quint32 j = 0; j < count && in.status() == QDataStream::Ok; ++j) {
                StreamCell c;
                qint32 align = 0;
                in >> c.name >> c.text >> c.x >> c.width >> align >> c.y;
                c.align = align;
                c.value = readValue(in);
                in >> c.format;
                row.cells.push_back(std::move(c));
            }
            r.rows.push_back(std::move(row));
        }
    }
    // The stream keeps its first error, so this one check covers the reads above; a partly read
    // report is never returned.
    if (in.status() != QDataStream::Ok)
        throw LayoutError(QStringLiteral("O arquivo do relatório preparado está danificado."));
    return r;
}

}  // namespace report
