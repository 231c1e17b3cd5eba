/*
 * Sends a prepared report out as a PDF, as one image per page or to a printer. The PDF and printer
 * paths meet in paintAll, which gives each page its own paper and leaves the drawing to paintPage;
 * images go through pageImage one by one. A character report bound for a printer's queue leaves
 * through printText instead. printDirect readies a printer, using the setup kept in directSetup if
 * there is one, and hands it to print.
 */
#include "platform/report/Output.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <stdexcept>

#include "platform/report/Painter.h"
#include "platform/report/TextPage.h"

namespace report {

namespace {

// Empty until setDirectPrinterSetup stores a setup; printDirect takes empty to mean the system's
// default printer.
PrinterSetup& directSetup() {
    static PrinterSetup s;
    return s;
}

QPageLayout layoutOf(const PreparedPage& p) {
    QSizeF mm = p.size;
    // By the page's own flag: a roll shorter than it is wide still prints upright.
    const bool landscape = p.landscape;
    // Paper is described upright and the orientation turns it: a 297 x 210 landscape page becomes
    // 210 x 297 here, can then match A4, and prints as 297 x 210 again.
    if (landscape) mm.transpose();
    QPageSize size =
        p.paperCode == 9 && qAbs(mm.width() - 210) < 0.5 && qAbs(mm.height() - 297) < 0.5
            ? QPageSize(QPageSize::A4)
            : QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(), QPageLayout::Millimeter);
}

[[noreturn]] void cannotWrite(const QString& path) {
    throw std::runtime_error(
        QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path).toStdString());
}

// Pages on any paged device, each with its own paper.
template <class Device>
void paintAll(const PreparedReport& r, Device& dev, const std::vector<int>& pages, int copies,
              const QString& path) {
    if (pages.empty()) return;
    // The first page's paper must be set before painting begins; later pages set theirs just
    // before newPage, which starts the page with it.
    dev.setPageLayout(layoutOf(r.pages[pages.front()]));
    QPainter p;
    if (!p.begin(&dev)) cannotWrite(path);
    bool first = true;
    for (int c = 0; c < copies; ++c)
        for (int page : pages) {
            if (!first) {
                dev.setPageLayout(layoutOf(r.pages[page]));
                dev.newPage();
            }
            first = false;
            paintPage(r, page, p, dev.resolution());
        }
    // Output may be completed only as the painter ends, so a failure here is reported like one at
    // the start.
    if (!p.end()) cannotWrite(path);
}

std::vector<int> allPages(const PreparedReport& r) {
    std::vector<int> v(r.pageCount());
    for (int i = 0; i < r.pageCount(); ++i) v[i] = i;
    return v;
}

}  // namespace

void exportPdf(const PreparedReport& r, const QString& path) {
    QPdfWriter w(path);
    w.setResolution(600);
    w.setCreator(QStringLiteral("Corvane"));
    w.setTitle(r.displayTitle());
    paintAll(r, w, allPages(r), 1, path);
}

QStringList exportImages(const PreparedReport& r, const QString& path, const char* format,
                         double dpi, int quality) {
    QStringList files;
    QFileInfo fi(path);
    for (int i = 0; i < r.pageCount(); ++i) {
        QString file = r.pageCount() == 1 ? path
                                          : fi.dir().filePath(QStringLiteral("%1_%2.%3")
                                                                  .arg(fi.completeBaseName())
                                                                  .arg(i + 1)
                                                                  .arg(fi.suffix()));
        QImageWriter w(file, format);
        w.setQuality(quality);
        // A failure stops the export; the images already written stay on disk.
        if (!w.write(pageImage(r, i, dpi))) cannotWrite(file);
        files << file;
    }
    return files;
}

void print(const PreparedReport& r, QPrinter& printer) {
    // Character pages go to a printer's queue as raw text; to a file they are drawn.
    if (r.textColumns > 0 && printer.outputFileName().isEmpty()) {
        printText(r, printer.printerName(), printer.copyCount());
        return;
    }
    std::vector<int> pages;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        // The printer counts pages from 1, the report from 0: pages 2 to 9 of a five-page report
        // give 1, 2, 3, 4.
        for (int i = printer.fromPage(); i <= std::min(printer.toPage(), r.pageCount()); ++i)
            pages.push_back(i - 1);
    } else {
        pages = allPages(r);
    }
    int copies = 1;
    if (!printer.supportsMultipleCopies() || printer.outputFormat() == QPrinter::PdfFormat) {
        copies = std::max(1, printer.copyCount());
        // paintAll repeats the whole set itself, so the printer's own count drops to 1; otherwise
        // the copies could multiply.
        printer.setCopyCount(1);
    }
    printer.setFullPage(true);
    printer.setDocName(r.displayTitle());
    paintAll(r, printer, pages, copies,
             printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName());
}

void printDirect(const PreparedReport& r, int copies) {
    if (r.textColumns > 0) {
        printText(r, QPrinterInfo::defaultPrinterName(), copies);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (directSetup()) {
        directSetup()(printer);
    } else if (QPrinterInfo::defaultPrinter().isNull()) {
        throw std::runtime_error("Nenhuma impressora padrão está instalada neste computador.");
    }
    // Comes after the setup has run, so the caller's count replaces one the setup chose.
    printer.setCopyCount(std::max(1, copies));
    print(r, printer);
}

PrinterSetup setDirectPrinterSetup(PrinterSetup setup) {
    PrinterSetup old = std::move(directSetup());
    directSetup() = std::move(setup);
    return old;
}

}  // namespace report
