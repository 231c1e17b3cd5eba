// The quantity fields' words and selection at a real display, keys typed through the window
// system as a scanner types them: what a quantity refuses or commits is replaced by the next code
// scanned, never joined to it, and the rows stay as they were.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "core/ambiente/Vendas.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "sales/uAlteraItemVenda.h"
#include "tests/sales/Vendas.h"
#include "tests/support/AtivaJanela.h"
#include "tests/support/x/TelaX.h"

using namespace test;

namespace {

class TecladoPalavras : public VendasTeste {
protected:
    void SetUp() override {
        ASSERT_EQ(falhaDaTela(), QString()) << "sem a tela própria do teste";
        VendasTeste::SetUp();
        TfDadosVendas::ganchos().alteraItem = AbreAlteraItemVenda;
    }
    // Types `roteiro` and waits, the program running, until `feito`.
    bool digitaAte(const QString& roteiro, const std::function<bool()>& feito) {
        teclado.digita(roteiro);
        return teclado.espera() && QTest::qWaitFor(feito, 10000);
    }
    // With CORVANE_TELAS_PNG naming a folder, the display as it is.
    static void fotografa(const QString& nome) {
        const QString pasta = qEnvironmentVariable("CORVANE_TELAS_PNG");
        if (!pasta.isEmpty())
            QGuiApplication::primaryScreen()->grabWindow(0).save(pasta + u'/' + nome +
                                                                 QStringLiteral(".png"));
    }

    test::Teclado teclado;
};

// F8's "Nova Quantidade": eleven digits and Enter are refused by the field's name, and the scan
// typed next replaces them; a quantity its Enter commits is selected, and the next scan
// replaces it too, never lands in front of it. Nothing was written meanwhile.
TEST_F(TecladoPalavras, WhatNovaQuantidadeRefusesOrCommitsIsReplacedByTheNextScan) {
    naVendaAberta([&](TfDadosVendas& f) {
        const QString antes = linhas(QStringLiteral("SELECT quantidade FROM itens_vendas"));
        dialogos.onModal([&](QDialog& d) {
            auto& a = dynamic_cast<TfAlteraItemVenda&>(d);
            ASSERT_TRUE(ativaJanela(a));
            ASSERT_TRUE(a.edQuantNova->hasFocus());
            const int caixas = int(dialogos.texts().size());
            ASSERT_TRUE(digitaAte(QStringLiteral("12345678901{Return}"),
                                  [&] { return dialogos.texts().size() > caixas; }));
            EXPECT_TRUE(dialogos.lastText().contains(QStringLiteral("\"Nova Quantidade\"")))
                << dialogos.lastText().toStdString();
            EXPECT_EQ(a.edQuantNova->selectedText(), QStringLiteral("12345678901"));
            fotografa(QStringLiteral("palavras-nova-quantidade-recusada"));
            ASSERT_TRUE(digitaAte(QStringLiteral("2{Return}"), [&] {
                return a.edQuantNova->text() == QStringLiteral("2,000");
            }));
            EXPECT_EQ(a.edQuantNova->selectedText(), QStringLiteral("2,000"));
            fotografa(QStringLiteral("palavras-nova-quantidade-confirmada"));
            ASSERT_TRUE(digitaAte(QStringLiteral("3{Return}"), [&] {
                return a.edQuantNova->text() == QStringLiteral("3,000");
            }));
            a.btnFechar->click();
        });
        f.btnAlteraritem->click();
        EXPECT_EQ(linhas(QStringLiteral("SELECT quantidade FROM itens_vendas")), antes);
    });
}

}  // namespace
