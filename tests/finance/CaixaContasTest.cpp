/*
 * Runs the cash book and the bank-account entries against the fixture's database. Rows are written
 * through the core writers or the transfer call, and the totals, opening balances and stored
 * balances are then compared with sums worked out by hand. Deletions and a failed transfer are
 * checked by what remains in the caixa and lancamentos_contas tables. Amounts are typed as
 * Brazilian decimal text such as "30,50", and 'C' and 'D' separate credits from debits.
 */
#include "core/Caixa.h"
#include "finance/cash_bank/DataModuleCaixa.h"
#include "finance/cash_bank/DataModuleLancamentosContas.h"
#include "platform/db/Transaction.h"
#include "tests/finance/FinanceiroFixture.h"
#include "tests/support/Gravacao.h"

using namespace fin;
using db::Currency;
using LC = TDmLancamentosContas;

namespace {

void caixa(const char* data, const char* valor, const char* dc) {
    TVOCaixa l;
    l.Descricao = QStringLiteral("x");
    l.Data = QDate::fromString(QString::fromLatin1(data), Qt::ISODate);
    l.Valor = R(valor);
    l.Modulo = QStringLiteral("VVIST");
    l.DC = QString::fromLatin1(dc);
    test::Grava([&] { core::InsereLancamentoCaixa(l); });
}

// The caller picks the entry id, so a test can later delete or query that exact row. The text for
// dc and modulo is turned into domain values by dominio::le; the defaults describe an entry that
// belongs to no other record.
void conta(qint64 id, int idConta, const char* data, const char* valor, const char* dc,
           const char* modulo = "CONTA", qint64 idModulo = 0) {
    core::InsereLancamentoConta(
        {.idLancamentoConta = id,
         .idConta = idConta,
         .dc = dominio::le<dominio::DebitoCredito>(QString::fromLatin1(dc)),
         .data = QDate::fromString(QString::fromLatin1(data), Qt::ISODate),
         .historico = QStringLiteral("h"),
         .valor = R(valor),
         .modulo = dominio::le<dominio::Modulo>(QString::fromLatin1(modulo)),
         .idModulo = idModulo});
}

using CaixaContas = Financeiro;

}  // namespace

TEST_F(CaixaContas, CashTotalsOfThePeriodOrUpToItsEnd) {
    caixa("2025-01-10", "100", "C");
    caixa("2025-02-10", "30,50", "C");
    caixa("2025-02-11", "20", "D");
    caixa("2025-03-01", "999", "C");
    const QDate de(2025, 2, 1), ate(2025, 2, 28);
    // With the last argument false both dates limit the sum: only the credit of 10 February falls
    // inside, giving 30,50.
    EXPECT_EQ(TDmCaixa::TotalCaixa(de, ate, QStringLiteral("C"), false), R("30,50"));
    // With true the start date is ignored but the end still holds: 100 + 30,50 = 130,50, and the
    // 999 of 1 March stays out.
    EXPECT_EQ(TDmCaixa::TotalCaixa(de, ate, QStringLiteral("C"), true), R("130,50"));
    // Cash debits are totalled as a positive amount, unlike the account totals further down, where
    // debits come back negative.
    EXPECT_EQ(TDmCaixa::TotalCaixa(de, ate, QStringLiteral("D"), true), R("20"));
    // A period without rows yields zero.
    EXPECT_EQ(
        TDmCaixa::TotalCaixa(QDate(2024, 1, 1), QDate(2024, 2, 1), QStringLiteral("D"), false),
        Currency());
    // Id 2 is the second row written above, the 30,50 credit, so February is left without credits.
    test::Grava([&] { TDmCaixa::ExcluiCaixaById(2); });
    EXPECT_EQ(TDmCaixa::TotalCaixa(de, ate, QStringLiteral("C"), false), Currency());
}

TEST_F(CaixaContas, TransferMovesCashToTheAccountOrLeavesNothing) {
    test::Grava([&] {
        TDmCaixa::TransferirCaixaConta(1, QStringLiteral("Transferência do caixa"),
                                       QStringLiteral("Transf.para Conta:PRINCIPAL"), R("75"),
                                       QDate(2025, 4, 1));
    });
    // COALESCE is needed because concatenating a NULL id_modulo would turn the whole string into
    // NULL.
    EXPECT_EQ(escalar(QStringLiteral("SELECT descricao || '|' || valor || '|' || dc || '|' || "
                                     "modulo || '|' || COALESCE(id_modulo, -1) FROM caixa"))
                  .toString(),
              QStringLiteral("Transf.para Conta:PRINCIPAL|75.00|D|CAIXA|-1"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT historico || '|' || valor || '|' || dc || '|' || "
                                     "modulo || '|' || id_modulo FROM lancamentos_contas"))
                  .toString(),
              QStringLiteral("Transferência do caixa|75.00|C|CONTA|0"));
    EXPECT_EQ(saldoConta(1), R("75"));

    {
        // Account 404 does not exist. The transaction is never committed, so leaving the block
        // rolls back whatever the transfer had written before it threw, and the counts below stay
        // at one row each.
        test::GravacaoAberta t;
        EXPECT_THROW(TDmCaixa::TransferirCaixaConta(404, QStringLiteral("T"), QStringLiteral("T"),
                                                    R("5"), QDate(2025, 4, 1)),
                     db::Error);
    }
    EXPECT_EQ(linhas(QStringLiteral("caixa")), 1);
    EXPECT_EQ(linhas(QStringLiteral("lancamentos_contas")), 1);
}

TEST_F(CaixaContas, BankDeletionsRecomputeEveryAccountTouched) {
    conta(1, 1, "2025-01-05", "500", "C");
    conta(2, 1, "2025-01-06", "100", "D", "PAGVE", 8);
    conta(3, 2, "2025-01-06", "40", "D", "PAGVE", 8);
    conta(4, 2, "2025-01-07", "90", "C");
    EXPECT_EQ(LC::RetornaModulo(2), QStringLiteral("PAGVE"));
    EXPECT_EQ(LC::RetornaModulo(99), QString());

    // The two PAGVE 8 entries sit in different accounts, so one call has to recompute both:
    // account 1 goes from 400 back to 500, account 2 from 50 to 90.
    LC::ExcluiLancamentosContasByModulo(QStringLiteral("PAGVE"), 8);
    EXPECT_EQ(saldoConta(1), R("500"));
    EXPECT_EQ(saldoConta(2), R("90"));
    LC::ExcluiLancamentosContasByModulo(QStringLiteral("PAGVE"), 8);  // nothing left: nothing
    LC::ExcluirLancamentoConta(4);
    EXPECT_EQ(saldoConta(2), Currency());

    // Id 0 means nothing was selected and has its own message, distinct from an id that is no
    // longer there.
    EXPECT_EQ(erroDe([] { LC::ExcluirLancamentoConta(0); }),
              QStringLiteral("Lançamento de conta não selecionado."));
    EXPECT_EQ(erroDe([] { LC::ExcluirLancamentoConta(4); }),
              QStringLiteral("Lançamento de conta não cadastrado, verifique se o lançamento não "
                             "foi excluído."));
}

TEST_F(CaixaContas, StatementTotalsAndOpeningBalance) {
    conta(1, 1, "2025-01-05", "500", "C");
    conta(2, 1, "2025-01-31", "120", "D");
    conta(3, 1, "2025-02-01", "80", "C");
    conta(4, 1, "2025-02-10", "30", "D");
    conta(5, 2, "2025-02-10", "7", "C");
    const QDate de(2025, 2, 1), ate(2025, 2, 28);
    // The opening balance stops the day before the given date: 500 - 120 = 380. The 80 entered on
    // 1 February itself belongs to the period.
    EXPECT_EQ(LC::RetornaSaldoAnterior(1, de), R("380"));
    EXPECT_EQ(LC::TotalConta(1, de, ate, QStringLiteral("C")), R("80"));
    // Account debits keep their sign, so opening balance, credits and debits simply add up: 380 +
    // 80 - 30 = 430.
    EXPECT_EQ(LC::TotalConta(1, de, ate, QStringLiteral("D")), R("-30"));
    EXPECT_EQ(LC::RetornaSaldoAnterior(1, QDate(2025, 1, 1)), Currency());
    EXPECT_EQ(LC::TotalConta(2, QDate(2024, 1, 1), QDate(2024, 1, 2), QStringLiteral("C")),
              Currency());
}
