/*
 * Checks the reports of paid and received accounts by running them without a screen and reading
 * the texts out of the preview. The fixture seeds the master rows and registers the routines; its
 * helpers then write a payable and a receivable together, so one set of rows serves the keys of
 * both sides. A test adds accounts, puts movements on them by account number, runs keys through
 * roda and compares columns, headings, totals or messages. The last test walks the key tables
 * instead of naming keys.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "core/DataModuleCabecalho.h"
#include "core/RelatoriosCabecalho.h"
#include "platform/db/Query.h"
#include "reports/finance/Contas.h"
#include "reports/road/Chaves.h"
#include "tests/reports/Previa.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

using namespace relatorio;
using test::C;
using test::Campos;
using test::coluna;
using test::D;
using test::roda;
using test::S;
using test::texto;

namespace {

// Two suppliers and two customers, two document types of one description, a group of each kind.
class ContasPagasRecebidas : public testing::Test {
protected:
    // dmCabecalho is a global pointer, aimed here at the fixture's own cabecalho before a report
    // runs. The routines are cleared first and registered after; the reverse order would leave the
    // keys without them. Keys and codes differ on purpose in the rows: supplier 1 has code 7 and
    // customer 1 has code 20, so mixing up key and code shows in a test. Supplier 2 and customer 2
    // have no group.
    void SetUp() override {
        RegistraCabecalhoEmpresa();
        dmCabecalho = &cabecalho;
        LimpaRotinas();
        RegistraRelatoriosContas();
        for (const char* sql :
             {"INSERT INTO cabecalho_relatorios (textoimagem, texto1) VALUES ('T', 'LOJA')",
              "INSERT INTO grupos_fornecedores (id_grupo_fornecedores, descricao) VALUES (1, "
              "'INSUMOS')",
              "INSERT INTO grupos_clientes (id_grupo_clientes, codigo, descricao) VALUES (1, 1, "
              "'VAREJO')",
              "INSERT INTO fornecedores (id_fornecedor, codigo, razao, id_grupo_fornecedores) "
              "VALUES (1, 7, 'ACME', 1)",
              "INSERT INTO fornecedores (id_fornecedor, codigo, razao) VALUES (2, 3, 'BETA')",
              "INSERT INTO clientes (id_cliente, codigo, nome, id_grupo_clientes) VALUES (1, 20, "
              "'ANA', 1)",
              "INSERT INTO clientes (id_cliente, codigo, nome) VALUES (2, 5, 'ZECA')",
              "INSERT INTO tipos_documentos (id_tipo_documento, descricao) VALUES (1, 'BOLETO')",
              "INSERT INTO tipos_documentos (id_tipo_documento, descricao) VALUES (2, 'BOLETO')",
              "INSERT INTO grupos_contas_pagar (id_grupo_contas_pagar, descricao) VALUES (1, "
              "'ALUGUEL')",
              "INSERT INTO subgrupos_contas_pagar (id_subgrupo_contas_pagar, "
              "id_grupo_contas_pagar, descricao) VALUES (1, 1, 'LOJA')",
              "INSERT INTO grupos_contas_receber (id_grupo_contas_receber, descricao) VALUES (1, "
              "'VENDAS')",
              "INSERT INTO subgrupos_contas_receber (id_subgrupo_contas_receber, "
              "id_grupo_contas_receber, descricao) VALUES (1, 1, 'BALCAO')"})
            db::Query::execute(QString::fromUtf8(sql));
    }
    // Runs before the fixture's members are destroyed, so the global pointer is null by the time
    // cabecalho goes away.
    void TearDown() override {
        LimpaRotinas();
        dmCabecalho = nullptr;
    }

    // A payable and a receivable of 300,00 of the same number, supplier 1 and customer 1,
    // type 1, group and subgroup 1, unless the fields say otherwise.
    static void contas(int id, const char* situacao, Campos mais = {}) {
        // The first turn writes the payable and the second the receivable, both under the same id
        // and with entry number 100 + id, so account 1 prints as 101 on either side.
        for (const bool pagar : {true, false}) {
            Campos c{{pagar ? "id_conta_pagar" : "id_conta_receber", id},
                     {"lancamento", 100 + id},
                     {"data_emissao", D("01/11/2026")},
                     {"data_vencimento", D("30/11/2026")},
                     {"valor", C("300")},
                     {"situacao", situacao},
                     {"historico", "COMPRA"},
                     {"id_tipo_documento", 1},
                     {pagar ? "id_fornecedor" : "id_cliente", 1},
                     {pagar ? "id_grupo_contas_pagar" : "id_grupo_contas_receber", 1},
                     {pagar ? "id_subgrupo_contas_pagar" : "id_subgrupo_contas_receber", 1}};
            // A field name may hold a placeholder that is filled in for the side being written:
            // "id_{P}" becomes id_fornecedor or id_cliente, and "id_grupo_{C}" becomes
            // id_grupo_contas_pagar or id_grupo_contas_receber. A name without one, such as
            // id_tipo_documento, goes to both tables as it is.
            for (const auto& [n, v] : mais) {
                QString nome = QLatin1String(n);
                nome.replace(QLatin1String("{P}"), QLatin1String(pagar ? "fornecedor" : "cliente"));
                nome.replace(QLatin1String("{C}"),
                             QLatin1String(pagar ? "contas_pagar" : "contas_receber"));
                // Campos keeps a bare char pointer for the column name, so the bytes must still
                // exist when insere reads them after this loop. The deque owns them, and growing
                // it at the end leaves the earlier elements where they are.
                const QByteArray* interno = &nomes.emplace_back(nome.toLatin1());
                auto it = std::find_if(c.begin(), c.end(), [&](const auto& x) {
                    return nome == QLatin1String(x.first);
                });
                // A column already in the defaults gets its value replaced; adding it again would
                // name the same column twice in the insert. A column not yet there is appended.
                if (it != c.end())
                    it->second = v;
                else
                    c.push_back({interno->constData(), v});
            }
            test::insere(pagar ? "contas_pagar" : "contas_receber", c);
        }
    }
    // A payment of the payable and a receipt of the receivable of that number.
    static void movimento(int id, int conta, const char* data, const char* valor,
                          const char* forma = "DIN") {
        // The same id, day and amount go into both movement tables, each row pointing at the
        // account of its own side. The form of payment is written for the receipt alone.
        test::insere("pagamentos_contas_pagar", {{"id_pagamento_conta_pagar", id},
                                                 {"id_conta_pagar", conta},
                                                 {"data", D(data)},
                                                 {"valor", C(valor)}});
        test::insere("recebimentos_contas_receber", {{"id_recebimento_conta_receber", id},
                                                     {"id_conta_receber", conta},
                                                     {"data", D(data)},
                                                     {"valor", C(valor)},
                                                     {"forma_pagamento", forma}});
    }

    // Static and not emptied here, so the names built by contas stay valid beyond the call and
    // even beyond the test. It grows by one entry for each overriding field and side.
    static inline std::deque<QByteArray> nomes;
    // Declared first, so the database is constructed before the dialogs and cabecalho and
    // destroyed after them.
    test::SchemaDatabase banco;
    test::ScriptedDialogs dialogos;
    TdmCabecalho cabecalho;
};

}  // namespace

// One row per payment in the period, both ends included, whatever the account's dates: three
// partial payments of one payable are three rows; payments of a cancelled account never show;
// the total is the sum of the rows.
TEST_F(ContasPagasRecebidas, ARowPerPaymentOfAnOpenOrSettledAccount) {
    // One account in each state: 1 settled, 2 open, 3 cancelled. The reports are expected to take
    // the movements of the first two.
    contas(1, "Q");
    contas(2, "A");
    contas(3, "C");
    // The first and last days of the period each get a movement, which proves that both ends
    // count. Movement 4 falls one day before the start and must stay out, though its account also
    // has one inside.
    movimento(1, 1, "01/12/2026", "100");
    movimento(2, 1, "15/12/2026", "1100.5");
    movimento(3, 1, "31/12/2026", "34.06");
    movimento(4, 2, "30/11/2026", "50");  // before the period
    movimento(5, 2, "10/12/2026", "20");
    movimento(6, 3, "10/12/2026", "999");  // cancelled account

    // Because contas and movimento wrote both sides alike, the paid and the received key must give
    // the same dates, entries and amounts.
    for (const char* chave : {"ContasPagasDataPagamentoI", "ContasRecebidasDataRecebimentoI"}) {
        ResultadoSemTela r = roda(chave, "01/12/2026", "31/12/2026");
        // An assertion, not an expectation: without a preview the columns below have nothing to be
        // read from. The report's messages go into the failure text to tell why.
        ASSERT_EQ(r.previas, 1) << chave << r.mensagens.join(' ').toStdString();
        EXPECT_EQ(coluna(r.previa, "mDATA_PAGAMENTO"),
                  (QStringList{"01/12/2026", "10/12/2026", "15/12/2026", "31/12/2026"}))
            << chave;
        // Entry 102 stands between rows of 101, so the list is ordered by payment date and does
        // not gather the payments of one account.
        EXPECT_EQ(coluna(r.previa, "mLANCAMENTO"), (QStringList{"101", "102", "101", "101"}));
        EXPECT_EQ(coluna(r.previa, "mVALOR_PAGO"),
                  (QStringList{"R$ 100,00", "R$ 20,00", "R$ 1.100,50", "R$ 34,06"}));
    }
    ResultadoSemTela r = roda("ContasPagasDataPagamentoI", "01/12/2026", "31/12/2026");
    // 100,00 + 20,00 + 1.100,50 + 34,06 = 1.254,56. This total is printed without the "R$" that
    // the rows carry.
    EXPECT_EQ(texto(r.previa, "lbTotal"), S("Valor Total de Contas Pagas: 1.254,56"));
    EXPECT_EQ(texto(r.previa, "lbDatas"), S("Período: 01/12/2026 a 31/12/2026"));

    // No movement falls in January 2027, so exactly one message is expected in place of a preview.
    r = roda("ContasPagasDataPagamentoI", "01/01/2027", "31/01/2027");
    EXPECT_EQ(r.previas, 0);
    EXPECT_EQ(r.mensagens, QStringList{S("Nenhuma conta paga nesse período.")});
}

// Grouped by document type: the paid side groups on the description (two types of one name are
// one group), the received side on the key (two groups of the same heading).
TEST_F(ContasPagasRecebidas, DocumentTypeGroupsByDescriptionPaidAndByKeyReceived) {
    // Account 1 has type 1 and account 2 type 2, both described as BOLETO; account 3 has its
    // default type replaced by null. The movements come to 40,00 on type 1 (10 + 30), 20,00 on
    // type 2 and 5,00 without a type.
    contas(1, "Q");
    contas(2, "Q", {{"id_tipo_documento", 2}});
    contas(3, "Q", {{"id_tipo_documento", db::Value()}});
    movimento(1, 1, "02/12/2026", "10");
    movimento(2, 2, "03/12/2026", "20");
    movimento(3, 1, "04/12/2026", "30");
    movimento(4, 3, "05/12/2026", "5");

    ResultadoSemTela r =
        roda("ContasPagasTiposDocumentosDataPagamentoI", "01/12/2026", "31/12/2026");
    ASSERT_EQ(r.previas, 1);
    // The bar separates the texts of successive groups. Rows without a type form a group with an
    // empty heading, which comes first.
    EXPECT_EQ(texto(r.previa, "mGrupo1"), S("Tipo do Documento: |Tipo do Documento: BOLETO"));
    // Grouping on the description merges both types: 10 + 20 + 30 = 60,00.
    EXPECT_EQ(texto(r.previa, "mTotalGrupo1"),
              S("Valor Total de Contas Pagas com esse Tipo de Documento: 5,00|"
                "Valor Total de Contas Pagas com esse Tipo de Documento: 60,00"));

    r = roda("ContasRecebidasTiposDocumentosDataRecebimentoI", "01/12/2026", "31/12/2026");
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(texto(r.previa, "mGrupo1"),
              S("Tipo do Documento: |Tipo do Documento: BOLETO|Tipo do Documento: BOLETO"));
    // Grouping on the key keeps them apart: 40,00 for type 1 and 20,00 for type 2, under headings
    // that read the same.
    EXPECT_EQ(texto(r.previa, "mTotalGrupo1"),
              S("Valor Total de Contas Recebidas com esse Tipo de Documento: 5,00|"
                "Valor Total de Contas Recebidas com esse Tipo de Documento: 40,00|"
                "Valor Total de Contas Recebidas com esse Tipo de Documento: 20,00"));
    EXPECT_EQ(texto(r.previa, "lbTotal"), S("Valor Total de Contas Recebidas: 65,00"));
}

// The receipt form in words on the one-customer list; a code of none of the four prints
// nothing. The heading names the customer as typed in the dialog.
TEST_F(ContasPagasRecebidas, ReceiptFormInWords) {
    contas(1, "A");
    // The second account belongs to customer 2, so its receipt has to be left out of a list asked
    // for customer 1.
    contas(2, "A", {{"id_{P}", 2}});
    const char* formas[] = {"DIN", "CHE", "CON", "CAR", "PIX"};
    // Five receipts of 1,00 on the same day, one for each code; PIX is the one the report has no
    // words for.
    for (int i = 0; i < 5; ++i) movimento(i + 1, 1, "02/12/2026", "1", formas[i]);
    movimento(9, 2, "02/12/2026", "1");

    Parametros p;
    // The dialog takes the customer's code, 20, and not the key, 1.
    p.codigo = QStringLiteral("20");
    p.nome = QStringLiteral("ANA");
    ResultadoSemTela r = roda("ContasRecebidasUmClienteDataRecebimentoI", "01/12/2026",
                              "31/12/2026", Dialogo::DatasCliente, p);
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(coluna(r.previa, "mFORMA_RECEBIMENTO"),
              (QStringList{"Dinheiro", "Cheque", S("Créd.Conta"), S("Cartão"), ""}));
    EXPECT_EQ(texto(r.previa, "lbCliente"), S("Cliente: 20/ANA"));
    // Five receipts of 1,00. If movement 9 of the other customer slipped in, this would read 6,00.
    EXPECT_EQ(texto(r.previa, "lbTotal"),
              S("Valor Total de Contas Recebidas desse Cliente: R$ 5,00"));

    // No customer has this code, so the report gives the message worded for one customer, not the
    // general one for an empty period.
    p.codigo = QStringLiteral("999");
    r = roda("ContasRecebidasUmClienteDataRecebimentoI", "01/12/2026", "31/12/2026",
             Dialogo::DatasCliente, p);
    EXPECT_EQ(r.mensagens, QStringList{S("Nenhuma conta recebida desse cliente nesse período.")});
}

// The summary adds each supplier's payments over all their payables, once per supplier, by
// name; the group-and-supplier list names the supplier from its rows.
TEST_F(ContasPagasRecebidas, SummaryPerSupplierAndHeadingFromTheRows) {
    // Payables 1 and 2 belong to ACME; payable 3 goes to BETA and has no group, so the summary
    // must count it and the list by group must not.
    contas(1, "Q");
    contas(2, "A");
    contas(3, "A", {{"id_{P}", 2}, {"id_grupo_{C}", db::Value()}});
    movimento(1, 1, "02/12/2026", "10");
    movimento(2, 2, "03/12/2026", "20.25");
    movimento(3, 3, "04/12/2026", "7");

    ResultadoSemTela r = roda("ResumoContasPagasDataPagamento", "01/12/2026", "31/12/2026");
    ASSERT_EQ(r.previas, 1);
    // ACME has code 7 and BETA code 3, so this order can come from the name but not from the code.
    EXPECT_EQ(coluna(r.previa, "mRAZAO_FORNECEDOR"), (QStringList{"ACME", "BETA"}));
    // ACME's two payments are on different payables and still add up in one row: 10 + 20,25 =
    // 30,25.
    EXPECT_EQ(coluna(r.previa, "mVALOR_PAGO"), (QStringList{"R$ 30,25", "R$ 7,00"}));
    EXPECT_EQ(texto(r.previa, "lbTotal"), S("Valor Total de Contas Pagas: 37,25"));

    Parametros p;
    // Group by key, supplier by code. p.nome is left unset here, so the ACME expected in the
    // heading has to come from the rows.
    p.chave = 1;
    p.textoCombo = QStringLiteral("ALUGUEL");
    p.codigo = QStringLiteral("7");
    r = roda("ContasPagasUmGrupoUmFornecedor", "01/12/2026", "31/12/2026",
             Dialogo::DatasGrupoContasPagarFornecedor, p);
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(texto(r.previa, "lbGrupoContasPagar"), S("Grupo de Contas a Pagar: ALUGUEL"));
    EXPECT_EQ(texto(r.previa, "lbFornecedor"), S("Fornecedor: 7 /ACME"));
    // Both payments of ACME, from two payables in group 1.
    EXPECT_EQ(coluna(r.previa, "mVALOR_PAGO").size(), 2);
}

// One subgroup: only it filters, and the heading names the group and the subgroup each from its
// own combo (two subgroups of one group, the rows of the other left out).
TEST_F(ContasPagasRecebidas, SubgroupHeadingNamesTheSubgroupChosen) {
    // A second subgroup under the same group on either side, so that filtering by group alone
    // would bring the rows of both.
    for (const char* sql :
         {"INSERT INTO subgrupos_contas_pagar (id_subgrupo_contas_pagar, id_grupo_contas_pagar, "
          "descricao) VALUES (2, 1, 'DEPOSITO')",
          "INSERT INTO subgrupos_contas_receber (id_subgrupo_contas_receber, "
          "id_grupo_contas_receber, descricao) VALUES (2, 1, 'ENTREGA')"})
        db::Query::execute(QString::fromUtf8(sql));
    contas(1, "Q");
    contas(2, "Q", {{"id_subgrupo_{C}", 2}});
    movimento(1, 1, "02/12/2026", "10");
    movimento(2, 2, "03/12/2026", "20");

    // One row per side: the key and its dialog, the texts chosen in the two combos, the names of
    // the two heading fields, and what those fields must print.
    struct Caso {
        const char* chave;
        Dialogo dialogo;
        const char* grupo;
        const char* subgrupo;
        const char* memoGrupo;
        const char* memoSubgrupo;
        const char* linhaGrupo;
        const char* linhaSubgrupo;
    } casos[] = {
        {"ContasPagasUmSubgrupoContasPagarDataPagamentoI", Dialogo::DatasSubgrupoContasPagar,
         "ALUGUEL", "DEPOSITO", "lbGrupoContasPagar", "lbSubGrupoContasPagar",
         "Grupo de Contas a Pagar: ALUGUEL", "Subgrupo de Contas a Pagar: DEPOSITO"},
        {"ContasRecebidasUmSubgrupoContasReceberDataRecebimentoI",
         Dialogo::DatasSubgrupoContasReceber, "VENDAS", "ENTREGA", "lbGrupoContasReceber",
         "lbSubGrupoContasReceber", "Grupo de Contas a Receber: VENDAS",
         "Subgrupo de Contas a Receber: ENTREGA"},
    };
    for (const Caso& c : casos) {
        // Adds the key to the message of a failure inside the loop, which would otherwise not tell
        // the two sides apart.
        SCOPED_TRACE(c.chave);
        Parametros p;
        // Group 1 with subgroup 2. The two texts differ, so a heading that took the wrong combo
        // would fail.
        p.chave = 1;
        p.textoCombo = QString::fromUtf8(c.grupo);
        p.chaveSubgrupo = 2;
        p.textoSubgrupo = QString::fromUtf8(c.subgrupo);
        ResultadoSemTela r = roda(c.chave, "01/12/2026", "31/12/2026", c.dialogo, p);
        ASSERT_EQ(r.previas, 1) << r.mensagens.join(' ').toStdString();
        EXPECT_EQ(texto(r.previa, c.memoGrupo), S(c.linhaGrupo));
        EXPECT_EQ(texto(r.previa, c.memoSubgrupo), S(c.linhaSubgrupo));
        // Account 2 alone is in subgroup 2. A filter on the group would also bring the 10,00 of
        // account 1.
        EXPECT_EQ(coluna(r.previa, "mVALOR_PAGO"), QStringList{"R$ 20,00"});
    }
}

// Every key of both forms in every dialog runs its routine and shows its rows: queries, layouts
// and column sets fit together.
TEST_F(ContasPagasRecebidas, EveryKeyShowsItsRows) {
    // One settled account with every reference set to 1, so that it passes the filter of whichever
    // group, subgroup, type or person a key asks for.
    contas(1, "Q");
    movimento(1, 1, "02/12/2026", "10");
    int rodadas = 0;
    // The dialogs are walked by number, and a key is run with the dialog under which it is listed.
    for (int d = 0; d < kDialogos; ++d) {
        for (const Chave& c : Chaves(Dialogo(d))) {
            // The dot ends the class name, so a class whose name merely begins the same way is
            // passed over.
            const QString rotina = QLatin1String(c.rotina);
            if (!rotina.startsWith(QLatin1String("TfRelatoriosContasPagas.")) &&
                !rotina.startsWith(QLatin1String("TfRelatoriosContasRecebidas.")))
                continue;
            Parametros p;
            // Code 7 is ACME and code 20 is ANA, the parties of account 1 on the two sides.
            p.codigo = rotina.contains(QLatin1String("Pagas")) ? QStringLiteral("7")
                                                               : QStringLiteral("20");
            // Set for all keys alike, whether or not their dialog asks for a group or subgroup.
            p.chave = 1;
            p.chaveSubgrupo = 1;
            ResultadoSemTela r = roda(c.chave, "01/12/2026", "31/12/2026", Dialogo(d), p);
            EXPECT_EQ(r.previas, 1) << c.chave << ": " << r.mensagens.join(' ').toStdString();
            // Holds for each key run here, so a new layout for either form needs a field of this
            // name.
            EXPECT_EQ(coluna(r.previa, "mVALOR_PAGO"), QStringList{"R$ 10,00"}) << c.chave;
            ++rodadas;
        }
    }
    // Guards against a loop that matches nothing and passes in silence. Adding or removing a key
    // of these two forms means changing this number.
    EXPECT_EQ(rodadas, 26);
}
