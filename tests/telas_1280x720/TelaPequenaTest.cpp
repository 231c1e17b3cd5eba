// On the smallest screen still in use, 1280x720, every window the menu leads to lies whole on the
// screen, with the frame a window manager draws around it: what does not fit scrolls inside the
// window, its buttons in view, and the totals it stores in view too.
#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <iostream>

#include "platform/ui/Application.h"
#include "shell/MenuPrincipal.h"
#include "shell/RegistroTelas.h"
#include "tests/support/TamanhoTela.h"
#include "tests/telas/Passeio.h"

namespace {

// The walk: each window measured as it is shown, the menu's screens and those they open.
class NaTela : public test::Passeio {
public:
    QStringList fora;
    QSet<QString> medidas;  // "class/name" of each window measured

protected:
    void aoMostrar(QDialog& d, const QString& classe) override {
        const QString nome = classe + u'/' + d.objectName();
        medidas << nome;
        const QString f = test::ForaDaTela(nome, d);
        if (!f.isEmpty() && !fora.contains(f)) fora << f;
        // What the window stores is read without scrolling.
        for (const QString& total : test::TotaisForaDaVista(d))
            if (const QString t = nome + QStringLiteral(": ") + total; !fora.contains(t)) fora << t;
    }
};

class TelaPequena : public test::TelasTeste {
protected:
    TelaPequena() : TelasTeste(passeio) {}
    NaTela passeio;
};

}  // namespace

TEST_F(TelaPequena, EveryWindowTheMenuLeadsToLiesWithinTheScreen) {
    // The test's own screen (tela.json): 1280x720 less what openbox's frame takes beyond the
    // platform's.
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1276, 688));
    test::PercorreMenu(passeio);
    for (const EntradaMenu& e : EntradasRelatorios()) {
        if (e.forma != FormaEntrada::Relatorio || !RelatorioDisponivel(e)) continue;
        SCOPED_TRACE(e.objeto);
        ui::guarded([&] { AbreRelatorio(e, nullptr); });
    }
    std::cout << passeio.medidas.size() << " janelas medidas\n";
    // The three settings windows whose questions once ran past a 720-px screen among them.
    for (const char* janela : {"TfConfigOrdensServicos/fConfigOrdensServicos",
                               "TfConfiguracoesOrcamentosOS/fConfiguracoesOrcamentosOS",
                               "TfConfiguracoesVendas/fConfiguracoesVendas"})
        EXPECT_TRUE(passeio.medidas.contains(QLatin1StringView(janela))) << janela;
    EXPECT_GE(passeio.medidas.size(), 150);
    EXPECT_EQ(passeio.fora, QStringList());
}
