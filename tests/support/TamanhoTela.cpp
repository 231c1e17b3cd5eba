#include "tests/support/TamanhoTela.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include "core/controls/ConfereCampos.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/ScrollPanel.h"

namespace test {

namespace {

// 768 px less a 28-px taskbar; the frame of a window manager such as openbox: a title bar of at
// most 28 px and borders of 4 px.
constexpr int kLargura = 1366, kAltura = 740, kTitulo = 28, kBorda = 4;

// The size the window takes when shown: as its form resized it, never below its layout's least;
// one whose content scrolls is shrunk to the screen, down to that least (shown, it has taken
// what this platform's screen offers with this platform's thin frame, and holds that size).
QSize tamanho(QWidget& w) {
    if (QLayout* l = w.layout()) l->activate();
    const QSize minimo = w.minimumSizeHint().expandedTo(w.minimumSize());
    if (w.findChild<ui::ScrollPanel*>())
        return w.isVisible() ? QSize(w.width(), w.minimumSizeHint().height()) : minimo;
    if (w.isVisible()) return w.size().expandedTo(minimo);
    if (w.testAttribute(Qt::WA_Resized)) return w.size().expandedTo(minimo);
    return w.sizeHint().expandedTo(minimo);
}

}  // namespace

QString NaoCabeNaTela(const QString& nome, QWidget& w) {
    const QSize s = tamanho(w);
    if (s.width() + 2 * kBorda <= kLargura && s.height() + kTitulo + 2 * kBorda <= kAltura)
        return {};
    return QStringLiteral("%1 (%2): %3x%4")
        .arg(nome, QString::fromLatin1(w.metaObject()->className()))
        .arg(s.width())
        .arg(s.height());
}

QString ForaDaTela(const QString& nome, const QWidget& w) {
    const QScreen* tela = w.screen();
    if (!tela) return nome + QStringLiteral(": sem tela");
    const QRect sala = tela->availableGeometry();
    if (sala.contains(w.frameGeometry())) return {};
    const QRect g = w.geometry();
    return QStringLiteral("%1: %2x%3 em (%4,%5), tela %6x%7")
        .arg(nome)
        .arg(g.width())
        .arg(g.height())
        .arg(g.x())
        .arg(g.y())
        .arg(sala.width())
        .arg(sala.height());
}

QStringList TotaisForaDaVista(QWidget& janela) {
    QStringList fora;
    // Rows shown or hidden a moment ago are laid out first (the panel's content, then the panel).
    for (int i = 0; i < 2; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (QLayout* l = janela.layout()) l->activate();
    for (ui::ScrollPanel* p : janela.findChildren<ui::ScrollPanel*>()) {
        if (p->window() != &janela || !p->isVisibleTo(&janela) || !p->widget()) continue;
        if (QLayout* l = p->widget()->layout()) l->activate();
        // What the panel shows of its content, in the content's coordinates.
        const QRect vista(-p->widget()->pos(), p->viewport()->size());
        for (QWidget* w : p->widget()->findChildren<QWidget*>()) {
            if (!zk::ehTotalGravado(w) || !w->isVisibleTo(&janela)) continue;
            const QRect g(w->mapTo(p->widget(), QPoint()), w->size());
            if (!vista.contains(g))
                fora << QStringLiteral("%1 em %2..%3, vista de %4 a %5")
                            .arg(w->objectName())
                            .arg(g.top())
                            .arg(g.bottom())
                            .arg(vista.top())
                            .arg(vista.bottom());
        }
    }
    return fora;
}

QStringList ColunasForaDaBorda(QWidget& janela) {
    QStringList fora;
    for (ui::DbGrid* g : janela.findChildren<ui::DbGrid*>()) {
        if (g->window() != &janela || !g->isVisibleTo(&janela) || !g->model()) continue;
        int soma = 0;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (!g->isColumnHidden(c)) soma += g->columnWidth(c);
        if (soma > g->viewport()->width())
            fora << QStringLiteral("%1: colunas de %2 px em %3 px")
                        .arg(g->objectName())
                        .arg(soma)
                        .arg(g->viewport()->width());
    }
    return fora;
}

}  // namespace test
