/*
 * Checks card receivables from the splitting of a sale into instalments to the settlement and its
 * reversal. The division and fee tests are pure arithmetic; the others use a fixture with four
 * cards that differ in destination, immediate settlement and activity. GeraLancamento stores a
 * receivable, PagaLancamentoCartao marks it paid and posts a credit plus a fee debit, and
 * ExcluirCancelar takes that money back. The posted rows and the seller's commission are tied to
 * the receivable by the tag LANCA and its id, which is how later steps find them. The last test
 * settles one row from two connections.
 */
#include <future>

#include "finance/ErroFinanceiro.h"
#include "finance/cheques_cards/DataModuleLancamentosCartoes.h"
#include "finance/commissions/DataModuleComissoes.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "tests/finance/FinanceiroFixture.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/Gravacao.h"

using namespace fin;
using db::Currency;
using L = TdmLancamentosCartoes;

namespace {

const QDate kDia(2025, 5, 20);
const QDate kRecebido(2025, 6, 19);

// The base set-up runs first, then the cards are inserted. Tests pick a behaviour by card id, so
// changing one of these rows changes what several tests mean.
class Cartoes : public Financeiro {
protected:
    void SetUp() override {
        Financeiro::SetUp();
        // 1: into the cash book; 2: into account 1; 3: settles at once; 4: inactive.
        sql(
            QStringLiteral("INSERT INTO cartoes (id_cartao, nome, ai, quitar, local_credito) "
                           "VALUES (1, 'VISTA', 'A', 'N', 'CAI')"));
        sql(
            QStringLiteral("INSERT INTO cartoes (id_cartao, nome, ai, quitar, local_credito, "
                           "id_conta_credito) VALUES (2, 'MASTER', 'A', 'N', 'CON', 1)"));
        sql(
            QStringLiteral("INSERT INTO cartoes (id_cartao, nome, ai, quitar, local_credito) "
                           "VALUES (3, 'DEBITO', 'A', 'S', 'CAI')"));
        sql(
            QStringLiteral("INSERT INTO cartoes (id_cartao, nome, ai, quitar, local_credito) "
                           "VALUES (4, 'VELHO', 'I', 'N', 'CAI')"));
    }
    // With the default amounts the fee is 100 x 2,5 % + 0,50 = 3,00 and the net 97,00, the figures
    // the settlement tests expect. The receivable id is chosen by the caller so that it can be
    // named later.
    void gera(qint64 id, int cartao, const char* valor = "100", const char* tarifaR = "0,50",
              const char* tarifaP = "2,5") {
        test::Grava([&] {
            L::GeraLancamento({.idLancamentoCartao = id,
                               .idCartao = cartao,
                               .data = kDia,
                               .valor = R(valor),
                               .modulo = dominio::Modulo::VendaCartao,
                               .idModulo = 9,
                               .documento = QStringLiteral("V9"),
                               .numeroParcelas = 1,
                               .parcela = 1,
                               .tarifaR = R(tarifaR),
                               .tarifaP = R(tarifaP)});
        });
    }
    // The seller's pending commission on card row 1.
    static void comissaoDoPrimeiro() {
        // The pair LancamentoCartao and 1 is what settlement and cancellation of card row 1 look
        // for. The commission starts pending so that a test can see it change status.
        test::Grava([&] {
            TdmComissoes::GeraComissao({.idVendedor = 3,
                                        .data = kDia,
                                        .valor = R("2"),
                                        .modulo = dominio::Modulo::LancamentoCartao,
                                        .idModulo = 1,
                                        .situacao = dominio::SituacaoComissao::Pendente,
                                        .documento = QStringLiteral("V9"),
                                        .valorTotal = R("100")});
        });
    }
    // Status letters seen in these tests: A is open, P paid and C cancelled.
    QString situacao(qint64 id) {
        return escalar(QStringLiteral("SELECT situacao FROM lancamentos_cartoes WHERE "
                                      "id_lancamento_cartao = %1")
                           .arg(id))
            .toString();
    }
};

// Writes each instalment as value|fixed fee|percentage, separated by spaces, so one string
// comparison covers the number of instalments, their order and all amounts. Four decimals are
// printed so that a stray fraction of a cent would show.
QString texto(const std::vector<L::Parcela>& ps) {
    QStringList r;
    for (const auto& p : ps)
        r << p.Valor.toString(4) + QLatin1Char('|') + p.TarifaR.toString(4) + QLatin1Char('|') +
                 p.TarifaP.toString(4);
    return r.join(QLatin1Char(' '));
}

}  // namespace

// For 100 in 3 the first two instalments are 33,33 and the last takes the rest, 33,34. With "S"
// the fixed fee of 1 is split the same way (0,33, 0,33, 0,34) and each instalment keeps the 2 %.
// With "N" the first instalment carries all the fees: the whole 1 and 2 % x 3 = 6 %, while the
// others carry none.
TEST(CartoesDivisao, InstalmentsAndFixedFeeSplitInCentsWithTheRestOnTheLast) {
    struct Caso {
        const char *total, *tarifaR, *tarifaP, *divide;
        int n;
        const char* esperado;
    } casos[] = {
        {"100", "1", "2", "S", 3,
         "33,3300|0,3300|2,0000 33,3300|0,3300|2,0000 33,3400|0,3400|2,0000"},
        {"100", "1", "2", "N", 3,
         "33,3300|1,0000|6,0000 33,3300|0,0000|0,0000 33,3400|0,0000|0,0000"},
        // Any letter but "S" behaves as "N".
        {"100", "1", "2", "X", 3,
         "33,3300|1,0000|6,0000 33,3300|0,0000|0,0000 33,3400|0,0000|0,0000"},
        {"0,05", "0", "0", "S", 2, "0,0200|0,0000|0,0000 0,0300|0,0000|0,0000"},
        {"59,90", "0,50", "3", "S", 1, "59,9000|0,5000|3,0000"},
    };
    for (const Caso& c : casos) {
        const auto ps = L::DivideParcelas(R(c.total), c.n, R(c.tarifaR), R(c.tarifaP),
                                          QString::fromLatin1(c.divide));
        EXPECT_EQ(texto(ps), QString::fromLatin1(c.esperado)) << c.total << " " << c.divide;
        // Whatever the split, the instalments must add up to the total exactly; no cent may be
        // lost or created.
        Currency soma;
        for (const auto& p : ps) soma += p.Valor;
        EXPECT_EQ(soma, R(c.total));
    }
    // Zero instalments is refused with a domain error instead of reaching a division by zero.
    EXPECT_THROW(L::DivideParcelas(R("10"), 0, Currency(), Currency(), QStringLiteral("S")),
                 ErroFinanceiro);
}

TEST(CartoesDivisao, FeeIsPercentagePlusFixedToTheTenThousandth) {
    EXPECT_EQ(L::Tarifa(R("100"), R("0,50"), R("2,5")), R("3"));
    // 33,33 x 2 % = 0,6666, plus 0,33 gives 0,9966: the fee is not rounded to cents.
    EXPECT_EQ(L::Tarifa(R("33,33"), R("0,33"), R("2")), R("0,9966"));
    // Both cases fall halfway between two ten-thousandths, and it takes the pair to pin the
    // rounding down: rounding half up would turn the first into 0,0001, and cutting off would turn
    // the second into 0,0001.
    EXPECT_EQ(L::Tarifa(R("0,01"), Currency(), R("0,5")), Currency());   // 0,00005 to even
    EXPECT_EQ(L::Tarifa(R("0,03"), Currency(), R("0,5")), R("0,0002"));  // 0,00015 to even
}

TEST_F(Cartoes, SettlingIntoTheCashBookCreditsTheValueAndDebitsTheFee) {
    gera(1, 1);
    comissaoDoPrimeiro();
    EXPECT_EQ(situacao(1), QStringLiteral("A"));
    test::Grava([&] { L::PagaLancamentoCartao(1, kRecebido); });

    // Ordering by id_caixa fixes the order of writing: the fee debit comes first, the credit
    // second.
    db::Query q(
        QStringLiteral("SELECT descricao, valor, dc, modulo, id_modulo, documento, data "
                       "FROM caixa ORDER BY id_caixa"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Tarifa lanc.cartão, documento:V9"));
    EXPECT_EQ(q.value(1).toCurrency(), R("3"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("D"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("LANCA"));
    // The id of the card row on each cash row is what lets a cancellation remove exactly this
    // money.
    EXPECT_EQ(q.value(4).toInt(), 1);
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("V9"));
    // The cash rows carry the date of receipt passed to the settlement, not the date of the sale.
    EXPECT_EQ(q.value(6).toDate(), kRecebido);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Recebimento de lanc.cartão, documento:V9"));
    EXPECT_EQ(q.value(1).toCurrency(), R("100"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("C"));
    EXPECT_FALSE(q.next());
    // Net of the fee in the cash book: 97,00.
    EXPECT_EQ(
        escalar(QStringLiteral("SELECT SUM(IIF(dc = 'C', valor, -valor)) FROM caixa")).toCurrency(),
        R("97"));
    // The row is now paid, with the destination CAI taken from card 1 and the receipt date as its
    // payment date.
    EXPECT_EQ(escalar(QStringLiteral("SELECT situacao || local_credito || data_pagamento FROM "
                                     "lancamentos_cartoes"))
                  .toString(),
              QStringLiteral("PCAI2025-06-19"));
    // Settling the receivable moved the seller's commission from pending to A.
    EXPECT_EQ(TdmComissoes::GetSituacaoComissao(1, QStringLiteral("LANCA")), QStringLiteral("A"));

    // A second settlement is refused by status, and the count below shows that it posted nothing
    // more.
    EXPECT_EQ(erroDe([] { test::Grava([] { L::PagaLancamentoCartao(1, kRecebido); }); }),
              QStringLiteral("O lançamento de cartão já foi pago."));
    EXPECT_EQ(linhas(QStringLiteral("caixa")), 2);
}

TEST_F(Cartoes, RefusalsOfTheWriterAndOfTheSettlement) {
    EXPECT_EQ(erroDe([&] { gera(1, 99); }),
              QStringLiteral("Não foi possível encontrar o cadastro do cartão/convênio."));
    EXPECT_EQ(erroDe([&] { gera(1, 4); }), QStringLiteral("Cartão/convênio inativo."));
    EXPECT_EQ(erroDe([] { test::Grava([] { L::PagaLancamentoCartao(5, kRecebido); }); }),
              QStringLiteral("Lançamento de cartão não encontrado."));
    gera(2, 1);
    // Cancelling an open row involves no money; it only sets up the status that the settlement
    // must refuse.
    test::Grava([&] { L::ExcluirCancelar(2, QStringLiteral("Cancelar")); });
    EXPECT_EQ(erroDe([] { test::Grava([] { L::PagaLancamentoCartao(2, kRecebido); }); }),
              QStringLiteral("O lançamento de cartão está cancelado."));
    // None of the refused attempts left a row in the cash book.
    EXPECT_EQ(linhas(QStringLiteral("caixa")), 0);
}

TEST_F(Cartoes, CardThatSettlesAtOnceIsPaidTodayWithoutFeesRowWhenFree) {
    gera(1, 3, "40", "0", "0");
    EXPECT_EQ(situacao(1), QStringLiteral("P"));
    // Immediate settlement uses the current date and not kDia, the date of the sale.
    EXPECT_EQ(escalar(QStringLiteral("SELECT data_pagamento FROM lancamentos_cartoes")).toDate(),
              QDate::currentDate());
    // With both fees at zero no debit row is posted, so the credit of 40 stands alone.
    EXPECT_EQ(linhas(QStringLiteral("caixa")), 1);
    EXPECT_EQ(linhas(QStringLiteral("caixa WHERE dc = 'C' AND valor = 40")), 1);
}

TEST_F(Cartoes, UndoingABankSettlementRemovesBothRowsAndKeepsTheCommission) {
    gera(1, 2);
    comissaoDoPrimeiro();
    test::Grava([&] { L::PagaLancamentoCartao(1, kRecebido); });
    // The account receives 100 and is debited the fee of 3 as a second entry.
    EXPECT_EQ(saldoConta(1), R("97"));
    EXPECT_EQ(linhas(QStringLiteral("lancamentos_contas WHERE modulo = 'LANCA'")), 2);

    // Excluir_Recebimento undoes only the settlement: both entries go, the balance returns to zero
    // and the receivable is open again without a payment date.
    test::Grava([&] { L::ExcluirCancelar(1, QStringLiteral("Excluir_Recebimento")); });
    EXPECT_EQ(linhas(QStringLiteral("lancamentos_contas")), 0);
    EXPECT_EQ(saldoConta(1), Currency());
    // IIF turns the NULL date into '-', since a NULL in the concatenation would hide the other two
    // columns. The destination CON survives the undo.
    EXPECT_EQ(escalar(QStringLiteral("SELECT situacao || IIF(data_pagamento IS NULL, '-', '+') || "
                                     "local_credito FROM lancamentos_cartoes"))
                  .toString(),
              QStringLiteral("A-CON"));
    // The commission stays at A; undoing the receipt does not put it back to pending.
    EXPECT_EQ(TdmComissoes::GetSituacaoComissao(1, QStringLiteral("LANCA")), QStringLiteral("A"));
}

TEST_F(Cartoes, CancellingAReceivedRowRemovesItsMoneyAndCancelsItsCommission) {
    // Two settled receivables are used so that the test can tell removing the money of row 1 from
    // removing all card money.
    gera(1, 1);
    gera(2, 1);
    comissaoDoPrimeiro();
    test::Grava([&] { L::PagaLancamentoCartao(1, kRecebido); });
    test::Grava([&] { L::PagaLancamentoCartao(2, kRecebido); });
    // Cancelar keeps the receivable with status C, removes its two cash rows and cancels its
    // commission, while the two rows of receivable 2 remain.
    test::Grava([&] { L::ExcluirCancelar(1, QStringLiteral("Cancelar")); });
    EXPECT_EQ(situacao(1), QStringLiteral("C"));
    EXPECT_EQ(linhas(QStringLiteral("caixa WHERE id_modulo = 1")), 0);
    EXPECT_EQ(linhas(QStringLiteral("caixa WHERE id_modulo = 2")), 2);
    EXPECT_EQ(TdmComissoes::GetSituacaoComissao(1, QStringLiteral("LANCA")), QStringLiteral("C"));

    // Excluir removes the receivable itself as well as its money. The one row left is the
    // cancelled receivable 1, and deleting 2 again is reported as not found.
    test::Grava([&] { L::ExcluirCancelar(2, QStringLiteral("Excluir")); });
    EXPECT_EQ(linhas(QStringLiteral("lancamentos_cartoes")), 1);
    EXPECT_EQ(linhas(QStringLiteral("caixa")), 0);
    EXPECT_EQ(erroDe([] { test::Grava([] { L::ExcluirCancelar(2, QStringLiteral("Excluir")); }); }),
              QStringLiteral("Não foi possível encontrar o lançamento de cartão/convênio, "
                             "verifique se o lançamento não foi excluído."));
}

TEST_F(Cartoes, ListShowsFeeAndNet) {
    gera(1, 1);
    db::DataSet& ds = *DmLancamentosCartoes().CdsLancamentosCartoes;
    // The list's command text compares with -1; replacing that by 1 makes it show card row 1. This
    // has to happen before open, which runs the command.
    ds.setCommandText(
        QString(ds.commandText()).replace(QStringLiteral("= -1"), QStringLiteral("= 1")));
    ds.open();
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.field(QStringLiteral("TARIFAS")).asCurrency(), R("3"));
    EXPECT_EQ(ds.field(QStringLiteral("VALOR_LIQUIDO")).asCurrency(), R("97"));
    EXPECT_EQ(ds.field(QStringLiteral("NOME_CARTAO")).asString(), QStringLiteral("VISTA"));
    ds.close();
}

// The second workstation settling the same row waits on it, then finds it paid: one credit.
TEST_F(Cartoes, TwoWorkstationsSettlingOneRowSettleItOnce) {
    gera(1, 2);
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    // This outer transaction stays open after the inner Grava returns, so the first settlement
    // keeps the row locked until the explicit commit below.
    test::GravacaoAberta primeira;
    test::Grava([&] { L::PagaLancamentoCartao(1, kRecebido); });
    // The second settlement blocks, so it needs its own thread and its own connection. Its error
    // text comes back through the future.
    auto segunda = std::async(std::launch::async, [&] {
        return erroDe(
            [&] { db::transact(outra, [&] { L::PagaLancamentoCartao(1, kRecebido, outra); }); });
    });
    // Proves that the second workstation is really waiting before the first commits. Without this
    // check the two settlements could run one after the other and the test would pass without any
    // contention.
    EXPECT_TRUE(test::AguardaOutraConexaoBloqueada(monitor, QStringLiteral("lancamentos_cartoes")));
    primeira.commit();
    EXPECT_EQ(segunda.get(), QStringLiteral("O lançamento de cartão já foi pago."));
    // The two entries are the credit and the fee of a single settlement.
    EXPECT_EQ(linhas(QStringLiteral("lancamentos_contas")), 2);
    EXPECT_EQ(saldoConta(1), R("97"));
}
