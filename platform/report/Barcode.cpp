#include "platform/report/Barcode.h"

#include "platform/report/Fonts.h"

namespace report {

namespace {

// Set A (odd parity) of the left half; the right half's set C is its complement and set B (even
// parity) is set C read backwards.
constexpr const char* SetA[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                  "0110001", "0101111", "0111011", "0110111", "0001011"};
// EAN-13's first digit is not drawn: it chooses the sets of the six left digits ('B' = set B).
constexpr const char* Parity[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                    "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};

// EAN-13 leaves room for its leading digit this many modules wide left of the start guard.
constexpr int LeadModules = 7;
// Guard bars reach this many modules below the others.
constexpr int GuardDrop = 5;
// The painter keeps text this far inside its box: digit boxes are widened by it.
constexpr double TextGap = 0.5;

QString setC(int d) {
    QString s = QString::fromLatin1(SetA[d]);
    for (QChar& c : s) c = c == QLatin1Char('1') ? QLatin1Char('0') : QLatin1Char('1');
    return s;
}

QString setB(int d) {
    QString s = setC(d);
    std::reverse(s.begin(), s.end());
    return s;
}

int digit(const QString& s, int i) {
    return s[i].unicode() - u'0';
}

}  // namespace

QString eanError(const QString& code, bool ean8Only) {
    const QString t = code.trimmed();
    const QString shown = QStringLiteral("O código de barras \"%1\"").arg(t);
    if (ean8Only && t.size() != 8)
        return shown + QStringLiteral(" não é um EAN-8: deve ter 8 dígitos.");
    if (t.size() != 13 && t.size() != 8)
        return shown + QStringLiteral(" não é um EAN: deve ter 13 dígitos (EAN-13) ou 8 (EAN-8).");
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return shown + QStringLiteral(" não é um EAN: deve ter somente dígitos.");
    // Weights 3 and 1 alternate from the digit next to the check digit leftwards.
    int sum = 0;
    for (int i = int(t.size()) - 2, w = 3; i >= 0; --i, w = 4 - w) sum += digit(t, i) * w;
    const int check = (10 - sum % 10) % 10;
    if (digit(t, int(t.size()) - 1) != check)
        return shown +
               QStringLiteral(" não é um EAN: o dígito verificador deveria ser %1.").arg(check);
    return {};
}

QString eanModules(const QString& code, bool ean8Only) {
    if (QString e = eanError(code, ean8Only); !e.isEmpty()) throw LayoutError(e);
    const QString t = code.trimmed();
    const bool ean8 = t.size() == 8;
    const int half = ean8 ? 4 : 6, first = ean8 ? 0 : 1;
    const char* parity = ean8 ? "AAAA" : Parity[digit(t, 0)];
    QString m = QStringLiteral("101");
    for (int i = 0; i < half; ++i) {
        const int d = digit(t, first + i);
        m += parity[i] == 'A' ? QString::fromLatin1(SetA[d]) : setB(d);
    }
    m += QStringLiteral("01010");
    for (int i = 0; i < half; ++i) m += setC(digit(t, first + half + i));
    m += QStringLiteral("101");
    return m;
}

std::vector<Item> layoutBarcode(const QString& code, const BarcodeSpec& spec, const QRectF& area,
                                quint16 font, std::vector<FontSpec>& fonts, const QString& name) {
    std::vector<Item> out;
    if (code.trimmed().isEmpty()) return out;
    const QString modules = eanModules(code, spec.ean8Only);
    const QString digits = code.trimmed();
    const bool ean8 = digits.size() == 8;
    const int lead = ean8 ? 0 : LeadModules;
    const int total = lead + int(modules.size());
    const double x = spec.module > 0 ? spec.module : area.width() / total;
    const double left = area.left() + (area.width() - total * x) / 2 + lead * x;

    // A digit takes at most 5.5 of its 7 modules, so a module and a half of space parts it
    // from its neighbours and from the guards.
    FontSpec fontSpec = fonts[font];
    const double digitW = TextMeasure::of(fontSpec).width(QStringLiteral("0"));
    if (digitW > 5.5 * x) {
        fontSpec.size = std::max(4.0, std::floor(fontSpec.size * 5.5 * x / digitW * 4) / 4);
        auto it = std::find(fonts.begin(), fonts.end(), fontSpec);
        font = quint16(it - fonts.begin());
        if (it == fonts.end()) fonts.push_back(fontSpec);
    }
    const double textHeight = TextMeasure::of(fontSpec).lineHeight();
    const double barBottom = std::max(area.top(), area.bottom() - textHeight);
    const double guardBottom = std::min(area.bottom(), barBottom + GuardDrop * x);
    // Guards: start, centre and end, the only bars that reach below the digits' top.
    const int centre = int(modules.size()) / 2;
    auto isGuard = [&](int m) {
        return m < 3 || m >= int(modules.size()) - 3 || (m >= centre - 2 && m <= centre + 2);
    };
    for (int m = 0; m < modules.size();) {
        if (modules[m] != QLatin1Char('1')) {
            ++m;
            continue;
        }
        int end = m;
        while (end < modules.size() && modules[end] == QLatin1Char('1')) ++end;
        Item bar;
        bar.kind = Item::Box;
        bar.name = name;
        bar.rect = QRectF(left + m * x, area.top(), (end - m) * x,
                          (isGuard(m) ? guardBottom : barBottom) - area.top());
        bar.module = x;
        bar.moduleOffset = (m + lead) * x;
        bar.lineWidth = total * x;  // the whole symbol, for centring after snapping
        out.push_back(std::move(bar));
        m = end;
    }

    // Each digit centred on the seven modules it encodes; EAN-13's first left of the start guard.
    auto addDigit = [&](int i, double cellLeft) {
        Item d;
        d.kind = Item::Text;
        d.name = name;
        d.font = font;
        d.align = int(Qt::AlignHCenter | Qt::AlignTop);
        d.rect = QRectF(cellLeft - TextGap, barBottom, 7 * x + 2 * TextGap, textHeight);
        d.text = digits.mid(i, 1);
        // Printed on the bars' snapped module, as the bars are.
        d.module = x;
        d.moduleOffset = cellLeft - (left - lead * x);
        d.lineWidth = total * x;
        out.push_back(std::move(d));
    };
    const int half = ean8 ? 4 : 6, first = ean8 ? 0 : 1;
    if (!ean8) addDigit(0, left - lead * x);
    for (int i = 0; i < half; ++i) addDigit(first + i, left + (3 + 7 * i) * x);
    for (int i = 0; i < half; ++i)
        addDigit(first + half + i, left + (3 + 7 * half + 5 + 7 * i) * x);
    return out;
}

}  // namespace report
