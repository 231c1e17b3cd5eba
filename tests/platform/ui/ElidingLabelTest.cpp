#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QWidget>

#include "platform/ui/ElidingLabel.h"

// Short of room, the name gives way first and what follows it stays whole; with no room even for
// that, the line ends in "…". The label's text stays whole for whoever reads it.
TEST(ElidingLabel, TheNameGivesWayBeforeTheRestOfTheLine) {
    const QString nome = QStringLiteral("BANCO COOPERATIVO DE CREDITO DOS COMERCIANTES");
    const QString texto = QStringLiteral("Banco: ") + nome + QStringLiteral(" Saldo Atual: R$");
    ui::ElidingLabel rotulo;
    rotulo.setText(texto);
    rotulo.setShortenable(nome);
    const QFontMetrics fm = rotulo.fontMetrics();
    const int inteiro = fm.horizontalAdvance(texto);
    const int resto = fm.horizontalAdvance(QStringLiteral("Banco: BANCO… Saldo Atual: R$"));
    struct Caso {
        int largura;
        QString inicio, fim;
    };
    for (const Caso& c : {Caso{inteiro, texto, texto},
                          Caso{(inteiro + resto) / 2, QStringLiteral("Banco: BANCO COOP"),
                               QStringLiteral("… Saldo Atual: R$")},
                          Caso{resto / 2, QStringLiteral("Banco:"), QStringLiteral("…")}}) {
        SCOPED_TRACE(c.largura);
        rotulo.resize(c.largura, rotulo.sizeHint().height());
        const QString mostrado = rotulo.shownText();
        EXPECT_TRUE(mostrado.startsWith(c.inicio)) << mostrado.toStdString();
        EXPECT_TRUE(mostrado.endsWith(c.fim)) << mostrado.toStdString();
        EXPECT_LE(fm.horizontalAdvance(mostrado), c.largura);
        EXPECT_EQ(rotulo.text(), texto);
    }

    // In a line beside the balance, the label gives up its room before the balance does.
    QWidget linha;
    auto* l = new QHBoxLayout(&linha);
    auto* detalhes = new ui::ElidingLabel(&linha);
    detalhes->setText(texto);
    detalhes->setShortenable(nome);
    auto* saldo = new QLabel(QStringLiteral("1.234.567,89"), &linha);
    l->addWidget(detalhes);
    l->addWidget(saldo);
    l->addStretch();
    linha.resize(l->sizeHint().width() - fm.horizontalAdvance(nome) / 2, l->sizeHint().height());
    l->activate();
    EXPECT_GE(saldo->width(), saldo->sizeHint().width());
    EXPECT_TRUE(detalhes->shownText().endsWith(QStringLiteral("… Saldo Atual: R$")));
}
