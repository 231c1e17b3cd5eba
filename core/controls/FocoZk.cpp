#include "core/controls/FocoZk.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFont>
#include <QHideEvent>
#include <QWidget>

namespace zk {
namespace {

int saidasEmCurso = 0;
QList<FocoZk*> entradasPendentes;

}  // namespace

QFont fonteZk(const QString& familia, int pontos, bool negrito) {
    QFont f(familia);
    f.setPointSize(pontos);
    f.setBold(negrito);
    return f;
}

// Lets the control handle its event first, as its own handler would, then enters or leaves.
class FocoZk::Filtro : public QObject {
public:
    explicit Filtro(FocoZk& foco) : foco_(foco) {}
    bool eventFilter(QObject* alvo, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (alvo != foco_.dono_ ||
            (t != QEvent::FocusIn && t != QEvent::FocusOut && t != QEvent::Hide))
            return false;
        static_cast<QObject*>(foco_.dono_)->event(e);
        if (t == QEvent::FocusIn)
            foco_.focusIn(static_cast<QFocusEvent*>(e));
        else if (t == QEvent::FocusOut)
            foco_.focusOut(static_cast<QFocusEvent*>(e));
        else
            foco_.hidden(static_cast<QHideEvent*>(e));
        return true;
    }

private:
    FocoZk& foco_;
};

FocoZk::FocoZk(QWidget* dono, QList<QPalette::ColorRole> papeis, QColor corFoco, QColor corNormal)
    : dono_(dono),
      papeis_(std::move(papeis)),
      corFoco_(corFoco),
      corNormal_(corNormal),
      filtro_(std::make_unique<Filtro>(*this)) {
    if (corNormal_.isValid()) pinta(corNormal_);
    dono_->installEventFilter(filtro_.get());
}

FocoZk::~FocoZk() {
    paraDeAguardar();
    entradasPendentes.removeAll(this);
}

void FocoZk::pinta(const QColor& cor) {
    QPalette p = dono_->palette();
    for (QPalette::ColorRole papel : papeis_) p.setColor(papel, cor);
    dono_->setPalette(p);
}

void FocoZk::focusIn(QFocusEvent*) {
    paraDeAguardar();
    if (dentro_) return;  // the window came back, the control never left
    if (saidasEmCurso > 0) {
        if (!entradasPendentes.contains(this)) entradasPendentes.append(this);
        return;
    }
    entra();
}

void FocoZk::entra() {
    dentro_ = true;
    anterior_ = dono_->palette();
    pinta(corFoco_);
    if (aoEntrar) aoEntrar();
}

void FocoZk::focusOut(QFocusEvent* e) {
    if (!dentro_) return;
    // A combo's list opened by code takes the focus for another reason: a popup is never
    // another control, and leaving for it would enter the combo again when it closes.
    const QWidget* agora = QApplication::focusWidget();
    const bool popup = agora && agora->window()->windowType() == Qt::Popup;
    if (popup || e->reason() == Qt::ActiveWindowFocusReason ||
        e->reason() == Qt::PopupFocusReason) {
        aguardaOutroControle();
        return;
    }
    sai();
}

void FocoZk::sai() {
    deixa();
    ++saidasEmCurso;
    try {
        if (aoSair) aoSair();
    } catch (...) {  // the form's handler failed: its error box is shown by the event guard
        // The control the focus went back to (the one whose work failed) is entered still.
        if (--saidasEmCurso == 0) {
            try {
                entraPendentes();
            } catch (...) {
                entradasPendentes.clear();
            }
        }
        throw;
    }
    if (--saidasEmCurso == 0) entraPendentes();
}

void FocoZk::entraPendentes() {
    while (!entradasPendentes.isEmpty()) {
        FocoZk* foco = entradasPendentes.takeFirst();
        if (!foco->dentro_ && QApplication::focusWidget() == foco->dono_) foco->entra();
    }
}

void FocoZk::deixa() {
    paraDeAguardar();
    dentro_ = false;
    if (corNormal_.isValid()) {
        pinta(corNormal_);
        return;
    }
    QPalette p = dono_->palette();
    for (QPalette::ColorRole papel : papeis_) p.setColor(papel, anterior_.color(papel));
    dono_->setPalette(p);
}

void FocoZk::aguardaOutroControle() {
    if (espera_) return;
    espera_ = QObject::connect(
        qApp, &QApplication::focusChanged, dono_, [this](QWidget*, QWidget* agora) {
            if (agora && agora != dono_ && agora->window() == dono_->window()) sai();
        });
}

void FocoZk::paraDeAguardar() {
    if (espera_) QObject::disconnect(espera_);
    espera_ = {};
}

void FocoZk::hidden(QHideEvent* e) {
    if (!e->spontaneous() && dentro_) deixa();  // a minimised window is still being edited
}

}  // namespace zk
