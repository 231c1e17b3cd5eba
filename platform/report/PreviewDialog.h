#pragma once
#include <QDialog>
#include <functional>

#include "platform/report/Prepared.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QToolButton;

namespace report {

// A file format the preview's export menu offers. PDF, JPEG, PNG, HTML and xlsx are built in;
// other formats register themselves.
struct Exporter {
    QString caption;  // menu text
    QString filter;   // file dialog filter, "Arquivo PDF (*.pdf)"
    QString suffix;   // "pdf"
    std::function<void(const PreparedReport&, const QString& path)> write;
};
void registerExporter(Exporter e);
const std::vector<Exporter>& exporters();

// The modal report preview: page navigation, zoom, find, print (print dialog and copies),
// save and open of a prepared report, export.
class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit PreviewDialog(PreparedReport report, QWidget* parent = nullptr);

    const PreparedReport& report() const { return report_; }
    int currentPage() const { return page_; }  // from 0
    void setPage(int page);
    double zoom() const { return zoom_; }  // 1.0 = actual size
    void setZoom(double zoom);
    void fitWidth();
    // The next page from the current one holding `text`; false (and a message) when none.
    bool find(const QString& text);

    // The toolbar's actions; each asks for what it needs through the dialog seam.
    void print();
    void save();
    void open();
    void exportAs(const Exporter& e);

    QMenu* exportMenu() const { return exportMenu_; }
    QComboBox* zoomBox() const { return zoomBox_; }
    QLineEdit* findEdit() const { return findEdit_; }

    // PageDown (1) or PageUp (-1): through the page first, then to the next or previous one.
    void pageStep(int step);
    // Home and End: the first or the last page, shown from its top.
    void toPageTop(int page);

private:
    void render();
    QString askFile(bool save, const QString& filter, const QString& suffix);

    PreparedReport report_;
    int page_ = 0;
    double zoom_ = 1;
    QScrollArea* scroll_;
    QLabel* pageView_;
    QLabel* pageLabel_;
    QComboBox* zoomBox_;
    QLineEdit* findEdit_;
    QMenu* exportMenu_;
    QAction* textExport_;
};

}  // namespace report
