/*
 * Exercises the cash rows and the bank account entries against a real schema. Cash rows are
 * written and deleted inside a transaction the caller opens, while bank entries are also written
 * without one. A bank entry carries a signed amount, and writing, changing or deleting it moves
 * the stored balance of its account, which the tests compare with hand-worked figures or with the
 * sum of the entries. The last two tests write to one account from several connections, to show
 * that writers wait for each other and that no entry is missing from the balance.
 */
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <stdexcept>

#include "core/Caixa.h"
#include "core/Falha.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/ErroDe.h"
#include "tests/support/Gravacao.h"
#include "tests/support/SchemaDatabase.h"

using namespace core;
using db::Currency;

namespace {

// The parse result is dereferenced unchecked, so the text must be a valid amount, with a comma
// before the decimals as in "12,34".
Currency R(const char* texto) {
    return *Currency::parse(QString::fromUtf8(texto));
}

const QDate kDia(2025, 6, 4);

// Runs on the shared connection unless given another, so inside an open transaction there it also
// sees rows not yet committed.
db::Value escalar(const QString& sql, db::Connection& c = db::Connection::instance()) {
    db::Query q(sql, c);
    return q.scalar();
}

// The table name is pasted into the statement because SQL takes no parameter in that place; pass
// literals.
int linhas(const char* tabela) {
    return int(
        escalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).toInt());
}

// Adds up the entries themselves, as a check independent of RetornaSaldoConta, which reads the
// balance stored on the account.
Currency somaConta(int idConta) {
    return escalar(QStringLiteral("SELECT SUM(valor) FROM lancamentos_contas WHERE id_conta = %1")
                       .arg(idConta))
        .toCurrency();
}

// Fills just the fields the tests share. The keys of customer, supplier and document keep their
// defaults, which are stored as NULL, unless a test sets them.
TVOCaixa lancamento(const QString& descricao, const char* valor, const char* dc) {
    TVOCaixa l;
    l.Descricao = descricao;
    l.Data = kDia;
    l.Valor = R(valor);
    l.Modulo = QStringLiteral("CAIXA");
    l.DC = QString::fromLatin1(dc);
    return l;
}

// A bank entry of the day on the account itself, with a history of "h".
LancamentoConta entrada(qint64 id, qint64 idConta, const char* valor,
                        dominio::DebitoCredito dc = dominio::DebitoCredito::Credito) {
    return {.idLancamentoConta = id,
            .idConta = idConta,
            .dc = dc,
            .data = kDia,
            .historico = QStringLiteral("h"),
            .valor = R(valor)};
}

// Googletest builds a new fixture, and with it a new banco, for each test, so keys start again at
// 1 and the balances at 0 and 55. The 55 of account 2 has no entries behind it on purpose: it
// shows whether a write moves the balance by a difference or replaces it with the sum.
class Caixa : public testing::Test {
protected:
    void SetUp() override {
        db::Query::execute(QStringLiteral(
            "INSERT INTO contas (id_conta, codigo, apelido, saldo) VALUES (1, 1, 'Principal', 0)"));
        db::Query::execute(QStringLiteral(
            "INSERT INTO contas (id_conta, codigo, apelido, saldo) VALUES (2, 2, 'Outra', 55)"));
    }
    test::SchemaDatabase banco;
};

}  // namespace

TEST_F(Caixa, CashRowsTakeTheNextKeyCutTheTextAndStoreNoneAsNull) {
    // The customer has to exist first: the cash table refuses the key of an unknown one, as the
    // next test shows with 404.
    db::Query::execute(
        QStringLiteral("INSERT INTO clientes (id_cliente, codigo, nome) VALUES (7, 7, 'C')"));
    db::Query::execute(QStringLiteral(
        "INSERT INTO fornecedores (id_fornecedor, codigo, razao) VALUES (9, 9, 'F')"));

    // Ten characters more than the 50 that are stored; the description is cut without an error.
    TVOCaixa a = lancamento(QString(60, QLatin1Char('x')), "12,34", "D");
    a.IdCaixa = 500;  // not read
    // Both -1 here and 0 in the third row mean no supplier, and both must reach the table as NULL.
    a.IdFornecedor = -1;
    a.Documento = QStringLiteral("NF 1");
    test::Grava([&] { InsereLancamentoCaixa(a); });
    TVOCaixa b = lancamento(QStringLiteral("Venda à vista"), "0,01", "C");
    b.IdCliente = 7;
    b.IdFornecedor = 9;
    b.IdModulo = 31;
    b.Modulo = QStringLiteral("VVIST");
    test::Grava([&] { InsereLancamentoCaixa(b); });
    test::Grava([&] {
        InsereLancamentoCaixa(lancamento(QStringLiteral("c"), "1", "C"));  // IdFornecedor 0
    });

    db::Query q(
        QStringLiteral("SELECT id_caixa, descricao, data, valor, modulo, dc, id_cliente, "
                       "id_fornecedor, documento, id_modulo FROM caixa ORDER BY id_caixa"));
    q.exec();
    ASSERT_TRUE(q.next());
    // The key is the next free one, 1, and not the 500 set on the object.
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toString(), QString(50, QLatin1Char('x')));
    EXPECT_EQ(q.value(2).toDate(), kDia);
    // A cash row keeps its amount positive even when it is a debit; the direction is in dc alone.
    // Bank entries differ: their stored amount carries the sign.
    EXPECT_EQ(q.value(3).toCurrency(), R("12,34"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("CAIXA"));
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("D"));
    EXPECT_TRUE(q.value(6).isNull());
    EXPECT_TRUE(q.value(7).isNull());
    EXPECT_EQ(q.value(8).toString(), QStringLiteral("NF 1"));
    EXPECT_TRUE(q.value(9).isNull());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("Venda à vista"));
    EXPECT_EQ(q.value(3).toCurrency(), R("0,01"));
    EXPECT_EQ(q.value(6).toInt(), 7);
    EXPECT_EQ(q.value(7).toInt(), 9);
    EXPECT_EQ(q.value(9).toInt(), 31);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
    EXPECT_TRUE(q.value(7).isNull());
    EXPECT_FALSE(q.next());
}

// Two refusals with different causes must give the user the same sentence, and the cause must
// still be reachable for the log.
TEST_F(Caixa, RefusedCashRowThrowsTheTextAndLeavesNothing) {
    TVOCaixa l = lancamento(QStringLiteral("Documento longo"), "10", "C");
    // Unlike the description, the document is not cut: a text too long for its column fails the
    // whole row.
    l.Documento = QStringLiteral("12345678901");  // 11 characters
    EXPECT_EQ(erroDe([&] { test::Grava([&] { InsereLancamentoCaixa(l); }); }),
              QStringLiteral("Não foi possível gerar o lançamento de caixa."));
    // Cleared so that the unknown customer is the one remaining reason for the refusal.
    l.Documento.clear();
    l.IdCliente = 404;  // no such customer
    EXPECT_EQ(erroDe([&] { test::Grava([&] { InsereLancamentoCaixa(l); }); }),
              QStringLiteral("Não foi possível gerar o lançamento de caixa."));
    EXPECT_EQ(linhas("caixa"), 0);
    // The writer logs nothing itself: the engine's cause travels with the sentence, for the
    // form's line.
    try {
        test::Grava([&] { InsereLancamentoCaixa(l); });
        ADD_FAILURE() << "the row was written";
    } catch (const std::exception& e) {
        // The log line is the user's sentence, then " - ", then the database's own message, which
        // here names the foreign key.
        EXPECT_TRUE(core::CausaNoLog(e).startsWith(
            QStringLiteral("Não foi possível gerar o lançamento de caixa. - ")))
            << qPrintable(core::CausaNoLog(e));
        EXPECT_TRUE(
            core::CausaNoLog(e).contains(QStringLiteral("FOREIGN KEY"), Qt::CaseInsensitive))
            << qPrintable(core::CausaNoLog(e));
    }
}

TEST_F(Caixa, DeletesExactlyTheRowsOfOneDocument) {
    // The first and last rows belong to the same document; the other two differ from it in the
    // number or in the module alone, so a delete that ignored either would take too much. The
    // first pair is spelled out to give the braced list its element type.
    for (auto [modulo, id] : {std::pair{"VVIST", 5}, {"VVIST", 6}, {"OSVIS", 5}, {"VVIST", 5}}) {
        TVOCaixa l = lancamento(QStringLiteral("x"), "1", "C");
        l.Modulo = QString::fromLatin1(modulo);
        l.IdModulo = id;
        test::Grava([&] { InsereLancamentoCaixa(l); });
    }
    // A document without rows is no error and removes nothing.
    test::Grava([&] { ExcluiLancamentosCaixa(QStringLiteral("VVIST"), 99); });
    EXPECT_EQ(linhas("caixa"), 4);
    test::Grava([&] { ExcluiLancamentosCaixa(QStringLiteral("VVIST"), 5); });
    // The inner select puts the remaining rows in key order, so the joined text can be compared as
    // a whole: rows 1 and 4 are gone, 2 and 3 stay.
    EXPECT_EQ(escalar(QStringLiteral("SELECT LIST(modulo || id_modulo, ',') FROM "
                                     "(SELECT modulo, id_modulo FROM caixa ORDER BY id_caixa)"))
                  .toString(),
              QStringLiteral("VVIST6,OSVIS5"));
}

// The caller passes positive amounts and the dc decides the sign: 100 as credit and 30,25 as debit
// are stored as 100 and -30,25, which leaves 69,75.
TEST_F(Caixa, BankEntriesAreSignedByDcAndTheBalanceIsTheirSum) {
    InsereLancamentoConta({.idLancamentoConta = 1,
                           .idConta = 1,
                           .dc = dominio::DebitoCredito::Credito,
                           .data = kDia,
                           .historico = QStringLiteral("Depósito"),
                           .valor = R("100"),
                           .documento = QStringLiteral("D1"),
                           .modulo = dominio::Modulo::Conta,
                           .idModulo = 0});
    InsereLancamentoConta({.idLancamentoConta = 2,
                           .idConta = 1,
                           .dc = dominio::DebitoCredito::Debito,
                           .data = kDia,
                           .historico = QStringLiteral("Saque"),
                           .valor = R("30,25"),
                           .modulo = dominio::Modulo::ChequeEmitido,
                           .idModulo = 8});
    EXPECT_EQ(RetornaSaldoConta(1), R("69,75"));
    EXPECT_EQ(RetornaSaldoConta(2), R("55"));  // the other account untouched

    db::Query q(
        QStringLiteral("SELECT id_conta, data, dc, historico, valor, documento, modulo, "
                       "id_modulo FROM lancamentos_contas ORDER BY id_lancamento_conta"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toDate(), kDia);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("C"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("Depósito"));
    EXPECT_EQ(q.value(4).toCurrency(), R("100"));
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("D1"));
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("CONTA"));
    EXPECT_EQ(q.value(7).toInt(), 0);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(4).toCurrency(), R("-30,25"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("D"));
    // The module is stored as its short code, the same text that ExcluiLancamentosContaModulo
    // takes to find a document's entries.
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("CHEEM"));
    EXPECT_EQ(q.value(7).toInt(), 8);
    EXPECT_FALSE(q.next());
}

TEST_F(Caixa, CheckFindsBalancesApartFromTheirEntriesAndRecomputingMendsThem) {
    db::Query::execute(QStringLiteral(
        "INSERT INTO contas (id_conta, codigo, apelido, saldo) VALUES (3, 3, 'Nula', "
        "NULL)"));
    InsereLancamentoConta(entrada(1, 1, "10"));
    // Writing the balance directly changes no entry, so the 7 stays and disagrees with the
    // entries' sum of 10.
    db::Query::execute(QStringLiteral("UPDATE contas SET saldo = 7 WHERE id_conta = 1"));
    const std::vector<DiferencaSaldo> antes = ConfereSaldosContas();
    // Account 1 holds 7 against 10, and account 2 holds 55 against no entries at all, which counts
    // as a sum of zero.
    ASSERT_EQ(antes.size(), 2u);  // account 3: NULL and no entries agree
    EXPECT_EQ(antes[0].idConta, 1);
    EXPECT_EQ(antes[0].saldo, R("7"));
    EXPECT_EQ(antes[0].soma, R("10"));
    EXPECT_EQ(antes[1].idConta, 2);
    EXPECT_EQ(antes[1].saldo, R("55"));
    EXPECT_TRUE(antes[1].soma.isZero());

    // Recomputing trusts the entries and overwrites the balances, so account 2 loses its 55 and
    // goes to zero.
    RecalculaSaldosContas();
    EXPECT_TRUE(ConfereSaldosContas().empty());
    EXPECT_EQ(RetornaSaldoConta(1), R("10"));
    EXPECT_TRUE(escalar(QStringLiteral("SELECT saldo FROM contas WHERE id_conta = 2"))
                    .toCurrency()
                    .isZero());
    // An unknown account and a NULL balance both read as a default Currency instead of failing, so
    // the caller cannot tell them from an account at zero.
    EXPECT_EQ(RetornaSaldoConta(404), Currency());
    db::Query::execute(QStringLiteral("UPDATE contas SET saldo = NULL WHERE id_conta = 1"));
    EXPECT_EQ(RetornaSaldoConta(1), Currency());
}

// Whatever writes the entries, the routines or plain statements of any module, each account's
// balance moves by exactly the difference, the other accounts' not at all.
TEST_F(Caixa, EveryWriteOfEntriesMovesTheBalancesByTheDifference) {
    // One write and the balances of accounts 1 and 2 expected right after it.
    struct Passo {
        const char* acao;
        std::function<void()> escreve;
        const char *saldo1, *saldo2;  // afterwards
    };
    // Captures the pointer, not the text, which is fine for the string literals used here because
    // they live as long as the program.
    const auto sql = [](const char* s) {
        return [s] { db::Query::execute(QString::fromLatin1(s)); };
    };
    // The steps build on each other, so their order matters and a new one shifts the figures after
    // it. Moving entry 1 takes its 150 off account 1, 149,99 to -0,01, and adds its new -50 to
    // account 2, 35 to -15. Deleting it gives the 50 back, 35. The last step removes entries 2 and
    // 3, one on each account, and returns to 0 and 55.
    const Passo passos[] = {
        {"credit", [] { InsereLancamentoConta(entrada(1, 1, "100")); }, "100", "55"},
        {"debit on the other",
         [] {
             LancamentoConta l = entrada(2, 2, "20", dominio::DebitoCredito::Debito);
             l.modulo = dominio::Modulo::ChequeEmitido;
             l.idModulo = 8;
             InsereLancamentoConta(l);
         },
         "100", "35"},
        {"plain insert",
         sql("INSERT INTO lancamentos_contas (id_lancamento_conta, id_conta, dc, "
             "valor, modulo, id_modulo) VALUES (3, 1, 'D', -0.01, 'CHEEM', 8)"),
         "99,99", "35"},
        {"value changed",
         sql("UPDATE lancamentos_contas SET valor = 150 WHERE "
             "id_lancamento_conta = 1"),
         "149,99", "35"},
        {"history changed", sql("UPDATE lancamentos_contas SET historico = 'x'"), "149,99", "35"},
        {"moved to the other account",
         sql("UPDATE lancamentos_contas SET id_conta = 2, valor = "
             "-50 WHERE id_lancamento_conta = 1"),
         "-0,01", "-15"},
        {"no such entry", [] { EXPECT_FALSE(ExcluiLancamentoConta(99)); }, "-0,01", "-15"},
        {"one entry deleted", [] { EXPECT_TRUE(ExcluiLancamentoConta(1)); }, "-0,01", "35"},
        {"a document's entries on both accounts",
         [] { EXPECT_EQ(ExcluiLancamentosContaModulo(QStringLiteral("CHEEM"), 8), 2); }, "0", "55"},
    };
    // Account 2 starts at 55 with no entries: the writes move whatever the balance held.
    for (const Passo& p : passos) {
        // Names the step in a failure message, as all steps share the same two checks.
        SCOPED_TRACE(p.acao);
        p.escreve();
        EXPECT_EQ(RetornaSaldoConta(1), R(p.saldo1));
        EXPECT_EQ(RetornaSaldoConta(2), R(p.saldo2));
    }
}

TEST_F(Caixa, BankEntryFailuresLeaveNothing) {
    // Account 0 stands for none chosen and gets a sentence of its own.
    EXPECT_EQ(erroDe([] { InsereLancamentoConta(entrada(1, 0, "1")); }),
              QStringLiteral("Não foi possível gerar o lançamento de conta bancária. A conta não "
                             "foi identificada."));
    // The history is not cut: the database's refusal comes through.
    const QString longo = erroDe([] {
        LancamentoConta l = entrada(1, 1, "1");
        l.historico = QString(81, QLatin1Char('h'));
        InsereLancamentoConta(l);
    });
    EXPECT_TRUE(longo.contains(QStringLiteral("truncation"))) << longo.toStdString();

    // A balance the database refuses takes the entry with it, even with no caller transaction.
    db::Query::execute(
        QStringLiteral("ALTER TABLE contas ADD CONSTRAINT ck_teste CHECK (saldo >= -50)"));
    // The debit of 100 would take account 1 from 0 to -100, below the -50 the constraint allows.
    EXPECT_EQ(
        erroDe([] { InsereLancamentoConta(entrada(1, 1, "100", dominio::DebitoCredito::Debito)); }),
        QStringLiteral("Não foi possível atualizar o saldo"));
    // Covers all three failures above: none of them left an entry behind.
    EXPECT_EQ(linhas("lancamentos_contas"), 0);
    EXPECT_EQ(RetornaSaldoConta(1), Currency());
}

TEST_F(Caixa, CallerRollbackLeavesNoRowAndTheOldBalance) {
    {
        // Leaving the block without a commit undoes the cash row, the bank entry and the balance
        // change together.
        test::GravacaoAberta t;
        InsereLancamentoCaixa(lancamento(QStringLiteral("Transferência"), "20", "C"));
        InsereLancamentoConta(entrada(2, 2, "20", dominio::DebitoCredito::Debito));
        EXPECT_EQ(RetornaSaldoConta(2), R("35"));  // seen inside, before the rollback
        ExcluiLancamentosCaixa(QStringLiteral("CAIXA"), 0);
    }
    EXPECT_EQ(linhas("caixa"), 0);
    EXPECT_EQ(linhas("lancamentos_contas"), 0);
    EXPECT_EQ(RetornaSaldoConta(2), R("55"));

    // The same writes, now committed, show that the empty tables above came from the rollback and
    // not from writes that did nothing.
    test::Grava([&] {
        InsereLancamentoCaixa(lancamento(QStringLiteral("Transferência"), "20", "C"));
        InsereLancamentoConta(entrada(2, 2, "20", dominio::DebitoCredito::Debito));
    });
    EXPECT_EQ(linhas("caixa"), 1);
    EXPECT_EQ(RetornaSaldoConta(2), R("35"));
}

// One workstation has written an entry and holds the account; the other's entry waits for it
// and, once it commits, goes through on top of it rather than failing on the conflict.
TEST_F(Caixa, WorkstationWaitingOnTheAccountWritesAfterTheOtherCommits) {
    // Three connections are needed: the shared one holds the account, outra waits for it, and
    // monitor stays free to watch the wait and to read afterwards.
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());

    test::GravacaoAberta primeira;
    InsereLancamentoConta(entrada(1, 1, "100"));
    auto segunda = std::async(std::launch::async, [&outra] {
        db::transact(outra, [&] {
            InsereLancamentoConta(entrada(2, 1, "30", dominio::DebitoCredito::Debito), outra);
        });
    });

    // The commit must not come before the second writer is blocked on the balance; otherwise the
    // two would simply run one after the other and the conflict would go untested.
    EXPECT_TRUE(test::AguardaOutraConexaoBloqueada(monitor, QStringLiteral("UPDATE contas")));
    primeira.commit();
    // get() also rethrows whatever the thread threw, so a conflict reported as an error fails the
    // test here.
    segunda.get();

    // Read from a connection that wrote nothing, so the 70, from 100 less 30, is committed data.
    EXPECT_EQ(RetornaSaldoConta(1, monitor), R("70"));
    EXPECT_EQ(somaConta(1), R("70"));
}

// Two workstations writing entries to one account as fast as they can lose none of them.
TEST_F(Caixa, ConcurrentWritersNeverLoseAnEntryFromTheBalance) {
    db::Connection a, b;
    a.open(banco.params());
    b.open(banco.params());
    constexpr int kPorEstacao = 150;
    // Each entry has its own transaction, so the writers meet at the account once per entry. The
    // "0" is a placeholder replaced by i + 1 units, which makes the amounts 1 to 150.
    const auto escreve = [](db::Connection* c, int primeiraChave, const char* dc) {
        for (int i = 0; i < kPorEstacao; ++i) {
            db::transact(*c, [&] {
                LancamentoConta l =
                    entrada(primeiraChave + i, 1, "0",
                            dominio::le<dominio::DebitoCredito>(QString::fromLatin1(dc)));
                l.valor = Currency::fromUnits(i + 1);
                InsereLancamentoConta(l, *c);
            });
        }
    };
    // The starting keys lie 10000 apart, so the 150 keys of each writer cannot collide. The shared
    // connection is the third writer, and this thread leaves it alone until the get() calls
    // return.
    auto fa = std::async(std::launch::async, escreve, &a, 1, "C");
    auto fb = std::async(std::launch::async, escreve, &b, 10001, "D");
    auto fc = std::async(std::launch::async, escreve, &db::Connection::instance(), 20001, "C");
    fa.get();
    fb.get();
    fc.get();
    EXPECT_EQ(linhas("lancamentos_contas"), 3 * kPorEstacao);
    // The debits of b cancel the credits of one of the others, which leaves one series: 150 * 151
    // / 2 = 11325 units.
    EXPECT_EQ(RetornaSaldoConta(1), Currency::fromUnits(kPorEstacao * (kPorEstacao + 1) / 2));
    EXPECT_EQ(RetornaSaldoConta(1), somaConta(1));
}
