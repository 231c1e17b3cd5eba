/*
 * Measures how long an account statement takes to open, to filter and to read to its end, beside
 * the bare query over the same rows. The entries are inserted and committed first, then the query
 * is timed alone, and last the screen is shown twice: once for opening and reading the rest, once
 * for the filter. The times are printed, and opening alone has a limit.
 */
#include <QElapsedTimer>
#include <cstdio>

#include "core/controls/BitBtnZk.h"
#include "finance/cash_bank/DataModuleLancamentosContas.h"
#include "finance/cash_bank/uLancamentosContas.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/finance/FinanceiroFixture.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/Gravacao.h"
#include "tests/support/ScriptedDialogs.h"

using namespace fin;

// The statement of an account with 50,000 entries in its period, from the screen's showing to
// its last running balance, and again by "Filtrar". Runs only when CORVANE_BENCH_EXTRATO is set.
TEST_F(Financeiro, ExtratoBench) {
    if (qEnvironmentVariableIsEmpty("CORVANE_BENCH_EXTRATO"))
        GTEST_SKIP() << "set CORVANE_BENCH_EXTRATO=1 to run";
    constexpr int kLinhas = 50000;
    {
        // The block commits before anything is timed.
        test::GravacaoAberta t;
        db::Query ins(QStringLiteral(
            "INSERT INTO lancamentos_contas (id_lancamento_conta, id_conta, data, dc, historico, "
            "valor, documento, modulo, id_modulo) VALUES (:id, 1, :data, :dc, "
            ":historico, :valor, '', 'CONTA', 0)"));
        for (int i = 1; i <= kLinhas; ++i) {
            // Each third entry is a debit: 33,334 credits of 10.25 and 16,666 debits of 7.10, a
            // net 223,344.90. The dates go back 0 to 29 days, inside the 30 days queried below.
            const bool credito = i % 3 != 0;
            ins.bind(QStringLiteral("id"), i)
                .bind(QStringLiteral("data"), QDate::currentDate().addDays(-(i % 30)))
                .bind(QStringLiteral("dc"), credito ? QStringLiteral("C") : QStringLiteral("D"))
                .bind(QStringLiteral("historico"), QStringLiteral("LANÇAMENTO DE TESTE %1").arg(i))
                .bind(QStringLiteral("valor"), credito ? R("10.25") : R("-7.10"));
            ins.exec();
        }
        // The entries went in by plain SQL, so the balances are recalculated before the commit.
        core::RecalculaSaldosContas(t.connection());
        t.commit();
    }
    // The floors in the same run: the statement's query alone, its first packet and every row.
    const auto consulta = [](int linhas) {
        db::Query q(QStringLiteral(
            "SELECT l.*, l.valor AS saldo FROM lancamentos_contas l WHERE l.data BETWEEN "
            ":de AND :ate AND l.id_conta = 1 PLAN (L ORDER LANCAMENTOS_CONTAS_EXTRATO) ORDER BY "
            "l.id_conta, l.data, l.id_lancamento_conta"));
        q.bind(QStringLiteral("de"), QDate::currentDate().addDays(-30))
            .bind(QStringLiteral("ate"), QDate::currentDate());
        QElapsedTimer t;
        t.start();
        q.exec();
        // 0 reads to the end; 100 stops after the first hundred rows.
        for (int i = 0; (linhas == 0 || i < linhas) && q.next(); ++i) {
        }
        return t.nsecsElapsed() / 1e6;
    };
    const double pacote = consulta(100), todas = consulta(0);
    test::ScriptedDialogs dialogos;
    TfLancamentosContas f;
    db::DataSet& ds = TDmLancamentosContas::CdsLancamentosContas();
    double abrir = 0, filtrar = 0, resto = 0;
    QElapsedTimer t;
    t.start();
    dialogos.onModal([&](QDialog&) {
        abrir = t.nsecsElapsed() / 1e6;
        test::capturaTela(f, QStringLiteral("extrato"));
        EXPECT_EQ(ds.valueAt(0, ds.indexOf(QStringLiteral("HISTORICO"))).toString(),
                  QStringLiteral("SALDO ANTERIOR"));
        QElapsedTimer relogio;
        relogio.start();
        ds.fetchAll();
        resto = relogio.nsecsElapsed() / 1e6;
        // The opening balance takes row 0, so the last entry is at index kLinhas and its running
        // balance must equal the account's.
        EXPECT_EQ(ds.recordCount(), kLinhas + 1);
        EXPECT_EQ(ds.valueAt(kLinhas, ds.indexOf(QStringLiteral("SALDO"))).toCurrency(),
                  saldoConta(1));
    });
    // Answers the second showModal, as callbacks are used in the order registered.
    dialogos.onModal([&](QDialog&) {
        QElapsedTimer relogio;
        relogio.start();
        f.btnFiltrar->click();
        filtrar = relogio.nsecsElapsed() / 1e6;
    });
    f.showModal();
    f.showModal();
    std::printf(
        "extrato de %d lançamentos: abrir %.1f ms, filtrar %.1f ms, ler o resto %.1f ms; "
        "consulta pura: primeiro pacote %.1f ms, todas as linhas %.1f ms\n",
        kLinhas, abrir, filtrar, resto, pacote, todas);
    EXPECT_LT(abrir, 300.0);
}
