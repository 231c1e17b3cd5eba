/*
 * Shows a prepared report one page at a time in a modal window, and prints, saves, exports or
 * replaces it from there. Navigation, search and zoom change only page_ or zoom_ and then go
 * through render(), which draws the current page of report_ afresh, so the page image, the page
 * label and the text export entry stay in step. The export formats come from one list shared by
 * the whole program, which the constructor reads once to build its menu.
 */
#include "platform/report/PreviewDialog.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "platform/report/HtmlExport.h"
#include "platform/report/Output.h"
#include "platform/report/Painter.h"
#include "platform/report/TextPage.h"
#include "platform/report/XlsxExport.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EscolheArquivo.h"

namespace report {

namespace {

// The list is built on the first call, so a format can be registered from another file's static
// initialiser whatever the order in which they run.
std::vector<Exporter>& registry() {
    static std::vector<Exporter> r{
        {QStringLiteral("Arquivo PDF"), QStringLiteral("Arquivo PDF (*.pdf)"),
         QStringLiteral("pdf"), [](const PreparedReport& r, const QString& p) { exportPdf(r, p); }},
        {QStringLiteral("Imagem JPEG"), QStringLiteral("Imagem JPEG (*.jpg)"),
         QStringLiteral("jpg"),
         [](const PreparedReport& r, const QString& p) { exportImages(r, p, "JPEG"); }},
        {QStringLiteral("Imagem PNG"), QStringLiteral("Imagem PNG (*.png)"), QStringLiteral("png"),
         [](const PreparedReport& r, const QString& p) { exportImages(r, p, "PNG"); }},
        {QStringLiteral("Página HTML"), QStringLiteral("Página HTML (*.html *.htm)"),
         QStringLiteral("html"),
         [](const PreparedReport& r, const QString& p) { exportHtml(r, p); }},
        {QStringLiteral("Planilha do Excel"), QStringLiteral("Planilha do Excel (*.xlsx)"),
         QStringLiteral("xlsx"),
         [](const PreparedReport& r, const QString& p) { exportXlsx(r, p); }},
    };
    return r;
}

constexpr double ScreenDpi = 96;

// The printout's title as a file name: characters no file system takes become a hyphen.
QString suggestedFileName(const PreparedReport& r) {
    QString name = r.displayTitle();
    // Control characters are replaced as well. A title "Vendas: 01/02" gives "Vendas- 01-02", to
    // which askFile() adds the suffix.
    for (QChar& c : name)
        if (QStringView(u"/\\:*?\"<>|").contains(c) || c.unicode() < 32) c = QLatin1Char('-');
    return name;
}
const QString PreparedFilter = QStringLiteral("Relatório preparado (*.crp)");

}  // namespace

// A new format goes after the built-in ones, with no check for duplicates. Growing the vector may
// move its elements, so a reference taken from exporters() must not be kept across this call.
void registerExporter(Exporter e) {
    registry().push_back(std::move(e));
}
const std::vector<Exporter>& exporters() {
    return registry();
}

// The order of construction matters: render() uses the export menu, the page label and the page
// view, so it runs last. The lambdas given to the toolbar run only later, on the user's action,
// and may therefore name widgets that are created further down.
PreviewDialog::PreviewDialog(PreparedReport report, QWidget* parent)
    : QDialog(parent), report_(std::move(report)) {
    setWindowTitle(QStringLiteral("Visualização de Impressão"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 700);

    auto* bar = new QToolBar(this);
    // Each action with its key, declared once: the button shows it in its tip.
    const auto acao = [this, bar](const QString& texto, QList<QKeySequence> teclas, auto&& faz) {
        QAction* a = bar->addAction(texto, this, std::forward<decltype(faz)>(faz));
        a->setShortcuts(teclas);
        // Only the first key goes in the tip, so the list must not be empty: "Primeira" answers to
        // Home and Ctrl+Home but shows Home.
        a->setToolTip(QStringLiteral("%1 (%2)").arg(
            texto, teclas.front().toString(QKeySequence::NativeText)));
        return a;
    };
    acao(QStringLiteral("Imprimir"), {Qt::CTRL | Qt::Key_P}, [this] { print(); });
    acao(QStringLiteral("Abrir"), {Qt::CTRL | Qt::Key_O}, [this] { open(); });
    acao(QStringLiteral("Salvar"), {Qt::CTRL | Qt::Key_S}, [this] { save(); });
    auto* exportButton = new QToolButton(bar);
    exportButton->setText(QStringLiteral("Exportar"));
    exportButton->setPopupMode(QToolButton::InstantPopup);
    exportMenu_ = new QMenu(exportButton);
    // Each action keeps its own copy of the exporter, since the shared list may be reallocated
    // later. A format registered while this dialog is open is missing from its menu.
    for (const Exporter& e : exporters())
        exportMenu_->addAction(e.caption, this, [this, e] { exportAs(e); });
    // Character pages also save as the text their printer receives.
    textExport_ = exportMenu_->addAction(QStringLiteral("Arquivo Texto"), this, [this] {
        exportAs({QStringLiteral("Arquivo Texto"), QStringLiteral("Arquivo Texto (*.txt)"),
                  QStringLiteral("txt"), exportText});
    });
    exportButton->setMenu(exportMenu_);
    bar->addWidget(exportButton);
    bar->addSeparator();
    zoomBox_ = new QComboBox(bar);
    // The item data carries the zoom factor, and 0 stands for "fit to width", which has no fixed
    // factor.
    zoomBox_->addItem(QStringLiteral("Largura da página"), 0.0);
    for (int z : {50, 75, 100, 150, 200})
        zoomBox_->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    // Index 3 is 100%, after the width entry, 50% and 75%, and must agree with the initial zoom_
    // of 1.
    zoomBox_->setCurrentIndex(3);
    // The activated signal comes only from the user's choice, so selecting an entry from code does
    // not change the zoom.
    connect(zoomBox_, &QComboBox::activated, this, [this](int i) {
        double z = zoomBox_->itemData(i).toDouble();
        if (z > 0)
            setZoom(z);
        else
            fitWidth();
    });
    bar->addWidget(zoomBox_);
    bar->addSeparator();
    acao(QStringLiteral("Primeira"), {Qt::Key_Home, Qt::CTRL | Qt::Key_Home},
         [this] { toPageTop(0); });
    acao(QStringLiteral("Anterior"), {Qt::Key_PageUp}, [this] { pageStep(-1); });
    pageLabel_ = new QLabel(bar);
    bar->addWidget(pageLabel_);
    acao(QStringLiteral("Próxima"), {Qt::Key_PageDown}, [this] { pageStep(1); });
    acao(QStringLiteral("Última"), {Qt::Key_End, Qt::CTRL | Qt::Key_End},
         [this] { toPageTop(report_.pageCount() - 1); });
    bar->addSeparator();
    findEdit_ = new QLineEdit(bar);
    findEdit_->setPlaceholderText(QStringLiteral("Localizar"));
    findEdit_->setMaximumWidth(160);
    connect(findEdit_, &QLineEdit::returnPressed, this, [this] { find(findEdit_->text()); });
    bar->addWidget(findEdit_);
    acao(QStringLiteral("Localizar"), {Qt::CTRL | Qt::Key_F}, [this] {
        // From the text: the next page holding it; from elsewhere, the text to type it.
        if (findEdit_->hasFocus() || !findEdit_->text().isEmpty()) find(findEdit_->text());
        findEdit_->setFocus(Qt::ShortcutFocusReason);
        findEdit_->selectAll();
    });
    // Beside the toolbar, not on it: a narrow window moves the toolbar's last buttons into its
    // overflow menu, and closing must never hide there.
    auto* fechar = new QToolButton(this);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    fechar->setText(QStringLiteral("Fechar"));
    fechar->setAutoRaise(true);
    connect(fechar, &QToolButton::clicked, this, &QDialog::accept);

    // A keyboard clerk reaches every button with Tab and presses it with Enter or Space.
    for (QToolButton* b : bar->findChildren<QToolButton*>()) b->setFocusPolicy(Qt::StrongFocus);
    // This button is a child of the dialog, not of the toolbar, so the loop above does not reach
    // it. That loop has to follow the last acao() call, because the toolbar makes a button for
    // each action as it is added.
    fechar->setFocusPolicy(Qt::StrongFocus);

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    // Created without a parent because setWidget() hands it to the scroll area, which then owns
    // it. The area does not resize it, so render() sets its size with adjustSize().
    pageView_ = new QLabel;
    scroll_->setWidget(pageView_);

    auto* topo = new QHBoxLayout;
    topo->setContentsMargins(0, 0, 4, 0);
    topo->addWidget(bar, 1);
    topo->addWidget(fechar);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(topo);
    layout->addWidget(scroll_);
    // The page has the keys: PageDown and PageUp through the pages, Home and End to the first
    // and the last.
    scroll_->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(scroll_);
    render();
}

void PreviewDialog::pageStep(int step) {
    // PageDown scrolls a page taller than the window first, then turns it; so does PageUp.
    QScrollBar* v = scroll_->verticalScrollBar();
    // setValue() stops at the ends of the range. With a range of 0 to 500 and a step of 400,
    // PageDown goes to 400, then to 500, and only the third press turns the page.
    if (step > 0 && v->value() < v->maximum()) {
        v->setValue(v->value() + v->pageStep());
        return;
    }
    if (step < 0 && v->value() > v->minimum()) {
        v->setValue(v->value() - v->pageStep());
        return;
    }
    // setPage() clamps, so on the first or last page the number may not change; the scroll
    // position is then left alone. After a real turn, going back lands at the bottom of the
    // earlier page, so that reading continues upwards. The limits are read after setPage(), as a
    // page of another size changes them.
    const int antes = page_;
    setPage(page_ + step);
    if (page_ != antes) v->setValue(step > 0 ? v->minimum() : v->maximum());
}

void PreviewDialog::toPageTop(int page) {
    // A page is read from its top, however far the last one was scrolled.
    setPage(page);
    scroll_->verticalScrollBar()->setValue(scroll_->verticalScrollBar()->minimum());
}

void PreviewDialog::setPage(int page) {
    // With no pages the upper limit below would be -1, under the lower one, which std::clamp does
    // not allow. This also covers "Última", which asks for page -1 of an empty report.
    if (report_.isEmpty()) return;
    page_ = std::clamp(page, 0, report_.pageCount() - 1);
    render();
}

void PreviewDialog::setZoom(double zoom) {
    // The limits, 10% to 800%, also hold for the factor fitWidth() works out, and keep the image
    // from getting a zero or negative resolution.
    zoom_ = std::clamp(zoom, 0.1, 8.0);
    render();
}

void PreviewDialog::fitWidth() {
    if (report_.isEmpty()) return;
    const double widthMm = report_.pages[page_].size.width();
    // The 20 pixels leave a margin beside the page. With a viewport of 900 and a page 210 mm wide,
    // 880 is divided by the 793.7 pixels the page takes at 96 dpi, for a zoom of about 1.11. The
    // factor is worked out once and does not follow a later resize of the window.
    const int available = scroll_->viewport()->width() - 20;
    setZoom(available / (widthMm * ScreenDpi / 25.4));
}

void PreviewDialog::render() {
    textExport_->setVisible(report_.textColumns > 0);
    pageLabel_->setText(QStringLiteral("Página %1 de %2")
                            .arg(report_.isEmpty() ? 0 : page_ + 1)
                            .arg(report_.pageCount()));
    if (report_.isEmpty()) {
        pageView_->clear();
        return;
    }
    // The page is drawn with the screen's real pixels and then marked with the same ratio, so it
    // stays sharp without growing: at 150% on a screen of ratio 2 it is drawn at 288 dpi but takes
    // the space of 144.
    const qreal ratio = devicePixelRatioF();
    QImage img = pageImage(report_, page_, ScreenDpi * zoom_ * ratio);
    img.setDevicePixelRatio(ratio);
    pageView_->setPixmap(QPixmap::fromImage(img));
    pageView_->adjustSize();
}

bool PreviewDialog::find(const QString& text) {
    if (text.isEmpty()) return false;
    const std::vector<int> pages = report_.find(text);
    if (pages.empty()) {
        ui::showMessage(ui::MessageKind::Information, windowTitle(),
                        QStringLiteral("O texto \"%1\" não foi encontrado.").arg(text));
        return false;
    }
    // The next page holding it; past the last one, the first again.
    auto next = std::upper_bound(pages.begin(), pages.end(), page_);
    setPage(next != pages.end() ? *next : pages.front());
    return true;
}

QString PreviewDialog::askFile(bool saving, const QString& filter, const QString& suffix) {
    // The program's own chooser: Portuguese to the folder type and the dates.
    return ui::escolheArquivo(
        this,
        {saving ? QStringLiteral("Salvar como") : QStringLiteral("Abrir"), filter, suffix,
         saving ? suggestedFileName(report_) + QLatin1Char('.') + suffix : QString(), saving});
}

void PreviewDialog::print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(suggestedFileName(report_));
    QPrintDialog dlg(&printer, this);
    // An empty report still gets the range 1 to 1, so the maximum never falls below the minimum.
    dlg.setMinMax(1, std::max(1, report_.pageCount()));
    dlg.setOption(QAbstractPrintDialog::PrintPageRange);
    if (ui::execModal(dlg) != QDialog::Accepted) return;
    report::print(report_, printer);
}

void PreviewDialog::save() {
    QString path = askFile(true, PreparedFilter, QStringLiteral("crp"));
    if (path.isEmpty()) return;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path).toStdString());
    report_.save(f);
}

void PreviewDialog::open() {
    QString path = askFile(false, PreparedFilter, QStringLiteral("crp"));
    if (path.isEmpty()) return;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Não foi possível abrir o arquivo %1.").arg(path).toStdString());
    // If load() throws, the assignment does not happen and the report on the screen stays. The
    // page goes back to 0 because the old number may lie beyond the new report's last page; the
    // zoom is kept.
    report_ = PreparedReport::load(f);
    page_ = 0;
    render();
}

void PreviewDialog::exportAs(const Exporter& e) {
    QString path = askFile(true, e.filter, e.suffix);
    if (!path.isEmpty()) e.write(report_, path);
}

}  // namespace report
