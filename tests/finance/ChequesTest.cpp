/*
 * Checks how received and issued cheques are undone, and how the next received cheque code is
 * handed out. The tests seed cheques with raw SQL and add commissions, bank entries and cash rows
 * through the production writers. They run a reversal inside test::Grava, then read back the
 * remaining rows, the balance of account 1 and the commission status. A cheque is tied to its
 * money rows and commission by the pair of module and cheque key, 'CHERE' for received ones, so
 * the seeds must use the same pair. The last test needs extra connections and a second thread,
 * because it checks a wait between two open transactions.
 */
#include <future>

#include "core/Caixa.h"
#include "core/Identificadores.h"
#include "finance/cheques_cards/DataModuleChequesEmitidos.h"
#include "finance/cheques_cards/DataModuleChequesRecebidos.h"
#include "finance/commissions/DataModuleComissoes.h"
#include "platform/db/Transaction.h"
#include "tests/finance/FinanceiroFixture.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/Gravacao.h"

using namespace fin;
using db::Currency;

namespace {

const QDate kDia(2025, 7, 1);

class Cheques : public Financeiro {
protected:
    // A received cheque of 250,00 with seller 3 (or none) and its pending commission.
    void recebido(qint64 id, const char* situacao, bool comVendedor = true) {
        // The code is set equal to the key, and NextReceivedChequeCodeIsHeldUntilCommit relies on
        // that: after cheque 1 the next code is 2.
        sql(QStringLiteral("INSERT INTO cheques_recebidos (id_cheque_recebido, codigo, data, "
                           "valor, situacao, modulo, id_vendedor, comissao) VALUES (%1, %1, "
                           "'2025-07-01', 250, '%2', 'CHERE', %3, 2)")
                .arg(id)
                .arg(QLatin1String(situacao))
                .arg(comVendedor ? QStringLiteral("3") : QStringLiteral("NULL")));
        // The commission is written for seller 3 even when comVendedor is false; just the cheque's
        // id_vendedor becomes NULL. That mismatch lets a test see that deleting a cheque without a
        // seller leaves the commission alone.
        test::Grava([&] {
            TdmComissoes::GeraComissao({.idVendedor = 3,
                                        .data = kDia,
                                        .valor = R("5"),
                                        .modulo = dominio::Modulo::ChequeRecebido,
                                        .idModulo = id,
                                        .situacao = dominio::SituacaoComissao::Pendente,
                                        .documento = QStringLiteral("CH"),
                                        .valorTotal = R("250")});
        });
    }
    // A deposit of 100,00 into account 1, the first bank entry.
    static void deposita() {
        // The key is fixed at 1, so another entry in the same test needs a different one;
        // IssuedChequeUndo gives its debit key 2.
        core::InsereLancamentoConta({.idLancamentoConta = 1,
                                     .idConta = 1,
                                     .dc = dominio::DebitoCredito::Credito,
                                     .data = kDia,
                                     .historico = QStringLiteral("Depósito"),
                                     .valor = R("100"),
                                     .modulo = dominio::Modulo::Conta,
                                     .idModulo = 0});
    }
    // The clearing credit of a received cheque into account 1.
    void compensaNaConta(qint64 id) {
        // The key is asked for instead of fixed, because this runs after deposita in one test and
        // into a table without that deposit in another.
        core::InsereLancamentoConta({.idLancamentoConta = core::RetornaProximoId(
                                         "lancamentos_contas", "id_lancamento_conta"),
                                     .idConta = 1,
                                     .dc = dominio::DebitoCredito::Credito,
                                     .data = kDia,
                                     .historico = QStringLiteral("Baixa"),
                                     .valor = R("250"),
                                     .modulo = dominio::Modulo::ChequeRecebido,
                                     .idModulo = id});
    }
};

}  // namespace

TEST_F(Cheques, DeletingAClearedReceivedChequeTakesItsBankCreditAndRestoresTheBalance) {
    deposita();
    recebido(1, "B");
    compensaNaConta(1);
    // 100 deposited plus 250 cleared. As an ASSERT it stops the test here if the seed is wrong, so
    // the checks after the reversal start from a known balance.
    ASSERT_EQ(saldoConta(1), R("350"));

    test::Grava([&] {
        TDmChequesRecebidos::ExcluirCancelarChequesRecebidos(1, QStringLiteral("Excluir"));
    });
    EXPECT_EQ(linhas(QStringLiteral("cheques_recebidos")), 0);
    EXPECT_EQ(linhas(QStringLiteral("lancamentos_contas WHERE modulo = 'CHERE'")), 0);
    // 350 - 250 = 100: the credit is taken off the balance as well as out of the table, and the
    // deposit, which has another module, stays.
    EXPECT_EQ(saldoConta(1), R("100"));
    EXPECT_EQ(saldoConta(1), somaConta(1));
    EXPECT_EQ(linhas(QStringLiteral("comissoes")), 0);
}

TEST_F(Cheques, CancellingAnOpenReceivedChequeCancelsOnlyItAndItsCommission) {
    recebido(1, "A");
    recebido(2, "V", false);
    // A cash row carrying the pair of cheque 2, status 'V'. It must survive that cheque's
    // deletion, which shows that the reversal does not look for clearing rows in that status.
    TVOCaixa outra;
    outra.Descricao = QStringLiteral("outra");
    outra.Data = kDia;
    outra.Valor = R("1");
    outra.Modulo = QStringLiteral("CHERE");
    outra.DC = QStringLiteral("C");
    outra.IdModulo = 2;
    test::Grava([&] { core::InsereLancamentoCaixa(outra); });

    test::Grava([&] {
        TDmChequesRecebidos::ExcluirCancelarChequesRecebidos(1, QStringLiteral("Cancelar"));
    });
    EXPECT_EQ(escalar(QStringLiteral("SELECT situacao FROM cheques_recebidos WHERE "
                                     "id_cheque_recebido = 1"))
                  .toString(),
              QStringLiteral("C"));
    EXPECT_EQ(TdmComissoes::GetSituacaoComissao(1, QStringLiteral("CHERE")), QStringLiteral("C"));

    // A bounced cheque has no clearing rows, and without a seller its commission stays.
    test::Grava([&] {
        TDmChequesRecebidos::ExcluirCancelarChequesRecebidos(2, QStringLiteral("Excluir"));
    });
    // Cancelling keeps the row and deleting removes it, so the one left is cheque 1 with status
    // 'C'.
    EXPECT_EQ(linhas(QStringLiteral("cheques_recebidos")), 1);
    EXPECT_EQ(linhas(QStringLiteral("caixa")), 1);
    EXPECT_EQ(TdmComissoes::GetSituacaoComissao(2, QStringLiteral("CHERE")), QStringLiteral("P"));
}

// A reversal whose cheque is gone fails as a whole: nothing the caller did before survives
// its rollback, where a silent false result would have let half of it commit.
TEST_F(Cheques, MissingReceivedChequeThrowsAndTheCallerRollsBack) {
    recebido(1, "B");
    compensaNaConta(1);
    {
        // The Grava below works inside this open transaction, so its deletion is undone when t is
        // destroyed without a commit.
        test::GravacaoAberta t;
        test::Grava([&] {
            TDmChequesRecebidos::ExcluirCancelarChequesRecebidos(1, QStringLiteral("Excluir"));
        });
        // The first reversal has already succeeded at this point. The unknown key 404 must throw,
        // not return, so that a caller with earlier work pending cannot go on to commit it.
        EXPECT_EQ(erroDe([] {
                      TDmChequesRecebidos::ExcluirCancelarChequesRecebidos(
                          404, QStringLiteral("Excluir"));
                  }),
                  QStringLiteral("Cheque não encontrado"));
    }  // not committed
    EXPECT_EQ(linhas(QStringLiteral("cheques_recebidos")), 1);
    // This test makes no deposit, so 250 is the clearing credit alone, back in the balance
    // together with its row.
    EXPECT_EQ(saldoConta(1), R("250"));
}

TEST_F(Cheques, IssuedChequeUndo) {
    const auto emitido = [](qint64 id, const char* situacao) {
        sql(QStringLiteral("INSERT INTO cheques_emitidos (id_cheque_emitido, codigo, data, "
                           "id_conta, valor, situacao, modulo) VALUES (%1, %1, '2025-07-01', 1, "
                           "80, '%2', 'CHEEM')")
                .arg(id)
                .arg(QLatin1String(situacao)));
    };
    deposita();
    emitido(1, "B");
    // The debit carries the key of cheque 1 and lowers the balance from 100 to 20. Cheques 2 and 3
    // get no bank entry.
    core::InsereLancamentoConta({.idLancamentoConta = 2,
                                 .idConta = 1,
                                 .dc = dominio::DebitoCredito::Debito,
                                 .data = kDia,
                                 .historico = QStringLiteral("Baixa"),
                                 .valor = R("80"),
                                 .modulo = dominio::Modulo::ChequeEmitido,
                                 .idModulo = 1});
    emitido(2, "A");
    emitido(3, "B");  // its debit no longer exists
    ASSERT_EQ(saldoConta(1), R("20"));

    // The operation is passed as "excluir" here and as both "Cancelar" and "cancelar" below: its
    // case must not matter. Deleting cheque 1 gives the 80 back, 20 + 80 = 100.
    test::Grava([&] { TDmChequesEmitidos::CancelarExcluir(1, QStringLiteral("excluir")); });
    EXPECT_EQ(linhas(QStringLiteral("cheques_emitidos WHERE id_cheque_emitido = 1")), 0);
    EXPECT_EQ(saldoConta(1), R("100"));
    test::Grava([&] { TDmChequesEmitidos::CancelarExcluir(2, QStringLiteral("Cancelar")); });
    // Cheque 3 counts as cleared but has no debit to undo. It is still cancelled, and the balance
    // must stay at 100 with nothing credited twice.
    test::Grava([&] { TDmChequesEmitidos::CancelarExcluir(3, QStringLiteral("cancelar")); });
    // LIST with an empty separator joins the statuses of the two cheques left. Both are 'C', so
    // the order in which the rows are read does not matter.
    EXPECT_EQ(escalar(QStringLiteral("SELECT LIST(situacao, '') FROM cheques_emitidos")).toString(),
              QStringLiteral("CC"));
    EXPECT_EQ(saldoConta(1), R("100"));
    EXPECT_EQ(
        erroDe([] {
            test::Grava([] { TDmChequesEmitidos::CancelarExcluir(9, QStringLiteral("Excluir")); });
        }),
        QStringLiteral("Cheque não encontrado"));
}

// Two workstations writing cheques each take the next code; the second waits until the first
// commits and then sees its code, so they never collide on the unique code.
TEST_F(Cheques, NextReceivedChequeCodeIsHeldUntilCommit) {
    recebido(1, "A");
    // The monitor is a third connection because the other two are busy: one holds an open
    // transaction and the other is blocked in its call.
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    test::GravacaoAberta primeira;
    const qint64 codigo = TDmChequesRecebidos::ProximoCodigo();
    EXPECT_EQ(codigo, 2);
    // The row with code 2 is written but not committed, so the second workstation can take it into
    // account only after the commit below.
    sql(QStringLiteral("INSERT INTO cheques_recebidos (id_cheque_recebido, codigo) VALUES (2, %1)")
            .arg(codigo));
    test::GravacaoAberta segunda(outra);
    // The call runs on its own thread because it blocks until primeira commits, and that commit is
    // made by this thread.
    auto proximo =
        std::async(std::launch::async, [&] { return TDmChequesRecebidos::ProximoCodigo(outra); });
    // This must come before the commit. It proves that the second call really waits, on a
    // statement that mentions controle, and did not just happen to run later.
    EXPECT_TRUE(test::AguardaOutraConexaoBloqueada(monitor, QStringLiteral("controle")));
    // Commit before get(): the other thread waits for this transaction, so the opposite order
    // would hang.
    primeira.commit();
    EXPECT_EQ(proximo.get(), 3);
}
