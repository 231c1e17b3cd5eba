/*
 * Checks payables: undoing a single payment, cancelling or deleting a whole instalment, numbering
 * new entries and saving several instalments at once. The tests write payments and cheques as raw
 * rows and add cash and bank rows through the core writers, so amounts and dates have to be kept
 * consistent by hand. A money row carries the key of the instalment, not of the payment, and is
 * matched to a payment by date and value as well. That is why many seeds hold look-alike rows that
 * must survive. The last test saves from two connections to check that entry numbers do not
 * repeat.
 */
#include <future>

#include "core/Caixa.h"
#include "core/ambiente/Sessao.h"
#include "finance/Parcelamento.h"
#include "finance/payables/DataModuleContasPagar.h"
#include "finance/payables/PagamentoContasPagar.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "tests/finance/FinanceiroFixture.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/Gravacao.h"

using namespace fin;
using db::Currency;
using CP = TDmContasPagar;

namespace {

// This is a warning returned by pagar::ExcluiPagamento, not an error it throws: the payment is
// deleted all the same.
const QString kSemCheque = QStringLiteral(
    "O cheque emitido não foi encontrado, provavelmente o cheque emitido foi excluído ou várias "
    "parcelas foram quitadas utilizando apenas um cheque emitido.");

// A supplier (key 5, code 50) and payable 10 of 100,00 due 01/03, with what its payments added.
class ContasPagar : public Financeiro {
protected:
    void SetUp() override {
        Financeiro::SetUp();
        sql(QStringLiteral(
            "INSERT INTO fornecedores (id_fornecedor, codigo, razao) VALUES (5, 50, 'ACME')"));
    }
    // One id fills the instalment key, the shared key and the entry number. The amount paid is
    // whatever the test passes and is not derived from payment rows, so it must match the payments
    // the test adds. The last payment date is fixed at 11 March.
    static void parcela(const char* pago, const char* situacao = "A", qint64 id = 10) {
        sql(QStringLiteral("INSERT INTO contas_pagar (id_conta_pagar, id_contas_pagar, lancamento, "
                           "valor, data_vencimento, id_fornecedor, situacao, modulo, valor_pago, "
                           "data_ultimo_pagamento) VALUES (%1, %1, %1, 100, '2025-03-01', 5, "
                           "'%2', 'CPAGA', %3, '2025-03-11')")
                .arg(id)
                .arg(QLatin1String(situacao), QLatin1String(pago)));
    }
    // Adds just the payment row: the instalment's paid amount and the matching cash, bank or
    // cheque row are left to the test. For "CON" id_modulo is 1, the account that debito uses; for
    // the other forms it is NULL.
    static void pagamento(qint64 id, const char* data, const char* valor, const char* forma,
                          qint64 idConta = 10) {
        sql(QStringLiteral("INSERT INTO pagamentos_contas_pagar (id_pagamento_conta_pagar, "
                           "id_conta_pagar, data, valor, forma_pagamento, id_modulo) VALUES (%1, "
                           "%2, '%3', %4, '%5', %6)")
                .arg(id)
                .arg(idConta)
                .arg(
                    QLatin1String(data), QLatin1String(valor), QLatin1String(forma),
                    QLatin1String(forma) == u"CON" ? QStringLiteral("1") : QStringLiteral("NULL")));
    }
    // The row names the instalment but no payment, so undoing a payment has to recognise it by
    // date and value. Give it the same ones as the payment it stands for.
    static void caixa(const char* data, const char* valor, qint64 idModulo = 10) {
        TVOCaixa l;
        l.Descricao = QStringLiteral("Pagamento");
        l.Data = QDate::fromString(QString::fromLatin1(data), Qt::ISODate);
        l.Valor = R(valor);
        l.Modulo = QStringLiteral("CPAGA");
        l.DC = QStringLiteral("D");
        l.IdModulo = int(idModulo);
        test::Grava([&] { core::InsereLancamentoCaixa(l); });
    }
    // Goes through the core writer, so the balance of account 1 drops along with the new entry.
    // The key is chosen by the test and must differ between calls.
    static void debito(qint64 id, const char* data, const char* valor, qint64 idModulo = 10) {
        core::InsereLancamentoConta(
            {.idLancamentoConta = id,
             .idConta = 1,
             .dc = dominio::DebitoCredito::Debito,
             .data = QDate::fromString(QString::fromLatin1(data), Qt::ISODate),
             .historico = QStringLiteral("Pagamento"),
             .valor = R(valor),
             .modulo = dominio::Modulo::ContaPagar,
             .idModulo = idModulo});
    }
    // A cheque made for the instalment, or for several at once (no key).
    static void cheque(qint64 id, const char* data, const char* valor,
                       const char* idModulo = "10") {
        sql(QStringLiteral("INSERT INTO cheques_emitidos (id_cheque_emitido, codigo, data, valor, "
                           "situacao, modulo, id_modulo, id_conta) VALUES (%1, %1, '%2', %3, 'A', "
                           "'CPAGA', %4, 1)")
                .arg(id)
                .arg(QLatin1String(data), QLatin1String(valor), QLatin1String(idModulo)));
    }
    // Gives one text such as "30.00 A 2025-03-05". The COALESCE is needed because a NULL date
    // would turn the whole joined text into NULL; a missing date shows as "-".
    static QString estado(qint64 id = 10) {
        return escalar(QStringLiteral("SELECT valor_pago || ' ' || situacao || ' ' || "
                                      "COALESCE(CAST(data_ultimo_pagamento AS VARCHAR(10)), '-') "
                                      "FROM contas_pagar WHERE id_conta_pagar = %1")
                           .arg(id))
            .toString();
    }
    // Commits only if ExcluiPagamento returns. When it throws, t is destroyed uncommitted and the
    // refused deletion leaves no trace. The result is empty or a warning for the user.
    static QString exclui(qint64 idPagamento) {
        test::GravacaoAberta t;
        const QString aviso = pagar::ExcluiPagamento(idPagamento, t.connection());
        t.commit();
        return aviso;
    }
};

}  // namespace

TEST_F(ContasPagar, DeletingPaymentsReopensWithTheLatestRemainingDate) {
    // The only payment: nothing paid, no date, open, and of two cash rows alike only one goes.
    parcela("100", "Q");
    pagamento(1, "2025-03-10", "100", "CAI");
    caixa("2025-03-10", "100");
    caixa("2025-03-10", "100");
    // Two cash rows match the payment in instalment, date and value. Just one may go, since the
    // other could belong to a second, equal payment.
    EXPECT_EQ(exclui(1), QString());
    EXPECT_EQ(estado(), QStringLiteral("0.00 A -"));
    EXPECT_EQ(linhas(QStringLiteral("caixa")), 1);

    // The later of two payments: the earlier one's date; then the earlier: the later stays.
    sql(QStringLiteral("DELETE FROM caixa"));
    // Set by hand to match the two payments added next, 30 + 40 = 70.
    sql(QStringLiteral("UPDATE contas_pagar SET valor_pago = 70, situacao = 'Q'"));
    pagamento(2, "2025-03-05", "30", "CAI");
    pagamento(3, "2025-03-12", "40", "CAI");
    // These payments have no cash row, and the result is still empty: unlike a missing cheque, a
    // missing cash row brings no warning.
    EXPECT_EQ(exclui(3), QString());
    // 70 - 40 = 30, and the date falls back to 5 March, that of the payment left. The status
    // returns from 'Q' to 'A'.
    EXPECT_EQ(estado(), QStringLiteral("30.00 A 2025-03-05"));
    pagamento(4, "2025-03-20", "10", "CAI");
    // Counts the payment of 10 just added to the 30 still paid. Deleting payment 2 then leaves 40
    // - 30 = 10, and the date is that of payment 4, the latest one left.
    sql(QStringLiteral("UPDATE contas_pagar SET valor_pago = 40"));
    EXPECT_EQ(exclui(2), QString());
    EXPECT_EQ(estado(), QStringLiteral("10.00 A 2025-03-20"));

    // A cancelled one is never owed again: its payments stay as its history.
    sql(QStringLiteral("UPDATE contas_pagar SET situacao = 'C'"));
    EXPECT_EQ(erroDe([] { exclui(4); }),
              QStringLiteral("Esse lançamento de contas a pagar está cancelado: o cancelamento já "
                             "desfez seus pagamentos, que ficam só como histórico, e ele não volta "
                             "a ficar em aberto."));
    EXPECT_EQ(estado(), QStringLiteral("10.00 C 2025-03-20"));

    // A key that is not found and the key 0 get the same answer, as if another workstation had
    // deleted the payment first.
    EXPECT_EQ(erroDe([] { exclui(99); }),
              QStringLiteral("Esse pagamento já foi excluído por outra estação."));
    EXPECT_EQ(erroDe([] { exclui(0); }),
              QStringLiteral("Esse pagamento já foi excluído por outra estação."));
}

TEST_F(ContasPagar, BankAndChequePaymentsUndoTheirRowOrWarnAndKeepTheSharedCheque) {
    // Covers the three payments added one by one below, 30 + 60 + 100 = 190, so the last deletion
    // ends exactly at zero. It exceeds the instalment's 100, which does not matter for the
    // subtraction.
    parcela("190");
    pagamento(1, "2025-03-10", "30", "CON");
    debito(1, "2025-03-10", "30");
    debito(2, "2025-03-10", "30", 11);  // another instalment's debit of the same day and value
    EXPECT_EQ(saldoConta(1), R("-60"));
    EXPECT_EQ(exclui(1), QString());
    EXPECT_EQ(linhas(QStringLiteral("lancamentos_contas WHERE id_modulo = 10")), 0);
    // -60 + 30 = -30: the debit of instalment 11 has the same day and value but another key, so it
    // still counts.
    EXPECT_EQ(saldoConta(1), R("-30"));

    pagamento(2, "2025-03-11", "60", "CHE");
    // Same instalment, date and value as payment 2, so undoing that payment deletes the cheque too
    // and gives no warning.
    cheque(1, "2025-03-11", "60");
    EXPECT_EQ(exclui(2), QString());
    EXPECT_EQ(linhas(QStringLiteral("cheques_emitidos")), 0);

    // The one cheque that paid several instalments has no key: the payment goes, it stays.
    pagamento(3, "2025-03-12", "100", "CHE");
    cheque(2, "2025-03-12", "250", "NULL");
    // Cheque 2 has no instalment key, so it is not taken for this payment's cheque. Deleting it
    // would also undo the other instalments it paid.
    EXPECT_EQ(exclui(3), kSemCheque);
    EXPECT_EQ(linhas(QStringLiteral("cheques_emitidos WHERE situacao = 'A'")), 1);
    EXPECT_EQ(estado(), QStringLiteral("0.00 A -"));
}

TEST_F(ContasPagar, ReversalCancelsOrDeletesTheInstalmentWithItsMoneyRows) {
    // The same seed is undone once by cancelling and once by deleting, since the money rows must
    // end alike and only the records kept differ. SCOPED_TRACE names the operation in a failure.
    for (const QString& op : {QStringLiteral("Cancelar"), QStringLiteral("Excluir")}) {
        SCOPED_TRACE(op.toStdString());
        // Clears the rows of the previous round, with contas_pagar last because the payments refer
        // to it.
        for (const char* t : {"pagamentos_contas_pagar", "caixa", "lancamentos_contas",
                              "cheques_emitidos", "contas_pagar"})
            sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // The entries were removed with plain SQL, so the balance is set back by hand to start the
        // round at zero.
        sql(QStringLiteral("UPDATE contas SET saldo = 0"));
        // Matches the three payments below, 30 + 30 + 10 = 70, one for each form: cash, bank and
        // cheque.
        parcela("70");
        parcela("0", "A", 11);
        pagamento(1, "2025-03-10", "30", "CAI");
        pagamento(2, "2025-03-11", "30", "CON");
        pagamento(3, "2025-03-12", "10", "CHE");
        caixa("2025-03-10", "30");
        // Equal to the row above except for the instalment key, so it shows that the reversal does
        // not go by date and value alone.
        caixa("2025-03-10", "30", 11);
        debito(1, "2025-03-11", "30");
        cheque(1, "2025-03-12", "10");
        cheque(2, "2025-03-12", "10", "NULL");
        {
            test::GravacaoAberta t;
            CP::ExcluirCancelar(10, op, t.connection());
            t.commit();
        }
        EXPECT_EQ(linhas(QStringLiteral("caixa")), 1);  // instalment 11's
        EXPECT_EQ(linhas(QStringLiteral("lancamentos_contas")), 0);
        EXPECT_EQ(saldoConta(1), Currency());
        EXPECT_EQ(escalar(QStringLiteral("SELECT situacao FROM cheques_emitidos WHERE "
                                         "id_modulo IS NULL"))
                      .toString(),
                  QStringLiteral("A"));
        if (op == QStringLiteral("Cancelar")) {
            // Cancelling changes the status and nothing else here: the 70 stays, and the date is
            // still the seeded 11 March although the last payment is of 12 March.
            EXPECT_EQ(estado(), QStringLiteral("70.00 C 2025-03-11"));
            EXPECT_EQ(linhas(QStringLiteral("pagamentos_contas_pagar")), 3);
            // The cheque made for this instalment is cancelled with it, while the one without a
            // key, checked above, stays at 'A'.
            EXPECT_EQ(escalar(QStringLiteral("SELECT situacao FROM cheques_emitidos WHERE "
                                             "id_modulo = 10"))
                          .toString(),
                      QStringLiteral("C"));
        } else {
            EXPECT_EQ(linhas(QStringLiteral("contas_pagar WHERE id_conta_pagar = 10")), 0);
            EXPECT_EQ(linhas(QStringLiteral("pagamentos_contas_pagar")), 0);
            // What is left is the shared cheque; the one keyed to instalment 10 is deleted.
            EXPECT_EQ(linhas(QStringLiteral("cheques_emitidos")), 1);
        }
    }
    test::GravacaoAberta t;
    EXPECT_EQ(erroDe([&] { CP::ExcluirCancelar(99, QStringLiteral("Excluir"), t.connection()); }),
              QStringLiteral("Lançamento de contas a pagar não encontrado."));
}

TEST_F(ContasPagar, EntryNumbersNotesAndTheAmountToPay) {
    // With no payables yet the numbering starts at 1. After entry 10 it gives 11, one more than
    // the highest.
    EXPECT_EQ(CP::ProximoLancamento(), 1);
    parcela("40");
    sql(QStringLiteral("UPDATE contas_pagar SET acrescimo = 5.55, desconto = 0.10"));
    EXPECT_EQ(CP::ProximoLancamento(), 11);
    // The second argument is the key of an instalment to leave out of the search. With 0 entry 10
    // is found; with its own key it is not, so an instalment being edited does not clash with
    // itself.
    EXPECT_TRUE(CP::LancamentoExiste(10, 0));
    EXPECT_FALSE(CP::LancamentoExiste(10, 10));
    test::Grava([&] { CP::GravaObservacoes(10, QStringLiteral("ENTREGA PARCIAL")); });
    EXPECT_EQ(CP::GetObservacoes(10), QStringLiteral("ENTREGA PARCIAL"));
    EXPECT_EQ(CP::GetObservacoes(99), QString());

    // 100 + 5,55 - 0,10 - 40, to the cent; NULL discount and addition count as 0.
    parcela("0", "A", 11);
    // Added after the update above, so this row has no addition or discount, and its paid amount
    // is now NULL as well. The full 100 must still be shown as owed.
    sql(QStringLiteral("UPDATE contas_pagar SET valor_pago = NULL WHERE id_conta_pagar = 11"));
    db::DataSet& l = *DmContasPagar().CdsContasPagar;
    l.close();
    // ConsultaLista ends where a sort clause can be appended. Ordering by key puts instalment 10
    // in row 0 and 11 in row 1 for the checks below.
    l.setCommandText(CP::ConsultaLista() + QStringLiteral("ORDER BY pag.id_conta_pagar"));
    l.open();
    ASSERT_EQ(l.recordCount(), 2);
    EXPECT_EQ(l.valueAt(0, l.indexOf(QStringLiteral("VALOR_A_PAGAR"))).toCurrency(), R("65.45"));
    EXPECT_EQ(l.valueAt(1, l.indexOf(QStringLiteral("VALOR_A_PAGAR"))).toCurrency(), R("100"));
    l.close();
}

namespace {

class NovosPagar : public ContasPagar {
protected:
    // Builds a save for supplier 5, inserted by the base fixture, with the total split by
    // parcelamento::Gera into n instalments.
    static contas::NovoLancamento lancamento(const char* total, const char* n) {
        auto ps = parcelamento::Gera({.total = R(total),
                                      .parcelas = QString::fromLatin1(n),
                                      .carencia = QStringLiteral("0"),
                                      .espacamento = QStringLiteral("30"),
                                      .emissao = {2025, 1, 10}},
                                     {});
        // Only the first instalment gets a discount, so the test can see that it is stored there
        // and not copied to the others.
        ps.front().desconto = R("1");
        return {.idPessoa = 5,
                .dataEmissao = QDate(2025, 1, 10),
                .historico = QStringLiteral("ALUGUEL"),
                .parcelas = ps};
    }
};

}  // namespace

TEST_F(NovosPagar, OneSaveSharesOneKeyWithConsecutiveEntries) {
    // Puts user 1 in the session with login switched on; the log_usuarios rows counted at the end
    // are written under it.
    AmbSessao().AMB_Login = ChaveLogin::Ligado;
    AmbSessao().AMB_IdUsuario = 1;
    // Takes key and entry number 10, so the new rows must start at 11 instead of 1.
    parcela("0");
    {
        test::GravacaoAberta t;
        // Returns the key shared by the instalments of this save, which equals the key of the
        // first one.
        EXPECT_EQ(CP::GravaNovosLancamentos(lancamento("100", "3"), t.connection()), 11);
        t.commit();
    }
    // Joins a row into one text to compare at once. The 'N' stands in for NULL, which would
    // otherwise blank the whole text, so the closing "NNNN" means that the paid amount, id_modulo,
    // group and document type were left empty.
    db::Query q(QStringLiteral(
        "SELECT id_conta_pagar || ' ' || lancamento || ' ' || numero_parcela || '/' || "
        "numero_parcelas || ' ' || valor || ' ' || COALESCE(desconto, 'N') || ' ' || situacao || "
        "' ' || modulo || ' ' || COALESCE(valor_pago, 'N') || COALESCE(id_modulo, 'N') || "
        "COALESCE(id_grupo_contas_pagar, 'N') || COALESCE(id_tipo_documento, 'N') FROM "
        "contas_pagar WHERE id_contas_pagar = 11 ORDER BY lancamento"));
    q.exec();
    QStringList l;
    while (q.next()) l << q.value(0).toString();
    // 100 in three parts is 33.33 twice, and the last takes the odd cent: 33.33 + 33.33 + 33.34 =
    // 100. A missing discount is stored as 0.00, not as NULL.
    EXPECT_EQ(l, (QStringList{QStringLiteral("11 11 1/3 33.33 1.00 A CPAGA NNNN"),
                              QStringLiteral("12 12 2/3 33.33 0.00 A CPAGA NNNN"),
                              QStringLiteral("13 13 3/3 33.34 0.00 A CPAGA NNNN")}));
    // The prefix stops after the first digit, so it matches entries 11, 12 and 13: one log row for
    // each instalment.
    EXPECT_EQ(linhas(QStringLiteral("log_usuarios WHERE descricao STARTING WITH 'NOVO "
                                    "LANÇAMENTO DE CONTAS A PAGAR, LANÇAMENTO:1'")),
              3);
}

TEST_F(NovosPagar, TwoWorkstationsSavingAtOnceNeverRepeatAnEntryNumber) {
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    test::GravacaoAberta primeira;
    // Saved but not committed, so the other connection cannot see these three entry numbers yet.
    CP::GravaNovosLancamentos(lancamento("100", "3"));
    auto deOutra = std::async(std::launch::async, [&] {
        db::transact(outra, [&] { CP::GravaNovosLancamentos(lancamento("50", "2"), outra); });
    });
    // The second save must be seen waiting on a statement that mentions controle before the
    // commit. Otherwise the two saves might simply have run one after the other and proved
    // nothing.
    EXPECT_TRUE(test::AguardaOutraConexaoBloqueada(monitor, QStringLiteral("controle")));
    primeira.commit();
    // Waits for the second save, and rethrows here any exception raised on its thread. It has to
    // follow the commit, which is what lets that save go on.
    deOutra.get();
    // 3 + 2 = 5 instalments with five different entry numbers and five different keys, but two
    // shared keys, one for each save.
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) || ' ' || COUNT(DISTINCT lancamento) || ' "
                                     "' || COUNT(DISTINCT id_conta_pagar) || ' ' || COUNT(DISTINCT "
                                     "id_contas_pagar) FROM contas_pagar"))
                  .toString(),
              QStringLiteral("5 5 5 2"));
}
