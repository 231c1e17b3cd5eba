/*
 * Checks the commission reports and the payments to sellers: which rows a key lists, how they are
 * grouped and summed, which customer is named and which message an empty result gives. The fixture
 * registers the routines and writes two sellers and the records a commission can point to; each
 * test adds its own commissions or payments, runs a report by its key and compares the printed
 * texts by object name. Amounts and dates are chosen so that a row in the wrong sum or period
 * changes an expected text.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "core/DataModuleCabecalho.h"
#include "core/RelatoriosCabecalho.h"
#include "platform/db/Query.h"
#include "reports/finance/Comissoes.h"
#include "reports/road/Chaves.h"
#include "tests/reports/Previa.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

using namespace relatorio;
using test::coluna;
using test::D;
using test::roda;
using test::S;
using test::texto;

namespace {

// Two sellers and the rows a commission's module points to: a card transaction of a service
// order, a receivable, a service order, each of a customer.
class Comissoes : public testing::Test {
protected:
    // The routines are cleared before they are registered, so nothing left by another test in the
    // same process stays in the list. The header record must exist as well as the global pointer,
    // which is set to this fixture's member.
    void SetUp() override {
        RegistraCabecalhoEmpresa();
        dmCabecalho = &cabecalho;
        LimpaRotinas();
        RegistraRelatoriosComissoes();
        // The chain for a card transaction is 4 to service order 8 to customer 1; receivable 9
        // leads to customer 2. The tests refer to these numbers.
        for (const char* sql :
             {"INSERT INTO cabecalho_relatorios (textoimagem, texto1) VALUES ('T', 'LOJA')",
              "INSERT INTO vendedores (id_vendedor, codigo, nome) VALUES (1, 5, 'ANA PAULA')",
              "INSERT INTO vendedores (id_vendedor, codigo, nome) VALUES (2, 6, 'BRUNO')",
              "INSERT INTO clientes (id_cliente, codigo, nome) VALUES (1, 20, 'JOÃO')",
              "INSERT INTO clientes (id_cliente, codigo, nome) VALUES (2, 21, 'MARIA')",
              "INSERT INTO ordens_servicos (id_ordem_servicos, id_cliente) VALUES (8, 1)",
              "INSERT INTO contas_receber (id_conta_receber, id_cliente) VALUES (9, 2)",
              "INSERT INTO lancamentos_cartoes (id_lancamento_cartao, modulo, id_modulo) "
              "VALUES (4, 'OSCAR', 8)"})
            db::Query::execute(QString::fromUtf8(sql));
    }
    // The global pointer is cleared here because the member it points to dies with the fixture
    // right afterwards.
    void TearDown() override {
        LimpaRotinas();
        dmCabecalho = nullptr;
    }

    // Writes one commission. Without a payment date the column is null, and the default module
    // VVIST names no customer. The document is made from the key, so id 3 prints as DOC3 and tells
    // the rows apart in the lists.
    static void comissao(int id, int vendedor, const char* data, const char* situacao,
                         const char* valor, const char* pagamento = nullptr,
                         const char* modulo = "VVIST", int idModulo = 1) {
        test::insere("comissoes",
                     {{"id_comissao", id},
                      {"id_vendedor", vendedor},
                      {"data", D(data)},
                      {"data_pagamento", pagamento ? db::Value(D(pagamento)) : db::Value()},
                      {"situacao", situacao},
                      {"valor", test::C(valor)},
                      {"documento", QStringLiteral("DOC%1").arg(id)},
                      {"modulo", modulo},
                      {"id_modulo", idModulo}});
    }
    // The seller as the dialog would hand it over. Only the code varies; the name stays the same,
    // so a test with another code shows that the rows are chosen by code.
    static Parametros vendedor(const char* codigo = "5") {
        Parametros p;
        p.codigo = QLatin1String(codigo);
        p.nome = QStringLiteral("ANA PAULA");
        return p;
    }

    // Members are built before SetUp runs, so the database is there when it writes its rows.
    test::SchemaDatabase banco;
    test::ScriptedDialogs dialogos;
    TdmCabecalho cabecalho;
};

}  // namespace

// The four sums by situation count each row once by its letter; a row of another letter is
// listed with an empty situation and counts in none. The all-sellers and one-seller lists agree.
TEST_F(Comissoes, SumsBySituation) {
    comissao(1, 1, "01/12/2026", "A", "10.50");
    comissao(2, 1, "02/12/2026", "P", "20");
    comissao(3, 1, "03/12/2026", "Q", "1000", "05/12/2026");
    comissao(4, 1, "04/12/2026", "C", "4");
    // A letter that is none of the four: its 700 would show in whichever sum wrongly took it.
    comissao(5, 1, "05/12/2026", "X", "700");
    comissao(6, 1, "06/12/2026", "A", "0.25");

    // fim is the wording between the caption and the amount; only the first one-seller list adds
    // the seller to it.
    struct Caso {
        const char* chave;
        Dialogo dialogo;
        const char* fim;
    } casos[] = {{"ComissoesI", Dialogo::Datas, " "},
                 {"ComissoesVendedoresI", Dialogo::Datas, " "},
                 {"ComissoesUmVendedorI", Dialogo::DatasVendedor, " para esse Vendedor "},
                 {"ComissoesUmVendedorII", Dialogo::DatasVendedor, " "}};
    // The seller is passed to the all-sellers keys too. Both open commissions, 10.50 and 0.25,
    // have to meet in one sum of 10,75.
    for (const Caso& c : casos) {
        ResultadoSemTela r = roda(c.chave, "01/12/2026", "31/12/2026", c.dialogo, vendedor());
        ASSERT_EQ(r.previas, 1) << c.chave;
        EXPECT_EQ(coluna(r.previa, "mSITUACAO_EXTENSO"),
                  (QStringList{"Em Aberto", "Pendente", "Paga", "Cancelada", "", "Em Aberto"}))
            << c.chave;
        const QString f = QLatin1String(c.fim);
        EXPECT_EQ(texto(r.previa, "lbAbertas"),
                  S("Valor Total de Comissões em Aberto") + f + S("R$ 10,75"));
        EXPECT_EQ(texto(r.previa, "lbPendentes"),
                  S("Valor Total de Comissões Pendentes") + f + S("R$ 20,00"));
        EXPECT_EQ(texto(r.previa, "lbPagas"),
                  S("Valor Total de Comissões Pagas") + f + S("R$ 1.000,00"));
        EXPECT_EQ(texto(r.previa, "lbCanceladas"),
                  S("Valor Total de Comissões Canceladas") + f + S("R$ 4,00"));
    }
    // The per-seller footer sums the same way within its seller.
    ResultadoSemTela r = roda("ComissoesVendedoresI", "01/12/2026", "31/12/2026");
    EXPECT_EQ(texto(r.previa, "mTotalAbertas"),
              S("Valor Total das Comissões em Aberto para esse Vendedor: R$ 10,75"));
    EXPECT_EQ(texto(r.previa, "mTotalPagas"),
              S("Valor Total das Comissões Pagas para esse Vendedor: R$ 1.000,00"));
    EXPECT_EQ(texto(r.previa, "mGrupo1"), S("Vendedor/Funcionário:5/ANA PAULA"));
}

// Paid reports go by the payment date, the others by the commission's date: a commission made in
// November and paid in December is paid in December only.
TEST_F(Comissoes, PaidByPaymentDateOthersByDate) {
    // DOC1 is dated before the period but paid in it, DOC2 is dated in it but paid after it, and
    // DOC3 was never paid. Each list below therefore shows by its documents which date it went by.
    comissao(1, 1, "20/11/2026", "Q", "10", "02/12/2026");
    comissao(2, 1, "03/12/2026", "Q", "20", "05/01/2027");
    comissao(3, 1, "04/12/2026", "A", "30");
    struct Caso {
        const char* chave;
        Dialogo dialogo;
        QStringList documentos;
    } casos[] = {
        {"ComissoesI", Dialogo::Datas, {"DOC2", "DOC3"}},
        {"ComissoesQI", Dialogo::Datas, {"DOC1"}},
        {"ComissoesVendedoresQI", Dialogo::Datas, {"DOC1"}},
        {"ComissoesUmVendedorQI", Dialogo::DatasVendedor, {"DOC1"}},
        {"ComissoesUmVendedorQII", Dialogo::DatasVendedor, {"DOC1"}},
        {"ComissoesUmVendedorII", Dialogo::DatasVendedor, {"DOC2", "DOC3"}},
        {"ComissoesAI", Dialogo::Datas, {"DOC3"}},
    };
    for (const Caso& c : casos) {
        ResultadoSemTela r = roda(c.chave, "01/12/2026", "31/12/2026", c.dialogo, vendedor());
        ASSERT_EQ(r.previas, 1) << c.chave;
        EXPECT_EQ(coluna(r.previa, "mDOCUMENTO"), c.documentos) << c.chave;
    }
    ResultadoSemTela r = roda("ComissoesQI", "01/12/2026", "31/12/2026");
    EXPECT_EQ(texto(r.previa, "lbTotal"), S("Valor Total das Comissões Pagas: R$ 10,00"));
    // Code 6 is the second seller, who has no commissions here, so the message for one seller
    // appears instead of a preview.
    r = roda("ComissoesUmVendedorQI", "01/12/2026", "31/12/2026", Dialogo::DatasVendedor,
             vendedor("6"));
    EXPECT_EQ(r.mensagens,
              QStringList{S("Nenhuma comissão paga nesse período para esse vendedor.")});
}

// The II set names the customer behind each commission by its module: a card transaction through
// its own module, a receivable, a service order; a sale names nobody. A second run prints only
// its own rows, and the wait window is gone on both paths.
TEST_F(Comissoes, CustomerPerModuleAndOnlyTheRunsRows) {
    comissao(1, 1, "01/12/2026", "A", "1", nullptr, "LANCA", 4);
    comissao(2, 1, "02/12/2026", "A", "2", nullptr, "CRECE", 9);
    comissao(3, 1, "03/12/2026", "A", "3", nullptr, "OSVIS", 8);
    // Uses the number 9, which is a receivable of MARIA, under another module: the blank expected
    // below shows that the module decides, not the number alone.
    comissao(4, 1, "04/12/2026", "A", "4", nullptr, "VPRAZ", 9);
    // Points to a receivable that doesn't exist; the row must still be listed, with the customer
    // blank.
    comissao(5, 1, "05/12/2026", "A", "5", nullptr, "CRECE", 77);
    comissao(6, 1, "06/12/2026", "P", "6", nullptr, "CRECE", 9);

    ResultadoSemTela r = roda("ComissoesUmVendedorAII", "01/12/2026", "31/12/2026",
                              Dialogo::DatasVendedor, vendedor());
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(coluna(r.previa, "mCODIGO_CLIENTE"), (QStringList{"20", "21", "20", "", ""}));
    EXPECT_EQ(coluna(r.previa, "mNOME_CLIENTE"),
              (QStringList{S("JOÃO"), "MARIA", S("JOÃO"), "", ""}));
    EXPECT_EQ(texto(r.previa, "lbTitulo"),
              S("Relatório de Comissões em Aberto de um Vendedor (Ordenadas/Filtradas Por Data)"));
    EXPECT_EQ(texto(r.previa, "lbVendedor"), S("Vendedor/Funcionário: 5/ANA PAULA"));
    // 1 + 2 + 3 + 4 + 5: the rows without a customer count, the pending one doesn't.
    EXPECT_EQ(texto(r.previa, "lbTotal"), S("Valor Total das Comissões: R$ 15,00"));

    // The first run left five customers' rows behind it; only DOC6 may appear here.
    r = roda("ComissoesUmVendedorPII", "01/12/2026", "31/12/2026", Dialogo::DatasVendedor,
             vendedor());
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(coluna(r.previa, "mDOCUMENTO"), QStringList{"DOC6"});
    EXPECT_EQ(coluna(r.previa, "mNOME_CLIENTE"), QStringList{"MARIA"});

    // No commission is cancelled, so this run ends in a message. It also takes the path without a
    // preview before the windows are checked.
    r = roda("ComissoesUmVendedorCII", "01/12/2026", "31/12/2026", Dialogo::DatasVendedor,
             vendedor());
    EXPECT_EQ(r.previas, 0);
    EXPECT_EQ(r.mensagens,
              QStringList{S("Nenhuma comissão cancelada nesse período para esse vendedor.")});
    // Looks at each top-level window of the application, so a wait window left open by one of the
    // three runs fails here.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
}

// Per seller, one situation: rows two to a line under captions printed twice, the sums worded by
// the situation and computed by the report per seller and in all.
TEST_F(Comissoes, PerSellerOneSituationTwoColumns) {
    // Seller 2 has an odd number of rows to leave a half-filled line, and the open 100 must stay
    // out of every pending sum.
    comissao(1, 2, "01/12/2026", "P", "1.10");
    comissao(2, 2, "02/12/2026", "P", "2.20");
    comissao(3, 2, "03/12/2026", "P", "3.30");
    comissao(4, 1, "04/12/2026", "P", "4");
    comissao(5, 1, "05/12/2026", "A", "100");

    ResultadoSemTela r = roda("ComissoesVendedoresPI", "01/12/2026", "31/12/2026");
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(texto(r.previa, "lbTitulo"),
              S("Relatório de Comissões Pendentes(Ordenadas/Filtradas Por Data)"));
    // Seller 1 comes first although the other seller's rows are earlier in date and key. 1.10 +
    // 2.20 + 3.30 gives 6,60, and with the 4 the total is 10,60.
    EXPECT_EQ(texto(r.previa, "lbTotalVendedor"),
              S("Valor Total das Comissões Pendentes para esse Vendedor:R$ 4,00|"
                "Valor Total das Comissões Pendentes para esse Vendedor:R$ 6,60"));
    EXPECT_EQ(texto(r.previa, "lbTotal"), S("Valor Total das Comissões Pendentes:R$ 10,60"));
    // The texts of one name are joined by bars, so a lone word means that each caption printed
    // once, not once per seller.
    EXPECT_EQ(texto(r.previa, "capDATA"), "Data");
    EXPECT_EQ(texto(r.previa, "capDATA2"), "Data");
    // BRUNO's three rows: two side by side, the third under the first.
    std::vector<QPointF> onde;
    // The items come in print order: index 0 is the single row of seller 1, and 1 to 3 are those
    // of seller 2.
    for (const report::Item* i : r.previa.named(0, QStringLiteral("mDOCUMENTO")))
        onde.push_back(i->rect.topLeft());
    // The indexes below need all four; a missing item must stop the test here.
    ASSERT_EQ(onde.size(), 4u);
    EXPECT_DOUBLE_EQ(onde[1].y(), onde[2].y());
    // 95 is the step from the first column to the second.
    EXPECT_NEAR(onde[2].x() - onde[1].x(), 95, 0.01);
    EXPECT_GT(onde[3].y(), onde[2].y());
    EXPECT_DOUBLE_EQ(onde[3].x(), onde[1].x());
}

// Every commission key of both dialogs runs its routine and shows the one commission.
TEST_F(Comissoes, EveryKeyShowsItsRows) {
    int rodadas = 0;
    // One commission at a time, once per situation, so that a key either lists exactly that row or
    // is skipped for the letter.
    for (const char situacao : {'A', 'P', 'Q', 'C'}) {
        db::Query::execute(QStringLiteral("DELETE FROM comissoes"));
        // The commission and payment dates both fall in the period, so the paid keys and the
        // others can find it alike.
        comissao(1, 1, "02/12/2026", QString(QLatin1Char(situacao)).toLatin1().constData(), "12.34",
                 "03/12/2026");
        for (const Dialogo d : {Dialogo::Datas, Dialogo::DatasVendedor})
            for (const Chave& c : Chaves(d)) {
                const QString chave = QLatin1String(c.chave);
                // The two dialogs may hold keys of other routines, which are passed over.
                if (!QLatin1String(c.rotina).startsWith(QLatin1String("TfRelatoriosComissoes.")))
                    continue;
                // The situation a key asks for: its own argument if set, Q if the key ends in QI
                // or QII, or 0 for the keys that list all situations. ComissoesUmVendedorQII gives
                // Q through its ending.
                const char letra =
                    c.argumentos.situacao ? c.argumentos.situacao
                    : chave.endsWith(QLatin1String("QI")) || chave.endsWith(QLatin1String("QII"))
                        ? 'Q'
                        : 0;
                // A key for one letter would find no row under another, so it waits for its own
                // round.
                if (letra && letra != situacao) continue;
                ResultadoSemTela r = roda(c.chave, "01/12/2026", "31/12/2026", d, vendedor());
                EXPECT_EQ(r.previas, 1) << c.chave << r.mensagens.join(' ').toStdString();
                EXPECT_EQ(coluna(r.previa, "mVALOR"), QStringList{"R$ 12,34"}) << c.chave;
                ++rodadas;
            }
    }
    // Four all-situation keys each time, twelve of one letter and four paid ones once.
    EXPECT_EQ(rodadas, 4 * 4 + 12 + 4);
}

// The payments to sellers: all of them by date, per seller, one seller; a payment whose seller
// was deleted lists with an empty name.
TEST_F(Comissoes, PaymentsToSellers) {
    // Seller 0 stands for no seller and is written as null below. The last payment falls one day
    // after the period.
    const struct {
        int id, vendedor;
        const char *data, *valor, *historico;
    } pagamentos[] = {{1, 2, "03/12/2026", "150", "VALE"},
                      {2, 1, "01/12/2026", "1234.56", "COMISSÕES DE NOVEMBRO"},
                      {3, 1, "05/12/2026", "10", "VALE TRANSPORTE"},
                      {4, 0, "04/12/2026", "7", "SEM VENDEDOR"},
                      {5, 1, "01/01/2027", "99", "FORA DO PERÍODO"}};
    for (const auto& p : pagamentos)
        test::insere("pagamentos_vendedores",
                     {{"id_pagamento_vendedor", p.id},
                      {"id_vendedor", p.vendedor ? db::Value(p.vendedor) : db::Value()},
                      {"data", D(p.data)},
                      {"valor", test::C(p.valor)},
                      {"historico", S(p.historico)}});

    ResultadoSemTela r = roda("PagamentosVendedoresI", "01/12/2026", "31/12/2026");
    ASSERT_EQ(r.previas, 1);
    // In date order, not in the order written: payment 2 comes first, and payment 4 keeps its
    // place with no name.
    EXPECT_EQ(coluna(r.previa, "mNOME_VENDEDOR"),
              (QStringList{"ANA PAULA", "BRUNO", "", "ANA PAULA"}));
    // 1,234.56 + 150 + 7 + 10; the 99 of January would make it 1.500,56.
    EXPECT_EQ(texto(r.previa, "lbTotal"),
              S("Valor Total dos Pagamentos a Vendedores/Funcionários: R$ 1.401,56"));

    r = roda("PagamentosVendedoresVendedoresI", "01/12/2026", "31/12/2026");
    ASSERT_EQ(r.previas, 1);
    // The payment without a seller forms a group of its own, printed first and with nothing after
    // the colon.
    EXPECT_EQ(texto(r.previa, "mGrupo1"),
              S("Vendedor/Funcionário:|Vendedor/Funcionário:5 / ANA PAULA|"
                "Vendedor/Funcionário:6 / BRUNO"));
    // In the same order as the groups: 1,234.56 and 10 make the 1.244,56 of ANA PAULA.
    EXPECT_EQ(texto(r.previa, "mTotalGrupo1"),
              S("Valor Total dos Pagamentos a esse Vendedor/Funcionário: R$ 7,00|"
                "Valor Total dos Pagamentos a esse Vendedor/Funcionário: R$ 1.244,56|"
                "Valor Total dos Pagamentos a esse Vendedor/Funcionário: R$ 150,00"));

    r = roda("PagamentosVendedoresUmVendedorI", "01/12/2026", "31/12/2026", Dialogo::DatasVendedor,
             vendedor());
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(texto(r.previa, "lbVendedor"), S("Vendedor: 5/ANA PAULA"));
    EXPECT_EQ(coluna(r.previa, "mHISTORICO"),
              (QStringList{S("COMISSÕES DE NOVEMBRO"), "VALE TRANSPORTE"}));
    // No seller has the code 99; the run gives the message for a seller without payments.
    r = roda("PagamentosVendedoresUmVendedorI", "01/12/2026", "31/12/2026", Dialogo::DatasVendedor,
             vendedor("99"));
    EXPECT_EQ(r.mensagens,
              QStringList{S("Nenhum pagamento a esse vendedor/funcionário nesse Período.")});
}
