// The report entries of the main menu: where they stand, the keys they write into which dialog,
// when they are enabled and what a click does, driven through the menu the user reaches.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QSet>

#include "core/RelatoriosCabecalho.h"
#include "platform/ui/Atalhos.h"
#include "platform/ui/FormBase.h"
#include "reports/road/Chaves.h"
#include "reports/sales_stock/Telas.h"
#include "shell/MenuPrincipal.h"
#include "shell/RegistroTelas.h"
#include "tests/support/ScriptedDialogs.h"

using namespace relatorio;

namespace {

QString L(const char* s) {
    return QString::fromUtf8(s);
}

// Climbs from parent to parent until mRelatorios turns up; an empty parent name marks the top of
// the menu and ends the climb. The entry's own name is not compared, so mRelatorios does not count
// because of its own name. Each non-empty parent name must be in the table, since the entry looked
// up is read right away.
bool sobRelatorios(const EntradaMenu& e) {
    for (const EntradaMenu* x = &e; *x->pai; x = EntradaMenuPorNome(L(x->pai)))
        if (QLatin1StringView(x->pai) == QLatin1StringView("mRelatorios")) return true;
    return false;
}

// The second-level report submenu an entry sits in (itself for the two entries of "Relatórios").
QString segundoNivel(const EntradaMenu& e) {
    // Call it only for entries under mRelatorios: the loop has no other end and would climb past
    // the top of the menu. It stops at the entry whose parent is mRelatorios, however deep the
    // start was.
    const EntradaMenu* x = &e;
    while (QLatin1StringView(x->pai) != QLatin1StringView("mRelatorios"))
        x = EntradaMenuPorNome(L(x->pai));
    return L(x->objeto);
}

// Submenus are left out because they only hold other entries. The pointers refer to the rows of
// EntradasMenu(), in its order, so they are good only as long as that table stays in place.
std::vector<const EntradaMenu*> entradasRelatorio() {
    std::vector<const EntradaMenu*> v;
    for (const EntradaMenu& e : EntradasMenu())
        if (e.forma != FormaEntrada::Submenu && sobRelatorios(e)) v.push_back(&e);
    return v;
}

// Screens and routines are registered outside the fixture, and what is registered decides which
// entries are enabled. Both registries are emptied before and after each test, so no test sees
// what another registered.
class MenuRelatorios : public ::testing::Test {
protected:
    void SetUp() override {
        LimpaRegistroTelas();
        LimpaRotinas();
    }
    void TearDown() override {
        LimpaRegistroTelas();
        LimpaRotinas();
    }
    test::ScriptedDialogs dialogos;
};

}  // namespace

TEST_F(MenuRelatorios, FiveHundredFifteenEntriesInTheirSubmenusWithCaptionsAsWritten) {
    const auto todas = entradasRelatorio();
    // The 25 counts below add up to the same 515, so with all of them met no entry can sit in a
    // second-level submenu missing from the list.
    EXPECT_EQ(todas.size(), 515u);

    QHash<QString, int> porSubmenu;
    for (const EntradaMenu* e : todas) ++porSubmenu[segundoNivel(*e)];
    const std::pair<const char*, int> contagens[] = {
        {"mRelVendas", 44},
        {"mRelOrdensServicos", 83},
        {"mRelItensEstoque", 18},
        {"mRelMovimentacoesEstoque", 25},
        {"mRelChequesRecebidos", 22},
        {"mRelChequesEmitidos", 33},
        {"mRelContasPagar", 45},
        {"mRelContasReceber", 44},
        {"mRelCaixa", 4},
        {"mRelLancamentosContasBancarias", 1},
        {"mRelOrcamentosOrdensServicos", 17},
        {"mRelatoriosPedidosCompras", 30},
        {"mRelatoriosPagamentosVendedores", 3},
        {"mRelatoriosComissoes", 20},
        {"mRelatoriosLancamentosCartoes", 15},
        {"mRelatoriosListasPrecos", 13},
        {"mRelatoriosClientes", 12},
        {"mRelatoriosFornecedores", 1},
        {"mRelatoriosOrcamentosVendas", 17},
        {"mRelatoriosVendasConsignadas", 33},
        {"mRelatoriosAgendamentosVisitas", 12},
        {"mRelatoriosServicos", 3},
        {"mGraficos", 18},
        {"mEtiquetasCodigoBarras", 1},
        {"mRelatoriosFluxoCaixa", 1},
    };
    for (const auto& [submenu, n] : contagens)
        EXPECT_EQ(porSubmenu.value(L(submenu)), n) << submenu;

    // Blanks, typos and odd spacing stay as the menu has always shown them, on the real menu.
    QMainWindow janela;
    MenuPrincipal menu(janela);
    const std::pair<const char*, const char*> textos[] = {
        {"mRelGraficoServicosPrestadosOSPorQuantidade",
         "Serviços mais Prestados em Ordens de Serviços por Quantidade "},
        {"mRelProdutosVendidosUmClientePCustoOSI",
         "Produtos Vendidos em Ordens de Serviços para um Cliente por Data de Finalização  e Preço "
         "de Custo"},
        {"mRelContasAReceberUmTipoDocumentoDataVencimentoI",
         "A Receber de um Tipo de Documento I(Ord./Filtado por D.Vencimento)"},
        {"mRelContasAReceberUmGrupoUmClienteDataVencimento",
         "A Receber de um Grupo de Contas a Receber e um Cliente  I (Ord./Filtrado por "
         "D.Vencimento)"},
        {"mRelResumoProdutosVendidosPCustoDatasUmGrupoProdutosI",
         "Resumo de Produtos Vendidos de um Grupo de Produtos em Vendas por Datas e Preço de "
         "CustoI"},
        {"mRelatoriosFluxoCaixa", "Fluxo de Caixa"},
    };
    for (const auto& [objeto, texto] : textos) {
        ASSERT_NE(menu.acao(L(objeto)), nullptr) << objeto;
        EXPECT_EQ(ui::semAtalho(menu.acao(L(objeto))->text()), L(texto));
    }
    // Menu order inside a submenu, with a submenu between entries.
    const QList<QAction*> vendas = menu.submenu(QStringLiteral("mRelVendas"))->actions();
    // The 44 entries include those nested deeper. Two inner submenus hold 17 and 10 of them and
    // each stands here as one action, so the list has 44 - 17 - 10 + 2 = 19. The check is fatal
    // because index 14 is read below.
    ASSERT_EQ(vendas.size(), 44 - 17 - 10 + 2);
    EXPECT_EQ(ui::semAtalho(vendas.front()->text()), QStringLiteral("Comprovante de Venda"));
    EXPECT_EQ(ui::semAtalho(vendas[14]->text()), QStringLiteral("Produtos Vendidos"));
    EXPECT_EQ(ui::semAtalho(vendas.back()->text()), QStringLiteral("Entradas de Vendas"));
}

TEST_F(MenuRelatorios, EveryMenuKeyIsInItsDialogsTableAndEveryTableKeyIsWrittenByAnEntry) {
    QHash<QString, QSet<QString>> doMenu;  // dialog class -> keys the menu writes into it
    int comChave = 0;
    for (const EntradaMenu* e : entradasRelatorio())
        if (e->forma == FormaEntrada::Relatorio) {
            // A set drops repeats: the 479 entries write 477 different keys, so two of them repeat
            // a key that another entry already writes into the same dialog.
            doMenu[L(e->tela)] << L(e->chave);
            ++comChave;
        }
    EXPECT_EQ(comChave, 479);

    QHash<QString, QString> donoDaChave;
    for (int i = 0; i < kDialogos; ++i) {
        const Dialogo d = Dialogo(i);
        const QString classe = ClasseDialogo(d);
        SCOPED_TRACE(classe.toStdString());
        EXPECT_EQ(DialogoPorClasse(classe), d);
        QSet<QString> daTabela;
        for (const Chave& c : Chaves(d)) {
            EXPECT_FALSE(daTabela.contains(L(c.chave))) << c.chave;  // none twice
            daTabela << L(c.chave);
        }
        // Equality works both ways: it fails on a menu key the table lacks and on a table key no
        // entry writes. A dialog the menu does not name yields an empty set here.
        EXPECT_EQ(daTabela, doMenu.value(classe));
        for (const QString& k : daTabela) {
            EXPECT_FALSE(donoDaChave.contains(k)) << k.toStdString();  // one dialog per key
            donoDaChave.insert(k, classe);
        }
    }
    EXPECT_EQ(donoDaChave.size(), 207 + 196 + 27 + 12 + 5 + 1 + 1 + 2 + 24 + 2);
    // Catches a dialog class that only the menu names, which the loop over the known dialogs would
    // not meet.
    EXPECT_EQ(doMenu.size(), kDialogos);
}

TEST_F(MenuRelatorios, AnEntryIsEnabledOnlyWhenItsDialogAndRoutineExistAndWritesItsKeyEachTime) {
    {
        // No dialog registered: every report entry waits.
        QMainWindow janela;
        MenuPrincipal menu(janela);
        for (const EntradaMenu* e : entradasRelatorio())
            if (e->forma != FormaEntrada::Simples && e->forma != FormaEntrada::CriadaEmVolta) {
                EXPECT_FALSE(menu.acao(L(e->objeto))->isEnabled()) << e->objeto;
            }
    }
    reports::RegistraTelas();
    QStringList rodadas;
    // Just one routine is registered, so only the entries that lead to it can become enabled. Both
    // cash entries do, and they differ in the comSaldoAnterior argument, which is written down
    // here.
    RegistraRotina(QStringLiteral("TfRelatoriosCaixa.GeraCaixaI"),
                   [&](const Parametros&, const Argumentos& a) {
                       rodadas << (*a.comSaldoAnterior ? "com" : "sem");
                   });
    // Built after the registrations, so its entries start with the right availability without a
    // call to AtualizaDisponibilidade.
    QMainWindow janela;
    MenuPrincipal menu(janela);
    QStringList habilitadas;
    for (const EntradaMenu* e : entradasRelatorio())
        if (e->forma == FormaEntrada::Relatorio && menu.acao(L(e->objeto))->isEnabled())
            habilitadas << L(e->objeto);
    EXPECT_EQ(habilitadas, (QStringList{"mRelCaixaISemSaldo", "mRelCaixaIComSaldo"}));

    // Two reports in a row from one dialog: each entry writes its own key before showing it.
    for (int i = 0; i < 2; ++i)
        dialogos.onModal([](QDialog& d) {
            d.findChild<QAbstractButton*>(QStringLiteral("btnConfirmar"))->click();
        });
    // Fired in the opposite order to the table and through the same dialog: a key left over from
    // the first click would give "com" twice.
    menu.acao(QStringLiteral("mRelCaixaIComSaldo"))->trigger();
    menu.acao(QStringLiteral("mRelCaixaISemSaldo"))->trigger();
    EXPECT_EQ(rodadas, (QStringList{"com", "sem"}));
    EXPECT_EQ(dialogos.modalClasses, (std::vector<QString>{"TfDatas", "TfDatas"}));
    // The dialog outlives its closing: it is owned by the window and still holds the key of the
    // last click.
    auto* datas = qobject_cast<ui::FormBase*>(DialogoRelatorioCriado(QStringLiteral("TfDatas")));
    ASSERT_NE(datas, nullptr);
    EXPECT_EQ(datas->parent(), &janela);
    EXPECT_EQ(datas->Modulo, QStringLiteral("CaixaISemSaldo"));
    // A disabled entry does nothing even when triggered by code.
    menu.acao(QStringLiteral("mRelCaixaCreditosI"))->trigger();
    EXPECT_EQ(dialogos.modalClasses.size(), 2u);
}

TEST_F(MenuRelatorios, AnAroundUseEntryCreatesAndFreesItsFormAnewEachOpening) {
    QStringList passos;
    // The three functions create the dialog, write the key into it and accept every key, so the
    // dialog side does not keep the entry disabled. The cast holds because the first one makes a
    // FormBase.
    RegistraDialogoRelatorio(QStringLiteral("TfTelaGrupoClientes"),
                             {[](QWidget* pai) -> QDialog* { return new ui::FormBase(pai); },
                              [&](QDialog& d, const QString& k) {
                                  static_cast<ui::FormBase&>(d).Modulo = k;
                                  passos << "chave " + k;
                              },
                              [](const QString&) { return true; }});
    QMainWindow janela;
    MenuPrincipal menu(janela);
    QAction* a = menu.acao(QStringLiteral("mRelClientesUmGrupoII"));
    // The menu was built before the form is registered, so availability must be worked out again
    // after that change; the action pointer stays the same throughout.
    menu.AtualizaDisponibilidade();
    EXPECT_FALSE(a->isEnabled());  // no create/release pair yet
    RegistraFormularioTransitorio(QStringLiteral("RelatoriosClientes"),
                                  {{}, [&] { passos << "cria"; }, [&] { passos << "libera"; }, {}});
    menu.AtualizaDisponibilidade();
    ASSERT_TRUE(a->isEnabled());
    for (int i = 0; i < 2; ++i) dialogos.onModal([&](QDialog&) { passos << "mostra"; });
    a->trigger();
    a->trigger();
    // The form must exist before the key is written and be freed only after the dialog has been
    // shown; the second round repeating all four steps shows that nothing is kept between
    // openings.
    const QStringList umaVez{"cria", "chave ClientesUmGrupoII", "mostra", "libera"};
    EXPECT_EQ(passos, umaVez + umaVez);
}
