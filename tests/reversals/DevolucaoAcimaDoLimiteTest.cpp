// Every way a document or a movement gives stock back, with the product's stock value near the
// largest value the program keeps.
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>

#include "core/Recusa.h"
#include "documents/Documento.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "sales/AlteraItemVenda.h"
#include "sales/CancelamentoVenda.h"
#include "sales/DataModuleVendas.h"
#include "sales/DataModuleVendasConsignadas.h"
#include "sales/LinhasConsignadas.h"
#include "sales/uDadosVendas.h"
#include "service_orders/CancelamentoOrdemServicos.h"
#include "service_orders/DmOrdensServicos.h"
#include "stock/DataModuleMovEstoque.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/Gravacao.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

using db::Currency;

namespace {

// The parse result is dereferenced without a check, so every literal passed here must be a valid
// number, written with a comma before the decimals as in "999994,999".
Currency R(const char* t) {
    return *Currency::parse(QString::fromUtf8(t));
}

// At R$ 1.000,00 each, 999.999,999 units are worth R$ 999.999.999,00: just under the limit.
constexpr const char* kPerto = "999999,999";
// Compared whole with the refusal's text, so a change in the wording, or in the description
// PARAFUSO that SetUp inserts, must be repeated here. The entry undone below nothing expects this
// same text, although its value passes the limit on the negative side.
const QString kRecusa = QStringLiteral(
    "Produto 1/PARAFUSO: Quantidade Atual em Estoque × Preço de Custo passa de "
    "R$ 999.999.999,99, o maior valor aceito. Corrija o campo Quantidade Atual em Estoque ou o "
    "campo Preço de Custo.");

void sql(const char* texto) {
    db::Query::execute(QString::fromUtf8(texto));
}

// Reads product 1 alone. Product 2 moves only in the path that changes the sale's item, and no
// expectation looks at its stock.
Currency estoque() {
    return db::Query(QStringLiteral("SELECT quantidade FROM produtos WHERE id_produto = 1"))
        .scalar()
        .toCurrency();
}

// Writes the quantity straight to the row and adds no stock movement, so a later reversal still
// finds just the exit recorded before it, as if the restocking had happened in between.
void ajustaEstoque(const char* quantidade) {
    db::Query::execute(QStringLiteral("UPDATE produtos SET quantidade = :q WHERE id_produto = 1"),
                       {{QStringLiteral("q"), R(quantidade)}});
}

// Every row a reversal writes to, in key order.
QString retrato() {
    QStringList r;
    // A table that a reversal starts writing to must be added to this list, or a partial write
    // left there by a refused reversal would go unnoticed.
    for (const char* t :
         {"produtos", "mov_estoque", "caixa", "vendas", "itens_vendas", "vendas_consignadas",
          "itens_vendas_consignadas", "ordens_servicos", "produtos_ordens_servicos"}) {
        // SELECT * brings columns added to the schema later into the comparison too, and the fixed
        // order keeps two snapshots of the same data equal as text.
        db::Query q(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(t)));
        q.exec();
        while (q.next()) {
            // The table's name opens each row, so equal values in two tables can't be taken for
            // one another and a failed comparison shows where the difference is.
            QStringList campos{QString::fromLatin1(t)};
            for (int i = 0; i < q.columnCount(); ++i) campos << q.value(i).toString();
            r << campos.join(u'|');
        }
        q.close();
    }
    return r.join(u'\n');
}

// Client 1 and seller 1 must already be there from SetUp. The code is the same 7 each time; the
// first test deletes its headers after each path, so no two of one kind exist together.
qint64 cabecalho(const documento::Definicao& d, bool vendedor = true) {
    qint64 codigo = 7;
    std::vector<documento::Coluna> colunas{
        {"situacao", QStringLiteral("A")}, {"id_cliente", 1}, {"data", QDate(2026, 3, 10)}};
    // Consignments pass false, which leaves the column out of the insert altogether.
    if (vendedor) colunas.push_back({"id_vendedor", 1});
    return documento::InsereCabecalho(d, codigo, colunas, {});
}

class DevolucaoAcimaDoLimite : public testing::Test {
protected:
    void SetUp() override {
        test::AmbienteDeVendas();
        sql("INSERT INTO produtos (id_produto, codigo, descricao, unidade, quantidade, pcusto, "
            "pvenda, margem, porcentagem_pcusto, ativo_inativo) VALUES (1, '              1', "
            "'PARAFUSO', 'UN', 100, 1000, 1200, 16.67, 20, 'A')");
        // The product that the changed sale item moves to. At a cost of 1 and with 100 in stock it
        // stays far from the limit, so the refusal in that path can only come from product 1.
        sql("INSERT INTO produtos (id_produto, codigo, descricao, unidade, quantidade, pcusto, "
            "pvenda, ativo_inativo) VALUES (2, '              2', 'PORCA', 'UN', 100, 1, 2, 'A')");
        sql("INSERT INTO clientes (id_cliente, codigo, nome, ativo_inativo_bloqueado) VALUES "
            "(1, 1, 'JOAO', 'A')");
        sql("INSERT INTO vendedores (id_vendedor, codigo, nome, ativo_inativo_bloqueado) VALUES "
            "(1, 1, 'ANA', 'A')");
    }
    void TearDown() override { test::ReiniciaAmbiente(); }

    test::SchemaDatabase banco;
    test::ScriptedDialogs dialogos;
};

using Acao = std::function<void(db::Connection&)>;

// The function returned by sai runs twice, first refused and then accepted, after sai itself has
// returned. It must therefore capture ids by value and hold nothing that the first attempt uses
// up.
struct Caminho {
    const char* nome;
    // Takes ten units out as its document or screen does; returns the reversal.
    std::function<Acao(db::Connection&)> sai;
    // Signed, and added to 100 to get the expected stock: "10" expects 110, "8" expects 108, and
    // the undone entry's "-10" expects 90.
    const char* volta;           // what the reversal gives back
    const char* perto = kPerto;  // the stock when it comes
};

// The stock restocked meanwhile up to just under the limit: giving the exit back would pass it,
// so the reversal is refused naming the product and writes nothing; with an ordinary stock the
// same reversal goes through.
TEST_F(DevolucaoAcimaDoLimite, EveryReversalGivingStockBackPastTheLimitIsRefused) {
    // On the default connection, as the sale's form writes its lines.
    const auto venda = [] {
        const qint64 id = cabecalho(TDmVendas::Documento());
        TfDadosVendas::GravarItemVenda(id, 1, 1, R("10"), R("1200"));
        return id;
    };
    const auto consignada = [](db::Connection& c) {
        const qint64 id = cabecalho(TdmVendasConsignadas::Documento(), false);
        documento::GravaLinha(TdmVendasConsignadas::Documento(), {id, 1, 1, R("10"), R("1200")},
                              {false, 3}, c);
        return id;
    };
    const Caminho caminhos[] = {
        {"sale cancelled",
         [&](db::Connection&) -> Acao {
             const qint64 id = venda();
             return [id](db::Connection& c) {
                 vendas::CancelaOuExclui(id, vendas::Reversao::Cancelar, QStringLiteral("X"), c);
             };
         },
         "10"},
        {"sale deleted",
         [&](db::Connection&) -> Acao {
             const qint64 id = venda();
             return [id](db::Connection& c) {
                 vendas::CancelaOuExclui(id, vendas::Reversao::Excluir, {}, c);
             };
         },
         "10"},
        {"sale line deleted",
         [&](db::Connection&) -> Acao {
             // The sale's id is not needed: the reversal addresses the line by 1 alone, which has
             // to hold even though earlier paths wrote and deleted lines.
             venda();
             return [](db::Connection& c) {
                 documento::ExcluiLinha(TDmVendas::Documento(), 1, QStringLiteral("X"), c);
             };
         },
         "10"},
        {"sale item changed to another product",
         [&](db::Connection&) -> Acao {
             const qint64 id = venda();
             return
                 [id](db::Connection& c) { vendas::AlteraItem(id, 1, 2, R("10"), R("2"), {}, c); };
         },
         "10"},
        {"consignment line lowered to two",
         [&](db::Connection& c) -> Acao {
             consignada(c);
             return [](db::Connection& c) {
                 // Lowering the line from ten to two gives back only the eight units of
                 // difference, still enough to pass the limit from 999.999,999.
                 documento::MudaQuantidade(TdmVendasConsignadas::Documento(), 1, R("2"), {false, 3},
                                           QStringLiteral("X"), QStringLiteral("X"), c);
             };
         },
         "8"},
        {"consignment cancelled",
         [&](db::Connection& c) -> Acao {
             const qint64 id = consignada(c);
             return [id](db::Connection& c) {
                 TdmVendasConsignadas::CancelarExcluir(id, QStringLiteral("Cancelar"),
                                                       QStringLiteral("X"), c);
             };
         },
         "10"},
        {"service order cancelled",
         [](db::Connection& c) -> Acao {
             const qint64 id = cabecalho(TDmOrdensServicos::Produtos());
             TDmOrdensServicos::GravarProdutoOrdemServicos(id, 1, 1, R("10"), R("1200"), c);
             return [id](db::Connection& c) {
                 ordens_servicos::CancelaOuExclui(id, QStringLiteral("Cancelar"),
                                                  QStringLiteral("X"), c);
             };
         },
         "10"},
        {"manual exit reversed",
         [](db::Connection& c) -> Acao {
             const qint64 mov = TDmMovEstoque::SaidaEstoque({.idProduto = 1,
                                                             .quantidade = R("10"),
                                                             .data = QDate(2026, 3, 10),
                                                             .valor = R("10000"),
                                                             .geraCaixa = true},
                                                            c);
             return [mov](db::Connection& c) { TDmMovEstoque::ExcluirMovEstoque(mov, c); };
         },
         "10"},
        // The first exit back still fits; both together do not.
        {"two exits of one document line",
         [](db::Connection& c) -> Acao {
             // Two movements for one module and id, with no sale behind them. From 999.994,999 the
             // first five lead to 999.999,999 units, which fit; the next five lead to
             // 1.000.004,999, which do not. The refusal thus comes after one exit may already have
             // been given back, and the snapshot shows that this one is undone too.
             for (qint64 mov : {1, 2})
                 TDmMovEstoque::MovimentaEstoque({.idMovEstoque = mov,
                                                  .idProduto = 1,
                                                  .oper = dominio::OperacaoEstoque::Saida,
                                                  .quantidade = R("5"),
                                                  .data = QDateTime(QDate(2026, 3, 10), {}),
                                                  .modulo = dominio::Modulo::Venda,
                                                  .idModulo = 9},
                                                 c);
             return [](db::Connection& c) {
                 TDmMovEstoque::ExcluirMovimentacaoEstoque(QStringLiteral("VENDA"), 9, c);
             };
         },
         "10", "999994,999"},
        // An entry undone below nothing grows the stock's value the other way.
        {"manual entry undone below nothing",
         [](db::Connection& c) -> Acao {
             const qint64 mov = TDmMovEstoque::EntradaEstoque({.idProduto = 1,
                                                               .quantidade = R("10"),
                                                               .data = QDate(2026, 3, 10),
                                                               .valor = R("10000")},
                                                              c);
             return [mov](db::Connection& c) { TDmMovEstoque::ExcluirMovEstoque(mov, c); };
         },
         "-10", "-999995"},
    };
    for (const Caminho& k : caminhos) {
        SCOPED_TRACE(k.nome);
        Acao reverte;
        {
            // The block ends this transaction before the stock is adjusted, so the exit is already
            // committed when the reversal is tried.
            test::GravacaoAberta t;
            reverte = k.sai(t.connection());
            t.commit();
        }
        ajustaEstoque(k.perto);
        // Taken after the adjustment, so the comparison below expects the stock near the limit and
        // not the one the exit left.
        const QString antes = retrato();
        try {
            // Opened inside the try so that a refusal leaves the block before commit and destroys
            // the transaction uncommitted. Any exception other than Recusa is not caught here and
            // fails the test.
            test::GravacaoAberta t;
            reverte(t.connection());
            t.commit();
            ADD_FAILURE() << "not refused";
        } catch (const core::Recusa& e) {
            EXPECT_EQ(e.texto(), kRecusa);
        }
        EXPECT_EQ(retrato(), antes);

        ajustaEstoque("100");
        {
            test::GravacaoAberta t;
            // The very same reversal again: it also shows that the refused attempt left the
            // document or movement in a state that can still be reversed.
            reverte(t.connection());
            t.commit();
        }
        EXPECT_EQ(estoque(), R("100") + R(k.volta));
        // Each path starts from a clean product with no movement.
        for (const char* t :
             {"DELETE FROM mov_estoque", "DELETE FROM caixa", "DELETE FROM itens_vendas",
              "DELETE FROM vendas", "DELETE FROM itens_vendas_consignadas",
              "DELETE FROM vendas_consignadas", "DELETE FROM produtos_ordens_servicos",
              "DELETE FROM ordens_servicos"})
            sql(t);
        // The deletions leave the products in place, so the stock is put back by hand for the next
        // path's exit.
        ajustaEstoque("100");
    }
}

// A quantity given back and taken out again in one transaction leaves the stock's value as it
// was: a consignment turned into a sale, a line merged into an equal one and an item changed
// keeping its product pass at the limit.
TEST_F(DevolucaoAcimaDoLimite, QuantityTakenOutAgainAtOnceIsNotRefused) {
    test::GravacaoAberta t;
    const qint64 id = cabecalho(TdmVendasConsignadas::Documento(), false);
    documento::GravaLinha(TdmVendasConsignadas::Documento(), {id, 1, 1, R("10"), R("1200")},
                          {false, 3}, t.connection());
    t.commit();
    // Done after the consignment has taken its ten units, so giving them back alone would make
    // 1.000.009,999 units and pass the limit.
    ajustaEstoque(kPerto);
    test::GravacaoAberta t2;
    // Ten units come back from the consignment and ten go out to the sale, so only the result at
    // the end may be measured against the limit, not the stock in between.
    const auto venda = consignadas::Transforma(id, {}, t2.connection());
    t2.commit();
    EXPECT_EQ(estoque(), R(kPerto));

    test::GravacaoAberta t3;
    // Same product and price as the line the sale already has, so the two merge into one of
    // eleven. Only one further unit leaves the stock, which ends at 999.998,999.
    TfDadosVendas::GravarItemVenda(venda.id, 2, 1, R("1"), R("1200"));
    t3.commit();
    EXPECT_EQ(estoque(), R(kPerto) - R("1"));
    // The query has no filter and reads a single value, which works because the merge leaves one
    // line in the table.
    EXPECT_EQ(
        db::Query(QStringLiteral("SELECT quantidade FROM itens_vendas")).scalar().toCurrency(),
        R("11"));

    test::GravacaoAberta t4;
    // Only the price changes, from 1200 to 1000. Giving the eleven units back by themselves would
    // make 1.000.009,999; taking them out again returns the stock to 999.998,999, so nothing is
    // refused.
    vendas::AlteraItem(venda.id, 2, 1, R("11"), R("1000"), {}, t4.connection());
    t4.commit();
    EXPECT_EQ(estoque(), R(kPerto) - R("1"));
}

}  // namespace
