#include <gtest/gtest.h>

#include <QDateTime>
#include <future>

#include "core/Ambiente.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "stock/DataModuleMovEstoque.h"
#include "stock/ErroEstoque.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

using db::Currency;

namespace {

Currency R(const char* texto) {
    return *Currency::parse(QString::fromUtf8(texto));
}

const QDateTime kData(QDate(2026, 3, 10), QTime(15, 30));

struct Estado {
    Currency quantidade, pcusto, margem, pvenda, markup;
    friend bool operator==(const Estado&, const Estado&) = default;
    friend std::ostream& operator<<(std::ostream& o, const Estado& e) {
        return o << "q=" << e.quantidade.toString(3).toStdString()
                 << " c=" << e.pcusto.toString(4).toStdString()
                 << " m=" << e.margem.toString(2).toStdString()
                 << " v=" << e.pvenda.toString(2).toStdString()
                 << " k=" << e.markup.toString(2).toStdString();
    }
};

class MovEstoque : public testing::Test {
protected:
    void SetUp() override {
        AMB() = Ambiente{};
        AMB().AMB_MovEstoque_CustoMedio_UltimoPCusto = CustoNaEntrada::CustoMedio;
        AMB().AMB_MovEstoque_ManterMargemPVenda = PrecoNaEntrada::MantemMargem;
    }
    void TearDown() override { AMB() = Ambiente{}; }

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
    static void move(qint64 idMov, const char* oper, const char* quantidade, const char* valor,
                     const QString& modulo = QStringLiteral("MOVES"), qint64 idModulo = -1,
                     qint64 idFornecedor = -1) {
        db::Transaction t;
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
    static qint64 linhas(const QString& condicao = {}) {
        return db::Query(QStringLiteral("SELECT COUNT(*) FROM mov_estoque ") + condicao)
            .scalar()
            .toInt();
    }

    test::SchemaDatabase banco;
    test::ScriptedDialogs dialogos;
};

struct CasoMedio {
    const char *qAtual, *cAtual, *q, *c;
    bool exclusao;
    const char* esperado;
};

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

struct CasoEntrada {
    const char* nome;
    const char *custoModo, *precoModo;
    Estado antes;
    const char *quantidade, *valor;
    Estado depois;
};

// An entry's effect on cost, margin, price and markup by the two stock settings.
TEST_F(MovEstoque, EntryCostAndPriceTable) {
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
        db::Query::execute(QStringLiteral("DELETE FROM mov_estoque"));
        db::Query::execute(QStringLiteral("DELETE FROM produtos"));
        AMB().AMB_MovEstoque_CustoMedio_UltimoPCusto =
            LeCodigo<CustoNaEntrada>(QString::fromLatin1(k.custoModo));
        AMB().AMB_MovEstoque_ManterMargemPVenda =
            LeCodigo<PrecoNaEntrada>(QString::fromLatin1(k.precoModo));
        produto(k.antes);
        move(1, "EE", k.quantidade, k.valor);
        EXPECT_EQ(estado(), k.depois);
    }
}

TEST_F(MovEstoque, ExitMovesOnlyTheQuantityAndMayGoNegative) {
    const Estado antes{R("2"), R("4"), R("20"), R("5"), R("25")};
    produto(antes);
    move(1, "SS", "5", "25", QStringLiteral("VENDA"), 44);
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
    EXPECT_TRUE(q.value(4).isNull());
    EXPECT_EQ(q.value(5).toCurrency(), R("25"));
    EXPECT_EQ(q.value(7).toInt(), 44);
    q.close();
}

TEST_F(MovEstoque, SupplierAndModuleKeyOfZeroOrMinusOneAreStoredAsNull) {
    produto({R("0"), R("1"), R("0"), R("1"), R("0")});
    db::Query::execute(QStringLiteral("INSERT INTO fornecedores (id_fornecedor) VALUES (5)"));
    move(1, "EE", "1", "1", QStringLiteral("MOVES"), 0, 0);
    move(2, "EE", "1", "1", QStringLiteral("MOVES"), -1, -1);
    move(3, "EE", "1", "1", QStringLiteral("VENDA"), 9, 5);
    EXPECT_EQ(linhas(QStringLiteral("WHERE id_fornecedor IS NULL AND id_modulo IS NULL")), 2);
    EXPECT_EQ(linhas(QStringLiteral("WHERE id_fornecedor = 5 AND id_modulo = 9")), 1);
}

// The refusals carry the text the screens show; the caller's rollback leaves nothing behind.
TEST_F(MovEstoque, RefusalsAreTypedAndLeaveNothingAfterRollback) {
    produto({R("0"), R("1"), R("0"), R("1"), R("0")});
    const struct {
        qint64 produto;
        const char *oper, *quantidade, *texto;
    } casos[] = {
        {99, "EE", "1", "Produto não cadastrado."},
        {1, "EE", "0", "A quantidade da movimentação de estoque precisa ser diferente de zero."},
    };
    for (const auto& k : casos) {
        db::Transaction t;
        try {
            TDmMovEstoque::MovimentaEstoque(
                {.idMovEstoque = 1,
                 .idProduto = k.produto,
                 .oper = dominio::le<dominio::OperacaoEstoque>(QString::fromLatin1(k.oper)),
                 .quantidade = R(k.quantidade),
                 .data = kData,
                 .valor = R("5"),
                 .modulo = dominio::Modulo::MovEstoque,
                 .idModulo = -1});
            ADD_FAILURE() << k.texto;
        } catch (const ErroEstoque& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(k.texto));
        }
        t.rollback();
    }
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(estado().quantidade, R("0"));
}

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
        db::Query::execute(
            QStringLiteral("INSERT INTO mov_estoque (id_mov_estoque, id_produto, oper, quantidade, "
                           "valor, modulo, id_modulo) VALUES (1, 1, :oper, :q, :v, 'VENDA', 7)"),
            {{QStringLiteral("oper"), QString::fromLatin1(k.oper)},
             {QStringLiteral("q"), R(k.quantidade)},
             {QStringLiteral("v"), R(k.valor)}});
        QString aviso;
        db::Transaction t;
        EXPECT_TRUE(TDmMovEstoque::ExcluirMovimentacaoEstoque(QStringLiteral("VENDA"), 7,
                                                              t.connection(), &aviso));
        t.commit();
        EXPECT_EQ(aviso, k.aviso);
        EXPECT_EQ(estado(), k.depois);
        EXPECT_EQ(linhas(), 0);
    }
}

TEST_F(MovEstoque, UndoOfAPairWithoutMovementChangesNothing) {
    const Estado antes{R("2"), R("6"), R("10"), R("12"), R("30")};
    produto(antes);
    move(1, "SS", "1", "12", QStringLiteral("VENDA"), 7);
    db::Transaction t;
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
    db::Transaction t;
    EXPECT_TRUE(TDmMovEstoque::ExcluirMovimentacaoEstoque(QStringLiteral("OS"), 7));
    t.commit();
    EXPECT_EQ(estado().quantidade, R("10"));
    EXPECT_EQ(linhas(), 0);
}

// Two workstations entering stock of one product at once: the second waits on the product row,
// then works from the first one's committed quantity and cost. Nothing is lost.
TEST_F(MovEstoque, TwoWorkstationsMovingOneProductLoseNoMovement) {
    produto({R("10"), R("5"), R("0"), R("0"), R("0")});
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    db::Transaction primeira;
    TDmMovEstoque::MovimentaEstoque({.idMovEstoque = 1,
                                     .idProduto = 1,
                                     .oper = dominio::OperacaoEstoque::Entrada,
                                     .quantidade = R("10"),
                                     .data = kData,
                                     .valor = R("70"),
                                     .modulo = dominio::Modulo::MovEstoque,
                                     .idModulo = -1});
    auto segunda = std::async(std::launch::async, [&] {
        db::Transaction t(outra);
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
        t.commit();
    });
    EXPECT_TRUE(test::AguardaOutraConexaoBloqueada(monitor, QStringLiteral("WITH LOCK")));
    primeira.commit();
    segunda.get();
    // 10 at 5 + 10 at 7 = 20 at 6; + 20 at 6 = 40 at 6; - 5 = 35.
    EXPECT_EQ(estado().quantidade, R("35"));
    EXPECT_EQ(estado().pcusto, R("6"));
    EXPECT_EQ(linhas(), 3);
}

}  // namespace
