/*
 * Checks the reports of open payables and receivables, their summaries and the lists that set both
 * sides next to each other. The fixture fixes the calculation day and the grace days, so that late
 * charges do not depend on when the tests run, and seeds suppliers and customers. Tests add
 * accounts through pagar and receber, run a key through roda and compare the preview's columns,
 * headings and totals with amounts worked out by hand. The calculation day and grace days are
 * shared by the whole process, so a test that changes them does so before running the report.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "core/DataModuleCabecalho.h"
#include "core/JurosMulta.h"
#include "core/RelatoriosCabecalho.h"
#include "core/ambiente/Contas.h"
#include "core/uMensagem.h"
#include "platform/db/Currency.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "reports/finance/Contas.h"
#include "reports/road/Chaves.h"
#include "reports/road/SemTela.h"
#include "tests/reports/Previa.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

using namespace relatorio;
using db::Currency;
using test::C;
using test::coluna;
using test::D;
using test::S;
using test::texto;

namespace {

// Turns a plain amount into the text a report prints, so that expectations need not spell out the
// currency format: "75" and "103,00" are both accepted. The parse result is dereferenced
// unchecked, so the argument has to be a valid amount.
QString moeda(const char* t) {
    return report::currencyText(*Currency::parse(QString::fromUtf8(t)), 2);
}

using test::Campos;

// Holds the database, the scripted dialogs and the report header for one test. Accounts are added
// by the tests themselves, so a test starts with master rows alone.
class RelatoriosContas : public testing::Test {
protected:
    // The header pointer, the routines and the calculation day are global state, so they are set
    // again for every test. The routines are cleared before they are registered; the other order
    // would lose them.
    void SetUp() override {
        RegistraCabecalhoEmpresa();
        dmCabecalho = &cabecalho;
        LimpaRotinas();
        RegistraRelatoriosContas();
        contas::FixaDataCalculo(D("14/12/2026"));  // a Monday
        // With no grace days, a receivable counts as late from the first day unless a test sets
        // another number.
        AmbContas().AMB_ContasReceber_Carencia = 0;
        core::FechaConsultaDataFeriados();
        executa("INSERT INTO cabecalho_relatorios (textoimagem, texto1) VALUES ('T', 'LOJA')");
        // Codes run against names: ACME has 7 and BETA 3, ANA has 20 and ZECA 5. Sorting by code
        // and sorting by name therefore give opposite orders, and a test can tell which one a
        // report uses.
        executa("INSERT INTO fornecedores (id_fornecedor, codigo, razao) VALUES (1, 7, 'ACME')");
        executa("INSERT INTO fornecedores (id_fornecedor, codigo, razao) VALUES (2, 3, 'BETA')");
        executa("INSERT INTO clientes (id_cliente, codigo, nome) VALUES (1, 20, 'ANA')");
        executa("INSERT INTO clientes (id_cliente, codigo, nome) VALUES (2, 5, 'ZECA')");
        executa(
            "INSERT INTO grupos_contas_pagar (id_grupo_contas_pagar, descricao) "
            "VALUES (1, 'ALUGUEL')");
    }
    void TearDown() override {
        // Undoes the global state while the members still exist: the fixed day is replaced by a
        // null date, and dmCabecalho lets go of cabecalho before that is destroyed.
        contas::FixaDataCalculo(QDate());
        LimpaRotinas();
        dmCabecalho = nullptr;
    }

    static void executa(const char* sql) { db::Query::execute(QString::fromUtf8(sql)); }

    static void insere(const char* tabela, const Campos& campos) { test::insere(tabela, campos); }

    // An open payable of 100,00 due on the day, unless the fields say otherwise.
    static void pagar(int id, const char* vencimento, Campos mais = {}) {
        // Surcharge, discount, paid amount, group and instalment are not in the defaults, so they
        // are null unless a test passes them.
        Campos c{{"id_conta_pagar", id},
                 {"lancamento", id},
                 {"data_emissao", D("01/12/2026")},
                 {"data_vencimento", D(vencimento)},
                 {"valor", *Currency::parse(QStringLiteral("100"))},
                 {"situacao", "A"},
                 {"id_fornecedor", 1}};
        for (auto& m : mais) {
            // Names are compared by their text, since equal literals need not share an address. A
            // match replaces the default, so that the insert does not name a column twice.
            auto it = std::find_if(c.begin(), c.end(),
                                   [&](const auto& x) { return !strcmp(x.first, m.first); });
            if (it != c.end())
                it->second = m.second;
            else
                c.push_back(m);
        }
        insere("contas_pagar", c);
    }
    static void receber(int id, const char* vencimento, Campos mais = {}) {
        // Issued a month before the payables, on 01/11/2026. Fine and daily rate are left null,
        // and such a receivable is expected at its plain amount even when overdue. That is why
        // several tests can use past due dates and still expect round figures.
        Campos c{{"id_conta_receber", id},
                 {"lancamento", id},
                 {"data_emissao", D("01/11/2026")},
                 {"data_vencimento", D(vencimento)},
                 {"valor", *Currency::parse(QStringLiteral("100"))},
                 {"situacao", "A"},
                 {"id_cliente", 1}};
        // Same merging as in pagar: a default is replaced, anything else is appended.
        for (auto& m : mais) {
            auto it = std::find_if(c.begin(), c.end(),
                                   [&](const auto& x) { return !strcmp(x.first, m.first); });
            if (it != c.end())
                it->second = m.second;
            else
                c.push_back(m);
        }
        insere("contas_receber", c);
    }

    // Hides test::roda inside the fixture and supplies the whole of 2026 and the plain date
    // dialog, so that most calls need just the key.
    static ResultadoSemTela roda(const char* chave, const char* de = "01/01/2026",
                                 const char* ate = "31/12/2026", Dialogo d = Dialogo::Datas,
                                 Parametros p = {}) {
        return test::roda(chave, de, ate, d, p);
    }

    // The printed amounts of a column added up.
    static Currency soma(const QStringList& valores) {
        Currency s;
        for (QString v : valores) {
            // Turns the printed text back into a number: "R$ 1.100,50" loses the symbol, the
            // thousands dot and the space and becomes "1100,50". The copy v is edited in place, so
            // the caller's list stays as it was.
            v.remove(QStringLiteral("R$")).remove(QLatin1Char('.')).remove(QLatin1Char(' '));
            s += *Currency::parse(v);
        }
        return s;
    }

    // Members are destroyed in reverse order, so the database outlasts the dialogs and cabecalho.
    test::SchemaDatabase banco;
    test::ScriptedDialogs dialogos;
    TdmCabecalho cabecalho;
};

}  // namespace

// 100 + 10 − 5 − 30 is 75 in its row, its group and the report; null surcharge, discount and
// paid amount count as 0; rows without a group make one group with an empty heading, first.
TEST_F(RelatoriosContas, PayableAmountInRowGroupAndReportTotals) {
    // Payable 1 has all the parts of the sum and a group. Payable 2 has neither, which shows that
    // nulls do not turn the amount itself into null.
    pagar(1, "05/12/2026",
          {{"acrescimo", C("10")},
           {"desconto", C("5")},
           {"valor_pago", C("30")},
           {"id_grupo_contas_pagar", 1}});
    pagar(2, "06/12/2026", {{"valor", C("50")}});

    ResultadoSemTela r = roda("ContasAPagarGruposContasPagarDataVencimentoI");
    ASSERT_EQ(r.previas, 1) << r.mensagens.join(' ').toStdString();
    // The group decides the order before the due date does: the 50 is due a day later but comes
    // first, because it has no group.
    EXPECT_EQ(coluna(r.previa, "mVALOR_A_PAGAR"), (QStringList{moeda("50"), moeda("75")}));
    EXPECT_EQ(texto(r.previa, "mGrupo1"),
              S("Grupo de Contas a Pagar:|Grupo de Contas a Pagar:ALUGUEL"));
    EXPECT_EQ(texto(r.previa, "mTotalGrupo1"),
              S("Valor Total de Contas a Pagar desse Grupo de Contas a Pagar: R$ 50,00|"
                "Valor Total de Contas a Pagar desse Grupo de Contas a Pagar: R$ 75,00"));
    EXPECT_EQ(texto(r.previa, "lbTotal"), S("Valor Total de Contas a Pagar: R$ 125,00"));

    // Without the grouping by account group the due date leads, so the same two amounts appear the
    // other way round.
    for (const char* chave : {"ContasAPagarDataVencimentoI", "ContasAPagarDia",
                              "ContasAPagarFornecedoresDataVencimentoI"}) {
        r = roda(chave);
        ASSERT_EQ(r.previas, 1) << chave;
        const QStringList valores = coluna(r.previa, "mVALOR_A_PAGAR");
        EXPECT_EQ(valores, (QStringList{moeda("75"), moeda("50")})) << chave;
        // The expected total is added up from the printed rows, so the total and its rows are held
        // to agree.
        EXPECT_EQ(texto(r.previa, "lbTotal"),
                  S("Valor Total de Contas a Pagar: ") + report::currencyText(soma(valores)))
            << chave;
    }
    // r still holds the last key of the loop, the list by supplier. Both payables belong to
    // supplier 1, hence a single heading.
    EXPECT_EQ(texto(r.previa, "mGrupo1"), S("Fornecedor:7 / ACME"));
    r = roda("ContasAPagarDia");
    EXPECT_EQ(texto(r.previa, "mTotalGrupo1"),
              S("Valor Total de Contas a Pagar para o dia 05/12/2026: R$ 75,00|"
                "Valor Total de Contas a Pagar para o dia 06/12/2026: R$ 50,00"));
}

// What an open receivable of 100,00 at 2 % fine and 0,1 % a day is worth on the report's day,
// in the list and in the summary: charges after the grace days, none while a weekend run from
// the due date covers every late day, days counted from the last receipt when part came after
// the due date, and surcharge and discount on an instalment not yet due.
TEST_F(RelatoriosContas, ReceivableLateChargesAsOfTheReportDay) {
    // One receivable seen on one day. The fields in mais are added to a 2 % fine and 0,1 % a day,
    // and valor is what the list and the summary must both print.
    struct Caso {
        const char* nome;
        const char* vencimento;
        const char* hoje;
        // Days late that are still free of charges; the limit itself is included, as 10 days late
        // with 10 grace days costs nothing.
        int carencia;
        Campos mais;
        const char* valor;
    };
    // Ten days late: 2 % + 10 × 0,1 % = 3 %, so 103,00. Saturday to Monday is free, but on Tuesday
    // all three days count: 2 % + 0,3 % gives 102,30. With 40 received, 60 remain, and the days
    // run from 09/12: 2 % + 5 × 0,1 % = 2,5 % of 60 is 1,50, so 61,50. Not yet due, there are no
    // charges: 100 + 10 − 5 = 105,00.
    const Caso casos[] = {
        {"10 days late on a Friday", "04/12/2026", "14/12/2026", 0, {}, "103,00"},
        {"inside the grace days", "04/12/2026", "14/12/2026", 10, {}, "100,00"},
        {"due Saturday, seen Monday", "12/12/2026", "14/12/2026", 0, {}, "100,00"},
        {"due Saturday, seen Tuesday", "12/12/2026", "15/12/2026", 0, {}, "102,30"},
        {"part received 5 days after due",
         "04/12/2026",
         "14/12/2026",
         0,
         {{"valor_recebido", C("40")}, {"data_ultimo_recebimento", D("09/12/2026")}},
         "61,50"},
        {"not due yet",
         "20/12/2026",
         "14/12/2026",
         0,
         {{"acrescimo", C("10")}, {"desconto", C("5")}},
         "105,00"},
    };
    for (const Caso& c : casos) {
        // Each case inserts its receivable under id 1, so the one before must go first; left in
        // place, it would also count in the totals.
        executa("DELETE FROM contas_receber");
        Campos campos{{"multa", C("2")}, {"juros", C("0.1")}};
        for (const auto& m : c.mais) campos.push_back(m);
        receber(1, c.vencimento, campos);
        // Both settings are read while a report works out the charges, so they have to be in place
        // before either run below.
        contas::FixaDataCalculo(D(c.hoje));
        AmbContas().AMB_ContasReceber_Carencia = c.carencia;

        ResultadoSemTela r = roda("ContasAReceberDataVencimentoI");
        ASSERT_EQ(r.previas, 1) << c.nome;
        EXPECT_EQ(coluna(r.previa, "mVALOR_A_RECEBER"), QStringList{moeda(c.valor)}) << c.nome;
        EXPECT_EQ(texto(r.previa, "lbTotal"),
                  S("Valor Total de Contas a Receber: ") + moeda(c.valor))
            << c.nome;
        // With one customer and one receivable, the summary row must equal the list's amount,
        // which ties the two calculations together.
        r = roda("ResumoContasAReceberDataVencimento");
        ASSERT_EQ(r.previas, 1) << c.nome;
        EXPECT_EQ(coluna(r.previa, "mVALOR"), QStringList{moeda(c.valor)}) << c.nome;
    }
}

// The key's date column selects the period, both ends included, and leads the order; the entry
// number breaks ties. The title says which column it was.
TEST_F(RelatoriosContas, IssueOrDueDateSelectsAndOrders) {
    // Entry order, issue order and due order all differ, so a report that used the wrong column
    // would show it. Entries 3 and 4 share a due date to test the tie.
    receber(1, "20/12/2026", {{"data_emissao", D("01/12/2026")}});
    receber(2, "10/12/2026", {{"data_emissao", D("05/12/2026")}});
    receber(3, "01/12/2026", {{"data_emissao", D("11/12/2026")}});
    receber(4, "01/12/2026", {{"data_emissao", D("30/11/2026")}});

    ResultadoSemTela r = roda("ContasAReceberDataVencimentoI", "01/12/2026", "10/12/2026");
    ASSERT_EQ(r.previas, 1);
    // Entries 3 and 4 are due on the first day and follow their numbers; entry 2 is due on the
    // last. Entry 1, due on the 20th, is out.
    EXPECT_EQ(coluna(r.previa, "mLANCAMENTO"), (QStringList{"3", "4", "2"}));
    EXPECT_EQ(texto(r.previa, "lbTitulo"),
              S("Relatório de Contas a Receber (Ordenado/Filtrado por Data de Vencimento)"));
    EXPECT_EQ(texto(r.previa, "lbDatas"), S("Período: 01/12/2026 a 10/12/2026"));

    r = roda("ContasAReceberDataEmissaoI", "01/12/2026", "05/12/2026");
    ASSERT_EQ(r.previas, 1);
    // Issued on 01/12 and 05/12, the two ends of the period. Entry 4, issued on 30/11, misses it
    // by a day, and entry 3 was issued later, on 11/12.
    EXPECT_EQ(coluna(r.previa, "mLANCAMENTO"), (QStringList{"1", "2"}));
    EXPECT_EQ(texto(r.previa, "lbTitulo"),
              S("Relatório de Contas a Receber (Ordenado/Filtrado por Data de Emissão)"));

    // By customer group the two keys word the groups differently.
    r = roda("ContasAReceberGruposClientesDataVencimentoI", "01/12/2026", "10/12/2026");
    // "Grupos Clientes" here and "Grupos de Clientes" below are both expected to the letter, so
    // making the two titles alike would fail this test.
    EXPECT_EQ(texto(r.previa, "lbTitulo"),
              S("Relatório de Contas a Receber por Grupos Clientes (Ordenado/Filtrado por Data "
                "de Vencimento)"));
    r = roda("ContasAReceberGruposClientesDataEmissaoI", "01/12/2026", "05/12/2026");
    EXPECT_EQ(texto(r.previa, "lbTitulo"),
              S("Relatório de Contas a Receber por Grupos de Clientes (Ordenado/Filtrado por "
                "Data de Emissão)"));
}

// A settled account is only in the open-and-settled lists, worth 0 there beside what was paid or
// received; a cancelled one is in none.
TEST_F(RelatoriosContas, SettledOnlyInTheOpenAndSettledLists) {
    // On both sides entry 1 is open, entry 2 settled in full and entry 3 cancelled.
    pagar(1, "05/12/2026");
    pagar(2, "06/12/2026", {{"situacao", "Q"}, {"valor_pago", C("100")}});
    pagar(3, "07/12/2026", {{"situacao", "C"}});
    receber(1, "20/12/2026");
    receber(2, "21/12/2026", {{"situacao", "Q"}, {"valor_recebido", C("100")}});
    receber(3, "22/12/2026", {{"situacao", "C"}});

    ResultadoSemTela r = roda("ContasAPagarDataVencimentoI");
    EXPECT_EQ(coluna(r.previa, "mLANCAMENTO"), QStringList{"1"});
    r = roda("ContasAPagarPagasDataVencimentoI");
    EXPECT_EQ(coluna(r.previa, "mLANCAMENTO"), (QStringList{"1", "2"}));
    // The settled payable stays in the list with nothing left to pay: 100 − 100 = 0.
    EXPECT_EQ(coluna(r.previa, "mVALOR_A_PAGAR"), (QStringList{moeda("100"), moeda("0")}));
    // Comes from entry 2 alone; the open payable has a null paid amount, which adds nothing.
    EXPECT_EQ(texto(r.previa, "lbTotalPago"), S("Valor Total de Contas Pagas: R$ 100,00"));

    r = roda("ContasAReceberDataVencimentoI");
    EXPECT_EQ(coluna(r.previa, "mLANCAMENTO"), QStringList{"1"});
    r = roda("ContasAReceberRecebidasDataVencimentoI");
    EXPECT_EQ(coluna(r.previa, "mLANCAMENTO"), (QStringList{"1", "2"}));
    EXPECT_EQ(coluna(r.previa, "mVALOR_A_RECEBER"), (QStringList{moeda("100"), moeda("0")}));
    EXPECT_EQ(texto(r.previa, "lbTotal"), S("Valor Total de Contas a Receber: R$ 100,00"));
    EXPECT_EQ(texto(r.previa, "lbTotalRecebido"), S("Valor Total de Contas Recebidas: R$ 100,00"));
    // 100,00 still open plus 100,00 already received.
    EXPECT_EQ(texto(r.previa, "lbTotalGeral"),
              S("Valor Total de Contas a Receber + Contas Recebidas: R$ 200,00"));
}

// One summary row per customer code, ascending, receivables without customer under 0; the
// payables summary counts what the lists count: open payables, a null amount as 0.
TEST_F(RelatoriosContas, SummariesPerCustomerAndSupplier) {
    // ZECA gets two receivables, 30 + 20, that must fall into one row. The fourth has no customer
    // and is expected under code 0 with an empty name.
    receber(1, "10/12/2026", {{"id_cliente", 1}});
    receber(2, "11/12/2026", {{"id_cliente", 2}, {"valor", C("30")}});
    receber(3, "12/12/2026", {{"id_cliente", 2}, {"valor", C("20")}});
    receber(4, "13/12/2026", {{"id_cliente", db::Value()}, {"valor", C("7")}});
    ResultadoSemTela r = roda("ResumoContasAReceberDataVencimento");
    ASSERT_EQ(r.previas, 1);
    // Sorted as numbers: as text, "20" would stand before "5".
    EXPECT_EQ(coluna(r.previa, "mCODIGO_CLIENTE"), (QStringList{"0", "5", "20"}));
    EXPECT_EQ(coluna(r.previa, "mNOME_CLIENTE"), (QStringList{"", "ZECA", "ANA"}));
    EXPECT_EQ(coluna(r.previa, "mVALOR"), (QStringList{moeda("7"), moeda("50"), moeda("100")}));
    // 7 + 50 + 100 = 157,00. All four were due before the fixed day, but with a null fine and rate
    // they gain no charges.
    EXPECT_EQ(texto(r.previa, "lbTotal"), S("Valor Total de Contas a Receber: R$ 157,00"));
    EXPECT_EQ(texto(r.previa, "lbTitulo"),
              S("Resumo de Contas a Receber(Filtrado por Data de Vencimento)"));

    // BETA owes the default 100 plus a surcharge of 5. Payable 2 is cancelled and must not count,
    // and payable 3 leaves 40 − 15 = 25 for ACME.
    pagar(1, "05/12/2026", {{"id_fornecedor", 2}, {"acrescimo", C("5")}});
    pagar(2, "06/12/2026", {{"situacao", "C"}});
    pagar(3, "07/12/2026", {{"valor", C("40")}, {"valor_pago", C("15")}});
    r = roda("ResumoContasAPagarDataVencimento");
    ASSERT_EQ(r.previas, 1);
    // This summary is ordered by name, unlike the customers' one: by code, BETA with 3 would come
    // before ACME with 7.
    EXPECT_EQ(coluna(r.previa, "mRAZAO_FORNECEDOR"), (QStringList{"ACME", "BETA"}));
    EXPECT_EQ(coluna(r.previa, "mVALOR"), (QStringList{moeda("25"), moeda("105")}));
    EXPECT_EQ(texto(r.previa, "lbTotal"), S("Valor Total de Contas a Pagar: R$ 130,00"));
}

// An empty period or a code that names nobody gives the report's own message and no preview,
// and leaves no wait window behind.
TEST_F(RelatoriosContas, NothingFoundGivesTheMessage) {
    // Both sides have a row in December, so when code 999 finds nothing the reason is the code and
    // not the period.
    receber(1, "10/12/2026");
    pagar(1, "10/12/2026");
    struct Caso {
        const char* chave;
        Dialogo dialogo;
        const char* codigo;
        const char* mensagem;
    };
    // An empty code marks a case that looks for an empty period; the two with code 999 look for a
    // person who does not exist.
    const Caso casos[] = {
        {"ContasAPagarDataVencimentoI", Dialogo::Datas, "",
         "Nenhum lançamento de contas a pagar foi encontrado nesse período."},
        {"ResumoContasAReceberDataVencimento", Dialogo::Datas, "",
         "Nenhum lançamento de contas a receber foi encontrado nesse período."},
        {"ContasAPagarUmFornecedorDataVencimentoI", Dialogo::DatasFornecedor, "999",
         "Nenhum lançamento de contas a pagar desse fornecedor nesse período foi encontrado."},
        {"ContasAReceberUmClienteDataVencimentoI", Dialogo::DatasCliente, "999",
         "Nenhum lançamento de contas a receber desse cliente nesse período foi encontrado."},
        {"ContasAPagarAReceber", Dialogo::Datas, "",
         "Nenhuma conta a pagar ou a receber nesse período."},
        {"ContasPagasRecebidas", Dialogo::Datas, "",
         "Nenhuma conta paga ou recebida nesse período."},
    };
    for (const Caso& c : casos) {
        Parametros p;
        p.codigo = QLatin1String(c.codigo);
        // Cases without a code run over January 2027, where nothing is due or paid; the others run
        // over December 2026, where rows exist.
        const bool vazio = !*c.codigo;
        ResultadoSemTela r = roda(c.chave, vazio ? "01/01/2027" : "01/12/2026",
                                  vazio ? "31/01/2027" : "31/12/2026", c.dialogo, p);
        // Finding nothing is a normal end: the routine is still reported as run, with no preview
        // and one message.
        EXPECT_TRUE(r.executou) << c.chave;
        EXPECT_EQ(r.previas, 0) << c.chave;
        EXPECT_EQ(r.mensagens, QStringList{S(c.mensagem)}) << c.chave;
    }
    // Checked after all the cases. A TfMensagem that still exists but is hidden passes; a visible
    // one fails.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TfMensagem*>(w) && w->isVisible());

    // The same codes that exist find their rows.
    Parametros p;
    p.codigo = QStringLiteral("20");
    p.nome = QStringLiteral("ANA");
    ResultadoSemTela r = roda("ContasAReceberUmClienteDataVencimentoI", "01/12/2026", "31/12/2026",
                              Dialogo::DatasCliente, p);
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(texto(r.previa, "lbCliente"), S("Cliente:20/ANA"));
}

// Payables and receivables side by side: the instalment as 002/012, the history cut at 50,
// payables before receivables on the same day and entry, and a negative balance when more is
// owed than due; payments and receipts of settled accounts count by their own dates.
TEST_F(RelatoriosContas, PayablesAndReceivablesSideBySide) {
    // 51 characters, one over the limit: the cut at 50 must keep the Y and drop the Z.
    const QString longo = QStringLiteral("X").repeated(49) + QStringLiteral("YZ");
    // Shares entry number and due date with the receivable below, so nothing but the kind of
    // account can decide which comes first.
    pagar(5, "10/12/2026",
          {{"valor", C("300")},
           {"numero_parcela", 2},
           {"numero_parcelas", 12},
           {"historico", longo}});
    pagar(6, "10/12/2026", {{"situacao", "C"}});
    receber(5, "10/12/2026", {{"valor", C("100")}});
    ResultadoSemTela r = roda("ContasAPagarAReceber", "01/12/2026", "31/12/2026");
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(coluna(r.previa, "mPAGREC"), (QStringList{"P", "R"}));
    // The numbers are padded to three digits; the receivable has no instalment and prints an empty
    // text, not zeros.
    EXPECT_EQ(coluna(r.previa, "mPARCELA"), (QStringList{"002/012", ""}));
    EXPECT_EQ(coluna(r.previa, "mHISTORICO").value(0), longo.left(50));
    EXPECT_EQ(coluna(r.previa, "mFOR_CLI"), (QStringList{"7 / ACME", "20 / ANA"}));
    EXPECT_EQ(texto(r.previa, "lbTotalReceber"), S("Valor Total de Contas a Receber: R$ 100,00"));
    EXPECT_EQ(texto(r.previa, "lbTotalPagar"), S("Valor Total de Contas a Pagar: R$ 300,00"));
    // Receivables less payables: 100 − 300 = −200.
    EXPECT_EQ(texto(r.previa, "lbSaldo"), S("Saldo: ") + moeda("-200"));

    // Due in November and settled, so it can enter the December report by way of its payment date
    // alone.
    pagar(7, "01/11/2026", {{"situacao", "Q"}});
    executa(
        "INSERT INTO pagamentos_contas_pagar (id_pagamento_conta_pagar, id_conta_pagar, data, "
        "valor) VALUES (1, 7, '2026-12-03', 100)");
    executa(
        "INSERT INTO recebimentos_contas_receber (id_recebimento_conta_receber, "
        "id_conta_receber, data, valor) VALUES (1, 5, '2026-12-02', 40)");
    r = roda("ContasPagasRecebidas", "01/12/2026", "31/12/2026");
    ASSERT_EQ(r.previas, 1);
    // The receipt is of 02/12 and the payment of 03/12, so here the date puts the receivable
    // first. The balance is 40 − 100 = −60.
    EXPECT_EQ(coluna(r.previa, "mPAGREC"), (QStringList{"R", "P"}));
    EXPECT_EQ(texto(r.previa, "lbSaldo"), S("Saldo: ") + moeda("-60"));
}

// Every key of the three families, from its own dialog, finds the fixture's rows and opens its
// preview: the query, its parameters and the layout's fields agree. With
// CORVANE_RELATORIOS_PNG set, each report is also written as PNG pages to be looked at.
TEST_F(RelatoriosContas, EveryKeyOpensItsPreview) {
    // The groups, subgroups and document type all get key 1, so the single value 1 given to the
    // dialogs below matches whichever of them a key filters by.
    executa(
        "INSERT INTO subgrupos_contas_pagar (id_subgrupo_contas_pagar, id_grupo_contas_pagar, "
        "descricao) VALUES (1, 1, 'CENTRO')");
    executa(
        "INSERT INTO grupos_contas_receber (id_grupo_contas_receber, descricao) "
        "VALUES (1, 'VENDAS')");
    executa(
        "INSERT INTO subgrupos_contas_receber (id_subgrupo_contas_receber, "
        "id_grupo_contas_receber, descricao) VALUES (1, 1, 'BALCÃO')");
    executa("INSERT INTO tipos_documentos (id_tipo_documento, descricao) VALUES (1, 'BOLETO')");
    executa(
        "INSERT INTO grupos_fornecedores (id_grupo_fornecedores, descricao) "
        "VALUES (1, 'SERVIÇOS')");
    executa(
        "INSERT INTO grupos_clientes (id_grupo_clientes, codigo, descricao) "
        "VALUES (1, 1, 'VAREJO')");
    executa("UPDATE fornecedores SET id_grupo_fornecedores = 1 WHERE id_fornecedor = 1");
    executa("UPDATE clientes SET id_grupo_clientes = 1 WHERE id_cliente = 1");
    // Three accounts on each side, due on 03/12, 06/12 and 09/12. The second belongs to the other
    // supplier and customer, and the third has no document type and no subgroup, so the queries
    // also meet nulls.
    for (int i = 1; i <= 3; ++i) {
        const Campos comuns{{"id_tipo_documento", i == 3 ? db::Value() : db::Value(1)},
                            {"numero_parcela", i},
                            {"numero_parcelas", 3},
                            {"documento", "NF 1234"},
                            {"historico", S("Compra de mercadorias para revenda, parcela única")}};
        Campos p = comuns, r = comuns;
        p.insert(p.end(), {{"id_grupo_contas_pagar", 1},
                           {"id_subgrupo_contas_pagar", i == 3 ? db::Value() : db::Value(1)},
                           {"valor_pago", C("10")},
                           {"id_fornecedor", i == 2 ? 2 : 1}});
        // Moves the issue date from November, the default in receber, into December. Otherwise the
        // keys that select by issue date would find no receivables in the period run below.
        r.insert(r.end(), {{"data_emissao", D("01/12/2026")},
                           {"id_grupo_contas_receber", 1},
                           {"id_subgrupo_contas_receber", i == 3 ? db::Value() : db::Value(1)},
                           {"multa", C("2")},
                           {"juros", C("0.1")},
                           {"id_cliente", i == 2 ? 2 : 1}});
        // Two digits filled with zero: i = 1 gives "03/12/2026".
        const QString dia = QStringLiteral("%1/12/2026").arg(i * 3, 2, 10, QLatin1Char('0'));
        // The temporary byte array lives until the end of the statement, so its pointer is good
        // for the whole call.
        pagar(i, dia.toLatin1().constData(), p);
        receber(i, dia.toLatin1().constData(), r);
    }
    // The lists of what was paid or received read these tables, so without a movement in December
    // they would give a message in place of a preview.
    executa(
        "INSERT INTO pagamentos_contas_pagar (id_pagamento_conta_pagar, id_conta_pagar, data, "
        "valor) VALUES (1, 1, '2026-12-03', 10)");
    executa(
        "INSERT INTO recebimentos_contas_receber (id_recebimento_conta_receber, "
        "id_conta_receber, data, valor) VALUES (1, 2, '2026-12-05', 40)");

    int rodadas = 0;
    for (int d = 0; d < kDialogos; ++d) {
        const Dialogo dialogo = Dialogo(d);
        for (const Chave& c : Chaves(dialogo)) {
            const QString rotina = QLatin1String(c.rotina);
            // Matches the beginning of the class name without a closing dot, so classes whose
            // names go on after it are run as well.
            if (!rotina.startsWith(QLatin1String("TfRelatoriosContasAPagar")) &&
                !rotina.startsWith(QLatin1String("TfRelatoriosContasAReceber")))
                continue;
            Parametros p;
            // Decides whose code the dialog gets. A routine by supplier group also has
            // "Fornecedor" in its name, so the singular and plural forms for groups are ruled out.
            const bool fornecedor = rotina.contains(QLatin1String("Fornecedor")) &&
                                    !rotina.contains(QLatin1String("GrupoFornecedores")) &&
                                    !rotina.contains(QLatin1String("GruposFornecedores"));
            p.codigo = fornecedor ? QStringLiteral("7") : QStringLiteral("20");
            p.nome = fornecedor ? QStringLiteral("ACME") : QStringLiteral("ANA");
            // All parameters are filled in for each key, whether its dialog asks for them or not.
            p.chave = 1;
            p.textoCombo = QStringLiteral("GRUPO");
            p.chaveSubgrupo = 1;
            p.textoSubgrupo = QStringLiteral("SUBGRUPO");
            ResultadoSemTela r = roda(c.chave, "01/12/2026", "31/12/2026", dialogo, p);
            EXPECT_TRUE(r.executou) << c.chave;
            EXPECT_EQ(r.previas, 1) << c.chave << ": " << r.mensagens.join(' ').toStdString();
            // Only the receivables by customer group and due date read "Grupos Clientes".
            const bool semDe =
                QLatin1String(c.chave) == "ContasAReceberGruposClientesDataVencimentoI";
            // Compared as equal to semDe, so it checks both ways: the one key must have this
            // wording and the others must not.
            EXPECT_EQ(texto(r.previa, "lbTitulo").contains(S("Grupos Clientes")), semDe) << c.chave;
            // Lists have an entry column and summaries an amount column, so one of the two is
            // enough; a preview without rows in either fails.
            EXPECT_FALSE(coluna(r.previa, "mLANCAMENTO").isEmpty() &&
                         coluna(r.previa, "mVALOR").isEmpty())
                << c.chave;
            ++rodadas;
        }
    }
    // 61 runs in total. The count makes sure the name filter did not skip a family unnoticed, and
    // it has to change along with the key tables.
    EXPECT_EQ(rodadas, 2 * 14 + 2 + 2 * 14 + 1 + 2);
}
