#pragma once
#include <QImage>

#include "platform/report/Prepared.h"

class QPainter;

namespace report {

// Draws a prepared page on any device (preview image, printer, PDF): positions scale by the
// device's resolution, fonts keep their point sizes. `origin` is the page's top-left in device
// pixels. Nothing is laid out again here.
void paintPage(const PreparedReport& r, int page, QPainter& p, double dpi, QPointF origin = {});

// The page as an image at `dpi`, on white.
QImage pageImage(const PreparedReport& r, int page, double dpi);

}  // namespace report
