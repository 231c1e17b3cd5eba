// The stock-movement reports over a few movements of the sales fixture's products and two
// suppliers, and the last-entries printout from its screen.
#include <QLabel>

#include "core/ambiente/Decimais.h"
#include "core/controls/BitBtnZk.h"
#include "platform/db/DataSet.h"
#include "platform/report/PreviewDialog.h"
#include "reports/purchasing/RelatoriosMovEstoque.h"
#include "shell/RegistroTelas.h"
#include "stock/DataModuleMovEstoque.h"
#include "stock/telas/uUltimasEntradas.h"
#include "tests/reports/Previa.h"
#include "tests/reports/VendasPeriodo.h"

using relatorio::Dialogo;
using relatorio::Parametros;
using test::C;
using test::Campos;
using test::coluna;
using test::insere;

namespace {

// Adds two suppliers and the stock-movement reports to the sales fixture. The tests write their
// movements with mov, run a key without a screen and read the preview by the names of its fields.
// Supplier codes 40 and 41 differ from the ids 1 and 2, so a report that printed one for the other
// would show.
class MovEstoque : public test::VendasPeriodo {
protected:
    void SetUp() override {
        VendasPeriodo::SetUp();
        AmbDecimais().AMB_ProdutoPrecoCustoDisplayFormat = QStringLiteral("\"R$ \",###,###,##0.00");
        RegistraRelatoriosMovEstoque();
        exec(
            "INSERT INTO fornecedores (id_fornecedor, codigo, razao) VALUES (1, 40, 'ZÉ "
            "MATERIAIS')");
        exec(
            "INSERT INTO fornecedores (id_fornecedor, codigo, razao) VALUES (2, 41, 'ATACADÃO "
            "SUL')");
    }
    void TearDown() override {
        // The print hook is static and would outlive the test, so it is cleared along with the
        // registry.
        TfUltimasEntradas::imprime() = nullptr;
        LimpaRegistroTelas();
        VendasPeriodo::TearDown();
    }

    // A movement on a day of December 2026; product 0 is one that no longer exists.
    static void mov(qint64 produto, const char* oper, int dia, const char* quantidade,
                    const char* valor, const char* documento = "NF-1", qint64 fornecedor = 0) {
        // Counts on through all tests of the process, so ids grow in insertion order but do not
        // start at 1 in each test; no check may rely on their values.
        static qint64 id = 0;
        // A product or supplier of 0 is stored as an empty value, not as the id 0.
        insere("mov_estoque",
               Campos{{"id_mov_estoque", ++id},
                      {"id_produto", produto ? db::Value(produto) : db::Value()},
                      {"oper", QString::fromLatin1(oper)},
                      {"data", QDate(2026, 12, dia)},
                      {"quantidade", C(quantidade)},
                      {"valor", C(valor)},
                      {"documento", QString::fromLatin1(documento)},
                      {"id_fornecedor", fornecedor ? db::Value(fornecedor) : db::Value()}});
    }
    // Covers the whole of December, where mov puts its rows; tests that need another period call
    // test::roda themselves.
    static relatorio::ResultadoSemTela roda(const char* chave, Dialogo d = Dialogo::Datas,
                                            Parametros p = {}) {
        return test::roda(chave, "01/12/2026", "31/12/2026", d, p);
    }
    // The code is padded on the left with blanks to 15 characters, so "1" becomes 14 blanks and a
    // 1; supplier codes are passed without padding.
    static Parametros produtoP(const char* codigo, const char* descricao) {
        Parametros p;
        p.codigo = QString::fromLatin1(codigo).rightJustified(15);
        p.nome = QString::fromUtf8(descricao);
        return p;
    }
    static Parametros fornecedorP(const char* codigo, const char* nome) {
        Parametros p;
        p.codigo = QLatin1String(codigo);
        p.nome = QString::fromUtf8(nome);
        return p;
    }
    // A field printed more than once comes back as one text with its values joined by a bar, which
    // the group and supplier tests rely on.
    static QString T(const report::PreparedReport& r, const char* nome) {
        return test::texto(r, nome);
    }
};

}  // namespace

// The whole period: entries and exits summed apart; a movement of a product that no longer
// exists prints with empty product columns; the one-operation keys title and filter by theirs.
TEST_F(MovEstoque, GeneralTotalsAndOperations) {
    mov(1, "EE", 3, "1", "10");
    mov(2, "EE", 4, "1", "10");
    mov(0, "EE", 5, "1", "10");
    mov(1, "SS", 6, "2", "4");
    // Day 1 is before the period of the first two runs, so its 999 must stay out of both exit
    // totals.
    mov(1, "SS", 1, "2", "999");
    const auto geral = test::roda("MovEstoqueGeralI", "02/12/2026", "31/12/2026");
    ASSERT_EQ(geral.previas, 1);
    EXPECT_EQ(T(geral.previa, "lbTotalEntradas"), S("Valor Total de Entradas: R$ 30,00"));
    EXPECT_EQ(T(geral.previa, "lbTotalSaidas"), S("Valor Total de Saídas: R$ 4,00"));
    EXPECT_EQ(coluna(geral.previa, "mDESCRICAO"),
              (QStringList{"PARAFUSO", "ARRUELA", "", "PARAFUSO"}));
    EXPECT_EQ(coluna(geral.previa, "mOPERACAOEXTENSO"),
              (QStringList{"Entrada", "Entrada", "Entrada", S("Saída  ")}));

    const auto saidas = test::roda("MovEstoqueSI", "02/12/2026", "31/12/2026");
    EXPECT_EQ(T(saidas.previa, "lbTitulo"),
              S("Relatório de Movimentação de Estoque(Somente Saídas)"));
    EXPECT_EQ(T(saidas.previa, "lbTotal"), S("Valor Total de Saídas: R$ 4,00"));
    const auto entradas = roda("MovEstoqueEI");
    EXPECT_EQ(T(entradas.previa, "lbTotal"), S("Valor Total de Entradas: R$ 30,00"));
    const auto nada = test::roda("MovEstoqueEI", "01/11/2026", "30/11/2026");
    EXPECT_EQ(nada.mensagens,
              QStringList{S("Nenhuma movimentação de entrada no estoque nesse Período.")});
    EXPECT_EQ(test::roda("MovEstoqueGeralI", "01/11/2026", "30/11/2026").mensagens,
              QStringList{S("Nenhuma movimentação de estoque nesse Período.")});
}

// One product: the unit value is value / quantity, 0 for a quantity of 0; the quantities add up
// with the configured decimals; an unknown product code gives the empty message.
TEST_F(MovEstoque, OneProductReports) {
    mov(1, "EE", 3, "10", "20", "NF-10", 1);
    mov(1, "EE", 4, "0", "5", "NF-11", 2);
    mov(1, "SS", 5, "1.5", "6");
    // Another product on a day inside the period: if the product filter failed, the entries would
    // add up to 17,000 in quantity and R$ 32,00 in value.
    mov(2, "EE", 5, "7", "7");
    const Parametros p = produtoP("1", "PARAFUSO");
    const auto geral = roda("MovEstoqueGeralProdutoI", Dialogo::DatasProduto, p);
    ASSERT_EQ(geral.previas, 1);
    EXPECT_EQ(T(geral.previa, "lbProduto"), "Produto: 1 / PARAFUSO");
    // Unit values: 20 / 10 = 2,00, then 0,00 for the quantity of 0, then 6 / 1.5 = 4,00. The entry
    // of quantity 0 still adds its 5 to the entry total, 20 + 5 = 25,00.
    EXPECT_EQ(coluna(geral.previa, "mVALORUNITARIO"),
              (QStringList{"R$ 2,00", "R$ 0,00", "R$ 4,00"}));
    EXPECT_EQ(T(geral.previa, "lbTotalQuantidadeEntradas"),
              S("Quantidade Total de Entradas: 10,000"));
    EXPECT_EQ(T(geral.previa, "lbTotalQuantidadeSaidas"), S("Quantidade Total de Saídas: 1,500"));
    EXPECT_EQ(T(geral.previa, "lbTotalEntradas"), S("Valor Total de Entradas: R$ 25,00"));

    const auto entradas = roda("MovEstoqueProdutoEI", Dialogo::DatasProduto, p);
    EXPECT_EQ(coluna(entradas.previa, "mRAZAO"),
              (QStringList{S("ZÉ MATERIAIS"), S("ATACADÃO SUL")}));
    EXPECT_EQ(T(entradas.previa, "lbTotalQ"), S("Quantidade Total de Entradas: 10,000"));
    const auto saidas = roda("MovEstoqueProdutoSI", Dialogo::DatasProduto, p);
    EXPECT_EQ(T(saidas.previa, "lbTotal"), S("Valor Total de Saídas: R$ 6,00"));

    const auto desconhecido =
        roda("MovEstoqueGeralProdutoI", Dialogo::DatasProduto, produtoP("77", "?"));
    EXPECT_EQ(desconhecido.mensagens,
              QStringList{S("Nenhuma movimentação de estoque desse produto nesse Período.")});
}

// Per supplier: entries only, grouped and summed per supplier; the products bought from one
// average each entry's unit value once (10 at 2,00 and 1 at 4,00 give 3,00), and an entry of
// quantity 0 counts as 0 instead of stopping the report.
TEST_F(MovEstoque, SupplierReports) {
    mov(1, "EE", 3, "10", "20", "NF-1", 1);
    mov(1, "EE", 4, "1", "4", "NF-2", 1);
    mov(2, "EE", 4, "0", "3", "NF-2", 1);
    mov(3, "EE", 5, "2", "50", "NF-3", 2);
    mov(1, "SS", 6, "1", "99");
    const auto um =
        roda("ProdutosUmFornecedor", Dialogo::DatasFornecedor, fornecedorP("40", "ZÉ MATERIAIS"));
    ASSERT_EQ(um.previas, 1);
    EXPECT_EQ(coluna(um.previa, "mDESCRICAO"), (QStringList{"ARRUELA", "PARAFUSO"}));
    // The average is not weighted by quantity: (2,00 + 4,00) / 2 = 3,00, where 24 / 11 would give
    // about 2,18. ARRUELA has just the entry of quantity 0, hence 0,00.
    EXPECT_EQ(coluna(um.previa, "mCUSTO_MEDIO"), (QStringList{"R$ 0,00", "R$ 3,00"}));
    EXPECT_EQ(coluna(um.previa, "mQUANTIDADE"), (QStringList{"0,000", "11,000"}));
    EXPECT_EQ(T(um.previa, "lbFornecedor"), S("Fornecedor: 40 / ZÉ MATERIAIS"));

    const auto todos = roda("MovEstoqueFornecedoresI");
    // Suppliers come in order of name, not of code: 41 stands before 40.
    EXPECT_EQ(T(todos.previa, "mGrupo1"),
              S("Fornecedor: 41 / ATACADÃO SUL|Fornecedor: 40 / ZÉ MATERIAIS"));
    // ZÉ MATERIAIS adds 20 + 4 + 3 = 27,00; the entry of quantity 0 counts with its full value.
    EXPECT_EQ(T(todos.previa, "mTotalFornecedor"),
              S("Valor Total de Entradas desse Fornecedor: R$ 50,00|"
                "Valor Total de Entradas desse Fornecedor: R$ 27,00"));
    EXPECT_EQ(T(todos.previa, "lbTotal"), S("Valor Total de Entradas: R$ 77,00"));

    const auto outro =
        roda("MovEstoqueUmFornecedorI", Dialogo::DatasFornecedor, fornecedorP("99", ""));
    EXPECT_EQ(outro.mensagens,
              QStringList{S("Nenhuma movimentação de estoque nesse período desse fornecedor.")});
}

// Per product group: a product without group heads its own group with an empty description;
// group footers sum entries and exits apart; the summaries add per product and operation.
TEST_F(MovEstoque, GroupReports) {
    mov(1, "EE", 3, "10", "20");
    mov(2, "SS", 4, "1", "4");
    mov(3, "EE", 5, "2", "50");
    mov(3, "EE", 6, "1", "25");
    // No product means no group either, so this exit forms the group with the empty description,
    // which comes first.
    mov(0, "SS", 7, "1", "1");
    const auto grupos = roda("MovEstoqueGruposProdutosI");
    ASSERT_EQ(grupos.previas, 1);
    EXPECT_EQ(T(grupos.previa, "mGrupo1"),
              S("Grupos de Produtos: |Grupos de Produtos: FERRAGENS|Grupos de Produtos: TINTAS"));
    EXPECT_EQ(T(grupos.previa, "mTotalSaidasGrupo"),
              S("Valor Total de Saídas desse Grupo de Produtos: R$ 1,00|"
                "Valor Total de Saídas desse Grupo de Produtos: R$ 4,00|"
                "Valor Total de Saídas desse Grupo de Produtos: R$ 0,00"));
    EXPECT_EQ(T(grupos.previa, "lbTotalEntradas"), S("Valor Total de Entradas: R$ 95,00"));

    const auto resumo = roda("MovEstoqueGruposProdutosResumidoEI");
    // ARRUELA is missing because it had just an exit, and the two entries of TINTA ACRÍLICA become
    // one line of 50 + 25 = 75,00.
    EXPECT_EQ(coluna(resumo.previa, "mDESCRICAO"), (QStringList{"PARAFUSO", S("TINTA ACRÍLICA")}));
    EXPECT_EQ(coluna(resumo.previa, "mVALOR_TOTAL"), (QStringList{"R$ 20,00", "R$ 75,00"}));
    EXPECT_EQ(T(resumo.previa, "lbTotal"), S("Valor Total: R$ 95,00"));

    Parametros tintas;
    tintas.chave = 2;
    tintas.textoCombo = QStringLiteral("TINTAS");
    const auto um = roda("MovEstoqueUmGrupoProdutosResumidoI", Dialogo::DatasGrupoProdutos, tintas);
    EXPECT_EQ(T(um.previa, "lbGrupoProdutos"), "Grupos de Produtos: TINTAS");
    EXPECT_EQ(coluna(um.previa, "mQUANTIDADE_TOTAL"), QStringList{"3,000"});
    const auto saidas = roda("MovEstoqueUmGrupoProdutosSI", Dialogo::DatasGrupoProdutos, tintas);
    EXPECT_EQ(saidas.mensagens,
              QStringList{S("Nenhuma saída do estoque nesse período, desse grupo de produtos.")});
}

// One document's movements whatever their date, by date; another document's are left out.
TEST_F(MovEstoque, DocumentReports) {
    // Written against the order of their dates, so the dates checked below prove the sorting;
    // NF-90 begins with NF-9 and must still be left out.
    mov(1, "SS", 20, "1", "7", "NF-9");
    mov(2, "EE", 2, "1", "3", "NF-9");
    mov(3, "EE", 1, "1", "5", "NF-90");
    Parametros p;
    p.documento = QStringLiteral("NF-9");
    const auto geral = relatorio::ExecutaSemTela(Dialogo::TelaDocumento,
                                                 QStringLiteral("MovEstoqueDocumentoI"), p);
    ASSERT_EQ(geral.previas, 1);
    EXPECT_EQ(coluna(geral.previa, "mDATA"), (QStringList{"02/12/2026", "20/12/2026"}));
    EXPECT_EQ(T(geral.previa, "lbDocumento"), "Documento: NF-9");
    EXPECT_EQ(T(geral.previa, "lbDatas"), "");
    EXPECT_EQ(T(geral.previa, "lbTotalEntradas"), S("Valor Total de Entradas:  R$ 3,00"));
    EXPECT_EQ(T(geral.previa, "lbTotalSaidas"), S("Valor Total de Saídas:  R$ 7,00"));
    const auto saidas = relatorio::ExecutaSemTela(Dialogo::TelaDocumento,
                                                  QStringLiteral("MovEstoqueDocumentoSSI"), p);
    EXPECT_EQ(coluna(saidas.previa, "mDESCRICAO"), QStringList{"PARAFUSO"});
    // "NF-" begins every document here but equals none; a search by prefix would find the entry of
    // NF-9 and not give the message.
    p.documento = QStringLiteral("NF-");
    EXPECT_EQ(relatorio::ExecutaSemTela(Dialogo::TelaDocumento,
                                        QStringLiteral("MovEstoqueDocumentoEEI"), p)
                  .mensagens,
              QStringList{S("Nenhuma movimentação de estoque com esse documento.")});
}

// The last-entries screen prints its rows in the order its grid shows them, under its own
// product line; an entry of quantity 0 shows a unit value of 0.
TEST_F(MovEstoque, LastEntriesPrintInTheGridsOrder) {
    mov(1, "EE", 3, "10", "20", "NF-1", 1);
    mov(1, "EE", 5, "2", "5", "NF-2", 2);
    mov(1, "EE", 4, "0", "3", "NF-0", 2);  // no unit value: 0, not a division by zero
    TfUltimasEntradas tela;
    tela.IdProduto = 1;
    tela.lbProduto->setText(QStringLiteral("Produto:1/PARAFUSO"));
    report::PreparedReport r;
    // Both handlers must be queued before showModal, which returns only once the screen closes.
    // The first runs inside the screen and its click opens the preview; the second runs inside
    // that preview and keeps the report for the checks afterwards.
    dialogos.onModal([&](QDialog&) {
        // The sort happens after the screen has opened, so the printout has to follow the present
        // order of the data set and not the one it opened with.
        DmMovEstoque().cdsUltimasEntradas->sortBy(QStringLiteral("RAZAO_FORNECEDOR"));
        tela.btnImprimir->click();
    });
    dialogos.onModal([&](QDialog& d) { r = static_cast<report::PreviewDialog&>(d).report(); });
    tela.showModal();
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(T(r, "lbProduto"), "Produto:1/PARAFUSO");
    EXPECT_EQ(T(r, "lbTitulo"), S("Últimas Entradas de um Produto"));
    // ATACADÃO SUL comes first with NF-2 and NF-0, then ZÉ MATERIAIS with NF-1; the unit values
    // are 5 / 2 = 2,50, then 0,00, then 20 / 10 = 2,00.
    EXPECT_EQ(coluna(r, "mDOCUMENTO"), (QStringList{"NF-2", "NF-0", "NF-1"}));
    EXPECT_EQ(coluna(r, "mVALOR_UNITARIO"), (QStringList{"R$ 2,50", "R$ 0,00", "R$ 2,00"}));
}

// Every key of the three forms prints over a month of entries and exits of several products,
// groups, suppliers and documents; with CORVANE_RELATORIOS_PNG each layout is kept as pictures.
TEST_F(MovEstoque, EveryKeyPrintsWithRows) {
    // Long descriptions and names let the pictures show whether columns and headings hold them.
    exec(
        "UPDATE produtos SET descricao = 'PARAFUSO SEXTAVADO ZINCADO 1/4 X 2 POLEGADAS', "
        "unidade = 'CX' WHERE id_produto = 1");
    exec(
        "UPDATE fornecedores SET razao = 'ZÉ MATERIAIS DE CONSTRUÇÃO E FERRAGENS LTDA' "
        "WHERE id_fornecedor = 1");
    // For i = 7 this writes an entry of product 3 on day 8, quantity 1.000, value 1 * 6.75 = 6.75,
    // document NF-1000, supplier 2. Two rows in three are entries, and the days stay between 1 and
    // 28.
    for (int i = 1; i <= 60; ++i) {
        const bool entrada = i % 3 != 0;
        const QByteArray quantidade = QByteArray::number(1 + i % 7 * 12.5, 'f', 3);
        const QByteArray valor = QByteArray::number((1 + i % 7 * 12.5) * (3.75 + i % 4), 'f', 2);
        const QByteArray documento = "NF-" + QByteArray::number(1000 + i % 7);
        // Dividing by 3 changes the product after each block of three rows, so every product gets
        // both entries and exits; i % 3 would tie each product to one operation. The byte arrays
        // are named so that their text is still there while mov reads it.
        mov(1 + (i / 3) % 3, entrada ? "EE" : "SS", 1 + i % 28, quantidade.constData(),
            valor.constData(), documento.constData(), entrada ? 1 + i % 2 : 0);
    }
    Parametros p = fornecedorP("40", "ZÉ MATERIAIS DE CONSTRUÇÃO E FERRAGENS LTDA");
    int rodadas = 0;
    for (const Dialogo d : {Dialogo::Datas, Dialogo::DatasFornecedor, Dialogo::DatasProduto,
                            Dialogo::DatasGrupoProdutos, Dialogo::TelaDocumento}) {
        // codigo and nome hold the supplier or the product depending on the dialog, so the product
        // dialog needs its own set; the fields filled below are the same for all dialogs.
        Parametros q = d == Dialogo::DatasProduto
                           ? produtoP("1", "PARAFUSO SEXTAVADO ZINCADO 1/4 X 2 POLEGADAS")
                           : p;
        q.chave = 1;
        q.textoCombo = QStringLiteral("FERRAGENS");
        // NF-1003 belongs to the rows with i % 7 = 3, among them the exit at i = 3 and the entry
        // at i = 10, so keys of a single operation find rows too.
        q.documento = QStringLiteral("NF-1003");
        for (const relatorio::Chave& c : relatorio::Chaves(d)) {
            // The tables of these dialogs can also hold keys of other reports, which are passed
            // over.
            if (!QLatin1String(c.rotina).startsWith(QLatin1String("TfRelatoriosMovEstoque")))
                continue;
            SCOPED_TRACE(c.chave);
            const auto r = roda(c.chave, d, q);
            EXPECT_TRUE(r.executou);
            EXPECT_EQ(r.previas, 1) << r.mensagens.join(QLatin1Char('|')).toStdString();
            ++rodadas;
        }
    }
    // Without the count, a prefix that matched nothing would let the test pass with no report run.
    EXPECT_EQ(rodadas, 25);
}
