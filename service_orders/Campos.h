#pragma once
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QString>
#include <initializer_list>

#include "core/controls/FormatoZk.h"
#include "platform/db/Currency.h"

// What the service order's line dialogs lay out and show alike.
namespace ordens {

// A field with its caption above it (and buttons beside it) at `linha`, `coluna`.
inline void poeCampo(QGridLayout* g, int linha, int coluna, int largura, const QString& rotulo,
                     QWidget* w, std::initializer_list<QWidget*> extras = {}) {
    auto* l = new QLabel(rotulo, w->parentWidget());
    l->setBuddy(w);
    g->addWidget(l, linha, coluna, 1, largura);
    auto* h = new QHBoxLayout;
    h->setSpacing(2);
    h->addWidget(w, 1);
    for (QWidget* x : extras) h->addWidget(x);
    g->addLayout(h, linha + 1, coluna, 1, largura);
}

inline QString moeda(db::Currency v) {
    return zk::formataNumero(v.toString(4), zk::EstiloNumero::Moeda, 2)
        .value_or(QStringLiteral("R$ 0,00"));
}

inline QString numero(db::Currency v, int casas) {
    return zk::formataNumero(v.toString(4), zk::EstiloNumero::Numero, casas).value_or(QString());
}

}  // namespace ordens
