/*
 * Checks the printed service order, its totals table, the instalment booklet and the dialogs that
 * start them. A fixture writes orders, lines, advances, cheques and instalments as rows, runs the
 * report classes and reads the prepared report back by object name or as text lines. Text pages
 * are also compared with golden files, while the totals function is tested directly with figures
 * worked out by hand. The application settings, the INI file and the report object are shared
 * state, so a test sets what it depends on before it prints.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <iostream>

#include "core/ambiente/Decimais.h"
#include "core/ambiente/OrdemServico.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "platform/db/DataSet.h"
#include "reports/sales_stock/uOpcoesImpressaoOrdemServicos.h"
#include "reports/sales_stock/uPreparaImpressao.h"
#include "reports/sales_stock/uRelatoriosOrdensServicos.h"
#include "tests/registers/Registros.h"
#include "tests/reports/Recibos.h"

using namespace test;

namespace {

// A service order as the finishing forms leave it; the defaults are an open order of customer 7.
struct OS {
    // id is the key that the receipt and the booklet take, while codigo is the number the user
    // types in the prompts and sees on paper.
    qint64 id = 1, codigo = 501;
    // Must not be null, because os() reads its first character to decide whether the finishing
    // date and time are filled.
    const char* situacao = "A";
    const char* forma = nullptr;
    const char* valorTotal = "0";
    // The type letter tells how the discount beside it is read: "P" is a percentage and "R" an
    // amount. With 200,00 of products, "P" and 10 take off 20,00.
    const char *descrpp = "R", *descontop = "0", *descrps = "R", *descontos = "0";
    const char* entrada = "0";
    const char* adiantamento = "0";
    int parcelas = 0;
    // A zero id is stored as NULL by os(), so the order then has no such link.
    qint64 cliente = 7, vendedor = 0, cartao = 0, conta = 0;
    const char* observacoes = nullptr;
    const char* internas = nullptr;
};

// Fixture with one helper for each kind of row, plus recibo(), which prints and returns the
// report. The helpers write only their own row: totals and advances kept on the order are not
// updated by them, so a test has to set both sides to agree.
class ComprovanteOS : public RecibosTeste {
protected:
    void SetUp() override {
        RecibosTeste::SetUp();
        AmbDecimais().AMB_ServicoQuantidadeDisplayFormat = core::RetornaFormatoQuantidade(2);
        AmbOrdemServico().AMB_OrdemServico_ImprimirVendedor = true;
        AmbOrdemServico().AMB_OrdemServico_Copias = 1;
        // These labels line up by number with the campo1 to campo5 values that os() writes, so the
        // first heads "NOTEBOOK DELL" and the third "NÃO LIGA".
        AmbOrdemServico().AMB_OrdemServico_LabelCampo1 = QString::fromUtf8("Aparelho");
        AmbOrdemServico().AMB_OrdemServico_LabelCampo2 = QString::fromUtf8("Número Série");
        AmbOrdemServico().AMB_OrdemServico_LabelCampo3 = QString::fromUtf8("Defeito");
        AmbOrdemServico().AMB_OrdemServico_LabelCampo4 = QString::fromUtf8("Acessórios");
        AmbOrdemServico().AMB_OrdemServico_LabelCampo5 = QString::fromUtf8("Técnico");
        // The report object outlives a single test, so a leftover Operacao would carry over into
        // the next one. It is cleared here and again in TearDown().
        RelatoriosOrdensServicos().Operacao.clear();
        // Service 1 has notes and service 2 has none, and the test of the service notes needs both
        // kinds.
        exec(
            "INSERT INTO servicos (id_servico, codigo, descricao, unidade, observacoes) VALUES "
            "(1, 10, 'MÃO DE OBRA MANUTENÇÃO', 'HR', 'Garantia de 90 dias')");
        exec(
            "INSERT INTO servicos (id_servico, codigo, descricao, unidade) VALUES "
            "(2, 11, 'LIMPEZA', 'UN')");
    }
    void TearDown() override {
        RelatoriosOrdensServicos().Operacao.clear();
        RecibosTeste::TearDown();
    }

    // Inserts the order exactly as described, with no arithmetic or consistency checks. Dates, the
    // five free fields and the deposit date are constants, which keeps the golden texts stable.
    static void os(const OS& o) {
        // Zero and null pointers turn into SQL NULL rather than 0 or an empty string, as on an
        // order where nothing was chosen.
        auto nulo = [](qint64 x) { return x ? db::Value(x) : db::Value(); };
        auto txt = [](const char* t) { return t ? db::Value(QString::fromUtf8(t)) : db::Value(); };
        db::Query::execute(
            QStringLiteral(
                "INSERT INTO ordens_servicos (id_ordem_servicos, codigo, data, hora, prazo, "
                "data_finalizacao, hora_finalizacao, campo1, campo2, campo3, campo4, campo5, "
                "situacao, forma_pagamento, valor_total, descrpp, descontop, descrps, descontos, "
                "entrada, adiantamento, numero_parcelas, id_cliente, id_vendedor, id_cartao, "
                "id_conta, data_deposito, observacoes, observacoes_internas) VALUES (:id, :c, "
                "'2026-12-10', '09:15:00', '2026-12-15', :df, :hf, 'NOTEBOOK DELL', 'SN-4471', "
                "'NÃO LIGA', 'CARREGADOR', 'JOSÉ', :s, :f, :vt, :rp, :dp, :rs, :ds, :e, :a, :np, "
                ":cl, :ve, :ca, :co, '2026-12-11', :o, :oi)"),
            {{QStringLiteral("id"), o.id},
             {QStringLiteral("c"), o.codigo},
             {QStringLiteral("df"),
              *o.situacao == 'F' ? db::Value(QDate(2026, 12, 12)) : db::Value()},
             {QStringLiteral("hf"), *o.situacao == 'F' ? db::Value(QTime(16, 40)) : db::Value()},
             {QStringLiteral("s"), txt(o.situacao)},
             {QStringLiteral("f"), txt(o.forma)},
             {QStringLiteral("vt"), R(o.valorTotal)},
             {QStringLiteral("rp"), txt(o.descrpp)},
             {QStringLiteral("dp"), R(o.descontop)},
             {QStringLiteral("rs"), txt(o.descrps)},
             {QStringLiteral("ds"), R(o.descontos)},
             {QStringLiteral("e"), R(o.entrada)},
             {QStringLiteral("a"), R(o.adiantamento)},
             {QStringLiteral("np"), o.parcelas},
             {QStringLiteral("cl"), nulo(o.cliente)},
             {QStringLiteral("ve"), nulo(o.vendedor)},
             {QStringLiteral("ca"), nulo(o.cartao)},
             {QStringLiteral("co"), nulo(o.conta)},
             {QStringLiteral("o"), txt(o.observacoes)},
             {QStringLiteral("oi"), txt(o.internas)}});
    }
    // Builds both table and column names from the plural word. "produtos" loses its last letter
    // and gives produtos_ordens_servicos, id_produto_ordem_servicos and id_produto; any word not
    // starting with "produtos" uses id_servico. The id is unique per table, so a product line and
    // a service line may both be number 1.
    static void linha(const char* tabela, qint64 ordem, qint64 id, qint64 item,
                      const char* quantidade, const char* valor) {
        const QString t = QString::fromLatin1(tabela);
        const QString coluna =
            t.startsWith(QLatin1String("produtos")) ? "id_produto" : "id_servico";
        db::Query::execute(QStringLiteral("INSERT INTO %1s_ordens_servicos (id_%1_ordem_servicos, "
                                          "id_ordem_servicos, %2, quantidade, valor_unitario) "
                                          "VALUES (:i, :o, :p, :q, :u)")
                               .arg(t.chopped(1), coluna),
                           {{QStringLiteral("i"), id},
                            {QStringLiteral("o"), ordem},
                            {QStringLiteral("p"), item},
                            {QStringLiteral("q"), R(quantidade)},
                            {QStringLiteral("u"), R(valor)}});
    }
    static void produtoOS(qint64 ordem, qint64 id, qint64 p, const char* q, const char* v) {
        linha("produtos", ordem, id, p, q, v);
    }
    static void servicoOS(qint64 ordem, qint64 id, qint64 s, const char* q, const char* v) {
        linha("servicos", ordem, id, s, q, v);
    }
    // Adds the advance's own row only. The order's adiantamento column is a separate figure, so
    // tests that need both set it in OS or with an UPDATE.
    static void adiantamentoOS(qint64 ordem, qint64 id, const char* forma, const char* valor) {
        db::Query::execute(
            QStringLiteral("INSERT INTO adiantamentos_ordens_servicos "
                           "(id_adiantamento_ordem_servicos, id_ordem_servicos, data, "
                           "forma_recebimento, valor) VALUES (:i, :o, '2026-12-10', :f, :v)"),
            {{QStringLiteral("i"), id},
             {QStringLiteral("o"), ordem},
             {QStringLiteral("f"), QString::fromLatin1(forma)},
             {QStringLiteral("v"), R(valor)}});
    }
    // The cheque is tied to the order by id_modulo together with the module code 'OSCHE', not by a
    // column of its own. Its number is built from the id, so cheque 1 becomes 000201.
    static void chequeOS(qint64 ordem, qint64 id, const char* bomPara, const char* valor) {
        db::Query::execute(
            QStringLiteral("INSERT INTO cheques_recebidos (id_cheque_recebido, codigo, bom_para, "
                           "id_banco, agencia, cc, numero, valor, situacao, id_modulo, modulo) "
                           "VALUES (:id, :id, :b, 1, '1234-5', '98765-4', :n, :v, 'A', :m, "
                           "'OSCHE')"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("b"), QDate::fromString(QString::fromLatin1(bomPara), "dd/MM/yyyy")},
             {QStringLiteral("n"), QStringLiteral("00020%1").arg(id)},
             {QStringLiteral("v"), R(valor)},
             {QStringLiteral("m"), ordem}});
    }
    // An instalment is a receivable tied to the order through id_modulo and 'OSPRA'. The count de
    // is written on each row as given, so a test can insert fewer rows than it announces.
    static void parcelaOS(qint64 ordem, qint64 id, int n, int de, const char* venc,
                          const char* valor) {
        db::Query::execute(
            QStringLiteral("INSERT INTO contas_receber (id_conta_receber, lancamento, "
                           "numero_parcela, numero_parcelas, data_vencimento, valor, situacao, "
                           "id_cliente, id_modulo, modulo) VALUES (:id, 44, :n, :de, :d, :v, "
                           "'A', 7, :m, 'OSPRA')"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("n"), n},
             {QStringLiteral("de"), de},
             {QStringLiteral("d"), QDate::fromString(QString::fromLatin1(venc), "dd/MM/yyyy")},
             {QStringLiteral("v"), R(valor)},
             {QStringLiteral("m"), ordem}});
    }

    // Sets the paper size of this workstation, which the receipt reads when it is called with an
    // empty size.
    void ini(const char* valor) {
        banco.folder().write(
            QStringLiteral("configimp.INI"),
            QByteArray("[ORDEM_SERVICOS]\r\nTAMANHO_IMPRESSAO_OS=") + valor + "\r\n");
    }
    // Returns what reached the preview; a refused print or an unknown size gives an empty report.
    // An empty papel leaves the choice to the INI file, so ini() has to be called first in that
    // case.
    report::PreparedReport recibo(qint64 id, const char* papel, bool valores = true,
                                  bool cliente = true, bool fixas = true, bool internas = false) {
        return previa([&] {
            RelatoriosOrdensServicos().GeraComprovanteOrdemServico(
                id, valores, cliente, fixas, internas, QString::fromLatin1(papel));
        });
    }

public:
    // Finished by cheque: a discount on each kind, a seller, two cheques, notes and a fixed note.
    void osCheque() {
        OS o;
        o.situacao = "F", o.forma = "C", o.valorTotal = "285", o.descrpp = "P", o.descontop = "10",
        o.descrps = "R", o.descontos = "5", o.entrada = "50", o.vendedor = 3;
        o.observacoes = "Cliente buscará às 18h";
        os(o);
        produtoOS(1, 1, 1, "2", "50");
        produtoOS(1, 2, 2, "1.5", "66.67");
        servicoOS(1, 1, 1, "1.5", "60");
        chequeOS(1, 1, "10/01/2027", "117.5");
        chequeOS(1, 2, "10/02/2027", "117.5");
        exec(
            "UPDATE configuracoes_ordens_servicos SET imprimir_observacao_fixa = 'S', "
            "observacao_fixa = 'Garantia só com este comprovante.'");
    }
    // Finished in instalments after an advance; the customer by code and name only.
    void osPrazo() {
        OS o;
        o.situacao = "F", o.forma = "P", o.valorTotal = "150", o.entrada = "0", o.parcelas = 3;
        o.adiantamento = "30";
        os(o);
        servicoOS(1, 1, 2, "1", "150");
        adiantamentoOS(1, 1, "CAR", "30");
        parcelaOS(1, 1, 1, 3, "10/01/2027", "40");
        parcelaOS(1, 2, 2, 3, "10/02/2027", "40");
        parcelaOS(1, 3, 3, 3, "10/03/2027", "40");
        AmbOrdemServico().AMB_OrdemServico_ImprimirSoCodigoNomeCliente = true;
    }
};

}  // namespace

// One golden case: the member function that builds the order, the size to print and the file to
// compare with. Holding a pointer to the builder lets the same order run at several widths.
struct CasoGoldenOS {
    void (ComprovanteOS::*ordem)();
    const char* tamanho;
    const char* arquivo;
};
class ComprovanteOSGolden : public ComprovanteOS,
                            public testing::WithParamInterface<CasoGoldenOS> {};

TEST_P(ComprovanteOSGolden, TextPageMatchesItsGoldenText) {
    const CasoGoldenOS& c = GetParam();
    (this->*c.ordem)();
    const report::PreparedReport r = recibo(1, c.tamanho);
    // The size code doubles as the column count, and a mismatch stops the test here, before a
    // comparison in which nearly every line would differ.
    ASSERT_EQ(r.textColumns, QString::fromLatin1(c.tamanho).toInt());
    const QStringList linhas = report::textLines(r);
    // Set this variable to print the actual text, for instance when a golden file has to be
    // renewed after an intended change of layout.
    if (qEnvironmentVariableIsSet("CORVANE_MOSTRA_GOLDEN"))
        std::cout << linhas.join('\n').toStdString() << "\n=====\n";
    EXPECT_EQ(linhas, golden(QString::fromLatin1(c.arquivo)));
    // The stored rows keep their accents.
    EXPECT_EQ(db::Query("SELECT campo3 FROM ordens_servicos").scalar().toString(),
              QString::fromUtf8("NÃO LIGA"));
}

INSTANTIATE_TEST_SUITE_P(
    OrdensServicos, ComprovanteOSGolden,
    testing::Values(CasoGoldenOS{&ComprovanteOS::osCheque, "48", "os_cheque48.txt"},
                    CasoGoldenOS{&ComprovanteOS::osCheque, "40", "os_cheque40.txt"},
                    CasoGoldenOS{&ComprovanteOS::osPrazo, "48", "os_prazo48.txt"},
                    CasoGoldenOS{&ComprovanteOS::osPrazo, "40", "os_prazo40.txt"}),
    [](const auto& i) {
        // Drops the four characters of ".txt", so os_cheque48.txt gives the test name os_cheque48.
        // GoogleTest accepts only letters, digits and underscores in these names, and they must be
        // unique within the suite.
        return std::string(i.param.arquivo).substr(0, std::string(i.param.arquivo).size() - 4);
    });

// The totals of the graphic page, by hand: E1..E3 left, D1..D4 right.
TEST(TotaisOrdemServico, GraphicPageTable) {
    // The parse result is dereferenced without a check, so the literals below must be valid
    // amounts.
    auto R_ = [](const char* t) { return *db::Currency::parse(QString::fromLatin1(t)); };
    struct Caso {
        const char* nome;
        DadosTotaisOS d;
        // The seven expected texts follow the slot order E1, E2, E3, D1, D2, D3, D4, with an empty
        // string for a slot that stays blank.
        std::array<const char*, 7> esperado;
    };
    DadosTotaisOS vazia;
    vazia.aberta = true;
    DadosTotaisOS adiant;
    // Products of 60,00 and services of 40,00 give 100,00, and the advance brings that down to
    // 70,00.
    adiant.aberta = true, adiant.produtos = R_("60"), adiant.servicos = R_("40");
    adiant.adiantamento = R_("30"), adiant.comAdiantamento = true;
    // Same figures with only the flag turned off: the advance is still there, but the line that
    // subtracts it must disappear.
    DadosTotaisOS semAjuste = adiant;
    semAjuste.comAdiantamento = false;
    DadosTotaisOS fin;
    // Ten per cent of 200,00 is 20,00, so 250,00 before discounts becomes 230,00, the same as the
    // stored total. The services have type "R" and no amount, which still prints a line of R$
    // 0,00.
    fin.produtos = R_("200"), fin.servicos = R_("50"), fin.valorTotal = R_("230");
    fin.descontoP = R_("10"), fin.descrpp = "P", fin.descrps = "R";
    DadosTotaisOS abertaDesc = fin;
    // An open order has no stored total yet, so it is cleared here and the expected 230,00 can
    // only come from the lines and the discount. Taking off the advance of 30,00 then gives 200,00
    // in the last slot.
    abertaDesc.aberta = true, abertaDesc.valorTotal = {}, abertaDesc.adiantamento = R_("30");
    abertaDesc.comAdiantamento = true;
    const Caso casos[] = {
        {"open without lines", vazia, {"", "", "", "", "", "", ""}},
        {"open with an advance",
         adiant,
         {"Valor Total dos Produtos:R$ 60,00", "", "", "Valor Total dos Serviços:R$ 40,00",
          "Valor Total(Produtos+Serviços):R$ 100,00",
          "Valor Total(Produtos+Serviços-Adiantamentos):R$ 70,00", ""}},
        {"open, advance not asked",
         semAjuste,
         {"Valor Total dos Produtos:R$ 60,00", "", "", "Valor Total dos Serviços:R$ 40,00",
          "Valor Total(Produtos+Serviços):R$ 100,00", "", ""}},
        {"finished, 10 % off the products",
         fin,
         {"Valor Total dos Produtos:R$ 200,00", "Valor dos Descontos nos Produtos:R$ 20,00",
          "Valor Total sem Descontos:R$ 250,00", "Valor Total dos Serviços:R$ 50,00",
          "Valor dos Descontos nos Serviços:R$ 0,00", "Valor Total com Descontos:R$ 230,00", ""}},
        {"open with a discount and an advance",
         abertaDesc,
         {"Valor Total dos Produtos:R$ 200,00", "Valor dos Descontos nos Produtos:R$ 20,00",
          "V.Total(Produtos+Serviços)s/Descontos:R$ 250,00", "Valor Total dos Serviços:R$ 50,00",
          "Valor dos Descontos nos Serviços:R$ 0,00",
          "V.Total(Produtos+Serviços)c/Descontos:R$ 230,00",
          "V.Total(Produtos+Serviços-Adiantamentos)c/Descontos:R$ 200,00"}},
    };
    // The slots of the graphic page are E1, E2, E3, D1, D2, D3, D4.
    for (const Caso& c : casos) {
        // Names the case in the failure message, since the slot number alone would not tell which
        // row of the table failed.
        SCOPED_TRACE(c.nome);
        const TotaisOS t = CalculaTotaisOrdemServico(c.d, 'G');
        for (size_t i = 0; i < 7; ++i)
            EXPECT_EQ(t.linhas[i], QString::fromUtf8(c.esperado[i])) << i;
    }
    // The text pages follow the lines, not the stored total, and ignore the advance.
    const TotaisOS t40 = CalculaTotaisOrdemServico(abertaDesc, '0');
    EXPECT_EQ(t40.linhas[2], "V.Descontos nos Produtos:R$ 20,00");
    EXPECT_EQ(t40.linhas[3], "V.Descontos nos Servicos:R$ 0,00");
    EXPECT_EQ(t40.linhas[5], "Valor Total com Descontos:R$ 230,00");
    EXPECT_EQ(t40.linhas[6], "");
    // The '8' layout does subtract the advance: 100,00 in slot 2 and 70,00 in slot 3.
    const TotaisOS rolo = CalculaTotaisOrdemServico(adiant, '8');
    EXPECT_EQ(rolo.linhas[2], "Valor Total:R$ 100,00");
    EXPECT_EQ(rolo.linhas[3], "V.Total(Prod.+Serv.-Adiantamentos):R$ 70,00");
}

// The page model of an open order with 100,00 of lines and a 30,00 advance, and of one without
// lines: still printed, every total empty.
TEST_F(ComprovanteOS, OpenOrdersOnThePage) {
    OS o;
    // The column and the row written below carry the same 30,00, as on a real order with one
    // advance.
    o.adiantamento = "30";
    os(o);
    produtoOS(1, 1, 1, "1", "60");
    servicoOS(1, 1, 1, "2", "20");
    adiantamentoOS(1, 1, "DIN", "30");
    // Without this setting the page would stop at the 100,00 and leave out the line less the
    // advance.
    AmbOrdemServico().AMB_OrdemServico_ImprimirTotalComAdiantamento = true;
    report::PreparedReport r = recibo(1, "A4");
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(texto(r, "lbTotalD2"), QString::fromUtf8("Valor Total(Produtos+Serviços):R$ 100,00"));
    EXPECT_EQ(texto(r, "lbTotalD3"),
              QString::fromUtf8("Valor Total(Produtos+Serviços-Adiantamentos):R$ 70,00"));
    EXPECT_EQ(texto(r, "lbTitulo"), QString::fromUtf8("Ordem de Serviços - Em Aberto"));
    // An open order must have no payment object at all, which is stricter than one with empty
    // text.
    EXPECT_EQ(r.named(0, "lbFormaPagamento").size(), 0u);

    // The same struct is reused for a second order, so the advance has to be reset or it would
    // carry over.
    o.id = 2, o.codigo = 502, o.adiantamento = "0";
    os(o);
    // The list of names covers more than one layout, so the same checks can run for every size in
    // this loop.
    for (const char* papel : {"A4", "8M", "48", "40"}) {
        SCOPED_TRACE(papel);
        r = recibo(2, papel);
        ASSERT_FALSE(r.isEmpty());
        for (const char* n :
             {"lbTotalE1", "lbTotalD1", "lbTotalD2", "lbTotal1", "lbTotal2", "lbTotal3"})
            EXPECT_EQ(texto(r, n), "") << n;
    }
}

// Valores false: no prices, totals, advances or payment blocks; the payment line stays.
TEST_F(ComprovanteOS, WithoutValuesOnlyQuantities) {
    osCheque();
    for (const char* papel : {"48", "A4"}) {
        SCOPED_TRACE(papel);
        const report::PreparedReport r = recibo(1, papel, false);
        // The rendered lines are joined with the entry text so that one search can show that no
        // currency sign is left anywhere.
        const QString tudo = report::textLines(r).join('\n') + texto(r, "mEntrada");
        EXPECT_EQ(texto(r, "mProValorTotal"), "");
        EXPECT_EQ(texto(r, "mEntrada"), "");
        EXPECT_EQ(texto(r, "lbTotal1") + texto(r, "lbTotalE1"), "");
        EXPECT_EQ(texto(r, "lbFormaPagamento"), "Cheque");
        // This is zero on the graphic page, so the header and currency checks run for the
        // 48-column page only.
        if (r.textColumns) {
            EXPECT_EQ(texto(r, "lbProHeader"), "    Quantidade");
            EXPECT_FALSE(tudo.contains("R$"));
        }
    }
}

// The size: "a4" or an empty INI print nothing and say nothing; the INI names it otherwise.
TEST_F(ComprovanteOS, SizeChoice) {
    os(OS{});
    // The size codes are case-sensitive: "a4" and "8m" are not taken for "A4" and "8M", and an
    // unlisted size such as "A3" is treated the same way.
    for (const char* nada : {"a4", "", "8m", "A3"}) {
        ini(nada);
        // Forgets the dialogs of the previous round, so the check below speaks of this print
        // alone.
        dialogos.modalClasses.clear();
        EXPECT_TRUE(recibo(1, "").isEmpty()) << nada;
        EXPECT_TRUE(dialogos.modalClasses.empty()) << nada;
        EXPECT_TRUE(dialogos.shown.empty()) << nada;
    }
    ini("40");
    EXPECT_EQ(recibo(1, "").textColumns, 40);
    // A size given by the caller wins over the INI file, which still says 40 at this point.
    EXPECT_EQ(recibo(1, "48").textColumns, 48);
}

// The print options open on the workstation's paper, the 40-column roll for any other code;
// "Confirmar" prints with the boxes as they stand and stays open; the boxes keep their state.
TEST_F(ComprovanteOS, PrintOptionsPaperAndBoxes) {
    osCheque();
    struct Caso {
        const char* ini;
        int indice;
    };
    // The indexes are positions in the paper list, where 3 is the 48-column page and 4 the
    // 40-column roll. Reordering that list breaks these cases and the setCurrentIndex(3) below.
    for (const Caso c : {Caso{"A5", 1}, Caso{"8M", 2}, Caso{"XX", 4}, Caso{"", 4}}) {
        ini(c.ini);
        dialogos.onModal([&c](QDialog& d) {
            // The cast to a reference throws if some other dialog opens, so a wrong window cannot
            // pass unnoticed.
            auto& o = dynamic_cast<TfOpcoesImpressaoOrdemServicos&>(d);
            EXPECT_EQ(o.cbTamanhoImpressao->currentIndex(), c.indice) << c.ini;
        });
        ordens_servicos::AbreOpcoesImpressao(1);
    }
    report::PreparedReport r;
    dialogos.onModal([&](QDialog& d) {
        auto& o = dynamic_cast<TfOpcoesImpressaoOrdemServicos&>(d);
        EXPECT_EQ(o.windowTitle(), QString::fromUtf8("Impressão de Ordem de Serviços"));
        EXPECT_TRUE(o.cbValores->isChecked() && o.cbDadosCliente->isChecked() &&
                    o.cbObsFixas->isChecked() && !o.cbObsInternas->isChecked());
        fotografa(o, QStringLiteral("opcoes_impressao_ordem_servicos"));
        o.cbTamanhoImpressao->setCurrentIndex(3);
        o.cbValores->setChecked(false);
        // The preview opens while the options dialog is still running its own modal loop. previa()
        // catches that inner dialog, and the outer one must remain visible once it returns.
        r = previa([&] { o.btnConfirmar->click(); });
        EXPECT_TRUE(o.isVisible());
    });
    ordens_servicos::AbreOpcoesImpressao(1);
    // The 48 columns confirm that the paper chosen in the box was used, and not the empty size
    // still in the INI file.
    EXPECT_EQ(r.textColumns, 48);
    EXPECT_EQ(texto(r, "mProValorTotal"), "");
    // Opens the options a second time and looks at the box cleared before, which proves that its
    // state outlives the first opening.
    dialogos.onModal([](QDialog& d) {
        EXPECT_FALSE(dynamic_cast<TfOpcoesImpressaoOrdemServicos&>(d).cbValores->isChecked());
    });
    ordens_servicos::AbreOpcoesImpressao(1);
}

// Missing and cancelled orders are refused with the Part's words.
TEST_F(ComprovanteOS, MissingAndCancelled) {
    OS o;
    o.situacao = "C";
    os(o);
    // One graphic and one text size, because a refusal must not depend on the layout. Order 9 does
    // not exist, and order 1 is the cancelled one.
    for (const char* papel : {"A4", "48"}) {
        EXPECT_TRUE(recibo(9, papel).isEmpty());
        EXPECT_EQ(dialogos.lastText(),
                  QString::fromUtf8("A ordem de serviço não foi encontrada, tente outro código."));
        EXPECT_TRUE(recibo(1, papel).isEmpty());
        EXPECT_EQ(dialogos.lastText(),
                  QString::fromUtf8("A ordem de serviços está cancelada, uma ordem de serviços "
                                    "cancelada não pode ser impressa."));
    }
}

// The three fixed notes by their flags, the order's status and ObsFixas.
TEST_F(ComprovanteOS, FixedNoteMatrix) {
    OS o;
    o.situacao = "F", o.forma = "V", o.valorTotal = "10";
    os(o);
    // The second order is open and the first finished, so each status-bound note has one order
    // that prints it and one that must not.
    o.id = 2, o.codigo = 502, o.situacao = "A", o.forma = nullptr;
    os(o);
    // The three notes have their own flags and texts, and all are switched on, so any difference
    // between the cases comes from the order's status or from the fixas argument.
    exec(
        "UPDATE configuracoes_ordens_servicos SET imprimir_observacao_fixa = 'S', "
        "observacao_fixa = 'GERAL', imprimir_observacao_fixa_a = 'S', observacao_fixa_a = "
        "'ABERTA', imprimir_observacao_fixa_f = 'S', observacao_fixa_f = 'FINALIZADA'");
    struct Caso {
        qint64 id;
        bool fixas;
        const char* esperado;
    } casos[] = {{1, true, "GERAL|FINALIZADA"}, {2, true, "GERAL|ABERTA"}, {1, false, ""}};
    for (const char* papel : {"A4", "48"})
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(papel) + " " + std::to_string(c.id));
            const report::PreparedReport r = recibo(c.id, papel, true, true, c.fixas);
            QStringList notas;
            // Each note has one object name with the MasterData prefix and one without. Both sets
            // are searched in the order general, open, finished; a note found under both names
            // would appear twice and fail the comparison.
            for (const char* n : {"mMasterDataObservacaoFixa", "mMasterDataObservacaoFixaA",
                                  "mMasterDataObservacaoFixaF", "mObservacaoFixa",
                                  "mObservacaoFixaA", "mObservacaoFixaF"})
                if (!texto(r, n).isEmpty()) notas << texto(r, n);
            EXPECT_EQ(notas.join('|'), c.esperado);
        }
    // Only the general flag is switched off, so the last check looks at the general note alone.
    exec("UPDATE configuracoes_ordens_servicos SET imprimir_observacao_fixa = 'N'");
    const report::PreparedReport r = recibo(1, "A4");
    EXPECT_EQ(texto(r, "mObservacaoFixa") + texto(r, "mMasterDataObservacaoFixa"), "");
}

// The booklet: the refusals in order, no instalment, and three coupons after the cover.
TEST_F(ComprovanteOS, Booklet) {
    OS o;
    o.forma = "P";
    os(o);  // open although its form is instalments
    // GeraCarne() takes the order's id, and a refusal shows up as an empty report plus the text of
    // the last message.
    auto carne = [&](qint64 id) {
        return previa([&] { RelatoriosOrdensServicos().GeraCarne(id); });
    };
    EXPECT_TRUE(carne(1).isEmpty());
    EXPECT_TRUE(dialogos.lastText().contains("em aberto"));
    EXPECT_TRUE(carne(9).isEmpty());
    EXPECT_EQ(dialogos.lastText(),
              QString::fromUtf8("Ordem de serviços não encontrada, tente outro código"));
    // The same row is taken through the states one at a time, so each step changes just what the
    // next refusal depends on: cancelled, then finished with another payment form, then
    // instalments with no receivable.
    exec("UPDATE ordens_servicos SET situacao = 'C'");
    EXPECT_TRUE(carne(1).isEmpty());
    EXPECT_TRUE(dialogos.lastText().contains("cancelada"));
    exec("UPDATE ordens_servicos SET situacao = 'F', forma_pagamento = 'X'");
    EXPECT_TRUE(carne(1).isEmpty());
    EXPECT_EQ(dialogos.lastText(),
              QString::fromUtf8("Essa ordem de serviços não foi finalizada a prazo, somente "
                                "ordens de de serviços finalizadas a prazo podem gerar carnê."));
    // The order now passes the checks on status and form, so what remains is the refusal for
    // having no instalments.
    exec("UPDATE ordens_servicos SET forma_pagamento = 'P'");
    EXPECT_TRUE(carne(1).isEmpty());
    EXPECT_EQ(dialogos.lastText(), "Nenhuma parcela encontrada.");
    parcelaOS(1, 1, 1, 3, "10/01/2027", "40");
    parcelaOS(1, 2, 2, 3, "10/02/2027", "40");
    parcelaOS(1, 3, 3, 3, "10/03/2027", "40");
    const report::PreparedReport r = carne(1);
    ASSERT_FALSE(r.isEmpty());
    // texto() joins repeated objects with '|', so this one string proves the number of coupons,
    // their order and their numbering.
    EXPECT_EQ(texto(r, "mParcela1"), "1 / 3|2 / 3|3 / 3");
    // The customer is shown by code: the row with id 7 prints as 12.
    EXPECT_EQ(texto(r, "lbCliente"), QString::fromUtf8("Cliente:12 / JOÃO DA SILVA"));
    EXPECT_EQ(texto(r, "lbCodigoVenda1"), "501|501|501");
    // The label repeats on the coupons, so only the first occurrence is compared.
    EXPECT_EQ(texto(r, "rtCodigoVenda1").section('|', 0, 0), "Código da O.S.:");
}

// From the prompt: cancelled orders refused; an order prints in A4 previewed on a direct-print
// workstation, without its internal notes; the booklet prompt's refusals.
TEST_F(ComprovanteOS, Prompts) {
    OS o;
    // Internal notes are filled in on purpose: their absence from the printed page proves
    // something only if the order has them.
    o.internas = "Senha do cliente 1234";
    os(o);
    o.id = 2, o.codigo = 502, o.situacao = "C";
    os(o);
    ini("A4");
    // With direct printing on, the order could go to the printer without a preview, yet the
    // handler in confirma() must still receive a report.
    AmbOrdemServico().AMB_OrdemServico_ImprimirDiretoImpressora = true;
    TfPreparaImpressaoOrdemServicos p;
    dialogos.onModal(
        [&](QDialog&) { fotografa(p, QStringLiteral("PreparaImpressaoOrdemServicos")); });
    p.showModal();
    // The handler that photographs the prompt has to go first, or it would still be registered
    // when the preview opens.
    dialogos.handlers.clear();
    auto confirma = [&](TfPreparaImpressao& pr, const char* codigo) {
        pr.edCodigo->setText(QString::fromLatin1(codigo));
        report::PreparedReport r;
        // The cast is not checked at run time, so the only dialog expected here is the preview.
        // The handler is cleared after the click because it refers to the local r.
        dialogos.onModal([&](QDialog& d) { r = static_cast<report::PreviewDialog&>(d).report(); });
        pr.btnConfirmar->click();
        dialogos.handlers.clear();
        return r;
    };
    EXPECT_TRUE(confirma(p, "502").isEmpty());
    EXPECT_EQ(dialogos.lastText(),
              QString::fromUtf8("A ordem de serviços de código 502 está cancelada, uma ordem de "
                                "servicos cancelada não pode ser impressa."));
    const report::PreparedReport r = confirma(p, "501");
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(texto(r, "mObservacoesInternas"), "");
    // The print must leave Operacao empty, since the shared report object would otherwise carry it
    // into the next print.
    EXPECT_TRUE(RelatoriosOrdensServicos().Operacao.isEmpty());
    AmbOrdemServico().AMB_OrdemServico_ImprimirDiretoImpressora = false;

    // The booklet prompt looks orders up by the typed code and has its own wording, which differs
    // from the messages GeraCarne() gives in the Booklet test.
    TfPreparaImpressaoCarneOS c;
    EXPECT_TRUE(confirma(c, "501").isEmpty());
    EXPECT_EQ(dialogos.lastText(),
              QString::fromUtf8("A ordem de serviços de código 501 está em aberto, uma ordem de "
                                "serviços em aberto não pode gerar um carnê."));
    // The filter leaves order 502 cancelled and turns 501 into a finished order whose form is not
    // 'P', the one that allows a booklet.
    exec("UPDATE ordens_servicos SET situacao = 'F', forma_pagamento = 'V' WHERE codigo = 501");
    EXPECT_TRUE(confirma(c, "501").isEmpty());
    EXPECT_EQ(dialogos.lastText(),
              QString::fromUtf8("A ordem de serviços de código 501 não foi finalizada a prazo "
                                "somente ordens de serviços finalizadas a prazo podem gerar um "
                                "carnê."));
}

// Each size as a picture, for the eye.
TEST_F(ComprovanteOS, Pictures) {
    osCheque();
    // The advance row and the order's column are both set to 20, and internal notes are added, so
    // the pictures show as many blocks as possible.
    adiantamentoOS(1, 1, "DEP", "20");
    exec("UPDATE ordens_servicos SET adiantamento = 20, observacoes_internas = 'Revisar fonte'");
    for (const char* papel : {"A4", "A5", "8M", "48", "40"})
        EXPECT_FALSE(recibo(1, papel, true, true, true, true).isEmpty()) << papel;
}

// The Part's own texts stay in the page model (the text printer takes accents off every line);
// the service notes follow their setting on the graphic sizes; every dataset is closed after a
// print and after a refusal.
TEST_F(ComprovanteOS, OddTextsServiceNotesAndClosedDatasets) {
    osCheque();
    report::PreparedReport r = recibo(1, "40");
    EXPECT_EQ(texto(r, "mEntrada"), "Entrada: R$ 50,00 Numero de Cheques:2");
    EXPECT_EQ(texto(r, "lbDataFinalizacao"), QString::fromUtf8("Data Finalização:"));
    // Turns the cheque order into an instalment order while keeping its entry of 50,00.
    exec("UPDATE ordens_servicos SET forma_pagamento = 'P', numero_parcelas = 3, juros = 2");
    // One instalment row is enough, because the "3" in the printed text comes from numero_parcelas
    // on the order. The interest appears on A4 and is absent from the 48-column text.
    parcelaOS(1, 1, 1, 3, "10/01/2027", "78.33");
    EXPECT_EQ(texto(recibo(1, "48"), "mEntradaNumeroParcelas"),
              QString::fromUtf8("Entrada: R$ 50,00 Número de Parcelas:3"));
    EXPECT_EQ(texto(recibo(1, "A4"), "mEntradaNumeroParcelas"),
              QString::fromUtf8("Entrada: R$ 50,00   Número de Parcelas: 3   Juros: 2,0000 %"));

    // Service 1 has notes, so an empty text here shows that the setting is respected while it is
    // off.
    EXPECT_EQ(texto(recibo(1, "A4"), "mObservacoesServico"), "");
    AmbOrdemServico().AMB_OrdemServico_ImprimirObservacoesServico = true;
    // The exact match below would fail if this service added an empty "Observações:" of its own.
    servicoOS(1, 2, 2, "1", "10");  // a service without notes
    EXPECT_EQ(texto(recibo(1, "A4"), "mObservacoesServico"),
              QString::fromUtf8("Observações: Garantia de 90 dias"));
    // Printing must only read the notes, so the stored text has to be unchanged, without the
    // prefix seen on the page.
    EXPECT_EQ(
        db::Query("SELECT observacoes FROM servicos WHERE id_servico = 1").scalar().toString(),
        "Garantia de 90 dias");

    // A refusal leaves by an earlier exit than a full print, so the datasets are examined after
    // both have happened.
    recibo(9, "A4");
    TdmRelatoriosOrdensServicos& dm = DmRelatoriosOrdensServicos();
    for (db::DataSet* ds :
         {dm.CdsDadosOrdemServicos, dm.CdsProdutosOrdemServicos, dm.CdsServicosOrdemServicos,
          dm.CdsAdiantamentos, dm.CdsChequesOrdemServicos, dm.CdsContasReceberOrdemServicos,
          dm.CdsConfiguracoesOrdensServicos, dm.CdsCarne})
        EXPECT_FALSE(ds->isActive());
}

// The advances' heading never stays alone at the foot of an A5 page: an open order grows line by
// line until its advance and totals pass onto the next page, and wherever the page ends the
// heading has the advance under it and the totals follow the advance.
TEST_F(ComprovanteOS, TheA5AdvancesHeadingKeepsWithTheAdvance) {
    OS o;
    o.adiantamento = "30";
    os(o);
    adiantamentoOS(1, 1, "DIN", "30");
    AmbOrdemServico().AMB_OrdemServico_ImprimirTotalComAdiantamento = true;
    bool naSegunda = false;  // the sweep reached an advance printed on page 2
    // Adding one line per round moves the page end step by step past the heading, the advance and
    // the totals. i serves as the line id, and 1 + i % 2 alternates between products 2 and 1.
    for (int i = 1; i <= 24; ++i) {
        SCOPED_TRACE(i);
        produtoOS(1, i, 1 + i % 2, "1", "40");
        const report::PreparedReport r = recibo(1, "A5");
        ASSERT_FALSE(r.isEmpty());
        int adiantamentos = 0;
        for (int p = 0; p < r.pageCount(); ++p) {
            const auto titulo = r.named(p, "lbAdiantamentos");
            const auto linha = r.named(p, "mAdiData");
            adiantamentos += int(linha.size());
            // A heading on a page needs exactly one advance beneath it there. The size check must
            // stop the test on failure, because linha[0] is read right after it.
            if (!titulo.empty()) {
                ASSERT_EQ(linha.size(), 1u) << "page " << p + 1;
                EXPECT_GT(linha[0]->rect.top(), titulo[0]->rect.top());
            }
            if (!linha.empty()) {
                // The total less the advance must be on the page that holds the advance, so the
                // two are never parted by a page break.
                EXPECT_EQ(r.named(p, "lbTotalD3").size(), 1u) << "page " << p + 1;
                naSegunda = naSegunda || p > 0;
            }
        }
        // Summed over the pages, the advance is printed once: neither lost at a break nor
        // repeated.
        EXPECT_EQ(adiantamentos, 1);
    }
    // Without this check the test could pass with everything on page 1, never having met the page
    // break it is about.
    EXPECT_TRUE(naSegunda);
}

// A long order runs over several A4 pages with the products' heading on each; the 48-column
// page is one endless page with every line.
TEST_F(ComprovanteOS, LongOrderBreaksPages) {
    os(OS{});
    // 120 lines of 2,50 give the 300,00 expected below.
    for (int i = 1; i <= 120; ++i) produtoOS(1, i, 1 + i % 2, "1", "2.5");
    const report::PreparedReport r = recibo(1, "A4");
    ASSERT_GE(r.pageCount(), 3);
    // The last page is left out, since it may hold only the end of the order without any product
    // lines.
    for (int p = 0; p < r.pageCount() - 1; ++p)
        EXPECT_EQ(r.named(p, "lbProDescricao").size(), 1u) << p;
    EXPECT_EQ(texto(r, "lbTotalD2"), QString::fromUtf8("Valor Total(Produtos+Serviços):R$ 300,00"));
    const report::PreparedReport t = recibo(1, "48");
    EXPECT_EQ(t.pageCount(), 1);
    // filter() counts lines rather than occurrences, so a price shown twice on one line counts
    // once, and the 300,00 total does not match.
    EXPECT_EQ(report::textLines(t).filter("R$ 2,50").size(), 120);
}
