// Mnemonics given to one menu level, and captions read back without their markers.
#include <gtest/gtest.h>

#include <QAction>
#include <memory>
#include <vector>

#include "platform/ui/Atalhos.h"

TEST(Atalhos, EachEntryTakesTheFirstLetterNoOtherHoldsAndReadsAsWritten) {
    const struct {
        const char* rotulo;   // the caption given to the menu
        const char* marcado;  // after the level got its mnemonics
        const char* lido;     // what the clerk reads, and code compares
    } nivel[] = {
        {"P&&D", "&P&&D", "P&D"},                      // a literal "&" stays text
        {"Pedidos", "P&edidos", "Pedidos"},            // "P" held: the next letter
        {"Éxito", "É&xito", "Éxito"},                  // an accented letter is no key of its own
        {"Entradas", "E&ntradas", "Entradas"},         // "É" and "e" are one letter
        {"Já &Marcado", "Já &Marcado", "Já Marcado"},  // kept, and its letter held
        {"Mapa", "M&apa", "Mapa"},
        {"pena", "pena", "pena"},  // every letter held: none, the arrows reach it
    };
    std::vector<std::unique_ptr<QAction>> acoes;
    QList<QAction*> lista;
    for (const auto& e : nivel) {
        acoes.push_back(std::make_unique<QAction>(QString::fromUtf8(e.rotulo)));
        lista << acoes.back().get();
    }
    ui::daAtalhos(lista);
    for (size_t i = 0; i < std::size(nivel); ++i) {
        SCOPED_TRACE(nivel[i].rotulo);
        EXPECT_EQ(acoes[i]->text(), QString::fromUtf8(nivel[i].marcado));
        EXPECT_EQ(ui::semAtalho(acoes[i]->text()), QString::fromUtf8(nivel[i].lido));
    }
    EXPECT_EQ(ui::textoLiteral(QStringLiteral("P&D")), QStringLiteral("P&&D"));
    EXPECT_EQ(ui::letraAtalho(QStringLiteral("P&&D &e")), u'e');
}
