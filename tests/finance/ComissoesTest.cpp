/*
 * Checks the life of a seller's commission: creating, releasing, changing, paying, cancelling and
 * deleting it, and listing it with its percentage. A commission is found by its own key or by the
 * pair of module and key of the document it came from. Paying writes a chain: the payment row
 * points to the commission, and the cash or bank row points to the payment, so an undo has to
 * follow the same links back. The status decides what is allowed: 'A' can be paid, 'P' only with
 * the setting, 'C' not at all, and 'Q' is already paid. The last test runs two connections against
 * one row to check that it is paid once.
 */
#include <future>

#include "finance/commissions/DataModuleComissoes.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "tests/finance/FinanceiroFixture.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/Gravacao.h"

using namespace fin;
using db::Currency;

namespace {

const QDate kDia(2025, 3, 10);
// Differs from kDia, so a check on the payment date cannot pass by finding the commission's own
// date.
const QDate kPagamento(2025, 4, 2);

class Comissoes : public Financeiro {
protected:
    // A commission of 5,00 on 100,00 for seller 3, tagged (modulo, idModulo).
    qint64 gera(const char* situacao, const char* modulo = "VVIST", qint64 idModulo = 11) {
        // The status and module come as the stored codes and are turned into enum values by
        // dominio::le, so the tests can write the same text they later read back.
        test::Grava([&] {
            TdmComissoes::GeraComissao(
                {.idVendedor = 3,
                 .data = kDia,
                 .valor = R("5"),
                 .modulo = dominio::le<dominio::Modulo>(QString::fromLatin1(modulo)),
                 .idModulo = idModulo,
                 .situacao = dominio::le<dominio::SituacaoComissao>(QString::fromLatin1(situacao)),
                 .documento = QStringLiteral("V11"),
                 .valorTotal = R("100")});
        });
        // The new key is taken as the highest one, which holds because keys grow and no other
        // connection adds commissions while the tests call this.
        return escalar(QStringLiteral("SELECT MAX(id_comissao) FROM comissoes")).toInt();
    }
    QString situacao(qint64 id) {
        return escalar(
                   QStringLiteral("SELECT situacao FROM comissoes WHERE id_comissao = %1").arg(id))
            .toString();
    }
    // By default it pays in cash, with no account and with pending commissions refused ("N").
    // Paying through the bank takes "CON" and an account key. The result is the key of the
    // payment, not of the commission.
    qint64 paga(qint64 id, const char* forma = "CAI", qint64 conta = 0,
                const char* pendentes = "N") {
        return test::Grava([&] {
            return TdmComissoes::PagaComissao(id, kPagamento, QString::fromLatin1(forma), conta,
                                              QString::fromLatin1(pendentes));
        });
    }
};

}  // namespace

TEST_F(Comissoes, PayingFollowsTheStatusTable) {
    const qint64 aberta = gera("A");
    const qint64 pendente = gera("P");
    const qint64 cancelada = gera("C");

    const qint64 pagamento = paga(aberta);
    EXPECT_GT(pagamento, 0);
    EXPECT_EQ(situacao(aberta), QStringLiteral("Q"));
    // The commission keeps the day it was paid, which is the date passed to PagaComissao and not
    // the current day.
    EXPECT_EQ(escalar(QStringLiteral("SELECT data_pagamento FROM comissoes WHERE id_comissao = %1")
                          .arg(aberta))
                  .toDate(),
              kPagamento);
    db::Query p(
        QStringLiteral("SELECT historico, valor, modulo, id_modulo, forma_pagamento, "
                       "id_vendedor FROM pagamentos_vendedores"));
    p.exec();
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.value(0).toString(), QStringLiteral("PAGAMENTO COMISSÃO:V11"));
    EXPECT_EQ(p.value(1).toCurrency(), R("5"));
    // The payment points to the commission through 'COMIS' and its key. The cash row checked below
    // points to the payment through 'PAGVE' and the payment's key, not to the commission.
    EXPECT_EQ(p.value(2).toString(), QStringLiteral("COMIS"));
    EXPECT_EQ(p.value(3).toInt(), aberta);
    EXPECT_EQ(p.value(4).toString(), QStringLiteral("CAI"));
    EXPECT_EQ(p.value(5).toInt(), 3);
    p.close();
    EXPECT_EQ(linhas(QStringLiteral("caixa WHERE modulo = 'PAGVE' AND dc = 'D' AND valor = 5 "
                                    "AND id_modulo = %1")
                         .arg(pagamento)),
              1);

    // Refusals create no payment.
    // Shown open to the clerk, it was paid meanwhile: which one, and by whom.
    const QString paga2 = erroDe([&] { paga(aberta); });
    // The start and the end are compared separately, because the text between them identifies the
    // seller and is not fixed here. The full message is printed if the check fails.
    EXPECT_TRUE(paga2.startsWith(QStringLiteral("A comissão da venda V11, do vendedor ")) &&
                paga2.endsWith(QStringLiteral(", já foi paga por outra estação.")))
        << paga2.toStdString();
    EXPECT_EQ(erroDe([&] { paga(cancelada); }), QStringLiteral("A comissão está cancelada."));
    EXPECT_EQ(erroDe([&] { paga(pendente); }),
              QStringLiteral("A comissão está pendente, ou seja, o cliente ainda não pagou."));
    EXPECT_EQ(erroDe([&] { paga(999); }),
              QStringLiteral("Comissão não encontrada, verifique se a comissão não foi excluída."));
    // Still the one payment from the start of the test: the four refusals above left nothing
    // behind.
    EXPECT_EQ(linhas(QStringLiteral("pagamentos_vendedores")), 1);

    // A pending one is paid when the setting allows it.
    paga(pendente, "CON", 1, "S");
    EXPECT_EQ(situacao(pendente), QStringLiteral("Q"));
    // Paid from account 1, which had no entries: 0 - 5 = -5. The balance is allowed to go below
    // zero.
    EXPECT_EQ(saldoConta(1), R("-5"));
}

TEST_F(Comissoes, CancellingOrDeletingAPaidOneRemovesItsPaymentAndMoneyRow) {
    const qint64 emCaixa = gera("A", "VVIST", 11);
    const qint64 emConta = gera("A", "VVIST", 12);
    paga(emCaixa, "CAI");
    paga(emConta, "CON", 1);
    // Only the "CON" payment touches the account; the other one went to the cash table.
    ASSERT_EQ(saldoConta(1), R("-5"));

    // Cancelling keeps the commission row with status 'C' but removes its payment and the cash
    // row, so the money leaves the books while the record stays.
    test::Grava([&] { TdmComissoes::ExcluirCancelar(emCaixa, QStringLiteral("Cancelar")); });
    EXPECT_EQ(situacao(emCaixa), QStringLiteral("C"));
    EXPECT_EQ(linhas(QStringLiteral("caixa")), 0);
    // Its payment undone, it shows no day it was paid.
    EXPECT_EQ(linhas(QStringLiteral("comissoes WHERE id_comissao = %1 AND data_pagamento IS NULL")
                         .arg(emCaixa)),
              1);

    test::Grava([&] { TdmComissoes::ExcluirCancelar(emConta, QStringLiteral("Excluir")); });
    EXPECT_EQ(linhas(QStringLiteral("comissoes WHERE id_comissao = %1").arg(emConta)), 0);
    // Zero covers both commissions: the payment of the cancelled one went too, although its
    // commission row is still there.
    EXPECT_EQ(linhas(QStringLiteral("pagamentos_vendedores")), 0);
    EXPECT_EQ(linhas(QStringLiteral("lancamentos_contas")), 0);
    // The 5 debited comes back, -5 + 5 = 0, so the balance follows the deleted bank entry.
    EXPECT_EQ(saldoConta(1), Currency());

    EXPECT_EQ(
        erroDe([&] {
            test::Grava([&] { TdmComissoes::ExcluirCancelar(emConta, QStringLiteral("Excluir")); });
        }),
        QStringLiteral("Não foi possível encontrar a comissão, verifique se a comissão não "
                       "foi excluída."));
}

TEST_F(Comissoes, PaidOneWhosePaymentIsGoneCannotBeUndone) {
    const qint64 id = gera("A");
    const qint64 pagamento = paga(id);
    // Removes the payment directly, leaving a commission that still says 'Q' and a cash row tagged
    // with a payment key that no longer exists.
    sql(QStringLiteral("DELETE FROM pagamentos_vendedores WHERE id_pagamento_vendedor = %1")
            .arg(pagamento));
    // The cash row is reached through the payment, not the commission. With that link gone the
    // undo throws instead of cancelling the commission and leaving the money row behind.
    EXPECT_EQ(
        erroDe([&] {
            test::Grava([&] { TdmComissoes::ExcluirCancelar(id, QStringLiteral("Cancelar")); });
        }),
        QStringLiteral("lançamento para exclusão não foi selecionado."));
}

TEST_F(Comissoes, ReleaseTouchesOnlyThePendingOnesOfThePair) {
    // The five rows differ from the first in one thing at a time: status, document key or module.
    // A release that ignored one of these conditions would change a row that must stay.
    const qint64 pendente = gera("P", "CRECE", 40);
    const qint64 cancelada = gera("C", "CRECE", 40);
    const qint64 aberta = gera("A", "CRECE", 40);
    const qint64 outra = gera("P", "CRECE", 41);
    const qint64 outroModulo = gera("P", "CHERE", 40);
    test::Grava([&] { TdmComissoes::LiberarComissao(40, QStringLiteral("CRECE")); });
    EXPECT_EQ(situacao(pendente), QStringLiteral("A"));
    EXPECT_EQ(situacao(cancelada), QStringLiteral("C"));
    EXPECT_EQ(situacao(aberta), QStringLiteral("A"));
    EXPECT_EQ(situacao(outra), QStringLiteral("P"));
    EXPECT_EQ(situacao(outroModulo), QStringLiteral("P"));
}

TEST_F(Comissoes, LookUpsAndChangesByPair) {
    // With no commission for the pair the look-ups answer 0 and an empty text instead of throwing,
    // so callers can use them to ask whether one exists.
    EXPECT_EQ(TdmComissoes::GetIdComissao(50, QStringLiteral("CHERE")), 0);
    EXPECT_EQ(TdmComissoes::GetSituacaoComissao(50, QStringLiteral("CHERE")), QString());
    test::Grava([&] {
        // Changing a commission that does not exist counts as success and creates nothing, so a
        // document without a commission can be saved through the same path.
        EXPECT_TRUE(TdmComissoes::AlterarComissao(50, QStringLiteral("CHERE"), 3, R("1"), R("2"),
                                                  QStringLiteral("X"), kDia));
    });
    EXPECT_EQ(linhas(QStringLiteral("comissoes")), 0);

    const qint64 cancelada = gera("C", "CHERE", 50);
    EXPECT_EQ(TdmComissoes::GetIdComissao(50, QStringLiteral("CHERE")), cancelada);
    EXPECT_EQ(TdmComissoes::GetSituacaoComissao(50, QStringLiteral("CHERE")), QStringLiteral("C"));
    // A cancelled commission can still be changed; it is the paid one further down that is
    // refused.
    test::Grava([&] {
        EXPECT_TRUE(TdmComissoes::AlterarComissao(50, QStringLiteral("CHERE"), 3, R("7,5"),
                                                  R("150"), QStringLiteral("CH9"), kPagamento));
    });
    // Joins the four changed columns into one text. The amounts come back with two decimals, so
    // 7,5 reads as 7.50.
    EXPECT_EQ(escalar(QStringLiteral("SELECT valor || '/' || valor_total || '/' || documento || "
                                     "'/' || data FROM comissoes"))
                  .toString(),
              QStringLiteral("7.50/150.00/CH9/2025-04-02"));

    const qint64 paga_ = test::Grava([&] { return gera("A", "CHERE", 51); });
    paga(paga_);
    test::Grava([&] {
        // For a paid commission the answer is false, not an exception, so the caller has to test
        // the result. The value must still be the original 5.
        EXPECT_FALSE(TdmComissoes::AlterarComissao(51, QStringLiteral("CHERE"), 3, R("1"), R("1"),
                                                   QStringLiteral("X"), kDia));
    });
    EXPECT_EQ(
        escalar(QStringLiteral("SELECT valor FROM comissoes WHERE id_comissao = %1").arg(paga_))
            .toCurrency(),
        R("5"));
}

TEST_F(Comissoes, ListShowsThePercentageAndZeroOnAZeroBase) {
    gera("A");
    test::Grava([&] {
        // A commission of 2 on a total of zero: working out its percentage would divide by zero,
        // and the list must show 0 instead of failing.
        TdmComissoes::GeraComissao({.idVendedor = 3,
                                    .data = kDia,
                                    .valor = R("2"),
                                    .modulo = dominio::Modulo::OrdemServico,
                                    .idModulo = 1,
                                    .situacao = dominio::SituacaoComissao::Pendente,
                                    .documento = QStringLiteral("OS1"),
                                    .valorTotal = Currency()});
    });
    db::DataSet& ds = *DmComissoes().CdsComissoes;
    // The stored query selects key -1, which matches nothing. The replacement drops that filter
    // and sorts by key, so the 'A' commission comes first. If the filter text ever changes,
    // nothing is replaced and the count of 2 below fails.
    ds.setCommandText(QString(ds.commandText())
                          .replace(QStringLiteral("WHERE com.id_comissao = -1"),
                                   QStringLiteral("ORDER BY com.id_comissao")));
    ds.open();
    ASSERT_EQ(ds.recordCount(), 2);
    ds.first();
    // 5 on a total of 100 is 5 percent.
    EXPECT_EQ(ds.field(QStringLiteral("PORCENTAGEM_COMISSAO")).asCurrency(), R("5"));
    EXPECT_EQ(ds.field(QStringLiteral("SITUACAO_EXTENSO")).asString(), QStringLiteral("Em Aberto"));
    EXPECT_EQ(ds.field(QStringLiteral("NOME_VENDEDOR")).asString(), QStringLiteral("ANA"));
    ds.next();
    EXPECT_EQ(ds.field(QStringLiteral("PORCENTAGEM_COMISSAO")).asCurrency(), Currency());
    // The expected text ends in a space, which makes it nine characters long like "Em Aberto". The
    // comparison is exact, so trimming it would fail.
    EXPECT_EQ(ds.field(QStringLiteral("SITUACAO_EXTENSO")).asString(), QStringLiteral("Pendente "));
    ds.close();
}

// Both workstations start paying the same commission; the second waits on the row, and once
// the first commits it sees the commission paid and refuses: one payment, one cash row.
TEST_F(Comissoes, TwoWorkstationsPayingOneCommissionPayItOnce) {
    const qint64 id = gera("A");
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());

    // Opened before paga, whose own Grava then works inside it. The payment stays uncommitted and
    // keeps the commission row locked until primeira.commit().
    test::GravacaoAberta primeira;
    paga(id);
    // Runs on its own thread because it blocks on that lock. erroDe catches the refusal there, so
    // the future delivers the message and not an exception.
    auto segunda = std::async(std::launch::async, [&] {
        return erroDe([&] {
            db::transact(outra, [&] {
                TdmComissoes::PagaComissao(id, kPagamento, QStringLiteral("CAI"), 0,
                                           QStringLiteral("N"), outra);
            });
        });
    });
    // The blocked statement is the one reading the commission. The wait therefore happens before
    // the status is checked, and the check sees what the first workstation committed.
    EXPECT_TRUE(test::AguardaOutraConexaoBloqueada(monitor, QStringLiteral("FROM comissoes")));
    primeira.commit();
    EXPECT_TRUE(segunda.get().endsWith(QStringLiteral(", já foi paga por outra estação.")));

    EXPECT_EQ(linhas(QStringLiteral("pagamentos_vendedores")), 1);
    EXPECT_EQ(linhas(QStringLiteral("caixa")), 1);
    EXPECT_EQ(situacao(id), QStringLiteral("Q"));
}
