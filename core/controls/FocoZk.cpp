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

FocoZk::FocoZk(QWidget* dono, QList<QPalette::ColorRole> papeis, QColor corFoco, QColor corNormal)
    : dono_(dono), papeis_(std::move(papeis)), corFoco_(corFoco), corNormal_(corNormal) {
    if (corNormal_.isValid()) pinta(corNormal_);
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
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) {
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
        if (--saidasEmCurso == 0) entradasPendentes.clear();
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
