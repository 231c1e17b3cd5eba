/*
 * Turns a layout's font description into a QFont and measures text with it in millimetres.
 * TextMeasure::of is the way in: it registers the font names, builds the measure on first use and
 * hands out the same one afterwards. Metrics are taken against a one-pixel image with a fixed
 * resolution, so results do not follow the screen's.
 */
#include "platform/report/Fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <map>
#include <tuple>

namespace report {

namespace {
// Metrics come back in dots of this size: 300 dots are 300 * 25.4 / 600 = 12.7 mm.
constexpr int MeasureDpi = 600;

QPaintDevice& measureDevice() {
    static QImage img = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        // QImage takes dots per metre, and an inch is 0.0254 m.
        i.setDotsPerMeterX(qRound(MeasureDpi / 0.0254));
        i.setDotsPerMeterY(qRound(MeasureDpi / 0.0254));
        return i;
    }();
    return img;
}
}  // namespace

void registerFonts() {
    static bool done = false;
    if (done) return;
    done = true;
    // The Wine files are loaded when no Tahoma is installed; files that do not exist are passed
    // over.
    if (!QFontDatabase::families().contains(QStringLiteral("Tahoma"))) {
        const QStringList folders{QStringLiteral("/usr/share/wine/fonts"),
                                  QStringLiteral("/usr/share/fonts/truetype/wine")};
        for (const QString& f : folders)
            for (const QString& file :
                 {QStringLiteral("tahoma.ttf"), QStringLiteral("tahomabd.ttf")})
                if (QFile::exists(QDir(f).filePath(file)))
                    QFontDatabase::addApplicationFont(QDir(f).filePath(file));
    }
    // Qt turns to a substitute when the family itself is not found, so these entries do not
    // displace an installed font.
    const std::pair<const char*, const char*> subs[] = {{"Arial", "Liberation Sans"},
                                                        {"Courier New", "Liberation Mono"},
                                                        {"Times New Roman", "Liberation Serif"},
                                                        {"Tahoma", "Liberation Sans"}};
    for (auto [name, sub] : subs)
        QFont::insertSubstitution(QString::fromLatin1(name), QString::fromLatin1(sub));
}

QFont toQFont(const FontSpec& f) {
    // The Wine Tahoma Bold draws thinner strokes than its regular face; the Arial substitute's
    // bold is a true heavy face, so bold Tahoma text prints in it.
    const bool heavier =
        f.bold && f.family.compare(QLatin1String("Tahoma"), Qt::CaseInsensitive) == 0;
    QFont q(heavier ? QStringLiteral("Liberation Sans") : f.family);
    q.setPointSizeF(f.size);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    // Unhinted outlines measure the same at every resolution, so the preview, the printer and
    // the PDF break lines where the engine did.
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setKerning(false);
    return q;
}

// metrics_ is built from font_, so font_ must stay declared before it in the class.
TextMeasure::TextMeasure(const FontSpec& f) : font_(toQFont(f)), metrics_(font_, &measureDevice()) {
    lineHeight_ = metrics_.lineSpacing() * 25.4 / MeasureDpi;
    ascent_ = metrics_.ascent() * 25.4 / MeasureDpi;
    widest_ = metrics_.maxWidth() * 25.4 / MeasureDpi;
}

double TextMeasure::width(const QString& text) const {
    return metrics_.horizontalAdvance(text) * 25.4 / MeasureDpi;
}

// The key must cover every field toQFont reads, or two different fonts would share one measure.
// Entries are not freed, so returned references stay valid. The map has no lock: calls must not
// overlap between threads.
const TextMeasure& TextMeasure::of(const FontSpec& f) {
    static std::map<std::tuple<QString, double, bool, bool, bool>, TextMeasure*> cache;
    auto key = std::make_tuple(f.family, f.size, f.bold, f.italic, f.underline);
    auto it = cache.find(key);
    if (it == cache.end()) {
        // Must come before the constructor, whose metrics depend on how the family name resolves.
        registerFonts();
        it = cache.emplace(key, new TextMeasure(f)).first;
    }
    return *it->second;
}

}  // namespace report
