// The stock-item, minimum-stock and price-list reports over a small register of products.
#include <QAction>
#include <QMainWindow>

#include "core/ambiente/Decimais.h"
#include "reports/sales_stock/RelatoriosEstoque.h"
#include "shell/MenuPrincipal.h"
#include "shell/RegistroTelas.h"
#include "tests/reports/VendasPeriodo.h"

using relatorio::Dialogo;
using relatorio::Parametros;

namespace {

// The products of the sales fixture have no status: only the ones written here are active.
class Estoque : public test::VendasPeriodo {
protected:
    // The base SetUp runs first because the steps after it build on the sales fixture. The price
    // format, the registered routines and the location row must all be in place before a test runs
    // a report.
    void SetUp() override {
        VendasPeriodo::SetUp();
        // The quoted part of the mask is printed literally and the rest gives thousands grouping
        // and two decimals, so a cost of 1234.5 is expected as "R$ 1.234,50". The cost assertions
        // below depend on this setting.
        AmbDecimais().AMB_ProdutoPrecoCustoDisplayFormat = QStringLiteral("\"R$ \",###,###,##0.00");
        RegistraRelatoriosEstoque();
        // ativo() writes id_localizacao 1 into each product it inserts, so this row has to exist
        // before the first of them.
        exec("INSERT INTO localizacoes (id_localizacao, descricao) VALUES (1, 'PRATELEIRA A')");
    }
    void TearDown() override {
        LimpaRegistroTelas();  // the menu routines registered above
        VendasPeriodo::TearDown();
    }

    // Describes one product row, with defaults for whatever a test doesn't care about. The tests
    // fill it with designated initializers, which must follow the declaration order, so moving a
    // member breaks the calls that name it. Decimals are kept as text, so "1.3333" reaches the
    // conversion exactly as written rather than through a double.
    struct Produto {
        qint64 id;
        const char* descricao;
        const char* quantidade = "0";
        qint64 grupo = 0, subgrupo = 0;
        // A null limit is stored as NULL, which is not the same as "0": the minimum-stock test
        // relies on a product without a minimum and one with a minimum of 0 behaving differently.
        const char* minimo = nullptr;
        const char* maximo = nullptr;
        const char* custo = "0";
        const char* venda = "0";
        const char* margem = "0";
        const char* ativo = "A";
    };
    // Inserts one row into produtos. The status comes from p.ativo, so despite the name it also
    // writes inactive products when given "I". Unit and location are the same for each row, and
    // the reference is built from the id: product 10 gets "REF-10".
    static void ativo(const Produto& p) {
        // An id of 0 means no group or subgroup and becomes NULL instead of a key that matches
        // nothing.
        auto nulo = [](qint64 x) { return x ? db::Value(x) : db::Value(); };
        auto valor = [](const char* t) { return t ? db::Value(R(t)) : db::Value(); };
        db::Query::execute(
            QStringLiteral(
                "INSERT INTO produtos (id_produto, codigo, descricao, unidade, quantidade, "
                "id_grupo_produtos, id_subgrupo_produtos, estoque_minimo, estoque_maximo, pcusto, "
                "pvenda, margem, ativo_inativo, id_localizacao, referencia) VALUES (:id, :c, :d, "
                "'UN', :q, :g, :s, :mi, :ma, :pc, :pv, :m, :a, 1, 'REF-' || CAST(:id AS "
                "VARCHAR(10)))"),
            {{QStringLiteral("id"), p.id},
             {QStringLiteral("c"), QString::number(p.id).rightJustified(15)},
             {QStringLiteral("d"), QString::fromUtf8(p.descricao)},
             {QStringLiteral("q"), R(p.quantidade)},
             {QStringLiteral("g"), nulo(p.grupo)},
             {QStringLiteral("s"), nulo(p.subgrupo)},
             {QStringLiteral("mi"), valor(p.minimo)},
             {QStringLiteral("ma"), valor(p.maximo)},
             {QStringLiteral("pc"), R(p.custo)},
             {QStringLiteral("pv"), R(p.venda)},
             {QStringLiteral("m"), R(p.margem)},
             {QStringLiteral("a"), QString::fromLatin1(p.ativo)}});
    }

    // Runs a registered routine by name without a screen and returns its previews, its messages
    // and the prepared report. sim is the answer given to a question the routine asks, "Não" by
    // default. Here it precedes the parameters, while ExecutaRotinaSemTela takes it after them.
    static relatorio::ResultadoSemTela direto(const char* rotina, bool sim = false,
                                              Parametros p = {}) {
        return relatorio::ExecutaRotinaSemTela(QString::fromUtf8(rotina), p, sim);
    }
    // Builds the parameters that a choice of group, and optionally subgroup, would give. Key and
    // text are set independently and nothing looks one up from the other, so the caller must pass
    // a text that belongs to the key. Without s the subgroup key stays 0 and its text empty.
    static Parametros grupo(qint64 g, const char* texto, qint64 s = 0, const char* sub = "") {
        Parametros p;
        p.chave = g;
        p.textoCombo = QString::fromUtf8(texto);
        p.chaveSubgrupo = s;
        p.textoSubgrupo = QString::fromUtf8(sub);
        return p;
    }
    // Collects one memo from each printed row, in print order, so comparing the list checks the
    // sorting as well as the values. Trimming drops padding, which means alignment is not checked.
    static QStringList coluna(const report::PreparedReport& r, const char* memo) {
        QStringList l;
        for (const auto& linha : linhas(r)) l << linha.at(QString::fromUtf8(memo)).trimmed();
        return l;
    }
};

const char* kPergunta =
    "Deseja mostrar os produtos que estão com quantidade em estoque menor ou "
    "igual a 0.";

}  // namespace

// "Não" keeps only stock above 0, "Sim" lists every active product; an inactive product is in
// no list whatever its stock, in every stock-item layout that asks.
TEST_F(Estoque, ZeroStockQuestionAndInactiveProducts) {
    // The three active products cover stock above, at and below zero. MARTELO has the largest
    // stock of all, so only its status can keep it out of the lists. All four are in group 1, so
    // that the layout by groups has them under a heading too.
    ativo({.id = 10, .descricao = "BROCA", .quantidade = "5", .grupo = 1});
    ativo({.id = 11, .descricao = "ALICATE", .quantidade = "0", .grupo = 1});
    ativo({.id = 12, .descricao = "CHAVE", .quantidade = "-2", .grupo = 1});
    ativo({.id = 13, .descricao = "MARTELO", .quantidade = "10", .grupo = 1, .ativo = "I"});
    const char* rotinas[] = {
        "TfRelatoriosItensEstoque.ItensEstoqueI", "TfRelatoriosItensEstoque.ItensEstoqueII",
        "TfRelatoriosItensEstoque.GeraItensEstoqueIII",
        "TfRelatoriosItensEstoque.GeraItensEstoquePVenda",
        "TfRelatoriosItensEstoqueGruposProdutos.GeraItensEstoqueGruposProdutosI"};
    for (const char* rotina : rotinas) {
        // The expectations in the loop don't name the routine, so the trace is what tells which of
        // the five failed.
        SCOPED_TRACE(rotina);
        const auto nao = direto(rotina);
        // A fatal check, since the lines below read the preview. It ends the whole test, not only
        // this pass of the loop.
        ASSERT_EQ(nao.previas, 1);
        EXPECT_EQ(nao.mensagens, QStringList{S(kPergunta)});
        EXPECT_EQ(coluna(nao.previa, "mDESCRICAO"), QStringList{"BROCA"});
        const auto sim = direto(rotina, true);
        // The order is by description and not by id: ALICATE is product 11 and BROCA product 10.
        EXPECT_EQ(coluna(sim.previa, "mDESCRICAO"), (QStringList{"ALICATE", "BROCA", "CHAVE"}));
    }
    // One group: the group's own message when nothing qualifies.
    const auto vazio = relatorio::ExecutaSemTela(Dialogo::TelaGrupoProdutos,
                                                 QStringLiteral("ItensEstoqueUmGrupoProdutosII"),
                                                 grupo(2, "TINTAS"));
    // The products above are all in group 2's neighbour, group 1, so group 2 has nothing to list
    // and the message replaces the preview.
    EXPECT_EQ(vazio.previas, 0);
    EXPECT_EQ(vazio.mensagens.last(), S("Nenhum item no estoque nesse grupo de produtos."));
}

// The stock value is the sum of the rows' cost × quantity, each kept at four places; nothing in
// stock still previews with R$ 0,00.
TEST_F(Estoque, StockValueTotals) {
    // Runs before any product is written here. Those of the sales fixture have no status and so
    // don't count as active.
    const auto nada = direto("TfRelatoriosItensEstoque.ItensEstoqueII");
    ASSERT_EQ(nada.previas, 1);
    EXPECT_EQ(texto(nada.previa, "lbTotal"), S("Valor Total em Estoque: R$ 0,00"));

    ativo({.id = 10, .descricao = "BROCA", .quantidade = "3", .custo = "2.5", .venda = "4"});
    ativo({.id = 11, .descricao = "ALICATE", .quantidade = "2", .custo = "1.3333", .venda = "3"});
    ativo(
        {.id = 12, .descricao = "CHAVE", .quantidade = "1000", .custo = "1234.5", .venda = "2000"});
    const auto ii = direto("TfRelatoriosItensEstoque.ItensEstoqueII");
    // 2 × 1.3333 = 2.6666, 3 × 2.5 = 7.5 and 1000 × 1234.5 = 1234500 add up to 1234510.1666, which
    // is rounded to two places only when printed.
    EXPECT_EQ(texto(ii.previa, "lbTotal"), S("Valor Total em Estoque: R$ 1.234.510,17"));
    EXPECT_EQ(coluna(ii.previa, "mTOTAL"), (QStringList{"R$ 2,67", "R$ 7,50", "R$ 1.234.500,00"}));
    // ALICATE's cost prints as 1,33, yet its row total above is 2,67 and not 2,66: the
    // multiplication uses the stored cost, not the printed one.
    EXPECT_EQ(coluna(ii.previa, "mPCUSTO"), (QStringList{"R$ 1,33", "R$ 2,50", "R$ 1.234,50"}));
    const auto venda = direto("TfRelatoriosItensEstoque.GeraItensEstoquePVenda");
    // The same stock valued at the sale price: 3 × 4 + 2 × 3 + 1000 × 2000 = 2000018.
    EXPECT_EQ(texto(venda.previa, "lbTotal"), S("Valor Total do Estoque: R$ 2.000.018,00"));
}

// Per group: the group heading and footer sum its own rows, the summary all rows; products
// without a group come first under an empty heading.
TEST_F(Estoque, GroupFootersSumTheirRows) {
    ativo({.id = 10, .descricao = "BROCA", .quantidade = "2", .grupo = 1, .custo = "10"});
    ativo({.id = 11, .descricao = "ALICATE", .quantidade = "1", .grupo = 1, .custo = "5"});
    ativo({.id = 12, .descricao = "PINCEL", .quantidade = "4", .grupo = 2, .custo = "2.5"});
    // LIXA gets no group, so its id_grupo_produtos is NULL. It provides the empty heading that is
    // expected first.
    ativo({.id = 13, .descricao = "LIXA", .quantidade = "1", .custo = "1"});
    const auto r =
        direto("TfRelatoriosItensEstoqueGruposProdutos.GeraItensEstoqueGruposProdutosII");
    ASSERT_EQ(r.previas, 1);
    // texto() gives the printed occurrences of a memo joined by "|", so one string checks how many
    // headings there are and in which order.
    EXPECT_EQ(texto(r.previa, "mGrupo1"), S("Grupo de Produtos: |Grupo de Produtos: FERRAGENS|"
                                            "Grupo de Produtos: TINTAS"));
    const QString rotulo = S("Valor Total do Estoque desse Grupo de Produtos: ");
    // LIXA gives 1 × 1 = 1, FERRAGENS 2 × 10 + 1 × 5 = 25 and TINTAS 4 × 2.5 = 10. The summary of
    // 36 is the sum of the three footers.
    EXPECT_EQ(texto(r.previa, "mTotalGrupo1"),
              rotulo + "R$ 1,00|" + rotulo + "R$ 25,00|" + rotulo + "R$ 10,00");
    EXPECT_EQ(texto(r.previa, "lbTotal"), S("Valor Total do Estoque: R$ 36,00"));

    // Group 1 has two products in stock, but neither has a subgroup, so asking for subgroup 1
    // finds nothing.
    const auto um = relatorio::ExecutaSemTela(Dialogo::TelaSubgrupoProdutos,
                                              QStringLiteral("ItensEstoqueUmGrupoUmSubgrupoII"),
                                              grupo(1, "FERRAGENS", 1, "PARAFUSOS"));
    EXPECT_EQ(um.mensagens.last(), S("Nenhum item no estoque nesse subgrupo de produtos."));
}

// Quantity missing to the maximum, from quantity at or below the minimum; a null minimum is
// never listed, a minimum of 0 with nothing in stock is.
TEST_F(Estoque, MinimumStock) {
    // A sits exactly at its minimum and is listed, which fixes the comparison as "at or below". It
    // lacks 20 - 5 = 15.
    ativo(
        {.id = 10, .descricao = "A", .quantidade = "5", .grupo = 1, .minimo = "5", .maximo = "20"});
    // B has a maximum below both its minimum and its stock, so the missing quantity is 20 - 25 =
    // -5. The report prints the negative number and doesn't cut it to zero.
    ativo({.id = 11,
           .descricao = "B",
           .quantidade = "25",
           .grupo = 1,
           .minimo = "30",
           .maximo = "20"});
    ativo({.id = 12, .descricao = "C", .quantidade = "0", .grupo = 1});
    ativo(
        {.id = 13, .descricao = "D", .quantidade = "0", .grupo = 2, .minimo = "0", .maximo = "3"});
    // E is one above its minimum and stays out, the counterpart of A. F below has 1 against a
    // minimum of 9 and would be listed but for its status.
    ativo(
        {.id = 14, .descricao = "E", .quantidade = "6", .grupo = 1, .minimo = "5", .maximo = "9"});
    ativo({.id = 15, .descricao = "F", .quantidade = "1", .grupo = 1, .minimo = "9", .ativo = "I"});
    const auto r = direto("TfRelatoriosItensEstoque.GeraEstoqueMinimoI");
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(coluna(r.previa, "mDESCRICAO"), (QStringList{"A", "B", "D"}));
    EXPECT_EQ(coluna(r.previa, "mMAX_QUANT"), (QStringList{"15,000", "-5,000", "3,000"}));
    EXPECT_EQ(coluna(r.previa, "mESTOQUE_MINIMO"), (QStringList{"5,000", "30,000", "0,000"}));

    const auto grupos = direto("TfRelatoriosItensEstoque.GeraEstoqueMinimoGruposI");
    EXPECT_EQ(texto(grupos.previa, "mGrupo1"),
              S("Grupo de Produtos:FERRAGENS|Grupo de Produtos:TINTAS"));

    const auto sub = relatorio::ExecutaSemTela(Dialogo::TelaSubgrupoProdutos,
                                               QStringLiteral("EstoqueMinimoUmSubgrupoI"),
                                               grupo(1, "FERRAGENS", 2, "ARRUELAS"));
    EXPECT_EQ(sub.previas, 0);
    // The whole list is compared, so this also checks that the minimum-stock report asks no
    // question about zero stock.
    EXPECT_EQ(sub.mensagens,
              QStringList{S("Nenhum produto com quantidade em estoque igual ou "
                            "abaixo do estoque mínimo nesse subgrupo de produtos.")});
    const auto um = relatorio::ExecutaSemTela(
        Dialogo::TelaGrupoProdutos, QStringLiteral("EstoqueMinimoUmGrupoI"), grupo(2, "TINTAS"));
    EXPECT_EQ(texto(um.previa, "lbGrupoProdutos"), S("Grupo de Produtos:TINTAS"));
    EXPECT_EQ(coluna(um.previa, "mDESCRICAO"), QStringList{"D"});
}

// Price lists of every product preview even with none active; one group's refuses. Grouped by
// subgroup, list I keeps two subgroups of one description apart, list II prints them as one.
TEST_F(Estoque, PriceLists) {
    // No product has been written yet at this point. The empty message list shows that these
    // routines neither ask nor complain.
    for (const char* rotina : {"TfRelatoriosListasPrecos.GeraListaPrecosI",
                               "TfRelatoriosListasPrecos.GeraListaPrecosGruposSubgruposII",
                               "TfRelatoriosListasPrecos.GeraListaPrecosIII"}) {
        const auto r = direto(rotina);
        EXPECT_EQ(r.previas, 1) << rotina;
        EXPECT_TRUE(r.mensagens.isEmpty()) << rotina;
    }
    const auto vazio = relatorio::ExecutaSemTela(
        Dialogo::TelaGrupoProdutos, QStringLiteral("ListaPrecosUmGrupoI"), grupo(1, "FERRAGENS"));
    EXPECT_EQ(vazio.mensagens,
              QStringList{S("Nenhum produto cadastrado nesse grupo de produtos.")});

    exec(
        "INSERT INTO subgrupos_produtos (id_subgrupo_produtos, id_grupo_produtos, descricao) "
        "VALUES (3, 1, 'PARAFUSOS')");
    ativo({.id = 10,
           .descricao = "SEXTAVADO",
           .grupo = 1,
           .subgrupo = 1,
           .custo = "1.5",
           .venda = "2.03",
           .margem = "35.5"});
    ativo({.id = 11, .descricao = "ALLEN", .grupo = 1, .subgrupo = 3, .venda = "1"});
    ativo({.id = 12, .descricao = "FENDA", .grupo = 1, .subgrupo = 1, .venda = "1"});
    ativo({.id = 13, .descricao = "VELHO", .grupo = 1, .subgrupo = 1, .ativo = "I"});
    const auto i = relatorio::ExecutaSemTela(Dialogo::TelaGrupoProdutos,
                                             QStringLiteral("ListaPrecosUmGrupoSubgruposI"),
                                             grupo(1, "FERRAGENS"));
    EXPECT_EQ(texto(i.previa, "mGrupo1"),
              S("Subrupo de Produtos: PARAFUSOS|Subrupo de Produtos: PARAFUSOS"));
    // Rows are sorted by description within each subgroup: FENDA and SEXTAVADO belong to subgroup
    // 1, ALLEN to subgroup 3. Sorting by description alone would put ALLEN first.
    EXPECT_EQ(coluna(i.previa, "mDESCRICAO"), (QStringList{"FENDA", "SEXTAVADO", "ALLEN"}));
    const auto ii = relatorio::ExecutaSemTela(Dialogo::TelaGrupoProdutos,
                                              QStringLiteral("ListaPrecosUmGrupoSubgruposII"),
                                              grupo(1, "FERRAGENS"));
    EXPECT_EQ(texto(ii.previa, "mGrupo1"), S("Subgrupo de Produtos: PARAFUSOS"));
    EXPECT_EQ(texto(ii.previa, "lbGrupoProdutos"), S("Grupo de Produtos: FERRAGENS"));
    EXPECT_EQ(coluna(ii.previa, "mMARGEM"), (QStringList{"0,00 %", "35,50 %", "0,00 %"}));
    EXPECT_EQ(coluna(ii.previa, "mPVENDA"), (QStringList{"R$ 1,00", "R$ 2,03", "R$ 1,00"}));
}

// The two stock entries of the menu prepare their reports in place: the question, then the
// preview of their own layout.
TEST_F(Estoque, MenuEntriesPrepareStockItemsInPlace) {
    ativo({.id = 10, .descricao = "BROCA", .quantidade = "0"});
    QMainWindow janela;
    MenuPrincipal menu(janela);
    menu.AtualizaDisponibilidade();
    for (const char* entrada : {"mRelItensNoEstoqueI", "mRelItensNoEstoqueII"}) {
        QAction* a = menu.acao(QLatin1String(entrada));
        // The pointer is tested before use, so an entry that doesn't exist fails here with its
        // name instead of crashing at the trigger.
        ASSERT_TRUE(a && a->isEnabled()) << entrada;
        // The recorded texts and dialog classes would otherwise pile up, and the second entry
        // would be compared with those of both.
        dialogos.clear();
        dialogos.modalClasses.clear();
        // The expectations follow at once, so they rely on the question and the preview having
        // been handled by the time trigger() returns.
        a->trigger();
        EXPECT_EQ(dialogos.texts(), QStringList{S(kPergunta)}) << entrada;
        // Exactly one modal dialog is expected, so an entry that opened a parameter screen before
        // the preview would fail.
        EXPECT_EQ(dialogos.modalClasses, std::vector<QString>{"report::PreviewDialog"}) << entrada;
    }
}

// Every layout prepares with rows: its fields, groups and heading lines are all there.
TEST_F(Estoque, EveryReportPreparesItsLayout) {
    // All three products are below their minimum (125.5 of 200, 3 of 10, 4 of 5), otherwise the
    // minimum-stock layouts would have no rows. The first two share group 1 and subgroup 1, the
    // keys passed below, and the third adds a second group for the layouts that break by group.
    ativo({.id = 10,
           .descricao = "PARAFUSO SEXTAVADO 1/4 X 2 ZINCADO",
           .quantidade = "125.5",
           .grupo = 1,
           .subgrupo = 1,
           .minimo = "200",
           .maximo = "500",
           .custo = "0.3512",
           .venda = "0.55",
           .margem = "56.6"});
    ativo({.id = 11,
           .descricao = "PARAFUSO FENDA 3/16 X 1",
           .quantidade = "3",
           .grupo = 1,
           .subgrupo = 1,
           .minimo = "10",
           .maximo = "50",
           .custo = "0.12",
           .venda = "0.2",
           .margem = "66.67"});
    ativo({.id = 12,
           .descricao = "TINTA ACRÍLICA FOSCA BRANCO NEVE 18 L",
           .quantidade = "4",
           .grupo = 2,
           .minimo = "5",
           .maximo = "12",
           .custo = "289.9",
           .venda = "459.9",
           .margem = "58.64"});
    const char* const rotinas[] = {
        "TfRelatoriosItensEstoque.ItensEstoqueI",
        "TfRelatoriosItensEstoque.ItensEstoqueII",
        "TfRelatoriosItensEstoque.GeraItensEstoqueIII",
        "TfRelatoriosItensEstoque.GeraItensEstoquePVenda",
        "TfRelatoriosItensEstoque.GeraEstoqueMinimoI",
        "TfRelatoriosItensEstoque.GeraEstoqueMinimoGruposI",
        "TfRelatoriosItensEstoque.GeraEstoqueMinimoGruposII",
        "TfRelatoriosItensEstoque.GeraEstoqueMinimoUmGrupoI",
        "TfRelatoriosItensEstoque.GeraEstoqueMinimoUmGrupoII",
        "TfRelatoriosItensEstoque.GeraEstoqueMinimoUmSubgrupoI",
        "TfRelatoriosItensEstoqueGruposProdutos.GeraItensEstoqueGruposProdutosI",
        "TfRelatoriosItensEstoqueGruposProdutos.GeraItensEstoqueGruposProdutosII",
        "TfRelatoriosItensEstoqueGruposProdutos.GeraItensEstoqueUmGrupoProdutosI",
        "TfRelatoriosItensEstoqueGruposProdutos.GeraItensEstoqueUmGrupoProdutosII",
        "TfRelatoriosItensEstoqueGruposProdutos.GeraItensEstoqueUmGrupoSubgruposProdutosI",
        "TfRelatoriosItensEstoqueGruposProdutos.GeraItensEstoqueUmGrupoSubgruposProdutosII",
        "TfRelatoriosItensEstoqueGruposProdutos.GeraItensEstoqueUmGrupoUmSubgrupoProdutosI",
        "TfRelatoriosItensEstoqueGruposProdutos.GeraItensEstoqueUmGrupoUmSubgrupoProdutosII",
        "TfRelatoriosListasPrecos.GeraListaPrecosI",
        "TfRelatoriosListasPrecos.GeraListaPrecosII",
        "TfRelatoriosListasPrecos.GeraListaPrecosIII",
        "TfRelatoriosListasPrecos.GeraListaPrecosGruposI",
        "TfRelatoriosListasPrecos.GeraListaPrecosGruposII",
        "TfRelatoriosListasPrecos.GeraListaPrecosGruposSubgruposI",
        "TfRelatoriosListasPrecos.GeraListaPrecosGruposSubgruposII",
        "TfRelatoriosListasPrecos.GeraListaPrecosUmGrupoI",
        "TfRelatoriosListasPrecos.GeraListaPrecosUmGrupoII",
        "TfRelatoriosListasPrecos.GeraListaPrecosUmGrupoSubGruposI",
        "TfRelatoriosListasPrecos.GeraListaPrecosUmGrupoSubGruposII",
        "TfRelatoriosListasPrecos.GeraListaPrecosUmSubGrupoI",
        "TfRelatoriosListasPrecos.GeraListaPrecosUmSubGrupoII",
    };
    for (const char* rotina : rotinas) {
        // Every routine gets the same group and subgroup, including those that list all products,
        // so one loop can serve them all. Answering "Sim" keeps the zero-stock question from
        // narrowing the rows.
        const auto r = direto(rotina, true, grupo(1, "FERRAGENS", 1, "PARAFUSOS"));
        EXPECT_EQ(r.previas, 1) << rotina;
        // Only the presence of rows is checked here. Values and order are left to the tests above.
        EXPECT_FALSE(linhas(r.previa).empty()) << rotina;
    }
}
