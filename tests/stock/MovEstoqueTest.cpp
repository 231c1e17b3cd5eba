/*
 * Drives the stock movement writer against a real database and checks the product row, the
 * movement rows and, for manual entries and exits, the cash rows it leaves. A typical test stores
 * one product with a known state, sends a movement or its undo through a transaction, commits, and
 * reads the state back to compare it with figures worked out by hand. The settings for cost and
 * price are global, so the fixture resets them around every test and tables that vary them set
 * them before the call. Tests of two workstations open further connections on the same database
 * and commit the first only once the second is seen waiting.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <functional>
#include <future>

#include "core/ambiente/Cadastros.h"
#include "core/ambiente/Codigos.h"
#include "core/ambiente/Decimais.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "stock/DataModuleMovEstoque.h"
#include "stock/ErroEstoque.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/Gravacao.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

using db::Currency;

namespace {

// Turns the tables' text into an amount without passing through floating point, so 0,6667 is
// exactly that. The decimal mark is a comma, and the text must parse, since the result is
// dereferenced at once.
Currency R(const char* texto) {
    return *Currency::parse(QString::fromUtf8(texto));
}

// Carries a time as well as a date; the exit test compares only the date read back from the row.
const QDateTime kData(QDate(2026, 3, 10), QTime(15, 30));

// The five figures of a product that a movement may change. Margin is the profit over the price
// and markup the profit over the cost: cost 4 and price 5 give margin 20 and markup 25. The order
// of the members matters, because the tables fill them by position and estado() reads its columns
// in the same order.
struct Estado {
    Currency quantidade, pcusto, margem, pvenda, markup;
    // Compares all five figures exactly, with no tolerance, so a rounding done at a different step
    // fails the test.
    friend bool operator==(const Estado&, const Estado&) = default;
    // Lets GoogleTest print both states readably when a comparison fails, the quantity with three
    // decimals, the cost with four and the rest with two.
    friend std::ostream& operator<<(std::ostream& o, const Estado& e) {
        return o << "q=" << e.quantidade.toString(3).toStdString()
                 << " c=" << e.pcusto.toString(4).toStdString()
                 << " m=" << e.margem.toString(2).toStdString()
                 << " v=" << e.pvenda.toString(2).toStdString()
                 << " k=" << e.markup.toString(2).toStdString();
    }
};

// GoogleTest builds a new fixture object for each test, so no product or movement is carried over
// in its members. The helpers that read and move stock are static, which lets lambdas without
// captures and derived fixtures call them.
class MovEstoque : public testing::Test {
protected:
    // The reset comes first, since it would otherwise wipe the two settings below. Average cost
    // and a kept markup are the starting point for every test that does not choose another mode.
    void SetUp() override {
        test::ReiniciaAmbiente();
        AmbCadastros().AMB_MovEstoque_CustoMedio_UltimoPCusto = CustoNaEntrada::CustoMedio;
        AmbCadastros().AMB_MovEstoque_ManterMargemPVenda = PrecoNaEntrada::MantemMargem;
    }
    // The settings outlive the fixture, so a mode chosen by one test must not reach the next one.
    void TearDown() override { test::ReiniciaAmbiente(); }

    // Writes the product directly, bypassing the stock writer, so a test can start from any state,
    // even a negative stock or a margin that does not fit its price. The code is right-aligned to
    // 15 characters, yet the expected messages show it as a bare 1. The markup goes into the
    // column porcentagem_pcusto.
    void produto(const Estado& e, qint64 id = 1) {
        db::Query::execute(
            QStringLiteral(
                "INSERT INTO produtos (id_produto, codigo, descricao, quantidade, pcusto, "
                "margem, pvenda, porcentagem_pcusto) VALUES (:id, :codigo, 'PARAFUSO', "
                ":q, :c, :m, :v, :k)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("codigo"), QStringLiteral("%1").arg(id, 15)},
             {QStringLiteral("q"), e.quantidade},
             {QStringLiteral("c"), e.pcusto},
             {QStringLiteral("m"), e.margem},
             {QStringLiteral("v"), e.pvenda},
             {QStringLiteral("k"), e.markup}});
    }
    // Reads the stored figures rather than anything the writer returned. Tests call it once the
    // movement's transaction has ended, so it shows what was really committed or left after a
    // rollback.
    static Estado estado(qint64 id = 1) {
        db::Query q(
            QStringLiteral("SELECT quantidade, pcusto, margem, pvenda, porcentagem_pcusto "
                           "FROM produtos WHERE id_produto = :id"));
        q.bind(QStringLiteral("id"), id);
        q.exec();
        q.next();
        Estado e{q.value(0).toCurrency(), q.value(1).toCurrency(), q.value(2).toCurrency(),
                 q.value(3).toCurrency(), q.value(4).toCurrency()};
        q.close();
        return e;
    }
    // Sends one movement of product 1 in a transaction of its own and commits it. The caller picks
    // the movement id, so it must be unused in the table. The value is the total of the movement,
    // not a unit cost: quantity 10 with value 50 enters at 5 each. Both keys default to -1,
    // meaning none. If the writer throws, the commit is never reached.
    static void move(qint64 idMov, const char* oper, const char* quantidade, const char* valor,
                     const QString& modulo = QStringLiteral("MOVES"), qint64 idModulo = -1,
                     qint64 idFornecedor = -1) {
        test::GravacaoAberta t;
        TDmMovEstoque::MovimentaEstoque(
            {.idMovEstoque = idMov,
             .idProduto = 1,
             .documento = QStringLiteral("NF 1"),
             .oper = dominio::le<dominio::OperacaoEstoque>(QString::fromLatin1(oper)),
             .quantidade = R(quantidade),
             .data = kData,
             .idFornecedor = idFornecedor,
             .valor = R(valor),
             .modulo = dominio::le<dominio::Modulo>(modulo),
             .idModulo = idModulo});
        t.commit();
    }
    // The condition is appended to the statement as it stands, so it has to bring its own WHERE;
    // left out, all movements are counted.
    static qint64 linhas(const QString& condicao = {}) {
        return db::Query(QStringLiteral("SELECT COUNT(*) FROM mov_estoque ") + condicao)
            .scalar()
            .toInt();
    }

    // Constructed before SetUp runs and destroyed after TearDown. Its params() let a test open
    // more connections to the same database, as another workstation would.
    test::SchemaDatabase banco;
    test::ScriptedDialogs dialogos;
};

// One call of the average cost function: current stock and cost, then the quantity and its unit
// cost. Here c is a price per unit, unlike the total value in the other tables. With exclusao the
// quantity is taken out instead of added.
struct CasoMedio {
    const char *qAtual, *cAtual, *q, *c;
    bool exclusao;
    const char* esperado;
};

// Checks the formula alone, with no product stored. Adding gives (10×5 + 10×7) / 20 = 6, and
// taking out gives (20×6 - 10×7) / 10 = 5. When the resulting stock is zero or less there is
// nothing to divide by, so the current cost is kept.
TEST_F(MovEstoque, AverageCostTable) {
    const CasoMedio casos[] = {
        {"10", "5", "10", "7", false, "6"},  // 10 at 5 plus 10 at 7
        {"20", "6", "10", "7", true, "5"},   // 10 at 7 taken back from 20 at 6
        {"-3", "9", "2", "4", false, "4"},   // a negative stock carries no weight
        {"0", "5", "0", "8", false, "5"},    // nothing plus nothing keeps the cost
        {"10", "6", "10", "7", true, "6"},   // taking all back keeps the cost
        {"5", "6", "10", "7", true, "6"},    // taking back more than the stock keeps the cost
        {"3", "1", "0", "0", false, "1"},
        {"1", "0", "2", "1", false, "0,6667"},  // four decimals, halves to even
    };
    for (const CasoMedio& k : casos)
        EXPECT_EQ(CalculaPCustoMedio(R(k.qAtual), R(k.cAtual), R(k.q), R(k.c), k.exclusao),
                  R(k.esperado))
            << k.qAtual << " " << k.cAtual << " " << k.q << " " << k.c << " " << k.exclusao;
}

// The codes are those read by LeCodigo: for the cost, M is the average and U the last price; for
// the price, M keeps the markup and P keeps the selling price. The states are the product before
// and after one entry of the given quantity and total value.
struct CasoEntrada {
    const char* nome;
    const char *custoModo, *precoModo;
    Estado antes;
    const char *quantidade, *valor;
    Estado depois;
};

// An entry's effect on cost, margin, price and markup by the two stock settings.
TEST_F(MovEstoque, EntryCostAndPriceTable) {
    // In the first case the cost becomes (10×4 + 50) / 20 = 4,5 and the price 4,5 × 1,25 = 5,625,
    // stored as 5,63. The price follows the markup and not the margin: in "keep markup 50" the
    // margin is 0, yet cost 4 gives price 6. Keeping the price 10 at cost 5 works out margin 50
    // and markup 100. A price or a cost of zero would mean dividing by zero, so margin and markup
    // both become 0.
    const CasoEntrada casos[] = {
        {"average",
         "M",
         "M",
         {R("10"), R("4"), R("20"), R("5"), R("25")},
         "10",
         "50",
         {R("20"), R("4,5"), R("20"), R("5,63"), R("25")}},
        {"last price",
         "U",
         "M",
         {R("10"), R("4"), R("20"), R("5"), R("25")},
         "10",
         "50",
         {R("20"), R("5"), R("20"), R("6,25"), R("25")}},
        {"empty stock",
         "M",
         "M",
         {R("0"), R("9"), R("0"), R("9"), R("0")},
         "4",
         "10",
         {R("4"), R("2,5"), R("0"), R("9"), R("0")}},
        {"negative stock",
         "M",
         "M",
         {R("-3"), R("9"), R("0"), R("9"), R("0")},
         "2",
         "8",
         {R("-1"), R("4"), R("0"), R("9"), R("0")}},
        {"keep price",
         "U",
         "P",
         {R("0"), R("8"), R("20"), R("10"), R("25")},
         "1",
         "5",
         {R("1"), R("5"), R("50"), R("10"), R("100")}},
        {"keep markup 50",
         "U",
         "M",
         {R("0"), R("3"), R("0"), R("4,5"), R("50")},
         "1",
         "4",
         {R("1"), R("4"), R("0"), R("6"), R("50")}},
        {"markup 0 takes the old cost",
         "U",
         "M",
         {R("0"), R("3"), R("10"), R("3"), R("0")},
         "1",
         "4",
         {R("1"), R("4"), R("10"), R("3"), R("0")}},
        {"price 0",
         "U",
         "P",
         {R("0"), R("3"), R("10"), R("0"), R("7")},
         "1",
         "4",
         {R("1"), R("4"), R("0"), R("0"), R("0")}},
        {"cost 0",
         "U",
         "P",
         {R("0"), R("3"), R("10"), R("8"), R("7")},
         "1",
         "0",
         {R("1"), R("0"), R("0"), R("8"), R("0")}},
        {"keep price, thirds",
         "U",
         "P",
         {R("0"), R("1"), R("0"), R("10"), R("0")},
         "3",
         "10",
         {R("3"), R("3,3333"), R("66,67"), R("10"), R("200")}},
    };
    for (const CasoEntrada& k : casos) {
        SCOPED_TRACE(k.nome);
        // Each case starts from an empty table because product 1 and movement 1 are used again.
        // Movements are deleted before the product they refer to.
        db::Query::execute(QStringLiteral("DELETE FROM mov_estoque"));
        db::Query::execute(QStringLiteral("DELETE FROM produtos"));
        // Both modes must be in place before the movement, as the writer reads the settings while
        // it works and not from its arguments.
        AmbCadastros().AMB_MovEstoque_CustoMedio_UltimoPCusto =
            LeCodigo<CustoNaEntrada>(QString::fromLatin1(k.custoModo));
        AmbCadastros().AMB_MovEstoque_ManterMargemPVenda =
            LeCodigo<PrecoNaEntrada>(QString::fromLatin1(k.precoModo));
        produto(k.antes);
        move(1, "EE", k.quantidade, k.valor);
        EXPECT_EQ(estado(), k.depois);
    }
}

// An exit's value of 25 for 5 units is recorded in the movement but touches neither cost nor
// price. The writer itself sets no floor at zero: 2 - 5 leaves -3. The check against the available
// stock belongs to the manual exit, tested further down.
TEST_F(MovEstoque, ExitMovesOnlyTheQuantityAndMayGoNegative) {
    const Estado antes{R("2"), R("4"), R("20"), R("5"), R("25")};
    produto(antes);
    move(1, "SS", "5", "25", QStringLiteral("VENDA"), 44);
    // Copying the starting state and changing one field makes the comparison prove that the other
    // four stayed as they were.
    Estado esperado = antes;
    esperado.quantidade = R("-3");
    EXPECT_EQ(estado(), esperado);
    db::Query q(
        QStringLiteral("SELECT documento, oper, quantidade, data, id_fornecedor, valor, "
                       "modulo, id_modulo FROM mov_estoque"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("NF 1"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("SS"));
    EXPECT_EQ(q.value(2).toCurrency(), R("5"));
    EXPECT_EQ(q.value(3).toDate(), kData.date());
    // The move was sent without a supplier, as -1, and that must arrive as a null and not as the
    // number.
    EXPECT_TRUE(q.value(4).isNull());
    EXPECT_EQ(q.value(5).toCurrency(), R("25"));
    EXPECT_EQ(q.value(7).toInt(), 44);
    q.close();
}

// Callers use both 0 and -1 for "none", and neither may be stored as if it were a key. The third
// movement, with real keys 5 and 9, shows that other values go through unchanged.
TEST_F(MovEstoque, SupplierAndModuleKeyOfZeroOrMinusOneAreStoredAsNull) {
    produto({R("0"), R("1"), R("0"), R("1"), R("0")});
    db::Query::execute(QStringLiteral("INSERT INTO fornecedores (id_fornecedor) VALUES (5)"));
    move(1, "EE", "1", "1", QStringLiteral("MOVES"), 0, 0);
    move(2, "EE", "1", "1", QStringLiteral("MOVES"), -1, -1);
    move(3, "EE", "1", "1", QStringLiteral("VENDA"), 9, 5);
    EXPECT_EQ(linhas(QStringLiteral("WHERE id_fornecedor IS NULL AND id_modulo IS NULL")), 2);
    EXPECT_EQ(linhas(QStringLiteral("WHERE id_fornecedor = 5 AND id_modulo = 9")), 1);
}

// The refusals carry the text the screens show; the caller's rollback leaves nothing behind. A
// stock whose value (quantity x cost) would pass the largest value is refused naming the
// product, the register's fields and that value; up to it, and an exit back towards nothing,
// pass.
TEST_F(MovEstoque, RefusalsAreTypedAndLeaveNothingAfterRollback) {
    produto({R("0"), R("1"), R("0"), R("1"), R("0")});
    const QString acima = QStringLiteral(
        "Produto 1/PARAFUSO: Quantidade Atual em Estoque × Preço de Custo passa de "
        "R$ 999.999.999,99, o maior valor aceito. Corrija o campo Quantidade Atual em Estoque "
        "ou o campo Preço de Custo.");
    // The limit applies to quantity times cost after the movement, and to its size on either side
    // of zero. Two units worth 2000000000 cost 1000000000 each, so the stock would be worth twice
    // that. The exit of 1000000000 from an empty stock at cost 1 would reach -1000000000, also
    // beyond it.
    const struct {
        qint64 produto;
        const char *oper, *quantidade, *valor;
        QString texto;
    } casos[] = {
        {99, "EE", "1", "5", QStringLiteral("Produto não cadastrado.")},
        {1, "EE", "0", "5",
         QStringLiteral("A quantidade da movimentação de estoque precisa ser diferente de zero.")},
        {1, "EE", "2", "2000000000", acima},
        {1, "EE", "1000000000000", "1000000000000", acima},
        {1, "SS", "1000000000", "0", acima},  // below nothing at the cost it holds
    };
    for (const auto& k : casos) {
        // Every case gets a fresh transaction that is rolled back, so movement id 1 stays free for
        // the next and nothing from a refused case can influence it.
        test::GravacaoAberta t;
        try {
            TDmMovEstoque::MovimentaEstoque(
                {.idMovEstoque = 1,
                 .idProduto = k.produto,
                 .oper = dominio::le<dominio::OperacaoEstoque>(QString::fromLatin1(k.oper)),
                 .quantidade = R(k.quantidade),
                 .data = kData,
                 .valor = R(k.valor),
                 .modulo = dominio::Modulo::MovEstoque,
                 .idModulo = -1});
            // Reached only when the call was not refused; the expected sentence tells which case
            // it was. An exception of another type is not caught here and fails the test.
            ADD_FAILURE() << k.texto.toStdString();
        } catch (const ErroEstoque& e) {
            EXPECT_EQ(e.texto(), k.texto);
        }
        t.rollback();
    }
    // Checked after all the rollbacks: no movement row and no change of quantity may remain from
    // any of the refusals.
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(estado().quantidade, R("0"));

    // Walks along the limit itself. The exit leaves -999999999,99 at cost 1, exactly the limit in
    // size. The entry brings the stock to 0 at cost 1, and the last one leaves a single unit
    // costing 999999999,99, once more exactly the limit.
    move(1, "SS", "999999999,99", "0");
    move(2, "EE", "999999999,99", "999999999,99");
    move(3, "EE", "1", "999999999,99");
    EXPECT_EQ(estado().quantidade, R("1"));
    EXPECT_EQ(estado().pcusto, R("999999999,99"));
    // Set by SQL, since at this cost an entry up to such a quantity would be refused. It shows
    // that the limit must not block a movement that makes the excess smaller, or the stock could
    // never be brought down again.
    db::Query::execute(QStringLiteral("UPDATE produtos SET quantidade = 5000000000"));
    move(4, "SS", "1", "0");  // a stock stored beyond it by hand may still go down
    EXPECT_EQ(estado().quantidade, R("4999999999"));
}

// The product before the undo, the movement to be undone with its total value, the product
// afterwards and the warning expected. An empty aviso means that no warning may be given.
struct CasoDesfaz {
    const char* nome;
    Estado antes;
    const char *oper, *quantidade, *valor;
    Estado depois;
    QString aviso;
};

// Undo by module tag: an entry's cost comes back out of the average (or stays when nothing is
// left), the price never changes; an exit's quantity comes back.
TEST_F(MovEstoque, UndoTable) {
    // In the first case 20×6 - 70 = 50 over the 10 left gives cost 5; at the kept price 12 that is
    // margin 7/12 = 58,33 and markup 7/5 = 140. In "price now below cost", (120 - 20) / 10 = 10
    // against price 6 gives margin -4/6 = -66,67 and markup -4/10 = -40, which brings the warning.
    const CasoDesfaz casos[] = {
        {"entry with stock left",
         {R("20"), R("6"), R("10"), R("12"), R("30")},
         "EE",
         "10",
         "70",
         {R("10"), R("5"), R("58,33"), R("12"), R("140")},
         {}},
        {"entry leaving nothing",
         {R("10"), R("6"), R("10"), R("12"), R("30")},
         "EE",
         "10",
         "70",
         {R("0"), R("6"), R("10"), R("12"), R("30")},
         {}},
        {"entry leaving less than nothing",
         {R("4"), R("6"), R("10"), R("12"), R("30")},
         "EE",
         "10",
         "70",
         {R("-6"), R("6"), R("10"), R("12"), R("30")},
         {}},
        {"price now below cost",
         {R("20"), R("6"), R("10"), R("6"), R("0")},
         "EE",
         "10",
         "20",
         {R("10"), R("10"), R("-66,67"), R("6"), R("-40")},
         QStringLiteral("A margem de lucro do produto 1/PARAFUSO está negativa.")},
        {"exit",
         {R("2"), R("6"), R("10"), R("12"), R("30")},
         "SS",
         "3",
         "36",
         {R("5"), R("6"), R("10"), R("12"), R("30")},
         {}},
    };
    for (const CasoDesfaz& k : casos) {
        SCOPED_TRACE(k.nome);
        db::Query::execute(QStringLiteral("DELETE FROM mov_estoque"));
        db::Query::execute(QStringLiteral("DELETE FROM produtos"));
        produto(k.antes);
        // The movement is inserted on its own, without passing through the writer, so the state
        // before the undo is exactly the one in the table and not one the entry has already
        // altered.
        db::Query::execute(
            QStringLiteral("INSERT INTO mov_estoque (id_mov_estoque, id_produto, oper, quantidade, "
                           "valor, modulo, id_modulo) VALUES (1, 1, :oper, :q, :v, 'VENDA', 7)"),
            {{QStringLiteral("oper"), QString::fromLatin1(k.oper)},
             {QStringLiteral("q"), R(k.quantidade)},
             {QStringLiteral("v"), R(k.valor)}});
        // Declared anew for each case, so a warning from one case cannot be taken for the next
        // one's.
        QString aviso;
        test::GravacaoAberta t;
        EXPECT_TRUE(TDmMovEstoque::ExcluirMovimentacaoEstoque(QStringLiteral("VENDA"), 7,
                                                              t.connection(), &aviso));
        t.commit();
        EXPECT_EQ(aviso, k.aviso);
        EXPECT_EQ(estado(), k.depois);
        EXPECT_EQ(linhas(), 0);
    }
}

// Both halves of the pair have to match. One call has the right module with another key, the other
// the right key with another module; each reports false, and the stock stays at the 1 left by the
// exit.
TEST_F(MovEstoque, UndoOfAPairWithoutMovementChangesNothing) {
    const Estado antes{R("2"), R("6"), R("10"), R("12"), R("30")};
    produto(antes);
    move(1, "SS", "1", "12", QStringLiteral("VENDA"), 7);
    test::GravacaoAberta t;
    EXPECT_FALSE(TDmMovEstoque::ExcluirMovimentacaoEstoque(QStringLiteral("VENDA"), 8));
    EXPECT_FALSE(TDmMovEstoque::ExcluirMovimentacaoEstoque(QStringLiteral("OS"), 7));
    t.commit();
    EXPECT_EQ(estado().quantidade, R("1"));
    EXPECT_EQ(linhas(), 1);
}

// Should a pair ever hold two movements, both are undone, not only the one read first.
TEST_F(MovEstoque, UndoReversesEveryMovementOfThePair) {
    produto({R("10"), R("6"), R("10"), R("12"), R("30")});
    move(1, "SS", "1", "12", QStringLiteral("OS"), 7);
    move(2, "SS", "2", "24", QStringLiteral("OS"), 7);
    // The exits left 10 - 1 - 2 = 7. Undoing only one of them would give 8 or 9, so the 10 below
    // proves that both came back.
    test::GravacaoAberta t;
    EXPECT_TRUE(TDmMovEstoque::ExcluirMovimentacaoEstoque(QStringLiteral("OS"), 7));
    t.commit();
    EXPECT_EQ(estado().quantidade, R("10"));
    EXPECT_EQ(linhas(), 0);
}

// Two workstations entering stock of one product at once: the second waits on the product row,
// then works from the first one's committed quantity and cost. Nothing is lost.
TEST_F(MovEstoque, TwoWorkstationsMovingOneProductLoseNoMovement) {
    produto({R("10"), R("5"), R("0"), R("0"), R("0")});
    // One connection plays the second workstation. The other only watches for the blocked one, as
    // both of the working connections are busy inside their transactions.
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    // Held open on purpose: until it commits, its lock on the product row keeps the second
    // workstation waiting.
    test::GravacaoAberta primeira;
    TDmMovEstoque::MovimentaEstoque({.idMovEstoque = 1,
                                     .idProduto = 1,
                                     .oper = dominio::OperacaoEstoque::Entrada,
                                     .quantidade = R("10"),
                                     .data = kData,
                                     .valor = R("70"),
                                     .modulo = dominio::Modulo::MovEstoque,
                                     .idModulo = -1});
    // Has to run on another thread, because the call blocks until the first transaction ends and
    // this thread is the one that ends it. Both movements are in a single transaction, so the exit
    // works on the stock the entry before it has just left.
    auto segunda = std::async(std::launch::async, [&] {
        db::transact(outra, [&] {
            TDmMovEstoque::MovimentaEstoque({.idMovEstoque = 2,
                                             .idProduto = 1,
                                             .oper = dominio::OperacaoEstoque::Entrada,
                                             .quantidade = R("20"),
                                             .data = kData,
                                             .valor = R("120"),
                                             .modulo = dominio::Modulo::MovEstoque,
                                             .idModulo = -1},
                                            outra);
            TDmMovEstoque::MovimentaEstoque({.idMovEstoque = 3,
                                             .idProduto = 1,
                                             .oper = dominio::OperacaoEstoque::Saida,
                                             .quantidade = R("5"),
                                             .data = kData,
                                             .valor = R("0"),
                                             .modulo = dominio::Modulo::MovEstoque,
                                             .idModulo = -1},
                                            outra);
        });
    });
    // Without this wait the first could commit before the second even started, and the test would
    // pass without any contention. It is an EXPECT so that the commit below still runs: leaving
    // early would destroy the future first, which waits for a thread that is itself waiting for
    // the lock.
    EXPECT_TRUE(test::AguardaOutraConexaoBloqueada(monitor, QStringLiteral("WITH LOCK")));
    primeira.commit();
    // Waits for the thread to finish and throws again here anything it threw, so a failure in the
    // second workstation is not lost.
    segunda.get();
    // 10 at 5 + 10 at 7 = 20 at 6; + 20 at 6 = 40 at 6; - 5 = 35.
    EXPECT_EQ(estado().quantidade, R("35"));
    EXPECT_EQ(estado().pcusto, R("6"));
    EXPECT_EQ(linhas(), 3);
}

// ---- Manual entries and exits, and their reversal.

class EstoqueManual : public MovEstoque {
protected:
    // The base setup runs first because it resets the settings, which would undo the line after
    // it. Three decimals for quantities are what make 10,001 differ from 10 and the messages say
    // 10,000.
    void SetUp() override {
        MovEstoque::SetUp();
        AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade = 3;
    }
    // Builds a manual movement of product 1 with no supplier and no prices from the screen; tests
    // that need these set them on the result.
    static TDmMovEstoque::Manual manual(const char* quantidade, const char* valor,
                                        bool caixa = false) {
        return {.idProduto = 1,
                .documento = QStringLiteral("DOC 7"),
                .quantidade = R(quantidade),
                .data = kData.date(),
                .valor = R(valor),
                .geraCaixa = caixa};
    }
    // Returns the sentence of the refusal, or an empty string when the call went through, so
    // comparing with an expected text also fails if nothing was refused. Only ErroEstoque counts
    // as a refusal; other exceptions pass on to the test.
    static QString recusa(const std::function<void()>& f) {
        try {
            f();
        } catch (const ErroEstoque& e) {
            return e.texto();
        }
        return {};
    }
    // Returns the id of the new movement only after the commit, so a test may look up or reverse
    // it straight away.
    static qint64 entrada(const TDmMovEstoque::Manual& m,
                          db::Connection& c = db::Connection::instance()) {
        test::GravacaoAberta t(c);
        const qint64 id = TDmMovEstoque::EntradaEstoque(m, c);
        t.commit();
        return id;
    }
    // The body may run more than once, so it must depend on nothing but its input: m is const and
    // each attempt starts from the same data. The id returned is that of the attempt that was
    // committed.
    static qint64 saida(const TDmMovEstoque::Manual& m,
                        db::Connection& c = db::Connection::instance()) {
        // As the window saves: a lock met restarts it.
        return db::transact(c, [&] { return TDmMovEstoque::SaidaEstoque(m, c); });
    }
    // Looks for the movement by its own id, unlike the undo by module and key used for documents.
    // The warning is handed back through aviso and is optional.
    static void reverte(qint64 id, QString* aviso = nullptr) {
        db::Connection& c = db::Connection::instance();
        db::transact(c, [&] { TDmMovEstoque::ExcluirMovEstoque(id, c, aviso); });
    }
    // Each cash row becomes one string with its fields separated by bars, in order of id, so that
    // whole lists can be compared at once. The amount is formatted with two decimals.
    static QStringList caixa() {
        QStringList l;
        db::Query q(
            QStringLiteral("SELECT dc, modulo, id_modulo, valor, descricao, documento "
                           "FROM caixa ORDER BY id_caixa"));
        q.exec();
        while (q.next())
            l << QStringList{q.value(0).toString(), q.value(1).toString(),
                             q.value(2).toString(), q.value(3).toCurrency().toString(2),
                             q.value(4).toString(), q.value(5).toString()}
                     .join(QLatin1Char('|'));
        return l;
    }
};

// The placeholder receives the stock with its three decimals, and the product code is fixed at 1,
// the one product these tests use.
const QString kSemEstoque = QStringLiteral(
    "Sem quantidade em estoque suficiente para realizar a saída. O produto de código:1 possui "
    "apenas %1 em estoque.");

// The exit is checked against the stock as it stands under the product's lock: exactly the
// stock passes, a thousandth more is refused naming the stock, and nothing is written.
TEST_F(EstoqueManual, ExitOfExactlyTheStockPassesAndOneThousandthMoreIsRefused) {
    produto({R("10"), R("4"), R("0"), R("5"), R("0")});
    // 10,001 is the smallest step above the stock at three decimals, so a check that rounded or
    // compared loosely would let it through.
    EXPECT_EQ(recusa([] { saida(manual("10,001", "50,01")); }), kSemEstoque.arg("10,000"));
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(estado().quantidade, R("10"));
    saida(manual("10", "50"));
    EXPECT_EQ(estado().quantidade, R("0"));
    // The same rule at an empty stock: even a thousandth is refused, and the stock named is 0,000.
    EXPECT_EQ(recusa([] { saida(manual("0,001", "0")); }), kSemEstoque.arg("0,000"));
}

// Another workstation sells 4 after this screen read 10 and while it saves: the exit waits for
// that sale and then refuses 10, naming the 6 left, instead of taking the stock below zero.
TEST_F(EstoqueManual, ExitCountsWhatAnotherWorkstationTookAfterTheLookup) {
    produto({R("10"), R("4"), R("0"), R("5"), R("0")});
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    // The sale stays uncommitted while the manual exit starts, so the product row is locked and
    // the 4 units are not yet visible to others.
    test::GravacaoAberta venda(outra);
    TDmMovEstoque::MovimentaEstoque({.idMovEstoque = 77,
                                     .idProduto = 1,
                                     .oper = dominio::OperacaoEstoque::Saida,
                                     .quantidade = R("4"),
                                     .data = kData,
                                     .modulo = dominio::Modulo::Venda,
                                     .idModulo = 9},
                                    outra);
    auto nossa =
        std::async(std::launch::async, [] { return recusa([] { saida(manual("10", "50")); }); });
    EXPECT_TRUE(test::AguardaOutraConexaoBloqueada(monitor, QStringLiteral("WITH LOCK")));
    venda.commit();
    // After the commit the exit sees 10 - 4 = 6 and refuses 10. Had it trusted an earlier reading
    // of 10, it would have left the stock at -4.
    EXPECT_EQ(nossa.get(), kSemEstoque.arg("6,000"));
    EXPECT_EQ(estado().quantidade, R("6"));
    // Only the sale's movement exists; the refused exit left no row of its own.
    EXPECT_EQ(linhas(), 1);
}

// Every zero is refused before anything is written, whatever the quantity's decimals.
TEST_F(EstoqueManual, ZeroQuantityIsRefusedForEntryAndExit) {
    produto({R("10"), R("4"), R("0"), R("5"), R("0")});
    const QString zero = QStringLiteral("O campo da quantidade deve ser preenchido.");
    EXPECT_EQ(recusa([] { entrada(manual("0", "0")); }), zero);
    EXPECT_EQ(recusa([] { saida(manual("0", "0")); }), zero);
    EXPECT_EQ(linhas(), 0);
    // An unknown product is refused too, this time with a valid quantity so that the check for
    // zero does not answer first.
    EXPECT_EQ(recusa([] {
                  auto m = manual("1", "4");
                  m.idProduto = 99;
                  entrada(m);
              }),
              QStringLiteral("Produto não cadastrado."));
    EXPECT_EQ(linhas(), 0);
}

// The cash option books the movement's value keyed by the movement; the entry keeps its
// supplier, the shown prices are stored after the writer's cost, and nothing else is booked
// without the option.
TEST_F(EstoqueManual, CashRowsAndShownPricesOfEntryAndExit) {
    produto({R("10"), R("4"), R("20"), R("5"), R("25")});
    db::Query::execute(QStringLiteral(
        "INSERT INTO fornecedores (id_fornecedor, codigo, razao) VALUES (3, 3, 'ACME')"));
    auto e = manual("10", "50", true);
    e.idFornecedor = 3;
    // Margin, price and markup as shown on the screen, in that order. They fit the new cost of
    // (10×4 + 50) / 20 = 4,5: 3/7,5 is 40 and 3/4,5 is 66,67. By the kept markup of 25 the price
    // would have been 5,63, so the result shows which one prevails.
    e.precos = TDmMovEstoque::Precos{R("40"), R("7,5"), R("66,67")};
    const qint64 idEntrada = entrada(e);
    EXPECT_EQ(estado(), (Estado{R("20"), R("4,5"), R("40"), R("7,5"), R("66,67")}));
    EXPECT_EQ(db::Query(QStringLiteral("SELECT id_fornecedor FROM mov_estoque")).scalar().toInt(),
              3);
    // The first exit asks for a cash row and the second does not, so exactly two rows are
    // expected: a D for the entry and a C for this exit, each carrying its own movement's id.
    const qint64 idSaida = saida(manual("2", "15", true));
    saida(manual("1", "7,5"));
    EXPECT_EQ(
        caixa(),
        (QStringList{QStringLiteral("D|MOVES|%1|50,00|Entrada no estoque, cód.produto:1|DOC 7")
                         .arg(idEntrada),
                     QStringLiteral("C|MOVES|%1|15,00|Saída no estoque, cód.produto:1|DOC 7")
                         .arg(idSaida)}));
    EXPECT_EQ(db::Query(QStringLiteral("SELECT id_fornecedor FROM caixa WHERE dc = 'D'"))
                  .scalar()
                  .toInt(),
              3);
}

// The movement reversed is the same in every case, so the table holds only the cost mode, the
// direction and the product before and after.
struct CasoReversao {
    const char* nome;
    const char* custoModo;
    Estado antes;
    const char* oper;
    Estado depois;
};

// Reversing a manual movement of 10 units worth 50,00: an entry takes its cost out of the
// average (last-price mode keeps the cost) and works margin and markup out again, the price
// staying; an entry that leaves nothing changes only the quantity; an exit only gives the
// quantity back.
TEST_F(EstoqueManual, ReversalTable) {
    // In the average case (20×4,5 - 50) / 10 = 4, and price 5 then gives margin 20 and markup 25.
    // In the thirds case (13×4 - 50) / 3 is 0,6666…, and only that unrounded cost gives markup
    // 1400; the stored 0,6667 would give 1399,93.
    const CasoReversao casos[] = {
        {"average",
         "M",
         {R("20"), R("4,5"), R("10"), R("5"), R("11,11")},
         "EE",
         {R("10"), R("4"), R("20"), R("5"), R("25")}},
        {"last price",
         "U",
         {R("20"), R("4,5"), R("10"), R("5"), R("11,11")},
         "EE",
         {R("10"), R("4,5"), R("10"), R("5"), R("11,11")}},
        {"thirds from the exact cost",
         "M",
         {R("13"), R("4"), R("0"), R("10"), R("0")},
         "EE",
         {R("3"), R("0,6667"), R("93,33"), R("10"), R("1400")}},
        {"nothing left",
         "M",
         {R("10"), R("4,5"), R("10"), R("5"), R("11,11")},
         "EE",
         {R("0"), R("4,5"), R("10"), R("5"), R("11,11")}},
        {"exit",
         "M",
         {R("20"), R("4,5"), R("10"), R("5"), R("11,11")},
         "SS",
         {R("30"), R("4,5"), R("10"), R("5"), R("11,11")}},
    };
    for (const CasoReversao& k : casos) {
        SCOPED_TRACE(k.nome);
        db::Query::execute(QStringLiteral("DELETE FROM mov_estoque"));
        db::Query::execute(QStringLiteral("DELETE FROM produtos"));
        // Set for each case, because it decides whether reversing an entry recalculates the cost
        // or leaves it alone.
        AmbCadastros().AMB_MovEstoque_CustoMedio_UltimoPCusto =
            LeCodigo<CustoNaEntrada>(QString::fromLatin1(k.custoModo));
        produto(k.antes);
        db::Query::execute(
            QStringLiteral("INSERT INTO mov_estoque (id_mov_estoque, id_produto, oper, quantidade, "
                           "data, valor, "
                           "modulo) VALUES (5, 1, :oper, 10, '2026-03-10', 50, 'MOVES')"),
            {{QStringLiteral("oper"), QString::fromLatin1(k.oper)}});
        reverte(5);
        EXPECT_EQ(estado(), k.depois);
        EXPECT_EQ(linhas(), 0);
    }
}

// The reversal deletes the movement's own cash row and no other, and a price now below the
// cost is told, for the screen to show after the commit.
TEST_F(EstoqueManual, ReversalDeletesItsCashRowAndTellsANegativeMargin) {
    AmbCadastros().AMB_MovEstoque_ManterMargemPVenda = PrecoNaEntrada::MantemPrecoVenda;
    produto({R("0"), R("0"), R("0"), R("5"), R("0")});
    // This entry sets the cost to 1 and the next raises it to (10 + 90) / 20 = 5. Taking the cheap
    // one out leaves 90 over 10 units, cost 9, above the kept price of 5, hence the warning.
    const qint64 barata = entrada(manual("10", "10", true));
    entrada(manual("10", "90", true));
    QString aviso;
    reverte(barata, &aviso);
    EXPECT_EQ(estado().pcusto, R("9"));
    EXPECT_EQ(aviso, QStringLiteral("A margem de lucro do produto 1/PARAFUSO está negativa."));
    EXPECT_EQ(caixa().size(), 1);
    // The bars around the id make the match exact, so that id 1 is not found inside 10. The row
    // that remains must belong to the other entry.
    EXPECT_FALSE(caixa().front().contains(QStringLiteral("|%1|").arg(barata)));
}

// A document's movement is refused with the sentence naming the document; nothing changes.
TEST_F(EstoqueManual, DocumentMovementsAreRefusedNamingTheDocument) {
    produto({R("20"), R("4,5"), R("10"), R("5"), R("11,11")});
    // Only the beginning of each sentence is compared. The 123 is the movement's document text and
    // not its module key, which is 8. CAIXA gets a general refusal that names no document.
    const struct {
        const char *modulo, *comeco;
    } casos[] = {
        {"VENDA", "Essa movimentação de estoque está vinculada a venda:123 , para excluir"},
        {"OS", "Essa movimentação de estoque está vinculada a ordem de serviços:123, para"},
        {"PCF",
         "Essa movimentação de estoque está vinculada ao pedido de compra de fornecedores "
         "com documento 123 , para"},
        {"VENCO",
         "Essa movimentação de estoque está vinculada a venda consignada com código "
         "123 , para"},
        {"CAIXA", "Não foi possível excluir esse lançamento de movimentação de estoque."},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.modulo);
        db::Query::execute(
            QStringLiteral("INSERT INTO mov_estoque (id_mov_estoque, id_produto, oper, "
                           "quantidade, data, valor, modulo, documento, id_modulo) VALUES (5, 1, "
                           "'SS', 10, '2026-03-10', 50, :m, '123', 8)"),
            {{QStringLiteral("m"), QString::fromLatin1(k.modulo)}});
        EXPECT_TRUE(recusa([] { reverte(5); }).startsWith(QString::fromUtf8(k.comeco)));
        EXPECT_EQ(linhas(), 1);
        // Had the exit of 10 been reversed after all, the stock would stand at 30.
        EXPECT_EQ(estado().quantidade, R("20"));
        // Every case inserts movement 5 again, so the row that was rightly left in place has to go
        // first.
        db::Query::execute(QStringLiteral("DELETE FROM mov_estoque"));
    }
}

// Two workstations reversing one movement: the second waits for the first and then finds it
// gone, so the stock moves back once.
TEST_F(EstoqueManual, AMovementReversedElsewhereMeanwhileIsRefused) {
    produto({R("10"), R("4"), R("0"), R("5"), R("0")});
    const qint64 id = saida(manual("4", "20"));
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    // The first reversal deletes the movement but is not committed yet, so the second one has to
    // wait before it can tell whether the movement still exists.
    test::GravacaoAberta primeira(outra);
    TDmMovEstoque::ExcluirMovEstoque(id, outra);
    auto segunda = std::async(std::launch::async, [id] { return recusa([id] { reverte(id); }); });
    EXPECT_TRUE(test::AguardaOutraConexaoBloqueada(monitor, QStringLiteral("WITH LOCK")));
    primeira.commit();
    EXPECT_EQ(segunda.get(), QStringLiteral("Essa movimentação de estoque não existe mais, ela "
                                            "pode ter sido excluída em outro computador."));
    // The exit left 6 and one reversal gives 10; a second one would have made it 14.
    EXPECT_EQ(estado().quantidade, R("10"));
}

}  // namespace
