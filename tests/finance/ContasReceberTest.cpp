/*
 * Exercises the receivables side against a real database: undoing one receipt, cancelling or
 * deleting a whole instalment, handing out entry numbers, and the lists shown on screen. Most
 * tests build instalment 10 and its receipt rows by hand, add the money rows those receipts would
 * have produced, run the operation, and read the tables back as text or row counts. Nothing in the
 * helpers ties these rows together, so each test must keep totals, dates and values consistent
 * itself. Near-identical decoy rows show that an operation touches only what belongs to it. The
 * numbering test adds connections and a thread, and the last test reads only field definitions.
 */
#include <future>

#include "core/Caixa.h"
#include "finance/cheques_cards/DataModuleLancamentosCartoes.h"
#include "finance/commissions/DataModuleComissoes.h"
#include "finance/payables/DataModuleContasPagar.h"
#include "finance/receivables/DataModuleContasReceber.h"
#include "finance/receivables/Recebimento.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "tests/finance/FinanceiroFixture.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/Gravacao.h"

using namespace fin;
using db::Currency;
using CR = TDmContasReceber;

namespace {

// Returned when a deletion leaves other receipts behind while a fine or interest residue was still
// owed and had to be zeroed. It is compared in full, so a change of one letter in the production
// text fails the test.
const QString kResiduo = QStringLiteral(
    "Existe um residual de multa e/ou juros a receber, como não é possível calcular o valor pelo "
    "fato de existerem outros recebimentos, o residual de multa e/ou juros a receber foram "
    "zerados, caso verifique alguma inconsistência sugerimos que exclua também os outros "
    "recebimentos desse lançamento para que os cálculos sejam mais precisos.");

// The instalment and receipt helpers are fixed on instalment 10, so a test holds one such
// instalment at a time. Call parcela before recebimento, because receipts refer to the instalment
// through a foreign key.
class ContasReceber : public Financeiro {
protected:
    // Instalment 10 of 100,00 due 01/03, with what its receipts added.
    void parcela(const char* recebido, const char* juros = "0", const char* aReceberJuros = "0",
                 const char* situacao = "A", const char* ultimo = "2025-03-10") {
        // The amounts are pasted unquoted into the SQL, so they must be plain numbers with a
        // decimal point, such as 1.50. The last receipt date is filled in even when the received
        // amount is 0. No seller is set, so tests that need a commission's seller add one
        // afterwards.
        sql(QStringLiteral("INSERT INTO contas_receber (id_conta_receber, lancamento, valor, "
                           "data_vencimento, id_cliente, situacao, modulo, valor_recebido, "
                           "juros_recebido, multa_recebida, valor_a_receber_juros, "
                           "valor_a_receber_multa, data_ultimo_recebimento, desconto, acrescimo, "
                           "multa, juros) VALUES (10, 1, 100, '2025-03-01', 7, '%1', 'CRECE', %2, "
                           "%3, 0, %4, 0, '%5', 0, 0, 0, 0)")
                .arg(QLatin1String(situacao), QLatin1String(recebido), QLatin1String(juros),
                     QLatin1String(aReceberJuros), QLatin1String(ultimo)));
    }
    // Writes the receipt row alone: the instalment's totals do not move and no cash, bank, cheque
    // or card row appears. A test passes the already summed amount to parcela and inserts the
    // matching money row separately.
    void recebimento(qint64 id, const char* data, const char* valor, const char* forma,
                     const char* juros = "0") {
        // The id gets its own arg call because the overload taking several values accepts only
        // strings. That first call fills %1, the lowest marker, and the second fills %2 to %5 in
        // order.
        sql(QStringLiteral("INSERT INTO recebimentos_contas_receber (id_recebimento_conta_receber, "
                           "id_conta_receber, data, valor, forma_pagamento, juros_recebido, "
                           "multa_recebida) VALUES (%1, 10, '%2', %3, '%4', %5, 0)")
                .arg(id)
                .arg(QLatin1String(data), QLatin1String(valor), QLatin1String(forma),
                     QLatin1String(juros)));
    }
    // Goes through the production cash insert instead of raw SQL, so the row has the shape the
    // application writes. Passing another idModulo makes a decoy that differs from a real match
    // only in the instalment it belongs to.
    void caixaCrece(const char* data, const char* valor, qint64 idModulo = 10) {
        TVOCaixa l;
        l.Descricao = QStringLiteral("Recebimento");
        l.Data = QDate::fromString(QString::fromLatin1(data), Qt::ISODate);
        l.Valor = R(valor);
        l.Modulo = QStringLiteral("CRECE");
        l.DC = QStringLiteral("C");
        l.IdModulo = int(idModulo);
        test::Grava([&] { core::InsereLancamentoCaixa(l); });
    }
    // Joins seven columns into one text so that a single comparison checks them all. Positions
    // matter to callers that cut it with section: 0 is the received amount, 5 the situation and 6
    // the last receipt date. Concatenating a null makes the whole text null, hence the '-' for a
    // date that has been cleared.
    QString estado() {
        return escalar(QStringLiteral("SELECT valor_recebido || '|' || juros_recebido || '|' || "
                                      "multa_recebida || '|' || valor_a_receber_juros || '|' || "
                                      "valor_a_receber_multa || '|' || situacao || '|' || "
                                      "COALESCE(CAST(data_ultimo_recebimento AS VARCHAR(10)), '-') "
                                      "FROM contas_receber WHERE id_conta_receber = 10"))
            .toString();
    }
};

}  // namespace

// The receipt has an exact twin in cash, plus three rows that each differ from it in one respect:
// day, value or instalment. A deletion matching on fewer columns, or removing all matches instead
// of one, changes the counts below.
TEST_F(ContasReceber, DeletingTheOnlyCashReceiptRemovesExactlyItsCashRow) {
    parcela("50", "0", "0", "Q");
    recebimento(1, "2025-03-10", "50", "DIN");
    caixaCrece("2025-03-10", "50");
    caixaCrece("2025-03-10", "50");  // another receipt's row: same value and day
    caixaCrece("2025-03-11", "50");
    caixaCrece("2025-03-10", "40");
    caixaCrece("2025-03-10", "50", 11);
    test::Grava([&] {
        TdmComissoes::GeraComissao({.idVendedor = 3,
                                    .data = QDate(2025, 3, 1),
                                    .valor = R("2"),
                                    .modulo = dominio::Modulo::ContaReceber,
                                    .idModulo = 10,
                                    .situacao = dominio::SituacaoComissao::APagar,
                                    .documento = QStringLiteral("D"),
                                    .valorTotal = R("100")});
    });

    // An empty result means the receipt was removed with nothing to tell the user. Warnings come
    // back as the returned text, while refusals are raised as errors.
    test::Grava([&] { EXPECT_EQ(recebimento::ExcluiRecebimento(1), QString()); });
    EXPECT_EQ(estado(), QStringLiteral("0.00|0.00|0.00|0.00|0.00|A|-"));
    EXPECT_EQ(linhas(QStringLiteral("recebimentos_contas_receber")), 0);
    // Five cash rows were inserted and one must go, leaving four.
    EXPECT_EQ(linhas(QStringLiteral("caixa")), 4);
    // Of the two identical rows one has to survive, which also proves that the row removed was one
    // of that pair and not a decoy.
    EXPECT_EQ(linhas(QStringLiteral("caixa WHERE id_modulo = 10 AND valor = 50 AND "
                                    "data = '2025-03-10'")),
              1);
    EXPECT_EQ(TdmComissoes::GetSituacaoComissao(10, QStringLiteral("CRECE")), QStringLiteral("P"));
}

// The instalment's 80 is 30 from receipt 1 plus 50 from receipt 2, and the 2 of interest came with
// receipt 2. Another 1.50 of interest is still owed, which is what triggers the warning.
TEST_F(ContasReceber, DeletingOneOfTwoReceiptsWarnsOfTheResidueAndKeepsTheOtherDate) {
    parcela("80", "2", "1.50", "A", "2025-03-20");
    recebimento(1, "2025-03-05", "30", "CON");
    recebimento(2, "2025-03-20", "50", "DIN", "2");
    core::InsereLancamentoConta({.idLancamentoConta = 1,
                                 .idConta = 1,
                                 .dc = dominio::DebitoCredito::Credito,
                                 .data = QDate(2025, 3, 20),
                                 .historico = QStringLiteral("Recebimento"),
                                 .valor = R("50"),
                                 .modulo = dominio::Modulo::ContaReceber,
                                 .idModulo = 10});
    caixaCrece("2025-03-20", "50");
    test::Grava([&] {
        TdmComissoes::GeraComissao({.idVendedor = 3,
                                    .data = QDate(2025, 3, 1),
                                    .valor = R("2"),
                                    .modulo = dominio::Modulo::ContaReceber,
                                    .idModulo = 10,
                                    .situacao = dominio::SituacaoComissao::Quitada,
                                    .documento = QStringLiteral("D"),
                                    .valorTotal = R("100")});
    });

    test::Grava([&] { EXPECT_EQ(recebimento::ExcluiRecebimento(2), kResiduo); });
    // Removing receipt 2 gives 80 - 50 = 30 received and 2 - 2 = 0 interest. The owed 1.50 is
    // zeroed rather than recalculated, and the last receipt date falls back from 20 March to 5
    // March, the day of the receipt that remains.
    EXPECT_EQ(estado(), QStringLiteral("30.00|0.00|0.00|0.00|0.00|A|2025-03-05"));
    // The bank row of the same instalment, value and day belongs to no cash receipt.
    EXPECT_EQ(linhas(QStringLiteral("caixa")), 0);
    EXPECT_EQ(saldoConta(1), R("50"));
    // A commission already settled keeps its situation when a receipt is undone, unlike the APagar
    // one in the previous test, which reads P afterwards.
    EXPECT_EQ(TdmComissoes::GetSituacaoComissao(10, QStringLiteral("CRECE")), QStringLiteral("Q"));

    // Receipt 1 was paid by CON, yet no bank row of 30 was ever inserted for it. The deletion
    // still returns no text, so a missing bank row goes unreported, whereas a missing cheque or
    // card row produces a warning.
    EXPECT_EQ(test::Grava([&] { return recebimento::ExcluiRecebimento(1); }),
              QString());  // nothing owed any more
    EXPECT_EQ(estado(), QStringLiteral("0.00|0.00|0.00|0.00|0.00|A|-"));
    // The receipt is gone by now, so a second attempt must be refused instead of subtracting its
    // value again. Id 0, which matches no receipt, ends in the same message.
    EXPECT_EQ(erroDe([] { test::Grava([] { recebimento::ExcluiRecebimento(1); }); }),
              QStringLiteral("Esse recebimento já foi excluído por outra estação."));
    EXPECT_EQ(erroDe([] { test::Grava([] { recebimento::ExcluiRecebimento(0); }); }),
              QStringLiteral("Esse recebimento já foi excluído por outra estação."));
}

TEST_F(ContasReceber, BankChequeAndCardReceiptsUndoTheirRowOrWarn) {
    // The 430 covers the five receipts this test adds and deletes in turn: 30 + 4 x 100. The last
    // check relies on it coming down to exactly zero.
    parcela("430");
    recebimento(1, "2025-03-10", "30", "CON");
    core::InsereLancamentoConta({.idLancamentoConta = 1,
                                 .idConta = 1,
                                 .dc = dominio::DebitoCredito::Credito,
                                 .data = QDate(2025, 3, 10),
                                 .historico = QStringLiteral("Recebimento"),
                                 .valor = R("30"),
                                 .modulo = dominio::Modulo::ContaReceber,
                                 .idModulo = 10});
    test::Grava([&] { EXPECT_EQ(recebimento::ExcluiRecebimento(1), QString()); });
    // The 30 credited to the account is taken back together with the receipt.
    EXPECT_EQ(saldoConta(1), Currency());

    recebimento(2, "2025-03-10", "100", "CHE");
    sql(
        QStringLiteral("INSERT INTO cheques_recebidos (id_cheque_recebido, codigo, data, valor, "
                       "situacao, modulo, id_modulo) VALUES (1, 1, '2025-03-10', 100, 'A', "
                       "'CRECE', 10)"));
    test::Grava([&] { EXPECT_EQ(recebimento::ExcluiRecebimento(2), QString()); });
    EXPECT_EQ(linhas(QStringLiteral("cheques_recebidos")), 0);
    // No cheque row is inserted this time, so the deletion finds nothing to undo. It warns but
    // still removes the receipt, since its 100 has to be gone from the total at the end.
    recebimento(3, "2025-03-10", "100", "CHE");
    test::Grava([&] {
        EXPECT_EQ(
            recebimento::ExcluiRecebimento(3),
            QStringLiteral("O cheque recebido não foi encontrado, provalvemente foi excluído ou "
                           "várias parcelas foram quitadas utilizando um único cheque."));
    });

    // A card receipt written before receipts kept their card rows' key: its rows are found by
    // instalment, date and sum, all three of them, and another run of the same day stays.
    sql(
        QStringLiteral("INSERT INTO cartoes (id_cartao, nome, ai, quitar, local_credito) "
                       "VALUES (1, 'VISTA', 'A', 'N', 'CAI')"));
    // 100 does not divide evenly by three: equal parts of 33.33 would add up to 99.99. The rows
    // take their values from the split so that their sum can meet the receipt's 100.
    const auto ps = TdmLancamentosCartoes::DivideParcelas(R("100"), 3, Currency(), Currency(),
                                                          QStringLiteral("S"));
    // Writes a run of two card rows with consecutive ids starting at primeira. The inner ps hides
    // the outer one and holds the split of this run's own total.
    const auto cartao = [&](int primeira, const char* total) {
        const auto ps = TdmLancamentosCartoes::DivideParcelas(R(total), 2, Currency(), Currency(),
                                                              QStringLiteral("S"));
        test::Grava([&] {
            for (int i = 0; i < 2; ++i)
                TdmLancamentosCartoes::GeraLancamento({.idLancamentoCartao = primeira + i,
                                                       .idCartao = 1,
                                                       .data = QDate(2025, 3, 10),
                                                       .valor = ps[i].Valor,
                                                       .modulo = dominio::Modulo::ContaReceber,
                                                       .idModulo = 10,
                                                       .numeroParcelas = 2,
                                                       .parcela = i + 1,
                                                       .tarifaR = ps[i].TarifaR,
                                                       .tarifaP = ps[i].TarifaP});
        });
    };
    // The decoy run: rows 1 and 2 share the instalment and day of the real run and differ from it
    // only in their sum, 60 against 100.
    cartao(1, "60");
    // The run that belongs to the receipt takes ids 3 to 5, right after the decoy's.
    test::Grava([&] {
        for (int i = 0; i < 3; ++i)
            TdmLancamentosCartoes::GeraLancamento({.idLancamentoCartao = i + 3,
                                                   .idCartao = 1,
                                                   .data = QDate(2025, 3, 10),
                                                   .valor = ps[i].Valor,
                                                   .modulo = dominio::Modulo::ContaReceber,
                                                   .idModulo = 10,
                                                   .numeroParcelas = 3,
                                                   .parcela = i + 1,
                                                   .tarifaR = ps[i].TarifaR,
                                                   .tarifaP = ps[i].TarifaP});
    });
    recebimento(4, "2025-03-10", "100", "CAR");
    EXPECT_EQ(test::Grava([&] { return recebimento::ExcluiRecebimento(4); }), QString());
    // Rows 3 to 5 went as a group, and the run of 60 is intact.
    EXPECT_EQ(escalar(QStringLiteral("SELECT LIST(id_lancamento_cartao, ' ') FROM "
                                     "lancamentos_cartoes"))
                  .toString(),
              QStringLiteral("1 2"));
    // Another card receipt of 100, but only the run of 60 is left. Its sum does not match, so the
    // deletion has to warn and leave both rows alone.
    recebimento(5, "2025-03-10", "100", "CAR");
    EXPECT_EQ(test::Grava([] { return recebimento::ExcluiRecebimento(5); }),
              QStringLiteral("O lançcamento de cartão não foi encontrado, provalvemente foi "
                             "excluído ou várias parcelas foram quitadas utilizando um lançamento "
                             "de cartão."));
    EXPECT_EQ(linhas(QStringLiteral("lancamentos_cartoes")), 2);
    // 430 less all five receipts, including the two whose money row was not found.
    EXPECT_EQ(estado().section(QLatin1Char('|'), 0, 0), QStringLiteral("0.00"));
}

// Simulates a receipt whose instalment has disappeared. The deletion must fail without leaving
// half its work behind, so both the cash row and the receipt are counted afterwards.
TEST_F(ContasReceber, ReceiptOfAVanishedInstalmentFailsAsAWhole) {
    parcela("50");
    recebimento(1, "2025-03-10", "50", "DIN");
    caixaCrece("2025-03-10", "50");
    sql(
        QStringLiteral("ALTER TABLE recebimentos_contas_receber DROP CONSTRAINT "
                       "FK_RECEBIMENTOS_CR_1"));
    // This works only because the constraint was dropped first; with it in place the receipt would
    // hold on to its instalment.
    sql(QStringLiteral("DELETE FROM contas_receber"));
    {
        // This outer write is never committed, and its block closes before the counts below, so
        // they show what remains after the failure.
        test::GravacaoAberta t;
        EXPECT_EQ(erroDe([] { test::Grava([] { recebimento::ExcluiRecebimento(1); }); }),
                  QStringLiteral("O lançamento de contas a receber não foi encontrado."));
    }
    EXPECT_EQ(linhas(QStringLiteral("caixa")), 1);
    EXPECT_EQ(linhas(QStringLiteral("recebimentos_contas_receber")), 1);
}

TEST_F(ContasReceber, NotesAndEntryNumbers) {
    // With no instalments yet, numbering starts at 1.
    EXPECT_EQ(CR::ProximoLancamento(), 1);
    parcela("0");
    test::Grava([&] { CR::GravaObservacoes(10, QStringLiteral("LIGAR ANTES")); });
    EXPECT_EQ(CR::GetObservacoes(10), QStringLiteral("LIGAR ANTES"));
    // An instalment that does not exist gives an empty note, not an error.
    EXPECT_EQ(CR::GetObservacoes(99), QString());
    // The second argument is the instalment to leave out of the search. Entry 1 belongs to
    // instalment 10, so it counts as taken for instalment 11 but not for 10 itself, which lets a
    // row keep its own number.
    EXPECT_TRUE(CR::LancamentoExiste(1, 11));
    EXPECT_FALSE(CR::LancamentoExiste(1, 10));
    test::Grava([&] {
        EXPECT_EQ(CR::ProximoLancamento(), 2);
        sql(
            QStringLiteral("INSERT INTO contas_receber (id_conta_receber, lancamento, "
                           "id_contas_receber) VALUES (11, 2, 11)"));
        // The row numbered 2 was inserted inside this same write, and the next number already
        // takes it into account.
        EXPECT_EQ(CR::ProximoLancamento(), 3);
        // One above the 11 stored by the row just inserted.
        EXPECT_EQ(CR::ProximoIdLote(), 12);
    });
}

// A workstation asking for an entry number while another holds one waits until that one
// commits, then gets the following number: never the same one.
TEST_F(ContasReceber, TwoWorkstationsNeverGetTheSameEntryNumber) {
    // The second workstation needs its own connection to compete with the fixture's. The monitor
    // is a third one, so that watching for the wait depends on neither of the two contenders.
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    // Must be open before the number is asked for, because the number stays reserved only for as
    // long as this write lasts.
    test::GravacaoAberta primeira;
    const qint64 meu = CR::ProximoLancamento();
    // launch::async forces a real thread. A deferred call would not start until get, after the
    // first write had committed, and the two would never compete.
    auto deOutra = std::async(std::launch::async, [&] {
        return db::transact(outra, [&] {
            const qint64 n = CR::ProximoLancamento(outra);
            db::Query::execute(QStringLiteral("INSERT INTO contas_receber (id_conta_receber, "
                                              "lancamento) VALUES (2, :n)"),
                               {{QStringLiteral("n"), n}}, outra);
            return n;
        });
    });
    // Proves that the other side is really waiting before the first one commits; otherwise the
    // numbers could come out right merely because the calls ran one after the other. It is an
    // EXPECT because an early return would destroy deOutra first, and its destructor could then
    // wait for a thread that is itself waiting for primeira.
    EXPECT_TRUE(test::AguardaOutraConexaoBloqueada(monitor, QStringLiteral("controle")));
    sql(QStringLiteral("INSERT INTO contas_receber (id_conta_receber, lancamento) VALUES (1, %1)")
            .arg(meu));
    // Releases the waiting thread, which then finds entry 1 stored and takes 2.
    primeira.commit();
    EXPECT_EQ(meu, 1);
    // get also rethrows anything that failed in the other thread, so an error there shows up here.
    EXPECT_EQ(deOutra.get(), 2);
}

// Three rows cover the cases: open with nothing received, settled, and open but partly received
// with a discount. The two added rows fall due in 2099, so no late charge can blur their figures.
TEST_F(ContasReceber, ListShowsTheAmountDueOnlyForOpenRows) {
    parcela("0", "0", "0", "A");
    sql(
        QStringLiteral("INSERT INTO contas_receber (id_conta_receber, lancamento, valor, "
                       "data_vencimento, situacao, valor_recebido) VALUES (11, 2, 70, "
                       "'2099-01-01', 'Q', 70)"));
    sql(
        QStringLiteral("INSERT INTO contas_receber (id_conta_receber, lancamento, valor, "
                       "data_vencimento, situacao, valor_recebido, desconto) VALUES (12, 3, 70, "
                       "'2099-01-01', 'A', 20, 5)"));
    db::DataSet& ds = *DmContasReceber().CdsContasReceber;
    // The list's own filter on id -1 matches none of these rows. Swapping it for an ORDER BY
    // brings them all in, in id order, which the first and next steps below rely on. If the
    // filter's wording changes, the replacement does nothing and the record count fails.
    ds.setCommandText(QString(ds.commandText())
                          .replace(QStringLiteral("WHERE rec.id_conta_receber = -1"),
                                   QStringLiteral("ORDER BY rec.id_conta_receber")));
    ds.open();
    // An ASSERT, since the reads below make sense only if all three rows are present.
    ASSERT_EQ(ds.recordCount(), 3);
    ds.first();
    EXPECT_EQ(ds.field(QStringLiteral("VALOR_A_RECEBER")).asCurrency(), R("100"));  // no charges
    EXPECT_EQ(ds.field(QStringLiteral("NOME_CLIENTE")).asString(), QStringLiteral("BETO"));
    ds.next();
    EXPECT_EQ(ds.field(QStringLiteral("VALOR_A_RECEBER")).asCurrency(), Currency());
    // The two trailing spaces are part of the value the query returns, and the comparison does not
    // trim them.
    EXPECT_EQ(ds.field(QStringLiteral("SITUACAO_EXTENSO")).asString(), QStringLiteral("Quitado  "));
    ds.next();
    // 70 less 20 received less 5 discount is 45.
    EXPECT_EQ(ds.field(QStringLiteral("VALOR_A_RECEBER")).asCurrency(), R("45"));
    ds.close();
}

// A partly received instalment of seller 3 with a row of every kind its receipts write, and
// rows of another instalment that the reversal must not touch.
TEST_F(ContasReceber, ReversalCancelsOrDeletesTheInstalmentWithItsMoneyRows) {
    // Both operations run inside one test body, so the fixture's setup does not run again between
    // them. That is why each round begins by emptying the tables.
    for (const QString& op : {QStringLiteral("Cancelar"), QStringLiteral("Excluir")}) {
        SCOPED_TRACE(op.toStdString());
        // The order counts: receipts are deleted before the instalments they refer to.
        for (const char* t :
             {"recebimentos_contas_receber", "caixa", "lancamentos_contas", "cheques_recebidos",
              "lancamentos_cartoes", "comissoes", "contas_receber", "cartoes"})
            sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // The 60 received is the sum of the two receipts of 30 below, one in cash and one through
        // the bank.
        parcela("60");
        sql(QStringLiteral(
            "UPDATE contas_receber SET id_vendedor = 3 WHERE id_conta_receber = 10"));
        recebimento(1, "2025-03-10", "30", "DIN");
        recebimento(2, "2025-03-11", "30", "CON");
        caixaCrece("2025-03-10", "30");
        caixaCrece("2025-03-10", "30", 11);
        core::InsereLancamentoConta({.idLancamentoConta = 1,
                                     .idConta = 1,
                                     .dc = dominio::DebitoCredito::Credito,
                                     .data = QDate(2025, 3, 11),
                                     .historico = QStringLiteral("Recebimento"),
                                     .valor = R("30"),
                                     .modulo = dominio::Modulo::ContaReceber,
                                     .idModulo = 10});
        // Neither this cheque nor the card row below has a receipt of its own, so the reversal has
        // to reach them through the instalment's module and id.
        sql(QStringLiteral(
            "INSERT INTO cheques_recebidos (id_cheque_recebido, codigo, data, valor, situacao, "
            "modulo, id_modulo) VALUES (1, 1, '2025-03-10', 10, 'A', 'CRECE', 10)"));
        sql(
            QStringLiteral("INSERT INTO cartoes (id_cartao, nome, ai, quitar, local_credito) "
                           "VALUES (1, 'VISTA', 'A', 'N', 'CAI')"));
        test::Grava([&] {
            TdmLancamentosCartoes::GeraLancamento({.idLancamentoCartao = 1,
                                                   .idCartao = 1,
                                                   .data = QDate(2025, 3, 10),
                                                   .valor = R("10"),
                                                   .modulo = dominio::Modulo::ContaReceber,
                                                   .idModulo = 10,
                                                   .numeroParcelas = 1,
                                                   .parcela = 1});
        });
        sql(
            QStringLiteral("INSERT INTO comissoes (id_comissao, id_vendedor, valor, modulo, "
                           "id_modulo, situacao) VALUES (1, 3, 5, 'CRECE', 10, 'A')"));
        test::Grava([&] { CR::ExcluirCancelar(10, op); });
        EXPECT_EQ(linhas(QStringLiteral("caixa WHERE modulo = 'CRECE'")), 1);  // instalment 11
        // Cash and bank rows are removed by both operations; the two differ in what happens to the
        // rest.
        EXPECT_EQ(linhas(QStringLiteral("lancamentos_contas")), 0);
        EXPECT_EQ(saldoConta(1), Currency());
        // Cancelling keeps the received total and both receipts, and marks the instalment, cheque,
        // card row and commission with C instead of removing them.
        if (op == QStringLiteral("Cancelar")) {
            EXPECT_EQ(estado().section(QLatin1Char('|'), 0, 0), QStringLiteral("60.00"));
            EXPECT_EQ(estado().section(QLatin1Char('|'), 5, 5), QStringLiteral("C"));
            EXPECT_EQ(linhas(QStringLiteral("recebimentos_contas_receber")), 2);
            EXPECT_EQ(escalar(QStringLiteral("SELECT situacao FROM cheques_recebidos")).toString(),
                      QStringLiteral("C"));
            EXPECT_EQ(
                escalar(QStringLiteral("SELECT situacao FROM lancamentos_cartoes")).toString(),
                QStringLiteral("C"));
            EXPECT_EQ(escalar(QStringLiteral("SELECT situacao FROM comissoes")).toString(),
                      QStringLiteral("C"));
            // Cancelling again runs the reversal again and stays cancelled.
            test::GravacaoAberta t;
            // The instalment's cash and bank rows are already gone at this point, so the second
            // run must cope with finding none.
            CR::ExcluirCancelar(10, op);
            t.commit();
            EXPECT_EQ(estado().section(QLatin1Char('|'), 5, 5), QStringLiteral("C"));
        } else {
            // Deleting leaves no trace of the instalment: its receipts, cheque, card row and
            // commission go with it.
            for (const char* t : {"contas_receber", "recebimentos_contas_receber",
                                  "cheques_recebidos", "lancamentos_cartoes", "comissoes"})
                EXPECT_EQ(linhas(QString::fromLatin1(t)), 0) << t;
        }
    }
}

TEST_F(ContasReceber, ReversalRefusesAMissingInstalmentAndCancelsTheCommissionOfAnUnreceivedOne) {
    {
        test::GravacaoAberta t;
        EXPECT_EQ(erroDe([] { CR::ExcluirCancelar(99, QStringLiteral("Excluir")); }),
                  QStringLiteral("Lançamento de contas a receber não encontrado."));
    }
    // Nothing received: no money row is looked at, but the commission still goes.
    parcela("0");
    sql(QStringLiteral("UPDATE contas_receber SET id_vendedor = 3 WHERE id_conta_receber = 10"));
    // The commission starts as P here and as A in the previous test, so cancelling is checked from
    // both situations.
    sql(
        QStringLiteral("INSERT INTO comissoes (id_comissao, id_vendedor, valor, modulo, "
                       "id_modulo, situacao) VALUES (1, 3, 5, 'CRECE', 10, 'P')"));
    test::Grava([&] { CR::ExcluirCancelar(10, QStringLiteral("Cancelar")); });
    EXPECT_EQ(escalar(QStringLiteral("SELECT situacao FROM comissoes")).toString(),
              QStringLiteral("C"));
}

// Both sides' lists are set up by one piece over each side's words: a side that got the other's
// caption, or lost its amount owed, shows it on the screen.
TEST(LadosContas, EachSideCaptionsItsListsInItsOwnWords) {
    // These are the four lists under test, the main one and the one for settling several
    // instalments on each side. None is opened, as captions and flags are read from the field
    // definitions alone.
    db::DataSet& pagar = *DmContasPagar().CdsContasPagar;
    db::DataSet& receber = *DmContasReceber().CdsContasReceber;
    db::DataSet& pagarVarias = *DmContasPagar().CdsQuitaVarias;
    db::DataSet& receberVarias = *DmContasReceber().CdsQuitaVarias;
    // Each case pairs a list with a column and its expected caption. Captions vary by list as well
    // as by side: DATA_EMISSAO is "D.Emissão" in the main payables list but "Data Emissão" in the
    // one for settling several.
    const struct {
        db::DataSet& ds;
        const char *campo, *rotulo;
    } casos[] = {
        {pagar, "VALOR", "Valor"},
        {pagar, "VALOR_PAGO", "Valor Pago"},
        {pagar, "VALOR_A_PAGAR", "Valor a Pagar"},
        {pagar, "DATA_ULTIMO_PAGAMENTO", "D.Últ.Pagamento"},
        {pagar, "RAZAO_FORNECEDOR", "R.Social/Nome do Fornecedor"},
        {pagar, "DATA_EMISSAO", "D.Emissão"},
        {receber, "VALOR", "Valor da Parcela"},
        {receber, "VALOR_RECEBIDO", "Valor Recebido"},
        {receber, "VALOR_A_RECEBER", "Valor a Receber"},
        {receber, "DATA_ULTIMO_RECEBIMENTO", "D.Último Recebimento"},
        {receber, "NOME_CLIENTE", "Nome/Razão Social do Cliente"},
        {receber, "SITUACAO_EXTENSO", "Situação"},
        {pagarVarias, "VALOR_PAGO", "Valor Pago"},
        {pagarVarias, "VALOR_A_PAGAR", "Valor a Pagar"},
        {pagarVarias, "DATA_EMISSAO", "Data Emissão"},
        {receberVarias, "VALOR_RECEBIDO", "Valor Recebido"},
        {receberVarias, "VALOR_A_RECEBER", "Valor a Receber"},
        {receberVarias, "ACRESCIMO", "Acréscimo(R$)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        // The captions contain accented letters and must be decoded as UTF-8; Latin-1 would garble
        // them. Column names are plain ASCII, so either decoding would do.
        EXPECT_EQ(c.ds.def(QString::fromLatin1(c.campo)).label, QString::fromUtf8(c.rotulo));
    }
    // The amounts common to both sides must carry the currency flag in all four lists.
    for (db::DataSet* ds : {&pagar, &receber, &pagarVarias, &receberVarias})
        for (const char* campo : {"VALOR", "DESCONTO", "ACRESCIMO"})
            EXPECT_TRUE(ds->def(QString::fromLatin1(campo)).currency) << campo;
    // Each side has its own id column as key, checked here on one main list and one list for
    // settling several.
    EXPECT_TRUE(pagar.def(QStringLiteral("ID_CONTA_PAGAR")).key);
    EXPECT_TRUE(receberVarias.def(QStringLiteral("ID_CONTA_RECEBER")).key);
}
