// Cheque lists, the bank statement, the cash-flow forecast and the card-transaction lists run
// headless from their keys on a real database, checked against figures worked out by hand.
#include <gtest/gtest.h>

#include <QApplication>

#include "core/DataModuleCabecalho.h"
#include "core/JurosMulta.h"
#include "core/RelatoriosCabecalho.h"
#include "core/ambiente/Contas.h"
#include "core/ambiente/Sessao.h"
#include "core/controls/BitBtnZk.h"
#include "finance/cash_bank/DataModuleLancamentosContas.h"
#include "finance/cash_bank/uLancamentosContas.h"
#include "platform/db/Currency.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/report/PreviewDialog.h"
#include "reports/finance/Cheques.h"
#include "reports/finance/Contas.h"
#include "reports/finance/uRelatoriosContas.h"
#include "reports/finance/uRelatoriosFluxoCaixa.h"
#include "reports/finance/uRelatoriosLancamentosCartoes.h"
#include "reports/road/Chaves.h"
#include "reports/road/SemTela.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

using namespace relatorio;
using db::Currency;

namespace {

// Decodes UTF-8, which the accented titles and messages need; a Latin-1 reading would garble them.
QString S(const char* t) {
    return QString::fromUtf8(t);
}
// Takes dates as day/month/year, the way the report prompts receive them, and for ASCII text
// alone.
QDate D(const char* t) {
    return LeData(QLatin1String(t));
}
// The text must be a readable amount, with a dot for the decimals in this file, because the parse
// result is dereferenced without a test.
Currency C(const char* t) {
    return *Currency::parse(QString::fromLatin1(t));
}
// Formats an expected amount with the same function and the same two places as the checks on
// screen balances use. Passing 0.0075 therefore gives the rounded text, while the value behind it
// stays unrounded.
QString moeda(const char* t) {
    return report::currencyText(C(t), 2);
}

using Campos = std::vector<std::pair<const char*, db::Value>>;

// Fixture for the report tests: a database of its own, scripted answers to dialogs, and helpers
// that insert one row each with fixed defaults. Tests run a report by its key through roda and
// read the prepared result with texto and coluna.
class Bancos : public testing::Test {
protected:
    void SetUp() override {
        RegistraCabecalhoEmpresa();
        // The global pointer refers to a member of this fixture, so TearDown must set it back to
        // null before the member is destroyed.
        dmCabecalho = &cabecalho;
        // Comes before the four registrations, so that each test starts with just the routines
        // registered here.
        LimpaRotinas();
        RegistraRelatoriosCheques();
        RegistraRelatoriosContasBancarias();
        RegistraRelatoriosFluxoCaixa();
        RegistraRelatoriosLancamentosCartoes();
        // Fixes the calculation date on the day the forecast tests call T. Without it, amounts due
        // and the forecast's first day would follow the machine's clock.
        contas::FixaDataCalculo(D("14/12/2026"));
        AmbContas().AMB_ContasReceber_Carencia = 0;
        core::FechaConsultaDataFeriados();
        executa("INSERT INTO cabecalho_relatorios (textoimagem, texto1) VALUES ('T', 'LOJA')");
        // Keys and codes differ on purpose (supplier 1 has code 7, customer 1 has code 20), so a
        // filter or heading that confuses the two gives a wrong result.
        executa("INSERT INTO fornecedores (id_fornecedor, codigo, razao) VALUES (1, 7, 'ACME')");
        executa("INSERT INTO fornecedores (id_fornecedor, codigo, razao) VALUES (2, 3, 'BETA')");
        executa("INSERT INTO clientes (id_cliente, codigo, nome) VALUES (1, 20, 'ANA')");
        executa("INSERT INTO clientes (id_cliente, codigo, nome) VALUES (2, 5, 'ZECA')");
        executa("INSERT INTO bancos (id_banco, codigo, nome) VALUES (1, 341, 'ITAU')");
    }
    void TearDown() override {
        // An invalid date releases the fixed calculation date. This, the print hook and the
        // routines are static and outlive the fixture, so they are put back by hand.
        contas::FixaDataCalculo(QDate());
        TfLancamentosContas::imprime() = {};
        LimpaRotinas();
        dmCabecalho = nullptr;
    }

    static void executa(const char* sql) { db::Query::execute(QString::fromUtf8(sql)); }
    // Inserts one row from column and value pairs. The pairs id_cartao and nome for cartoes become
    // INSERT INTO cartoes (id_cartao,nome) VALUES (:id_cartao,:nome), and the values are then
    // bound by name. Table and column names go into the statement as text, so they must be plain
    // identifiers, and a column may appear once. An empty db::Value stores NULL.
    static void insere(const char* tabela, const Campos& campos) {
        QStringList nomes, marcas;
        for (const auto& [n, v] : campos) {
            nomes << QLatin1String(n);
            marcas << QLatin1Char(':') + QLatin1String(n);
        }
        db::Query q(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(QLatin1String(tabela), nomes.join(QLatin1Char(',')),
                             marcas.join(QLatin1Char(','))));
        for (const auto& [n, v] : campos) q.bind(QLatin1String(n), v);
        q.exec();
    }
    // The id serves as key and code. Bank, agency and account number are fixed, and the heading
    // lines expected in the tests repeat them.
    static void conta(int id, const char* apelido, const char* saldo = "0") {
        insere("contas", {{"id_conta", id},
                          {"codigo", id},
                          {"apelido", S(apelido)},
                          {"id_banco", 1},
                          {"agencia", QStringLiteral("0123")},
                          {"conta", QStringLiteral("4567-8")},
                          {"saldo", C(saldo)}});
    }
    // A bank entry; debits are stored negative.
    static void lancamento(int id, int idConta, const char* data, const char* valor,
                           const char* historico = "") {
        // The sign decides the D or C letter: -120.50 is stored as D and 500 as C; zero would
        // count as a credit.
        const Currency v = C(valor);
        insere("lancamentos_contas", {{"id_lancamento_conta", id},
                                      {"id_conta", idConta},
                                      {"data", D(data)},
                                      {"dc", v < Currency() ? "D" : "C"},
                                      {"historico", S(historico)},
                                      {"valor", v},
                                      {"modulo", "CONTA"}});
    }
    // The code also serves as key and gives the cheque number and document: code 1 becomes 850001
    // and NF1. Supplier and account are keys, not codes, and default to 1; pass an empty db::Value
    // for a cheque without one. Without baixa the clearing date is NULL.
    static void emitido(int codigo, const char* situacao, const char* data, const char* bomPara,
                        const char* valor, db::Value fornecedor = 1, db::Value idConta = 1,
                        const char* baixa = nullptr) {
        insere("cheques_emitidos", {{"id_cheque_emitido", codigo},
                                    {"codigo", codigo},
                                    {"situacao", situacao},
                                    {"data", D(data)},
                                    {"bom_para", D(bomPara)},
                                    {"valor", C(valor)},
                                    {"id_fornecedor", fornecedor},
                                    {"id_conta", idConta},
                                    {"numero", QString::number(850000 + codigo)},
                                    {"documento", QStringLiteral("NF%1").arg(codigo)},
                                    {"data_baixa", baixa ? db::Value(D(baixa)) : db::Value()}});
    }
    // Mirrors emitido for received cheques: code 1 gets number 120001 and document VD4401. The
    // bank is fixed at 1, so a test that needs a cheque without a bank has to change the row
    // afterwards.
    static void recebido(int codigo, const char* situacao, const char* data, const char* bomPara,
                         const char* valor, db::Value cliente = 1, const char* baixa = nullptr) {
        insere("cheques_recebidos", {{"id_cheque_recebido", codigo},
                                     {"codigo", codigo},
                                     {"situacao", situacao},
                                     {"data", D(data)},
                                     {"bom_para", D(bomPara)},
                                     {"valor", C(valor)},
                                     {"id_cliente", cliente},
                                     {"id_banco", 1},
                                     {"agencia", QStringLiteral("0987")},
                                     {"cc", QStringLiteral("12345-6")},
                                     {"numero", QString::number(120000 + codigo)},
                                     {"titular", QStringLiteral("ANA MARIA DE SOUZA")},
                                     {"documento", QStringLiteral("VD%1").arg(4400 + codigo)},
                                     {"data_baixa", baixa ? db::Value(D(baixa)) : db::Value()}});
    }
    static void cartao(int id, const char* nome) {
        insere("cartoes", {{"id_cartao", id}, {"nome", S(nome)}});
    }
    // tarifaR is the fixed part of the fee and tarifaP the percentage: 100 with 0.50 and 2.5 costs
    // 0,50 + 2,50 = 3,00. The document is V plus the id, which the tests use to tell the rows
    // apart. A transaction without a payment date stores NULL there.
    static void transacao(int id, db::Value idCartao, const char* situacao, const char* data,
                          const char* valor, const char* tarifaR, const char* tarifaP,
                          const char* pagamento = nullptr) {
        insere("lancamentos_cartoes",
               {{"id_lancamento_cartao", id},
                {"id_cartao", idCartao},
                {"situacao", situacao},
                {"data", D(data)},
                {"data_pagamento", pagamento ? db::Value(D(pagamento)) : db::Value()},
                {"documento", QStringLiteral("V%1").arg(id)},
                {"valor", C(valor)},
                {"tarifa_r", C(tarifaR)},
                {"tarifa_p", C(tarifaP)},
                {"parcela", 1},
                {"numero_parcelas", 1}});
    }

    // Runs the report behind a key without its prompt and returns the previews and messages it
    // produced. The parameters are taken by value, so the dates set here do not reach the caller's
    // copy, which can serve several runs.
    static ResultadoSemTela roda(const char* chave, const char* de, const char* ate,
                                 Dialogo d = Dialogo::Datas, Parametros p = {}) {
        p.dataInicial = QLatin1String(de);
        p.dataFinal = QLatin1String(ate);
        return ExecutaSemTela(d, QLatin1String(chave), p);
    }
    // Joins the texts of the items with this name over the pages, in page order, with a bar
    // between them. A heading repeated on three pages comes back three times, and a name that was
    // not printed gives an empty string.
    static QString texto(const report::PreparedReport& r, const char* nome) {
        QStringList l;
        for (int p = 0; p < r.pageCount(); ++p)
            for (const report::Item* i : r.named(p, QLatin1String(nome))) l << i->text;
        return l.join(QLatin1Char('|'));
    }
    // Collects one cell from the rows of one band, in print order. It reads the row stream, not
    // the page items, so headings and footers do not mix in. Cells printed empty still add an
    // empty string, which keeps positions aligned between columns.
    static QStringList coluna(const report::PreparedReport& r, const char* celula,
                              const char* banda = "MasterData1") {
        QStringList l;
        for (const report::StreamRow& row : r.rows) {
            if (row.band != QLatin1String(banda)) continue;
            for (const report::StreamCell& c : row.cells)
                if (c.name == QLatin1String(celula)) l << c.text;
        }
        return l;
    }

    // Declared first so that it is built before, and destroyed after, the dialogs and the header
    // module.
    test::SchemaDatabase banco;
    test::ScriptedDialogs dialogos;
    TdmCabecalho cabecalho;
};

}  // namespace

// Every situation in one list, one sum each: the period is inclusive at both ends and applies to
// the key's date alone; a letter outside the four is listed and counted in no sum; a cheque
// without supplier, account or bank prints those columns empty.
TEST_F(Bancos, AllSituationChequeListsSumEachKnownLetterOverTheChosenDate) {
    conta(1, "PRINCIPAL");
    // Cheque 1 lies on the first day of the period and cheque 3 is good for the last, which tests
    // both inclusive ends. By good-for date the order is 1, 2, 4, 5, 3; by issue date it is 1 to
    // 5. Cheque 6 falls outside on either date.
    emitido(1, "A", "01/12/2026", "01/12/2026", "100.10");
    emitido(2, "B", "05/12/2026", "10/12/2026", "200", 2, 1, "11/12/2026");
    emitido(3, "C", "06/12/2026", "31/12/2026", "30");
    emitido(4, "V", "07/12/2026", "15/12/2026", "40.40", db::Value(), db::Value());
    emitido(5, "X", "08/12/2026", "16/12/2026", "999");
    emitido(6, "A", "20/11/2026", "01/01/2027", "77");  // issued before, good for after
    recebido(1, "A", "01/12/2026", "02/12/2026", "50");
    recebido(2, "V", "03/12/2026", "31/12/2026", "60.60", db::Value());
    recebido(3, "Z", "03/12/2026", "04/12/2026", "1");
    // The helper gives each received cheque bank 1, so the link is removed here.
    executa("UPDATE cheques_recebidos SET id_banco = NULL WHERE codigo = 3");

    // The four sums are plain amounts that go through moeda before the comparison; codigos is the
    // expected order of the rows.
    struct Caso {
        const char* chave;
        QStringList codigos;
        const char *abertos, *baixados, *cancelados, *voltaram;
        const char* titulo;
    };
    const Caso casos[] = {
        {"ChequesEmitidosGeralBomParaI",
         {"1", "2", "4", "5", "3"},
         "100.10",
         "200",
         "30",
         "40.40",
         "Relatório de Cheques Emitidos (Ordenado/Filtrado por Bom Para)"},
        {"ChequesEmitidosGeralDataI",
         {"1", "2", "3", "4", "5"},
         "100.10",
         "200",
         "30",
         "40.40",
         "Relatório de Cheques Emitidos (Ordenado/Filtrado por Data  de Emissão)"},
        {"ChequesRecebidosGeralBomParaI",
         {"1", "3", "2"},
         "50",
         "0",
         "0",
         "60.60",
         "Relatório de Cheques Recebidos (Ordenado/Filtrado por Bom Para)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.chave);
        const ResultadoSemTela r = roda(c.chave, "01/12/2026", "31/12/2026");
        // Without a preview there is nothing to read below, so the test ends here and shows the
        // messages the run gave instead.
        ASSERT_EQ(r.previas, 1) << r.mensagens.join(' ').toStdString();
        EXPECT_EQ(coluna(r.previa, "mCODIGO"), c.codigos);
        EXPECT_EQ(texto(r.previa, "lbTitulo"), S(c.titulo));
        EXPECT_EQ(texto(r.previa, "lbTotalAbertos"),
                  S("Valor Total de Cheques em Aberto: ") + moeda(c.abertos));
        EXPECT_EQ(texto(r.previa, "lbTotalBaixados"),
                  S("Valor Total de Cheques Baixados: ") + moeda(c.baixados));
        EXPECT_EQ(texto(r.previa, "lbTotalCancelados"),
                  S("Valor Total de Cheques Cancelados: ") + moeda(c.cancelados));
        EXPECT_EQ(texto(r.previa, "lbTotalVoltaram"),
                  S("Valor Total de Cheques que Voltaram: ") + moeda(c.voltaram));
    }
    // Same row order as above, 1, 2, 4, 5, 3: the third entry is the cheque without supplier and
    // account, and the fourth is the one with letter X, which has no situation text.
    ResultadoSemTela r = roda("ChequesEmitidosGeralBomParaI", "01/12/2026", "31/12/2026");
    EXPECT_EQ(coluna(r.previa, "mSITUACAOEXTENSO"),
              (QStringList{"Em Aberto", "Baixado", "Voltou", "", "Cancelado"}));
    EXPECT_EQ(coluna(r.previa, "mRAZAO"), (QStringList{"ACME", "BETA", "", "ACME", "ACME"}));
    EXPECT_EQ(coluna(r.previa, "mAPELIDO"),
              (QStringList{"PRINCIPAL", "PRINCIPAL", "", "PRINCIPAL", "PRINCIPAL"}));
    // The order is 1, 3, 2, so the missing bank is in second place and the missing customer in
    // third.
    r = roda("ChequesRecebidosGeralBomParaI", "01/12/2026", "31/12/2026");
    EXPECT_EQ(coluna(r.previa, "mNOMEBANCO"), (QStringList{"ITAU", "", "ITAU"}));
    EXPECT_EQ(coluna(r.previa, "mNOMECLI"), (QStringList{"ANA", "ANA", ""}));

    // Cheques 2 to 5 were issued within these days, but none of the cheques is good for a date
    // between 02/12 and 09/12. An empty result shows that the issue date plays no part in this
    // list.
    r = roda("ChequesEmitidosGeralBomParaI", "02/12/2026", "09/12/2026");
    EXPECT_EQ(r.previas, 0);
    EXPECT_EQ(r.mensagens, QStringList{S("Nenhum cheque emitido encontado nesse período.")});
}

// One situation over one date, for everyone, one supplier, one account or one customer: the
// heading line names whom, the total is the rows' sum, and open cheques show no clearing date
// column at all; a code of nobody finds nothing.
TEST_F(Bancos, OneSituationChequeListsFilterByWhomAndDate) {
    conta(1, "PRINCIPAL");
    conta(2, "RESERVA");
    emitido(1, "B", "01/12/2026", "05/12/2026", "10", 1, 1, "20/12/2026");
    emitido(2, "B", "02/12/2026", "06/12/2026", "20.05", 2, 2, "21/12/2026");
    // Cleared on 01/01/2027, after the period: it drops out of the list by clearing date but stays
    // in those by issue or good-for date.
    emitido(3, "B", "03/12/2026", "07/12/2026", "30", 1, 2, "01/01/2027");
    emitido(4, "A", "03/12/2026", "07/12/2026", "44", 1, 1);
    recebido(1, "A", "01/12/2026", "05/12/2026", "15", 1);
    recebido(2, "A", "01/12/2026", "06/12/2026", "25", 2);
    recebido(3, "B", "01/12/2026", "06/12/2026", "35", 2, "10/12/2026");

    // Suppliers and customers are chosen by code (7 is the supplier with key 1), whereas an
    // account is chosen by its key together with the name shown in the combo box.
    Parametros acme;
    acme.codigo = QStringLiteral("7");
    acme.nome = QStringLiteral("ACME");
    Parametros reserva;
    reserva.chave = 2;
    reserva.textoCombo = QStringLiteral("RESERVA");
    Parametros zeca;
    zeca.codigo = QStringLiteral("5");
    zeca.nome = QStringLiteral("ZECA");
    Parametros ninguem;
    ninguem.codigo = QStringLiteral("999");

    // Here total is the whole printed line. linha is null for the lists that cover everyone, and
    // dataBaixa tells whether the clearing date column is printed.
    struct Caso {
        const char* chave;
        Dialogo dialogo;
        Parametros p;
        QStringList codigos;
        const char* total;
        const char* linha;  // memo and text of the heading line
        const char* textoLinha;
        bool dataBaixa;
        const char* titulo;
    };
    // The totals follow from the rows above: 10 + 20,05 = 30,05 by clearing date; 10 + 30 = 40 for
    // supplier 7; 20,05 + 30 = 50,05 for account RESERVA; 15 + 25 = 40 for the open received
    // cheques.
    const Caso casos[] = {
        {"ChequesEmitidosBaixadosDataBaixaI",
         Dialogo::Datas,
         {},
         {"1", "2"},
         "Valor Total de Cheques Baixados: R$ 30,05",
         nullptr,
         nullptr,
         true,
         "Relatório de Cheques Emitidos Baixados (Ordenado/Filtrado por Data da Baixa)"},
        {"ChequesEmitidosBaixadosUmFornecedorBomParaI",
         Dialogo::DatasFornecedor,
         acme,
         {"1", "3"},
         "Valor Total de Cheques Baixados: R$ 40,00",
         "lbFornecedor",
         "Fornecedor:7/ACME",
         true,
         "Cheques Emitidos Baixados para um Fornecedor (Ordenado/Filtrado por Bom Para)"},
        {"ChequesEmitidosBaixadosUmaContaDataI",
         Dialogo::DatasConta,
         reserva,
         {"2", "3"},
         "Valor Total de Cheques Baixados: R$ 50,05",
         "lbConta",
         "Conta:RESERVA  Banco: ITAU Agência: 0123 Nro.Conta: 4567-8",
         true,
         "Cheques Emitidos Baixados de uma Conta (Ordenado/Filtrado por Data de Emissão)"},
        {"ChequesEmitidosEmAbertoUmFornecedorDataI",
         Dialogo::DatasFornecedor,
         acme,
         {"4"},
         "Valor Total de Cheques em Aberto: R$ 44,00",
         "lbFornecedor",
         "Fornecedor:7/ACME",
         false,
         "Cheques Emitidos em Aberto para um Fornecedor (Ordenado/Filtrado por Data de Emissão)"},
        {"ChequesRecebidosEmAbertoBomParaI",
         Dialogo::Datas,
         {},
         {"1", "2"},
         "Valor Total de Cheques em Aberto: R$ 40,00",
         nullptr,
         nullptr,
         false,
         "Relatório de Cheques Recebidos em Aberto (Ordenado/Filtrado por Bom Para)"},
        {"ChequesRecebidosBaixadosUmClienteBomParaI",
         Dialogo::DatasCliente,
         zeca,
         {"3"},
         "Valor Total de Cheques Baixados: R$ 35,00",
         "lbCliente",
         "Cliente:5/ZECA",
         true,
         "Relatório de Cheques Recebidos Baixados de um Cliente(Ordenado/Filtrado por Bom "
         "Para)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.chave);
        const ResultadoSemTela r = roda(c.chave, "01/12/2026", "31/12/2026", c.dialogo, c.p);
        ASSERT_EQ(r.previas, 1) << r.mensagens.join(' ').toStdString();
        EXPECT_EQ(coluna(r.previa, "mCODIGO"), c.codigos);
        EXPECT_EQ(texto(r.previa, "lbTotal"), S(c.total));
        EXPECT_EQ(texto(r.previa, "lbTitulo"), S(c.titulo));
        if (c.linha) {
            EXPECT_EQ(texto(r.previa, c.linha), S(c.textoLinha));
        }
        // The column is recognised by its caption: texto gives an empty string when the caption
        // was not printed, so emptiness must be the opposite of dataBaixa.
        EXPECT_EQ(texto(r.previa, "capDATA_BAIXA").isEmpty(), !c.dataBaixa);
    }
    const ResultadoSemTela r = roda("ChequesEmitidosEmAbertoUmFornecedorBomParaI", "01/12/2026",
                                    "31/12/2026", Dialogo::DatasFornecedor, ninguem);
    EXPECT_EQ(r.previas, 0);
    EXPECT_EQ(r.mensagens, QStringList{S("Nenhum cheque emitido em aberto foi encontrado nesse "
                                         "período para esse fornecedor.")});
}

// The statement: the balance carried from before the period, dated the day before it, then the
// entries in date and key order with the balance each leaves; the last balance is the opening
// one plus the period's balance line. A period with only earlier entries shows the message; one
// with debits only prints a zero credit line.
TEST_F(Bancos, StatementCarriesTheOpeningBalanceAndRunsTheBalanceInKeyOrder) {
    // The stored balance fits none of the running balances expected below, so a statement that
    // started from this column and not from the entries would fail.
    conta(1, "PRINCIPAL", "-55.25");
    conta(2, "OUTRA");
    // These two lie before the period and form the opening balance: 500 - 120,50 = 379,50, dated
    // 30/11.
    lancamento(1, 1, "20/11/2026", "500", "DEPOSITO");
    lancamento(2, 1, "30/11/2026", "-120.50", "TARIFA");
    // Key 4 is inserted before key 3 on the same date, so insertion order would put the cheque
    // ahead of the sale. Entries 6 and 7 test the end of the period and the account filter.
    lancamento(4, 1, "05/12/2026", "-80.25", "CHEQUE 850001");
    lancamento(3, 1, "05/12/2026", "250.75", "VENDA");
    lancamento(5, 1, "10/12/2026", "-1500", "ALUGUEL");
    lancamento(6, 1, "11/12/2026", "999", "FUTURO");
    lancamento(7, 2, "06/12/2026", "1", "OUTRA CONTA");

    // The heading line is put together from these texts, which the prompt would otherwise supply;
    // the balance in it is the one given here.
    Parametros p;
    p.chave = 1;
    p.textoCombo = QStringLiteral("PRINCIPAL");
    p.detalhes = S("Banco: ITAU Agência: 0123 Nro.Conta: 4567-8 Saldo Atual: R$");
    p.detalhesSaldo = QStringLiteral("-55,25");
    ResultadoSemTela r =
        roda("LancamentosContasI", "01/12/2026", "10/12/2026", Dialogo::DatasConta, p);
    ASSERT_EQ(r.previas, 1) << r.mensagens.join(' ').toStdString();
    EXPECT_EQ(coluna(r.previa, "mDATA"),
              (QStringList{"30/11/2026", "05/12/2026", "05/12/2026", "10/12/2026"}));
    EXPECT_EQ(coluna(r.previa, "mHISTORICO"),
              (QStringList{"SALDO ANTERIOR", "VENDA", "CHEQUE 850001", "ALUGUEL"}));
    EXPECT_EQ(coluna(r.previa, "mVALOR"),
              (QStringList{moeda("379.50"), moeda("250.75"), moeda("-80.25"), moeda("-1500")}));
    // Step by step: 379,50 + 250,75 = 630,25; - 80,25 = 550,00; - 1500 = -950,00.
    EXPECT_EQ(coluna(r.previa, "mSALDO"),
              (QStringList{moeda("379.50"), moeda("630.25"), moeda("550.00"), moeda("-950.00")}));
    EXPECT_EQ(texto(r.previa, "lbConta"),
              S("Conta:PRINCIPAL Banco: ITAU Agência: 0123 Nro.Conta: 4567-8 Saldo Atual: "
                "R$-55,25"));
    EXPECT_EQ(texto(r.previa, "lbTotalCreditos"),
              S("Valor Total de Créditos de:01/12/2026 a 10/12/2026: ") + moeda("250.75"));
    // Debits add up with their sign: -80,25 - 1500 = -1580,25. The period's balance is then 250,75
    // - 1580,25 = -1329,50, and 379,50 - 1329,50 leads again to the last balance of -950,00.
    EXPECT_EQ(texto(r.previa, "lbTotalDebitos"),
              S("Valor Total de Débitos de:01/12/2026 a 10/12/2026: ") + moeda("-1580.25"));
    EXPECT_EQ(texto(r.previa, "lbSaldo"),
              S("Saldo de:01/12/2026 a 10/12/2026: ") + moeda("-1329.50"));

    r = roda("LancamentosContasI", "12/12/2026", "31/12/2026", Dialogo::DatasConta, p);
    EXPECT_EQ(r.previas, 0);
    EXPECT_EQ(r.mensagens, QStringList{S("Nenhuma movimentação bancária nesse período.")});

    // A period of one day that holds just the debit of 1500. The opening balance is now 550,00, so
    // the closing one is -950,00 as before, although the period's own balance is -1500.
    r = roda("LancamentosContasI", "10/12/2026", "10/12/2026", Dialogo::DatasConta, p);
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(texto(r.previa, "lbTotalCreditos"),
              S("Valor Total de Créditos de:10/12/2026 a 10/12/2026: R$ 0,00"));
    EXPECT_EQ(texto(r.previa, "lbSaldo"), S("Saldo de:10/12/2026 a 10/12/2026: ") + moeda("-1500"));
    EXPECT_EQ(coluna(r.previa, "mSALDO").last(), moeda("-950.00"));
}

// The statement screen's print button prints what the screen holds, every packet of it, with the
// screen's own totals and balances.
TEST_F(Bancos, StatementScreenPrintsItsOwnRows) {
    AmbSessao().AMB_Login = ChaveLogin::Desligado;
    conta(1, "PRINCIPAL");
    // The screen picks its own period, the 30 days up to today, so the entries are dated relative
    // to the real current date and not to the fixed calculation date.
    const QDate hoje = QDate::currentDate();
    const QString formato = QStringLiteral("dd/MM/yyyy");
    // Sixty days back is before the screen's period, so this entry turns into the opening balance
    // line.
    lancamento(1, 1, qPrintable(hoje.addDays(-60).toString(formato)), "1000", "ABERTURA");
    // The dates run from today to 19 days back, all inside the period. Even numbers are credits of
    // 2.35 and odd ones debits of 1.10, so there are 125 of each.
    for (int i = 0; i < 250; ++i)  // beyond two packets of the screen
        lancamento(10 + i, 1, qPrintable(hoje.addDays(-(i % 20)).toString(formato)),
                   i % 2 ? "-1.10" : "2.35", "MOV");
    TfLancamentosContas f;
    report::PreparedReport previa;
    QStringList saldosTela;
    // Runs while showModal below is blocking. The balances and the report are copied into locals
    // so that they can be compared once the screen has closed.
    dialogos.onModal([&](QDialog&) {
        // The screen loads its rows in packets; fetching the rest first makes recordCount cover
        // the whole statement.
        db::DataSet& ds = TDmLancamentosContas::CdsLancamentosContas();
        ds.fetchAll();
        for (int i = 0; i < ds.recordCount(); ++i)
            saldosTela << report::currencyText(
                ds.valueAt(i, ds.indexOf(QStringLiteral("SALDO"))).toCurrency(), 2);
        // The print button opens the preview as a second dialog and waits for it, so its handler
        // must be in place before the click.
        dialogos.onModal([&](QDialog& d) {
            if (auto* pr = qobject_cast<report::PreviewDialog*>(&d)) previa = pr->report();
        });
        f.btnImprimir->click();
        // Printing works on the dataset the screen is showing and must leave it open.
        EXPECT_TRUE(ds.isActive());
    });
    f.showModal();
    // The 250 movements plus the opening balance line.
    ASSERT_EQ(saldosTela.size(), 251);
    EXPECT_EQ(coluna(previa, "mSALDO"), saldosTela);
    EXPECT_EQ(coluna(previa, "mHISTORICO").first(), QStringLiteral("SALDO ANTERIOR"));
    // 125 credits of 2,35 and 125 debits of 1,10 after 1.000,00.
    EXPECT_EQ(saldosTela.last(), moeda("1156.25"));
    // The period's balance leaves the opening 1.000,00 out: 125 × 2,35 - 125 × 1,10 = 293,75 -
    // 137,50 = 156,25.
    EXPECT_EQ(texto(previa, "lbSaldo"),
              S("Saldo de:%1 a %2:R$ 156,25")
                  .arg(hoje.addDays(-30).toString(formato), hoje.toString(formato)));
    // The heading is repeated on the pages and texto joins the copies with bars, so just the first
    // is compared.
    EXPECT_EQ(texto(previa, "lbConta").section(QLatin1Char('|'), 0, 0),
              S("Conta:PRINCIPAL Banco: ITAU Agência: 0123 Nro.Conta: 4567-8 Saldo Atual: "
                "R$1.156,25"));
}

// The forecast from T = 14/12/2026 to T + 30 inclusive: the balances first on T, then each day's
// movements by kind; payables owe what is left, receivables what is due today, cards their
// amount and, apart, their fee; each row carries the running balance.
TEST_F(Bancos, CashFlowForecastRowsOrderAndBalances) {
    // The names run against the keys: the forecast is expected to list BANCO A first although its
    // key is 2.
    conta(1, "BANCO B");
    conta(2, "BANCO A");
    lancamento(1, 1, "13/12/2026", "1000", "DEP");
    lancamento(2, 1, "14/12/2026", "-100", "TARIFA");
    lancamento(3, 1, "15/12/2026", "5000", "AMANHA");  // after T: not in today's balance
    lancamento(4, 2, "01/12/2026", "250", "DEP");
    // Cash amounts are stored positive and the dc letter gives the direction, unlike the signed
    // bank entries. The cash balance is 300 - 50 = 250.
    insere("caixa", {{"id_caixa", 1},
                     {"data", D("10/12/2026")},
                     {"descricao", "V"},
                     {"valor", C("300")},
                     {"dc", "C"}});
    insere("caixa", {{"id_caixa", 2},
                     {"data", D("14/12/2026")},
                     {"descricao", "S"},
                     {"valor", C("50")},
                     {"dc", "D"}});
    // Inserts an open payable of supplier 1. The extra fields are appended to the common ones and
    // cannot replace them, since a repeated column would appear twice in the statement.
    const auto pagar = [&](int id, const char* vence, const char* valor, Campos mais = {}) {
        Campos c{{"id_conta_pagar", id},
                 {"lancamento", id},
                 {"data_emissao", D("01/12/2026")},
                 {"data_vencimento", D(vence)},
                 {"valor", C(valor)},
                 {"situacao", "A"},
                 {"id_fornecedor", 1},
                 {"historico", S("PAGAR")}};
        c.insert(c.end(), mais.begin(), mais.end());
        insere("contas_pagar", c);
    };
    // What is left to pay is 100 + 10 - 5 - 30 = 75, shown as -75 in the forecast.
    pagar(1, "14/12/2026", "100",
          {{"acrescimo", C("10")}, {"desconto", C("5")}, {"valor_pago", C("30")}});
    pagar(2, "13/12/2026", "1");  // overdue: before the window
    pagar(3, "13/01/2027", "7");  // T + 30: in
    pagar(4, "14/01/2027", "9");  // T + 31: out
    // Due on T itself, with the calculation date fixed on the same day, so the forecast shows the
    // plain remainder: 100 - 40 = 60.
    insere("contas_receber", {{"id_conta_receber", 1},
                              {"lancamento", 1},
                              {"data_emissao", D("01/12/2026")},
                              {"data_vencimento", D("14/12/2026")},
                              {"valor", C("100")},
                              {"valor_recebido", C("40")},
                              {"data_ultimo_recebimento", D("05/12/2026")},
                              {"situacao", "A"},
                              {"id_cliente", 1},
                              {"historico", S("RECEBER")}});
    emitido(1, "A", "01/12/2026", "14/12/2026", "20");
    emitido(2, "B", "01/12/2026", "14/12/2026", "999");  // cleared: not forecast
    recebido(1, "A", "01/12/2026", "14/12/2026", "33");
    cartao(1, "VISA");
    // The amount and its fee become two rows: 200, and -(1 + 200 × 2,5 / 100) = -6.
    transacao(1, 1, "A", "14/12/2026", "200", "1", "2.5");
    transacao(2, 1, "A", "20/12/2026", "50", "0", "0");  // no fee row
    transacao(3, 1, "P", "14/12/2026", "70", "0", "0");  // received: not forecast

    const auto ds = TfRelatoriosFluxoCaixa::CdsFluxoCaixa(D("14/12/2026"), 30);
    QStringList tipos, historicos, valores, saldos;
    Currency soma;
    for (int i = 0; i < ds->recordCount(); ++i) {
        const db::RowRef r = ds->rowAt(i);
        tipos << r[QStringLiteral("TIPO")].toString();
        historicos << r[QStringLiteral("HISTORICO")].toString();
        valores << report::currencyText(r[QStringLiteral("VALOR")].toCurrency(), 2);
        saldos << report::currencyText(r[QStringLiteral("SALDO")].toCurrency(), 2);
        // Summing the values separately ties the last running balance to the rows themselves as
        // well as to the figure worked out by hand.
        soma += r[QStringLiteral("VALOR")].toCurrency();
    }
    // The leading blanks belong to the stored kind, two for the cash and one for the accounts, and
    // a blank sorts before letters. The last two rows are the card transaction of 20/12 and the
    // payable of 13/01.
    EXPECT_EQ(tipos, (QStringList{"  CAIXA", " CONTA", " CONTA", "C.PAGAR", "C.RECEBER",
                                  "CHEQ.EMITIDO", "CHEQ.RECEBIDO", S("LANC.CARTÃO"),
                                  S("LANC.CARTÃO"), S("LANC.CARTÃO"), "C.PAGAR"}));
    EXPECT_EQ(historicos,
              (QStringList{"SALDO CAIXA", "SALDO CONTA:BANCO A", "SALDO CONTA:BANCO B", "PAGAR",
                           "RECEBER", S("CHEQUE CONTA:BANCO B, Número:850001"),
                           S("CHEQUE BANCO:ITAU, AG.:0987, C/C:12345-6, Número:120001"),
                           S("Cartão:VISA"), S("Tarifas Cartão:VISA"), S("Cartão:VISA"), "PAGAR"}));
    EXPECT_EQ(valores, (QStringList{moeda("250"), moeda("250"), moeda("900"), moeda("-75"),
                                    moeda("60"), moeda("-20"), moeda("33"), moeda("200"),
                                    moeda("-6"), moeda("50"), moeda("-7")}));
    EXPECT_EQ(saldos.last(), report::currencyText(soma, 2));
    // Day T ends at 250 + 250 + 900 - 75 + 60 - 20 + 33 + 200 - 6 = 1592; then 1592 + 50 - 7 =
    // 1635.
    EXPECT_EQ(saldos.last(), moeda("1635"));
    EXPECT_EQ(ds->rowAt(3)[QStringLiteral("CLIENTE_FORNECEDOR")].toString(), S("7/ACME"));

    // Through the prompt's key: the title, the day's and kind's footers; none for the cash.
    Parametros p;
    // Only the number of days is given; the first day comes from the calculation date fixed in
    // SetUp, as the footer for 14/12/2026 shows.
    p.dias = 30;
    ResultadoSemTela r = ExecutaSemTela(Dialogo::TelaDias, QStringLiteral("FluxoCaixa"), p);
    ASSERT_EQ(r.previas, 1) << r.mensagens.join(' ').toStdString();
    EXPECT_TRUE(texto(r.previa, "lbTitulo").startsWith(S("Fluxo de Caixa(30 Dias)")));
    const QString totais = texto(r.previa, "mTotalTipo");
    EXPECT_FALSE(totais.contains(QStringLiteral("SALDO DO CAIXA")));
    // 250 + 900, the two bank accounts without the cash.
    EXPECT_TRUE(totais.contains(S("Valor Total (SALDOS DAS CONTAS BANCÁRIAS): ") + moeda("1150")))
        << totais.toStdString();
    // The footer for T includes the opening balances. The text is compared at its start because
    // the footers of later days follow after a bar.
    EXPECT_TRUE(texto(r.previa, "mTotalDia")
                    .startsWith(S("Valor Total do dia (14/12/2026): ") + moeda("1592")))
        << texto(r.previa, "mTotalDia").toStdString();
    p.dias = 0;
    r = ExecutaSemTela(Dialogo::TelaDias, QStringLiteral("FluxoCaixa"), p);
    EXPECT_EQ(r.previas, 0);
    EXPECT_EQ(r.mensagens, QStringList{S("O número de dias deve ser maior que 0.")});
}

// With no bank account and nothing ahead the forecast is the cash balance alone.
TEST_F(Bancos, CashFlowForecastWithoutAccountsShowsTheCash) {
    const auto ds = TfRelatoriosFluxoCaixa::CdsFluxoCaixa(D("14/12/2026"), 1);
    // The cash table is empty here as well, yet its balance row is present with zero, so the
    // dataset has a row even when there is nothing to forecast.
    ASSERT_EQ(ds->recordCount(), 1);
    EXPECT_EQ(ds->rowAt(0)[QStringLiteral("HISTORICO")].toString(), QStringLiteral("SALDO CAIXA"));
    EXPECT_EQ(ds->rowAt(0)[QStringLiteral("SALDO")].toCurrency(), Currency());
}

// Fee = fixed + amount × percentage / 100 at four places; the net amount after it. Sub-cent fees
// are added up unrounded; a transaction whose card is gone forms a group headed "Cartão: " alone;
// the lists of every situation sum the net amounts per situation; a received transaction is
// listed by the date each list filters on.
TEST_F(Bancos, CardListsWorkOutFeesAndNetAmounts) {
    cartao(1, "VISA");
    cartao(2, "ELO");
    // Fee 0,50 + 100 × 2,5 / 100 = 3,00, which leaves 97,00. The three ELO rows cost 0,30 × 2,5 /
    // 100 = 0,0075 each, less than a cent.
    transacao(1, 1, "A", "01/12/2026", "100", "0.50", "2.5");
    transacao(2, 2, "A", "02/12/2026", "0.30", "0", "2.5");
    transacao(3, 2, "A", "03/12/2026", "0.30", "0", "2.5");
    transacao(4, 2, "A", "04/12/2026", "0.30", "0", "2.5");
    // The one cancelled transaction has no card; the grouped list and the last check of this test
    // both depend on that.
    transacao(5, db::Value(), "C", "05/12/2026", "10", "0", "0");
    // These two are opposites: V6 is dated in the period and paid after it, V7 is dated before it
    // and paid within it.
    transacao(6, 1, "P", "06/12/2026", "40", "1", "0", "10/01/2027");
    transacao(7, 1, "P", "20/11/2026", "80", "0", "0", "07/12/2026");

    ResultadoSemTela r = roda("LancamentosCartoesDataAI", "01/12/2026", "31/12/2026");
    ASSERT_EQ(r.previas, 1) << r.mensagens.join(' ').toStdString();
    EXPECT_EQ(coluna(r.previa, "mVALOR_TARIFA"),
              (QStringList{moeda("3"), moeda("0.0075"), moeda("0.0075"), moeda("0.0075")}));
    EXPECT_EQ(coluna(r.previa, "mTOTAL_LIQUIDO").first(), moeda("97"));
    // 3 + 3 × 0,0075 = 3,0225: R$ 3,02, where rounding each row would give 3,03.
    EXPECT_EQ(texto(r.previa, "lbTotalTarifas"), S("Valor Total das Tarifas: R$ 3,02"));
    // This total is before fees: 100 + 3 × 0,30 = 100,90.
    EXPECT_EQ(texto(r.previa, "lbTotalLancamentos"),
              S("Valor Total dos Lançamentos: ") + moeda("100.90"));

    r = roda("LancamentosCartoesI", "01/12/2026", "31/12/2026");
    ASSERT_EQ(r.previas, 1);
    // Open: 100,90 - 3,0225 = 97,8775. Received counts V6 alone, 40 - 1 = 39, because V7 is dated
    // in November; cancelled is the 10 without a fee.
    EXPECT_EQ(texto(r.previa, "lbAbertos"),
              S("Valor Total - Tarifas de Lançamentos em Aberto ") + moeda("97.8775"));
    EXPECT_EQ(texto(r.previa, "lbRecebidos"),
              S("Valor Total - Tarifas de Lançamentos Recebidos ") + moeda("39"));
    EXPECT_EQ(texto(r.previa, "lbCancelados"),
              S("Valor Total - Tarifas de Lançamentos Cancelados ") + moeda("10"));

    r = roda("LancamentosCartoesCartoesI", "01/12/2026", "31/12/2026");
    ASSERT_EQ(r.previas, 1);
    // The group without a card comes first, then the cards by name and not by key.
    EXPECT_EQ(texto(r.previa, "mCartao"), S("Cartão: |Cartão: ELO|Cartão: VISA"));

    // Received on 06/12 and paid in January; received in November and paid on 07/12.
    r = roda("LancamentosCartoesDataRI", "01/12/2026", "31/12/2026");
    EXPECT_EQ(coluna(r.previa, "mDOCUMENTO"), QStringList{"V6"});
    r = roda("LancamentosCartoesDataRecebimentoRI", "01/12/2026", "31/12/2026");
    EXPECT_EQ(coluna(r.previa, "mDOCUMENTO"), QStringList{"V7"});

    Parametros visa;
    visa.chave = 1;
    visa.textoCombo = QStringLiteral("VISA");
    r = roda("LancamentosCartoesUmCartaoI", "01/12/2026", "31/12/2026", Dialogo::DatasCartao, visa);
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(texto(r.previa, "lbCartao"), S("Cartão: VISA"));
    // V7 is a VISA transaction too, but its date lies before the period.
    EXPECT_EQ(coluna(r.previa, "mDOCUMENTO"), (QStringList{"V1", "V6"}));
    r = roda("LancamentosCartoesCDataUmCartaoI", "01/12/2026", "31/12/2026", Dialogo::DatasCartao,
             visa);
    EXPECT_EQ(r.mensagens, QStringList{S("Nenhum lançamento de cartão/convênio cancelado foi "
                                         "gerado nesse período para esse cartão/convênio.")});
}

// Every key of these families reaches its routine and prints over a month of every situation;
// with CORVANE_RELATORIOS_PNG each layout is kept as pictures to be looked at.
TEST_F(Bancos, EveryChequeCardAndStatementKeyPrints) {
    conta(1, "PRINCIPAL");
    conta(2, "POUPANCA");
    cartao(1, "VISA CRÉDITO");
    cartao(2, "MASTERCARD DÉBITO");
    // Long names, so that the layouts are tried with columns that are full.
    executa(
        "INSERT INTO fornecedores (id_fornecedor, codigo, razao) VALUES "
        "(3, 1042, 'DISTRIBUIDORA DE PEÇAS E ACESSÓRIOS SÃO JOÃO LTDA')");
    executa(
        "INSERT INTO clientes (id_cliente, codigo, nome) VALUES "
        "(3, 3310, 'MARIA APARECIDA DOS SANTOS FERREIRA')");
    // Picked by i % 5, so B comes up twice in each round of five.
    const char* const situacoes = "ABCVB";
    for (int i = 1; i <= 40; ++i) {
        // The day is 1 + i % 28 with two digits: i = 27 gives 28 and i = 28 gives 01, so the dates
        // stay within December.
        const QString dia = QStringLiteral("%1/12/2026").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        const char s[2] = {situacoes[i % 5], 0};
        const QByteArray d = dia.toLatin1();
        // Formatted with a decimal point, as C expects: i = 1 gives 37.95 and i = 40 gives
        // 1500.45.
        const QByteArray valor = QByteArray::number(37.5 * i + 0.45, 'f', 2);
        // Supplier and customer follow i % 3, the account i % 2 and the situation i % 5. These
        // cycles share no factor, so any 15 rows in a row pair each supplier with each letter, and
        // no filtered list comes out empty. Changing a cycle or the number of rows can break that.
        emitido(i, s, d, d, valor, 1 + i % 3, 1 + i % 2, *s == 'B' ? d.constData() : nullptr);
        recebido(i, s, d, d, valor, 1 + i % 3, *s == 'B' ? d.constData() : nullptr);
        // The letter follows i % 4 and the card i % 3, so 12 rows cover each pair of card and
        // letter.
        const char c[2] = {"APCA"[i % 4], 0};
        transacao(i, i % 3 ? 1 : 2, c, d, valor, "0.50", "2.99",
                  *c == 'P' ? d.constData() : nullptr);
        // Each third entry is a debit: i = 3 gives -112.95.
        const QByteArray sinal = i % 3 ? valor : QByteArray("-") + valor;
        lancamento(i, 1, d, sinal.constData(), qPrintable(QStringLiteral("LANÇAMENTO %1").arg(i)));
    }
    Parametros p;
    p.codigo = QStringLiteral("1042");
    p.nome = S("DISTRIBUIDORA DE PEÇAS E ACESSÓRIOS SÃO JOÃO LTDA");
    int rodadas = 0;
    for (const Dialogo d : {Dialogo::Datas, Dialogo::DatasFornecedor, Dialogo::DatasCliente,
                            Dialogo::DatasConta, Dialogo::DatasCartao}) {
        Parametros q = p;
        if (d == Dialogo::DatasCliente) {
            q.codigo = QStringLiteral("3310");
            q.nome = S("MARIA APARECIDA DOS SANTOS FERREIRA");
        }
        // One set of parameters serves the different prompts: key 2 is the second card, and the
        // code and name are those of the third supplier or customer.
        q.chave = 2;
        q.textoCombo = d == Dialogo::DatasCartao ? S("MASTERCARD DÉBITO") : S("POUPANCA");
        q.detalhes = S("Banco: ITAU Agência: 0123 Nro.Conta: 4567-8 Saldo Atual: R$");
        q.detalhesSaldo = QStringLiteral("1.234,56");
        // The entries above all belong to account 1, so the statement would print nothing for
        // account 2.
        if (d == Dialogo::DatasConta) {
            q.chave = 1;
            q.textoCombo = QStringLiteral("PRINCIPAL");
        }
        for (const Chave& c : Chaves(d)) {
            const QString rotina = QLatin1String(c.rotina);
            // The prompts also serve reports of other families, which are passed over here. The
            // dot after TfRelatoriosContas keeps out classes whose names merely begin the same
            // way.
            if (!rotina.startsWith(QLatin1String("TfRelatoriosCheques")) &&
                !rotina.startsWith(QLatin1String("TfRelatoriosLancamentosCartoes")) &&
                !rotina.startsWith(QLatin1String("TfRelatoriosContas.")))
                continue;
            SCOPED_TRACE(c.chave);
            const ResultadoSemTela r = roda(c.chave, "01/12/2026", "31/12/2026", d, q);
            EXPECT_TRUE(r.executou);
            EXPECT_EQ(r.previas, 1) << r.mensagens.join(' ').toStdString();
            ++rodadas;
        }
    }
    // One term per family: cheques, cards and the statement. Without this count a key missing from
    // the list, or a prefix that no longer matches, would go unnoticed; a new key in these
    // families needs the figure raised.
    EXPECT_EQ(rodadas, 55 + 15 + 1);
}
