#pragma once
#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include "platform/report/Layout.h"

namespace report {

// Makes the layouts' font names resolve to installed fonts of the same metrics (Tahoma from
// the Wine fonts, Arial and Courier New from Liberation). Idempotent; the engine calls it.
void registerFonts();

QFont toQFont(const FontSpec& f);

// Text measured in millimetres, independent of the screen; one per font, cached.
class TextMeasure {
public:
    static const TextMeasure& of(const FontSpec& f);
    double lineHeight() const { return lineHeight_; }
    double ascent() const { return ascent_; }
    double width(const QString& text) const;
    // No text of n characters is wider than n times this.
    double widestChar() const { return widest_; }

private:
    explicit TextMeasure(const FontSpec& f);
    QFont font_;
    QFontMetricsF metrics_;
    double lineHeight_ = 0, ascent_ = 0, widest_ = 0;
};

}  // namespace report
