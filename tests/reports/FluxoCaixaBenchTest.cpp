/*
 * Measures how long the cash-flow forecast takes from its key to the preview, and how much memory
 * the process uses meanwhile. It first fills the database with open rows whose dates and amounts
 * are computed from the row number, so each run works on the same data. Then it runs the report
 * without a screen and prints the time, the page count and two memory readings. The calculation
 * date is fixed before the rows are dated and is released at the end, since it is kept outside the
 * test.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <cstdio>
#include <cstring>

#include "core/DataModuleCabecalho.h"
#include "core/JurosMulta.h"
#include "core/RelatoriosCabecalho.h"
#include "core/ambiente/Contas.h"
#include "platform/db/Currency.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "reports/finance/Contas.h"
#include "reports/finance/uRelatoriosFluxoCaixa.h"
#include "reports/road/Chaves.h"
#include "reports/road/SemTela.h"
#include "tests/reports/BenchRelatorio.h"
#include "tests/support/Gravacao.h"

namespace {

// Executes one statement n times through a single Query, calling liga before each execution to
// bind that row's values. Row numbers start at 1 and serve as the ids, which is what lets later
// tables refer to earlier ones by arithmetic. An n of 0 inserts nothing.
void insere(const char* sql, int n, const std::function<void(db::Query&, int)>& liga) {
    db::Query q(QString::fromUtf8(sql));
    for (int i = 1; i <= n; ++i) {
        liga(q, i);
        q.exec();
    }
}

}  // namespace

// A 365-day forecast over 10,000 open rows (3,000 payables, 3,000 receivables, 1,500 issued and
// 1,500 received cheques, 1,000 card transactions with fees) and 5 bank accounts: from the key to
// the preview, and the memory the run takes. A timing, not a test:
// CORVANE_BENCH_FLUXO=1 ctest -R FluxoCaixaBench
TEST(FluxoCaixaBench, AYearOverTenThousandOpenRows) {
    CORVANE_BENCH_SO_COM("CORVANE_BENCH_FLUXO");
    test::BenchRelatorio ambiente;
    RegistraRelatoriosFluxoCaixa();
    const QDate hoje(2026, 5, 1);
    // Ties the calculation to the same day the rows are dated from, so the result doesn't depend
    // on the clock of the machine.
    contas::FixaDataCalculo(hoje);
    AmbContas().AMB_ContasReceber_Carencia = 0;
    core::FechaConsultaDataFeriados();
    // Spreads rows over 366 days, from hoje itself to hoje + 365, the length of the forecast. Row
    // 366 wraps round to hoje again.
    const auto dia = [&](int i) { return hoje.addDays(i % 366); };
    const auto valor = [](int i) {
        // The cast comes before the multiplication because from i = 1740 on the product no longer
        // fits in 32 bits. The remainder gives scattered but repeatable amounts: i = 9 gives
        // 11111103 % 9999999 = 1111104. None of the row numbers used here yields zero.
        return db::Currency::fromScaled(qint64(i) * 1234567 % 9999999);
    };
    // Parents are written before the rows that refer to them: bank, card, clients, suppliers and
    // accounts first, then the 10,000 open rows.
    test::Grava([&] {
        db::Query::execute(QStringLiteral(
            "INSERT INTO cabecalho_relatorios (textoimagem, texto1) VALUES ('T', 'LOJA')"));
        db::Query::execute(
            QStringLiteral("INSERT INTO bancos (id_banco, codigo, nome) VALUES (1, 1, 'BANCO')"));
        db::Query::execute(
            QStringLiteral("INSERT INTO cartoes (id_cartao, nome, tarifa_r, tarifa_p) VALUES (1, "
                           "'VISA', 0.5, 2.99)"));
        insere("INSERT INTO clientes (id_cliente, codigo, nome) VALUES (:i, :i, :n)", 500,
               [](db::Query& q, int i) {
                   q.bind(QStringLiteral("i"), i);
                   q.bind(QStringLiteral("n"), QStringLiteral("CLIENTE NÚMERO %1 DA SILVA").arg(i));
               });
        insere("INSERT INTO fornecedores (id_fornecedor, codigo, razao) VALUES (:i, :i, :n)", 200,
               [](db::Query& q, int i) {
                   q.bind(QStringLiteral("i"), i);
                   q.bind(QStringLiteral("n"), QStringLiteral("FORNECEDOR %1 LTDA").arg(i));
               });
        insere("INSERT INTO contas (id_conta, codigo, apelido, id_banco) VALUES (:i, :i, :n, 1)", 5,
               [](db::Query& q, int i) {
                   q.bind(QStringLiteral("i"), i);
                   q.bind(QStringLiteral("n"), QStringLiteral("CONTA %1").arg(i));
               });
        insere(
            "INSERT INTO contas_pagar (id_conta_pagar, lancamento, data_emissao, "
            "data_vencimento, valor, valor_pago, id_fornecedor, historico, documento, situacao) "
            "VALUES (:i, :i, :e, :v, :valor, 0, :f, 'COMPRA A PRAZO', :d, 'A')",
            3000, [&](db::Query& q, int i) {
                q.bind(QStringLiteral("i"), i);
                q.bind(QStringLiteral("e"), hoje.addDays(-30));
                q.bind(QStringLiteral("v"), dia(i));
                q.bind(QStringLiteral("valor"), valor(i));
                // Maps each row to an existing supplier, 1 to 200: row 199 gets 200 and row 200
                // gets 1. The clients and accounts below are chosen the same way, so these
                // divisors must not exceed the counts inserted above.
                q.bind(QStringLiteral("f"), 1 + i % 200);
                q.bind(QStringLiteral("d"), QStringLiteral("NF %1").arg(i));
            });
        insere(
            "INSERT INTO contas_receber (id_conta_receber, lancamento, data_emissao, "
            "data_vencimento, valor, valor_recebido, id_cliente, historico, documento, "
            "situacao, multa, juros) VALUES (:i, :i, :e, :v, :valor, 0, :c, 'VENDA A PRAZO', "
            ":d, 'A', 2, 0.1)",
            3000, [&](db::Query& q, int i) {
                q.bind(QStringLiteral("i"), i);
                q.bind(QStringLiteral("e"), hoje.addDays(-30));
                // 7 has no common factor with 366, so the receivables still reach every day, only
                // in another order than the payables: row 100 falls on day 700 % 366 = 334.
                q.bind(QStringLiteral("v"), dia(i * 7));
                // The offset gives a receivable another amount than the payable of the same
                // number. The tables below use offsets of their own.
                q.bind(QStringLiteral("valor"), valor(i + 7));
                q.bind(QStringLiteral("c"), 1 + i % 500);
                q.bind(QStringLiteral("d"), QStringLiteral("VD %1").arg(i));
            });
        insere(
            "INSERT INTO cheques_emitidos (id_cheque_emitido, codigo, data, bom_para, "
            "id_fornecedor, id_conta, valor, situacao, numero) VALUES (:i, :i, :e, :b, :f, "
            ":c, :valor, 'A', :n)",
            1500, [&](db::Query& q, int i) {
                q.bind(QStringLiteral("i"), i);
                q.bind(QStringLiteral("e"), hoje.addDays(-10));
                // 3 divides 366, so these cheques fall on every third day only: 122 dates with
                // twelve or thirteen cheques each.
                q.bind(QStringLiteral("b"), dia(i * 3));
                q.bind(QStringLiteral("f"), 1 + i % 200);
                q.bind(QStringLiteral("c"), 1 + i % 5);
                q.bind(QStringLiteral("valor"), valor(i + 3));
                q.bind(QStringLiteral("n"), QString::number(100000 + i));
            });
        insere(
            "INSERT INTO cheques_recebidos (id_cheque_recebido, codigo, data, bom_para, "
            "id_cliente, id_banco, agencia, cc, valor, situacao, numero) VALUES (:i, :i, :e, "
            ":b, :c, 1, '1234', '56789-0', :valor, 'A', :n)",
            1500, [&](db::Query& q, int i) {
                q.bind(QStringLiteral("i"), i);
                q.bind(QStringLiteral("e"), hoje.addDays(-10));
                q.bind(QStringLiteral("b"), dia(i * 5));
                q.bind(QStringLiteral("c"), 1 + i % 500);
                q.bind(QStringLiteral("valor"), valor(i + 5));
                q.bind(QStringLiteral("n"), QString::number(200000 + i));
            });
        insere(
            "INSERT INTO lancamentos_cartoes (id_lancamento_cartao, id_cartao, situacao, "
            "data, documento, valor, tarifa_r, tarifa_p, parcela, numero_parcelas) VALUES "
            "(:i, 1, 'A', :d, :doc, :valor, 0.5, 2.99, 1, 1)",
            1000, [&](db::Query& q, int i) {
                q.bind(QStringLiteral("i"), i);
                q.bind(QStringLiteral("d"), dia(i * 11));
                q.bind(QStringLiteral("doc"), QStringLiteral("V%1").arg(i));
                q.bind(QStringLiteral("valor"), valor(i + 11));
            });
    });
    relatorio::Parametros p;
    p.dias = 365;
    // Read after the rows are loaded, so the starting figure already includes what filling the
    // database left resident.
    const double residente = test::statusMb("VmRSS:");
    const relatorio::ResultadoSemTela r =
        relatorio::ExecutaSemTela(relatorio::Dialogo::TelaDias, QStringLiteral("FluxoCaixa"), p);
    ASSERT_EQ(r.previas, 1);
    // VmHWM is the highest resident size since the process started, so a peak reached while
    // loading the rows counts too, not only one reached by the report.
    const double pico = test::statusMb("VmHWM:");
    std::printf(
        "cash-flow forecast, 365 days over 10,000 open rows: key to preview %lld ms (%d pages); "
        "resident before %.1f MB, peak %.1f MB\n",
        r.msAtePrevia, r.previa.pageCount(), residente, pico);
    // Passes a null date to drop the fixed one, so that tests run later in the same process don't
    // inherit it.
    contas::FixaDataCalculo(QDate());
}
