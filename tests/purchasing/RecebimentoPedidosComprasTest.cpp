/*
 * Checks what happens to a purchase order when it is received, cancelled, deleted, duplicated or
 * renumbered, against a real database. Each test writes its starting rows with plain SQL, runs the
 * operation either by calling the data functions inside a transaction or by clicking through the
 * actual dialogs, then reads the tables back as one flat string to compare. Dialog tests queue a
 * handler or an answer before the click that opens the window, because the click does not return
 * until that window closes. The races use further connections to the same database, and hold the
 * first transaction open until the second is seen waiting on it.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>
#include <future>

#include "core/Recusa.h"
#include "core/ambiente/Listas.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/MemoZk.h"
#include "documents/BlocoCheques.h"
#include "documents/BlocoFatura.h"
#include "documents/BlocoPrazo.h"
#include "documents/Pagamentos.h"
#include "documents/uSatelites.h"
#include "platform/db/Transaction.h"
#include "purchasing/invoicing/EscolhaFormaPedidoCompra.h"
#include "purchasing/invoicing/FaturamentoPedidoCompra.h"
#include "purchasing/invoicing/uFaturaPedidoCompra.h"
#include "purchasing/orders/uManutPedidosCompras.h"
#include "tests/purchasing/PedidosCompras.h"
#include "tests/registers/Registros.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/Gravacao.h"
#include "tests/support/MataFilho.h"
#include "tests/support/SchemaConsultas.h"

using namespace compras;
using test::fotografa;

namespace {

using F = dominio::FormaPagamentoVenda;

// Products 1 and 2 (4 in stock, cost 1), supplier 1, bank account 1 with no balance, and the
// order screens bound as the program binds them.
class Recebimento : public PedidosComprasTeste {
protected:
    // The base set-up runs before the inserts, and bank 1 goes in before the account because the
    // account refers to it. The zero balance matters: the transfer test expects exactly -50 after
    // invoicing and 0 after the deletion.
    void SetUp() override {
        PedidosComprasTeste::SetUp();
        produto(1, "1");
        produto(2, "1");
        fornecedor(1, 1);
        sql(QStringLiteral("INSERT INTO bancos (id_banco, codigo, nome) VALUES (1, 1, 'BANCO')"));
        sql(
            QStringLiteral("INSERT INTO contas (id_conta, codigo, apelido, id_banco, agencia, "
                           "conta, saldo) VALUES (1, 1, 'CONTA', 1, '0001', '123', 0)"));
        purchasing::RegistraFaturamento();
        purchasing::RegistraPedidos();
    }
    // The hooks are shared by all instances of the list, and a test may put in a lambda that
    // captures one of its own locals by reference, as the print counter does. They are emptied
    // here so that a later test cannot call into a variable that is gone.
    void TearDown() override {
        TfManutPedidosCompras::ganchos() = {};
        PedidosComprasTeste::TearDown();
    }
    // Order `id` (code id + 100) of supplier `fornecedor` (0: none), in `situacao` with payment
    // form `forma` (empty: not invoiced); its items are (product, quantity, unit value) with keys
    // id * 10, id * 10 + 1, ...
    struct Item {
        // Quantity and unit value are decimal text with a comma, such as "0,3333", which R() turns
        // into the database's decimal type.
        qint64 produto;
        const char *quantidade, *unitario;
    };
    // Writes just the order and its items. An order inserted as "R" has moved no stock, and a down
    // payment in `entrada` has no cash row, so a test that needs either must receive the order or
    // insert the row itself. In these tests A is open, R received and C cancelled. The document
    // starts as NF1, which lets a test see when a receipt or an invoice replaces it.
    static void pedido(qint64 id, const char* situacao, const char* forma,
                       std::initializer_list<Item> itens, qint64 fornecedor = 1,
                       const char* entrada = "0") {
        sql(QStringLiteral("INSERT INTO pedidos_compras (id_pedido_compra, codigo, data, "
                           "id_fornecedor, situacao, forma_pagamento, entrada, documento) VALUES "
                           "(:id, :c, '2026-03-10', :f, :s, :fp, :e, 'NF1')"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("c"), id + 100},
             {QStringLiteral("f"), fornecedor ? db::Value(fornecedor) : db::Value()},
             {QStringLiteral("s"), QString::fromLatin1(situacao)},
             {QStringLiteral("fp"), *forma ? db::Value(QString::fromLatin1(forma)) : db::Value()},
             {QStringLiteral("e"), R(entrada)}});
        // Order 1 gets items 10, 11, ... and order 2 starts at 20, so an order can hold ten items
        // before its keys run into the next order's. The stock rows carry these keys in id_modulo,
        // which is how the tests tell which item an entry belongs to.
        qint64 chave = id * 10;
        for (const Item& i : itens)
            sql(QStringLiteral("INSERT INTO itens_pedidos_compras (id_item_pedido_compra, "
                               "id_pedido_compra, id_produto, quantidade, valor_unitario) VALUES "
                               "(:k, :id, :p, :q, :v)"),
                {{QStringLiteral("k"), chave++},
                 {QStringLiteral("id"), id},
                 {QStringLiteral("p"), i.produto},
                 {QStringLiteral("q"), R(i.quantidade)},
                 {QStringLiteral("v"), R(i.unitario)}});
    }
    // Date and document are fixed, so the expected strings can name 15/03/2026 and NF9. A refusal
    // travels out of the transaction to the caller, which is where the tests catch it. Pass
    // another connection to act as a second workstation.
    static void recebe(qint64 id, db::Connection& c = db::Connection::instance()) {
        // As the window saves: a lock met restarts it.
        db::transact(c, [&] {
            TDmPedidosCompras::RecebePedidoCompra(id, QDate(2026, 3, 15), QStringLiteral("NF9"), c);
        });
    }
    // The commit is reached only when the operation returns; a Recusa leaves the function first,
    // so whatever had been undone up to then is not committed. `operacao` is "Cancelar" or
    // "Excluir", and without a `motivo` the reason passed on is an empty string.
    static void cancelaExclui(qint64 id, const char* operacao, const char* motivo = "") {
        test::GravacaoAberta t;
        TDmPedidosCompras::CancelarExcluir(id, QString::fromLatin1(operacao),
                                           QString::fromLatin1(motivo), t.connection());
        t.commit();
    }
    // Gives one group per stock entry, columns joined by a bar and groups by a blank, and an empty
    // string when there are no entries. The -9 stands for a null supplier, so that a missing one
    // shows up in the text. Ordering by id_modulo means ordering by item key.
    static QString movimentos() {
        return linhas(QStringLiteral(
            "SELECT modulo, id_modulo, oper, id_produto, quantidade, valor, "
            "COALESCE(id_fornecedor, -9), documento, data FROM mov_estoque ORDER BY id_modulo"));
    }
    static db::Currency estoque(qint64 id) {
        return um(QStringLiteral("SELECT quantidade FROM produtos WHERE id_produto = %1").arg(id))
            .toCurrency();
    }
    // The dash marks a null reason and is distinct from an empty one: an order never cancelled
    // reads "1|R|-", one cancelled without giving a reason reads "1|C|".
    static QString pedidos() {
        return linhas(QStringLiteral(
            "SELECT id_pedido_compra, situacao, COALESCE(motivo_cancelamento, '-') FROM "
            "pedidos_compras ORDER BY id_pedido_compra"));
    }
    // The list showing order 1 through the quick search, `f` run while it is open.
    void naLista(const std::function<void(TfManutPedidosCompras&)>& f) {
        // This flag lives outside the window and outlasts it, so it is set again each time to make
        // the list open as on its first showing, whatever an earlier list left there.
        AmbListas().AMB_PedidosCompras_PrimeiroAcessoManut = true;
        TfManutPedidosCompras lista;
        // Queued before showModal, which blocks: the handler is what runs while the list is open.
        // It searches for code 101, so the caller must have inserted order 1 beforehand.
        dialogos.onModal([&](QDialog&) {
            lista.edCodigo->setText(QStringLiteral("101"));
            lista.Filtrar(QStringLiteral("BuscaRapidaCodigo"));
            f(lista);
        });
        lista.showModal();
    }
};

// Each item one entry at quantity x unit value kept to four decimals, even two of one product;
// an order without supplier leaves none on its rows; the order received with its date and
// document.
TEST_F(Recebimento, EachItemEntersTheStockOnItsOwn) {
    // The item value is rounded to cents after multiplying: 3 x 0,3333 = 0,9999 is expected as
    // 1,0000, and 0,5 x 2,1235 = 1,06175 as 1,0600. The four decimals in the output are only how
    // the column is shown. Rounding the unit value first would give 0,99 for the first item.
    pedido(1, "A", "V", {{1, "3", "0,3333"}, {1, "2", "1,5"}, {2, "0,5", "2,1235"}});
    pedido(2, "A", "V", {{2, "1", "7"}}, 0);
    recebe(1);
    recebe(2);
    // Items 10 and 11 are both product 1 and still give two entries instead of one of 5. The last
    // entry shows -9 because order 2 was inserted with supplier 0, which is stored as null.
    EXPECT_EQ(movimentos(), QStringLiteral("PCF|10|EE|1|3,0000|1,0000|1|NF9|15/03/2026 "
                                           "PCF|11|EE|1|2,0000|3,0000|1|NF9|15/03/2026 "
                                           "PCF|12|EE|2|0,5000|1,0600|1|NF9|15/03/2026 "
                                           "PCF|20|EE|2|1,0000|7,0000|-9|NF9|15/03/2026"));
    // Product 1 goes from 4 to 4 + 3 + 2 = 9. Product 2 gets a share from each order: 4 + 0,5 + 1
    // = 5,5.
    EXPECT_EQ(estoque(1), R("9"));
    EXPECT_EQ(estoque(2), R("5,5"));
    // Both orders were inserted with document NF1 and no delivery date, so NF9 and the date can
    // only have come from the receipt.
    EXPECT_EQ(linhas(QStringLiteral("SELECT situacao, documento, data_entrega FROM "
                                    "pedidos_compras ORDER BY id_pedido_compra")),
              QStringLiteral("R|NF9|15/03/2026 R|NF9|15/03/2026"));
}

// What cannot be received is refused before any stock moves, and the order stays as it was.
TEST_F(Recebimento, RefusalsLeaveStockAndOrderAlone) {
    // Supplier 2 is blocked and supplier 3 inactive. Both lead to the same refusal text, so each
    // gets an order of its own to show that either status is enough.
    fornecedor(2, 2, "B");
    fornecedor(3, 3, "I");
    pedido(1, "C", "V", {{1, "1", "1"}});
    pedido(2, "R", "V", {{1, "1", "1"}});
    pedido(3, "A", "", {{1, "1", "1"}});
    pedido(4, "A", "V", {{1, "1", "1"}}, 2);
    pedido(5, "A", "P", {{1, "1", "1"}}, 3);
    // One row for each ground of refusal: order 99 does not exist, 1 is cancelled, 2 already
    // received, 3 has no payment form, 4 and 5 have a supplier that may not be used. The texts are
    // compared whole, down to the two blanks after "bloqueado," in the last two.
    const struct {
        qint64 id;
        const char* recusa;
    } casos[] = {
        {99, "Não foi possível encontrar o pedido de compra de fornecedores."},
        {1, "O pedido está cancelado ou já foi recebido."},
        {2, "O pedido está cancelado ou já foi recebido."},
        {3,
         "O pedido não foi faturado, para receber um pedido é necessário que ele esteja "
         "faturado."},
        {4,
         "O fornecedor está inativo ou bloqueado,  não é possível fazer um recebimento de um "
         "pedido de compra de um fornecedor bloqueado ou inativo."},
        {5,
         "O fornecedor está inativo ou bloqueado,  não é possível fazer um recebimento de um "
         "pedido de compra de um fornecedor bloqueado ou inativo."},
    };
    // Taken before the first attempt and compared after the last, so a change made by any one of
    // the refused receipts would show.
    const QString antes = pedidos();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id);
        try {
            // Reaching the line after this call means nothing was thrown, which has to be reported
            // by hand; otherwise an order wrongly received would pass through the loop unnoticed.
            recebe(c.id);
            ADD_FAILURE() << "received";
        } catch (const core::Recusa& r) {
            EXPECT_EQ(r.texto(), QString::fromUtf8(c.recusa));
        }
    }
    EXPECT_EQ(movimentos(), QString());
    EXPECT_EQ(estoque(1), R("4"));
    EXPECT_EQ(pedidos(), antes);
}

// Two workstations receiving one order at once: the second waits on the first's hold of the
// order, then finds it received; the stock entered once.
TEST_F(Recebimento, TwoWorkstationsReceivingOneOrderOnlyOneSucceeds) {
    pedido(1, "A", "V", {{1, "2", "1"}});
    // `outra` is the second workstation and `monitor` only watches for the wait. They are separate
    // connections because the fixture's own connection is busy holding the first transaction.
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    // Declared outside the block so that its result is fetched after the first transaction has
    // ended. Waiting for it while that transaction is still open would hang, since the second
    // receipt cannot go on until the lock is released.
    std::future<QString> segunda;
    {
        test::GravacaoAberta t;
        TDmPedidosCompras::RecebePedidoCompra(1, QDate(2026, 3, 15), QStringLiteral("NF9"),
                                              t.connection());
        // The async policy forces a thread of its own; a deferred task would not start until get()
        // and nothing would ever be seen waiting. The task returns the refusal text, or an empty
        // string if the order was received a second time.
        segunda = std::async(std::launch::async, [&]() -> QString {
            try {
                recebe(1, outra);
                return {};
            } catch (const core::Recusa& e) {
                return e.texto();
            }
        });
        // The stock marker is the first thing either takes.
        EXPECT_TRUE(test::AguardaOutraConexaoBloqueada(monitor, QStringLiteral("controle")));
        // Committed only after the second receipt has been seen blocked. Committing earlier could
        // let the second one start on an order already received, and the test would pass without
        // the two ever having met.
        t.commit();
    }
    EXPECT_EQ(segunda.get(), QStringLiteral("O pedido está cancelado ou já foi recebido."));
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM mov_estoque")), 1);
    // The first receipt alone gives 4 + 2 = 6; a second entry would have made it 8.
    EXPECT_EQ(estoque(1), R("6"));
}

// An order in instalments with a down payment: cancelling removes the cash row of the down
// payment, cancels each instalment, stores the reason and keeps the items; deleting it later
// takes the instalments, the items and the order.
TEST_F(Recebimento, CancelledInstalmentsOrderIsDeletedLater) {
    // The amounts fit together: 2 x 50 = 100, less 40 down, leaves 60 for the two instalments of
    // 30 inserted below.
    pedido(1, "A", "P", {{1, "2", "50"}}, 1, "40");
    // The cash row is tied to the order by module and id_modulo together, here PCFPR and order 1.
    // The instalments carry the same pair, and that is what the cancellation has to find them by.
    sql(
        QStringLiteral("INSERT INTO caixa (id_caixa, data, valor, dc, modulo, id_modulo) VALUES "
                       "(1, '2026-03-10', -40, 'D', 'PCFPR', 1)"));
    for (int i : {1, 2})
        sql(QStringLiteral("INSERT INTO contas_pagar (id_conta_pagar, id_contas_pagar, "
                           "lancamento, valor, data_vencimento, id_fornecedor, situacao, modulo, "
                           "id_modulo, valor_pago) VALUES (%1, 1, %1, 30, '2026-04-10', 1, 'A', "
                           "'PCFPR', 1, 0)")
                .arg(i));
    // Money already out of the cash box and money still owed are treated differently: the cash row
    // is expected to disappear, while the instalments stay as rows with status C until the order
    // itself is deleted.
    cancelaExclui(1, "Cancelar", "PRECO ERRADO");
    EXPECT_EQ(pedidos(), QStringLiteral("1|C|PRECO ERRADO"));
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM caixa")), 0);
    EXPECT_EQ(linhas(QStringLiteral("SELECT situacao FROM contas_pagar ORDER BY 1")),
              QStringLiteral("C C"));
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM itens_pedidos_compras")), 1);
    try {
        cancelaExclui(1, "Cancelar");
        ADD_FAILURE() << "cancelled twice";
    } catch (const core::Recusa& r) {
        // This text comes from the data function and has no full stop. The list makes its own
        // check before that and answers with a full stop, so the two expected strings are not
        // interchangeable.
        EXPECT_EQ(r.texto(), QStringLiteral("Pedido de compra já cancelado"));
    }

    // Being cancelled bars a second cancellation but not the deletion, which here has to remove
    // the rows the cancellation had only marked.
    cancelaExclui(1, "Excluir");
    EXPECT_EQ(pedidos(), QString());
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM contas_pagar")), 0);
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM itens_pedidos_compras")), 0);
}

// The same by cheques: the down payment's cash row goes, each cheque is cancelled and later
// deleted with the order.
TEST_F(Recebimento, CancelledChequesOrderIsDeletedLater) {
    // Here 2 x 50 = 100 less 20 down leaves 80, paid by two cheques of 40. The rows are linked to
    // the order through module PCFCH instead of the instalments' PCFPR.
    pedido(1, "A", "C", {{1, "2", "50"}}, 1, "20");
    sql(
        QStringLiteral("INSERT INTO caixa (id_caixa, data, valor, dc, modulo, id_modulo) VALUES "
                       "(1, '2026-03-10', -20, 'D', 'PCFCH', 1)"));
    for (int i : {1, 2})
        sql(QStringLiteral("INSERT INTO cheques_emitidos (id_cheque_emitido, codigo, data, "
                           "id_conta, valor, situacao, modulo, id_modulo) VALUES (%1, %1, "
                           "'2026-03-10', 1, 40, 'A', 'PCFCH', 1)")
                .arg(i));
    cancelaExclui(1, "Cancelar");
    // Nothing follows the last bar because no reason was given: an empty string is stored, where a
    // null would have read as a dash.
    EXPECT_EQ(pedidos(), QStringLiteral("1|C|"));
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM caixa")), 0);
    EXPECT_EQ(linhas(QStringLiteral("SELECT situacao FROM cheques_emitidos ORDER BY 1")),
              QStringLiteral("C C"));
    cancelaExclui(1, "Excluir");
    EXPECT_EQ(pedidos(), QString());
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM cheques_emitidos")), 0);
}

// A received order invoiced by transfer, deleted: the bank debit goes and the balance comes
// back, each item's entry leaves the stock, then the items and the order.
TEST_F(Recebimento, DeletingAReceivedTransferOrderUndoesBankAndStock) {
    // Inserted without a payment form because the transfer below is what invoices it. The items
    // add up to the total passed there: 3 x 10 + 1 x 20 = 50.
    pedido(1, "A", "", {{1, "3", "10"}, {2, "1", "20"}});
    {
        test::GravacaoAberta t;
        // Has to come before the receipt, which refuses an order that is not invoiced, and is
        // committed first because recebe runs a transaction of its own.
        pagamento::GravaDeposito(FaturamentoPedidoCompra(),
                                 {.idDocumento = 1,
                                  .total = R("50"),
                                  .data = QDate(2026, 3, 12),
                                  .idConta = 1,
                                  .fatura = {.documento = QStringLiteral("NF9")}},
                                 t.connection());
        t.commit();
    }
    recebe(1);
    // These two checks stop the test if the debit or the entry never happened. Without them the
    // final balance of 0 and stock of 4 would also hold for an order that had moved nothing.
    ASSERT_EQ(um(QStringLiteral("SELECT saldo FROM contas")).toCurrency(), R("-50"));
    ASSERT_EQ(estoque(1), R("7"));
    cancelaExclui(1, "Excluir");
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM lancamentos_contas")), 0);
    EXPECT_EQ(um(QStringLiteral("SELECT saldo FROM contas")).toCurrency(), R("0"));
    EXPECT_EQ(movimentos(), QString());
    // Each entry is taken back by its own quantity: product 1 goes 7 - 3 = 4 and product 2 goes 5
    // - 1 = 4, the stock they started with.
    EXPECT_EQ(estoque(1), R("4"));
    EXPECT_EQ(estoque(2), R("4"));
    EXPECT_EQ(pedidos(), QString());
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM itens_pedidos_compras")), 0);
}

// A received order one of whose stock entries went by other means cannot be cancelled or
// deleted: nothing of it changes, not even the other item's entry or the cash row.
TEST_F(Recebimento, AMissingStockEntryBlocksTheCancellation) {
    pedido(1, "A", "V", {{1, "1", "10"}, {2, "1", "10"}});
    sql(
        QStringLiteral("INSERT INTO caixa (id_caixa, data, valor, dc, modulo, id_modulo) VALUES "
                       "(1, '2026-03-10', -20, 'D', 'PCFVI', 1)"));
    recebe(1);
    // Removes the entry of item 11, the order's second item, without touching the product's
    // quantity. Item 10 keeps its entry, so a cancellation could undo part of the order before it
    // meets the gap.
    sql(QStringLiteral("DELETE FROM mov_estoque WHERE id_modulo = 11"));
    // Taken after the entry was removed, so it holds item 10's entry alone; that one must survive
    // both attempts.
    const QString antes = movimentos();
    for (const char* op : {"Cancelar", "Excluir"}) {
        try {
            cancelaExclui(1, op);
            ADD_FAILURE() << op;
        } catch (const core::Recusa& r) {
            EXPECT_EQ(r.texto(),
                      QStringLiteral("Não foi possível excluir a movimentação de estoque"));
        }
    }
    EXPECT_EQ(movimentos(), antes);
    // Still 4 + 1 = 5, so a withdrawal of item 10 was not kept. The cash row and the dash in place
    // of a reason below show the same for the money and for the order.
    EXPECT_EQ(estoque(1), R("5"));
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM caixa")), 1);
    EXPECT_EQ(pedidos(), QStringLiteral("1|R|-"));
}

// Killed (SIGKILL) after each undo step of a cancellation or just before its commit (and once
// left to finish), a received order with its cash row is found whole or wholly cancelled.
TEST_F(Recebimento, KilledDuringTheCancellationLeavesItWholeOrCancelled) {
    test::LimiteDeTempo(std::chrono::seconds(120));  // a few times its length on a busy machine
    // Values 1 to 4 name the point at which the child is killed. The closing 0 kills nothing,
    // which shows that the cancellation being interrupted does succeed when left alone.
    for (int etapa : {1, 2, 3, 4, 0}) {
        SCOPED_TRACE(etapa);
        // Each round reuses order 1 and its item keys, so what the last round left must go first,
        // the items ahead of the order they belong to. The stock is put back to 4 as well, since a
        // round may end either received or cancelled.
        for (const char* t : {"mov_estoque", "caixa", "itens_pedidos_compras", "pedidos_compras"})
            sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        sql(QStringLiteral("UPDATE produtos SET quantidade = 4"));
        // The total is 1 x 10 + 2 x 10 = 30, matching the cash row. The two quantities differ, so
        // a stock sum reveals which items were undone.
        pedido(1, "A", "V", {{1, "1", "10"}, {2, "2", "10"}});
        sql(
            QStringLiteral("INSERT INTO caixa (id_caixa, data, valor, dc, modulo, id_modulo) "
                           "VALUES (1, '2026-03-10', -30, 'D', 'PCFVI', 1)"));
        recebe(1);
        // Closed while the child process works and opened again afterwards, so the checks read
        // what the database really kept and not anything held by a connection from before the
        // kill.
        db::Connection::instance().close();
        const bool morto = test::mataFilho(
            {QStringLiteral("cancela-pedido"), banco.path(), QStringLiteral("1")}, etapa);
        // Confirms that the kill took place. Were a step number never reached, the child would
        // simply finish, and the round would look fine while testing no interruption at all.
        EXPECT_EQ(morto, etapa > 0);
        db::Connection::instance().open(banco.params());
        const QString situacao =
            um(QStringLiteral("SELECT situacao FROM pedidos_compras")).toString();
        const qint64 caixa = test::conta(QStringLiteral("SELECT COUNT(*) FROM caixa"));
        const qint64 movs = test::conta(QStringLiteral("SELECT COUNT(*) FROM mov_estoque"));
        // Either outcome is accepted after a kill, but the cash row, the stock entries and the
        // quantities must all agree with the stored status. Received means 5 + 6 = 11 in stock,
        // cancelled means 4 + 4 = 8; a half-done undo matches neither branch.
        if (situacao == QLatin1String("R")) {
            EXPECT_EQ(caixa, 1);
            EXPECT_EQ(movs, 2);
            EXPECT_EQ(estoque(1) + estoque(2), R("11"));
        } else {
            EXPECT_EQ(situacao, QStringLiteral("C"));
            EXPECT_EQ(caixa, 0);
            EXPECT_EQ(movs, 0);
            EXPECT_EQ(estoque(1) + estoque(2), R("8"));
        }
        // Only the round without a kill must end cancelled. For the others, the status found
        // decides which set of checks applies.
        if (etapa == 0) {
            EXPECT_EQ(situacao, QStringLiteral("C"));
        }
    }
}

// ---- the entry form's receipt

// An order not invoiced: "Receber Pedido" opens the chooser, the cash invoice hands back its
// delivery date and document, and the same click receives the order.
TEST_F(Recebimento, NotInvoicedOrderIsInvoicedAndReceivedInOneClick) {
    pedido(1, "A", "", {{1, "2", "10"}, {1, "1", "5"}});
    abre(1, QStringLiteral("Continuar"), [&](TfDadosPedidosCompras& e) {
        // Closed without invoicing: told, nothing written.
        dialogos.onModal(
            [](QDialog& d) { static_cast<TfFormaPagamentoPedidoCompra&>(d).btnFechar->click(); });
        // The chooser opens inside this click and the handler queued above closes it, so by the
        // next line the whole exchange is over and the last message can be read.
        e.btnReceber->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O pedido de compra não foi faturado, para receber um pedido é "
                                 "necessário que o pedido de compra seja faturado."));
        EXPECT_EQ(movimentos(), QString());

        // Handlers are nested as the windows are: the one for the invoice form is queued from
        // inside the chooser, just before the click that opens that form.
        dialogos.onModal([&](QDialog& d) {
            auto& c = static_cast<TfFormaPagamentoPedidoCompra&>(d);
            EXPECT_EQ(c.Local, QStringLiteral("Receber"));
            dialogos.onModal([&](QDialog& d2) {
                auto& f = static_cast<TfFaturaPedidoCompra&>(d2);
                // The document and the date typed here are the ones expected on the order and on
                // both stock entries, which shows that the invoice's values are carried over to
                // the receipt.
                f.Fatura->edDocumento->setText(QStringLiteral("NF77"));
                f.Fatura->edDataEntrega->setText(QStringLiteral("16/03/2026"));
                f.btnConfirmar->click();
            });
            c.botao(F::AVista)->click();
        });
        e.btnReceber->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Pedido recebido com sucesso."));
        // After a receipt the form stays open but turns to a blank new order: key 0, operation
        // "Novo", item entry available again and nothing to receive.
        EXPECT_EQ(e.IDPedidoCompra, 0);
        EXPECT_EQ(e.Operacao, QStringLiteral("Novo"));
        EXPECT_FALSE(e.edDataEntrega->isVisible());
        EXPECT_TRUE(e.btnIncluirItem->isVisible());
        EXPECT_FALSE(e.btnReceber->isEnabled());
    });
    EXPECT_EQ(movimentos(), QStringLiteral("PCF|10|EE|1|2,0000|20,0000|1|NF77|16/03/2026 "
                                           "PCF|11|EE|1|1,0000|5,0000|1|NF77|16/03/2026"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT situacao, forma_pagamento, documento, data_entrega "
                                    "FROM pedidos_compras")),
              QStringLiteral("R|V|NF77|16/03/2026"));
    EXPECT_EQ(ultimoLog(), QStringLiteral("PEDIDO DE COMPRA 101 RECEBIDO."));
    // The data set behind the list is looked at apart from the tables, because its status text has
    // to follow the receipt too.
    db::DataSet& v = *DmPedidosCompras().CdsPedidosCompras;
    EXPECT_EQ(v.field(QStringLiteral("SITUACAO_EXTENSO")).asString(), QStringLiteral("Recebido"));
}

// An invoiced order with its delivery date emptied: told, today proposed, nothing written until
// the button is pressed again. One cancelled meanwhile elsewhere is refused and the form closes.
TEST_F(Recebimento, DeliveryDateIsAskedForAndAClosedOrderRefused) {
    pedido(1, "A", "V", {{1, "1", "10"}});
    pedido(2, "A", "V", {{1, "1", "10"}});
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    abre(1, QStringLiteral("Continuar"), [&](TfDadosPedidosCompras& e) {
        // The order already has payment form V, so no chooser opens and the empty date is the only
        // thing in the way. The first click just fills in today; the second one receives.
        e.edDataEntrega->clear();
        e.btnReceber->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Para receber um pedido é necessário "
                                                      "preencher a data do recebimento do "
                                                      "pedido."));
        EXPECT_EQ(e.edDataEntrega->text(), hoje);
        EXPECT_EQ(movimentos(), QString());
        e.btnReceber->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Pedido recebido com sucesso."));
    });
    EXPECT_EQ(um(QStringLiteral("SELECT data_entrega FROM pedidos_compras WHERE "
                                "id_pedido_compra = 1"))
                  .toDate(),
              QDate::currentDate());
    abre(2, QStringLiteral("Continuar"), [&](TfDadosPedidosCompras& e) {
        // Changed behind the form's back, after it had loaded the order as open. The refusal
        // therefore has to come from the stored status and not from what the form shows.
        sql(QStringLiteral("UPDATE pedidos_compras SET situacao = 'C' WHERE id_pedido_compra = 2"));
        e.btnReceber->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("O pedido de compra não pode ser recebido, "
                                                      "ele não está aberto."));
        EXPECT_FALSE(e.isVisible());
    });
    // The single entry belongs to order 1; order 2 was refused and added none.
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM mov_estoque")), 1);
}

// B's invoicing form is open on an order when A, on another workstation, invoices it, or
// invoices and receives it: closing the form, B is told what is true of the order as stored (it
// is received elsewhere; or, invoiced, it is received now), never that it was not invoiced.
TEST_F(Recebimento, ClosingAnInvoicingFormTakenOverElsewhereSaysWhatIsTrue) {
    db::Connection outra;
    outra.open(banco.params());
    // `recebeLa` says whether the other workstation goes on to receive the order after invoicing
    // it. `mensagem` is what the user here must be told, and `situacao` is the status the order
    // must end with.
    struct Caso {
        const char* nome;
        bool recebeLa;
        QString mensagem;
        const char* situacao;
    };
    const Caso casos[] = {
        {"invoiced and received elsewhere", true,
         QStringLiteral("O pedido de compra não pode ser recebido, ele não está aberto."), "R"},
        {"invoiced elsewhere", false, QStringLiteral("Pedido recebido com sucesso."), "R"},
    };
    qint64 id = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The key is raised for each case, so the first uses order 1 and the second order 2, and
        // an entry left by one cannot be counted for the other.
        pedido(++id, "A", "", {{1, "1", "10"}});
        abre(id, QStringLiteral("Continuar"), [&](TfDadosPedidosCompras& e) {
            // Runs while the chooser is open: the other connection invoices the order, and
            // receives it if the case says so, and only then is the chooser closed without
            // invoicing anything here.
            dialogos.onModal([&](QDialog& d) {
                test::Grava(
                    [&] {
                        db::Query::execute(QStringLiteral("UPDATE pedidos_compras SET "
                                                          "forma_pagamento = 'V' WHERE "
                                                          "id_pedido_compra = :id"),
                                           {{QStringLiteral("id"), id}}, outra);
                    },
                    outra);
                if (caso.recebeLa) recebe(id, outra);
                static_cast<TfFormaPagamentoPedidoCompra&>(d).btnFechar->click();
            });
            // Filled in beforehand so that, in the case where the receipt goes ahead, it does not
            // stop to ask for a missing delivery date.
            e.edDataEntrega->setText(QStringLiteral("16/03/2026"));
            e.btnReceber->click();
            EXPECT_EQ(dialogos.lastText(), caso.mensagem);
            // Searches all the recorded messages, since the wrong one might have been shown before
            // the last.
            EXPECT_FALSE(dialogos.texts().contains(
                QStringLiteral("O pedido de compra não foi faturado, para receber um pedido é "
                               "necessário que o pedido de compra seja faturado.")));
        });
        // Both cases end as received, so the status alone does not tell who did it. The message
        // above does, and the count below shows that it was not done twice.
        EXPECT_EQ(um(QStringLiteral("SELECT situacao FROM pedidos_compras WHERE "
                                    "id_pedido_compra = %1")
                         .arg(id))
                      .toString(),
                  QString::fromLatin1(caso.situacao));
        // Received once: one stock entry for its one item.
        EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM mov_estoque WHERE id_modulo "
                                             "= %1")
                                  .arg(id * 10)),
                  1);
    }
}

// ---- the list and its dialogs

// From the list: a received order renumbered keeps its stock rows' document; cancelled through
// its dialog with a reason (row marked, stock back); continuing, cancelling again and printing it
// refused; then deleted after the question.
TEST_F(Recebimento, ListRenumbersCancelsAndDeletes) {
    pedido(1, "A", "V", {{1, "2", "10"}});
    sql(
        QStringLiteral("INSERT INTO caixa (id_caixa, data, valor, dc, modulo, id_modulo) VALUES "
                       "(1, '2026-03-10', -20, 'D', 'PCFVI', 1)"));
    recebe(1);
    int impressos = 0;
    // Counts the calls in place of printing. It must still be 0 at the end, because the order is
    // cancelled by the time the print button is pressed.
    TfManutPedidosCompras::ganchos().imprime = [&](qint64) { ++impressos; };
    naLista([&](TfManutPedidosCompras& l) {
        // The list's buttons act on the selected row, so going on without order 1 selected would
        // prove nothing. A failed ASSERT leaves just this lambda; the checks after the list closes
        // still run.
        ASSERT_EQ(l.chaveAtual(), 1);
        fotografa(l, QStringLiteral("pedidos-compras-lista"));
        // The cast to a reference throws if a different dialog opens, so a wrong window fails the
        // test instead of being used as if it were this one.
        dialogos.onModal([](QDialog& d) {
            auto& a = dynamic_cast<TfAlteraCodigoDocumento&>(d);
            EXPECT_EQ(a.windowTitle(), QStringLiteral("Alteração do Código do Pedido de Compra"));
            EXPECT_EQ(a.edCodigoAntigo->text(), QStringLiteral("101"));
            a.edCodigoNovo->setText(QStringLiteral("555"));
            fotografa(a, QStringLiteral("pedidos-compras-codigo"));
            a.btnGravar->click();
        });
        l.btnAlterarCodigo->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Código do pedido de compra alterado."));
        // The two tables are joined without a condition, which works because each holds a single
        // row here. The order shows its new code 555 while the stock entry keeps NF9.
        EXPECT_EQ(linhas(QStringLiteral("SELECT p.codigo, m.documento FROM pedidos_compras p, "
                                        "mov_estoque m")),
                  QStringLiteral("555|NF9"));
        // The list was last searched by code 101, which no longer exists, so the order has to be
        // looked up again under its new code before the next button.
        l.edCodigo->setText(QStringLiteral("555"));
        l.Filtrar(QStringLiteral("BuscaRapidaCodigo"));
        ASSERT_EQ(l.chaveAtual(), 1);

        dialogos.onModal([](QDialog& d) {
            auto& c = dynamic_cast<TfCancelamentoDocumento&>(d);
            EXPECT_EQ(c.windowTitle(), QStringLiteral("Cancelamento do Pedido de Compra"));
            c.edMotivoCancelamento->setPlainText(QStringLiteral("CHEGOU QUEBRADO"));
            fotografa(c, QStringLiteral("pedidos-compras-cancelamento"));
            c.btnCancelar->click();
        });
        l.btnCancelar->click();
        // The amount in the message is that of the cash row inserted at the start, 20,00, which
        // the cancellation removes. The stock check further down expects 6 - 2 = 4.
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Pedido de compra cancelado com sucesso. O dinheiro foi "
                                 "estornado: R$ 20,00 voltaram ao caixa."));
        db::DataSet& v = *DmPedidosCompras().CdsPedidosCompras;
        EXPECT_EQ(v.field(QStringLiteral("SITUACAO_EXTENSO")).asString(),
                  QStringLiteral("Cancelado"));
        EXPECT_EQ(estoque(1), R("4"));
        EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM caixa")), 0);
        EXPECT_EQ(ultimoLog(), QStringLiteral("PEDIDO DE COMPRA DE FORNECEDORES 555 CANCELADO."));

        // What the list refuses for the cancelled order just by looking at the selected row. No
        // dialog handler is queued for these clicks, and each must end in its message.
        const struct {
            TBitBtnZk* botao;
            const char* recusa;
        } recusas[] = {
            {l.btnCancelar, "Pedido de compra já cancelado."},
            {l.btnContinuar, "O pedido está cancelado, um pedido cancelado não pode ser alterado."},
            {l.btnImprimir,
             "O pedido de compra selecionado está cancelado. Um pedido de compra "
             "cancelado não pode ser impresso."},
        };
        for (const auto& r : recusas) {
            r.botao->click();
            EXPECT_EQ(dialogos.lastText(), QString::fromUtf8(r.recusa));
        }
        // Queued before the click because the deletion first asks for confirmation. Afterwards the
        // current key is 0, meaning no row is selected, which is what the next click on
        // "Continuar" is refused for.
        dialogos.answer(ui::mrYes);
        l.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Pedido excluído com sucesso."));
        EXPECT_EQ(l.chaveAtual(), 0);
        l.btnContinuar->click();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("É necessário selecionar o pedido que deseja continuar."));
    });
    EXPECT_EQ(impressos, 0);
    EXPECT_EQ(pedidos(), QString());
    EXPECT_EQ(ultimoLog(), QStringLiteral("PEDIDO DE COMPRA DE FORNECEDORES 555 EXCLUÍDO."));
}

// The list's first showing: the last 30 days, every status, by emission date; the invoicing
// date hides what is not invoiced; the document search matches the whole text only; an order
// deleted meanwhile elsewhere is told.
TEST_F(Recebimento, ListFiltersByPeriodStatusAndDocument) {
    const QDate hoje = QDate::currentDate();
    pedido(1, "A", "", {});
    pedido(2, "R", "V", {});
    pedido(3, "C", "V", {});
    // The helper gives every order a fixed date, so the dates are moved to three days ago to fall
    // within the last 30 days whenever the test runs. The update has no condition and covers all
    // three orders.
    sql(QStringLiteral("UPDATE pedidos_compras SET data = :d, data_faturamento = :f"),
        {{QStringLiteral("d"), hoje.addDays(-3)}, {QStringLiteral("f"), hoje}});
    // Order 1 becomes the odd one out: no invoicing date, and a document that begins with the NF1
    // of the other two.
    sql(
        QStringLiteral("UPDATE pedidos_compras SET data_faturamento = NULL, documento = 'NF12' "
                       "WHERE id_pedido_compra = 1"));
    AmbListas().AMB_PedidosCompras_PrimeiroAcessoManut = true;
    TfManutPedidosCompras lista;
    // Lists the codes the grid holds, sorted so that the result does not depend on the order
    // shown. It walks the same data set the list uses, so it goes back to the first row at the
    // end, leaving a row selected for the buttons.
    auto grade = [] {
        db::DataSet& v = *DmPedidosCompras().CdsPedidosCompras;
        QStringList r;
        for (v.first(); !v.eof(); v.next()) r << v.field(QStringLiteral("CODIGO")).asString();
        v.first();
        r.sort();
        return r.join(u' ');
    };
    dialogos.onModal([&](QDialog&) {
        EXPECT_EQ(grade(), QStringLiteral("101 102 103"));
        // The click unticks the box, and 103 goes at once without a call to Filtrar.
        lista.cbCancelados->click();
        EXPECT_EQ(grade(), QStringLiteral("101 102"));
        // Choosing the other date takes effect with the Filtrar below. Order 101 has no invoicing
        // date and drops out, and 103 is still hidden by its status, which leaves 102.
        lista.findChild<QRadioButton*>(QStringLiteral("rbDataFaturamento"))->click();
        lista.Filtrar(QString());
        EXPECT_EQ(grade(), QStringLiteral("102"));
        lista.edDocumento->setText(QStringLiteral("NF1"));
        lista.Filtrar(QStringLiteral("BuscaRapidaDocumento"));
        // The quick search sets the other filters aside: 103 is back although cancelled orders are
        // unticked. Order 101 is absent because its NF12 only begins with the text searched for.
        // The search for NF12 below finds it even without an invoicing date.
        EXPECT_EQ(grade(), QStringLiteral("102 103"));
        lista.edDocumento->setText(QStringLiteral("NF12"));
        lista.Filtrar(QStringLiteral("BuscaRapidaDocumento"));
        EXPECT_EQ(grade(), QStringLiteral("101"));
        // Deleted meanwhile on another workstation.
        sql(QStringLiteral("DELETE FROM pedidos_compras WHERE id_pedido_compra = 1"));
        dialogos.answer(ui::mrYes);
        // Order 101 is still the selected row in the grid although its record is gone, so the
        // refusal comes from the deletion itself and not from an empty selection.
        lista.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Erro ao excluir o pedido, mensagem de "
                                                      "erro:Não foi possível encontrar o pedido "
                                                      "de compra."));
    });
    lista.showModal();
}

// A duplicate: refused when the supplier is now blocked or a product inactive (nothing
// written); otherwise an open order of today without invoice, notes left behind when asked,
// each item under a new key.
TEST_F(Recebimento, DuplicateChecksSupplierAndProducts) {
    pedido(1, "R", "V", {{1, "2", "10"}, {2, "1", "3"}});
    sql(
        QStringLiteral("UPDATE pedidos_compras SET observacoes = 'FRAGIL', prazo_entrega = "
                       "'2026-04-01'"));
    const auto& s = SatelitesPedidoCompra();
    auto duplica = [&](bool obs) {
        // Goes in as the code wanted and is expected back as the code used: 101 belongs to the
        // original, so 102 returns. A refusal leaves the lambda before the commit.
        qint64 codigo = 101;  // taken: the next free one is used
        test::GravacaoAberta t;
        const qint64 id =
            documento::Duplica(*s.documento, s.duplicacao, 1, codigo, obs, t.connection());
        t.commit();
        return std::pair{id, codigo};
    };
    // Each row pairs the statement that spoils one condition with the refusal it must cause. In
    // the last one just product 2 is inactive, so a single item is enough to stop the whole copy.
    const struct {
        const char* prepara;
        const char* recusa;
    } casos[] = {
        {"UPDATE fornecedores SET ativo_inativo_bloqueado = 'B'",
         "Fornecedor bloqueado, um fornecedor bloqueado não pode gerar pedidos de compras, "
         "motivo do bloqueio:DEVE"},
        {"UPDATE fornecedores SET ativo_inativo_bloqueado = 'I'",
         "Fornecedor inativo, um fornecedor inativo não pode gerar pedidos de compras, motivo "
         "da inatividade:FECHOU"},
        {"UPDATE produtos SET ativo_inativo = 'I' WHERE id_produto = 2",
         "O produto 2/PRODUTO 2 está inativo, esse pedido de compra não pode ser duplicado, "
         "pedidos de compras que possuem produtos inativos não podem ser duplicados"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.prepara);
        sql(QString::fromUtf8(c.prepara));
        try {
            duplica(true);
            ADD_FAILURE() << "duplicated";
        } catch (const core::Recusa& r) {
            EXPECT_EQ(r.texto(), QString::fromUtf8(c.recusa));
        }
        // Puts suppliers and products back before the next case, which could otherwise be refused
        // on the previous ground. The last round also leaves everything active for the copy that
        // must succeed.
        sql(QStringLiteral("UPDATE fornecedores SET ativo_inativo_bloqueado = 'A'"));
        sql(QStringLiteral("UPDATE produtos SET ativo_inativo = 'A'"));
        EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM pedidos_compras")), 1);
    }
    const auto [id, codigo] = duplica(false);
    EXPECT_EQ(codigo, 102);
    // The copy starts open although the original was received. The dash and the -1,0000 stand for
    // a null payment form and a null total. Supplier, delivery deadline and document NF1 are
    // copied over, while the date is today's and the notes come out empty.
    EXPECT_EQ(linhas(QStringLiteral("SELECT situacao, COALESCE(forma_pagamento, '-'), "
                                    "COALESCE(valor_total, -1), id_fornecedor, data, "
                                    "prazo_entrega, documento, COALESCE(observacoes, '') FROM "
                                    "pedidos_compras WHERE id_pedido_compra = %1")
                         .arg(id)),
              QStringLiteral("A|-|-1,0000|1|%1|01/04/2026|NF1|")
                  .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
    // The original's items hold keys 10 and 11, so the copies take 12 and 13, with product,
    // quantity and unit value unchanged.
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_item_pedido_compra, id_produto, quantidade, "
                                    "valor_unitario FROM itens_pedidos_compras WHERE "
                                    "id_pedido_compra = %1 ORDER BY 1")
                         .arg(id)),
              QStringLiteral("12|1|2,0000|10,0000 13|2|1,0000|3,0000"));
}

// From the list's dialog, the notes left behind: a new open order under the next free code.
TEST_F(Recebimento, ListDuplicatesThroughItsDialog) {
    pedido(1, "A", "V", {{1, "2", "10"}});
    sql(QStringLiteral("UPDATE pedidos_compras SET observacoes = 'FRAGIL'"));
    naLista([&](TfManutPedidosCompras& l) {
        dialogos.onModal([](QDialog& d) {
            auto& u = dynamic_cast<TfDuplicarDocumento&>(d);
            // Code 101 is taken by the order being copied, so the dialog already proposes 102.
            EXPECT_EQ(u.edCodigo->text(), QStringLiteral("102"));
            u.cbObservacoes->setChecked(false);
            fotografa(u, QStringLiteral("pedidos-compras-duplicar"));
            u.btnDuplicar->click();
        });
        l.btnDuplicarPedido->click();
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Pedido de compra duplicado com sucesso!"));
    });
    // The original is checked beside the copy: it keeps its notes and payment form, while the copy
    // has neither.
    EXPECT_EQ(linhas(QStringLiteral("SELECT codigo, situacao, COALESCE(forma_pagamento, '-'), "
                                    "COALESCE(observacoes, '') FROM pedidos_compras ORDER BY 1")),
              QStringLiteral("101|A|V|FRAGIL 102|A|-|"));
    EXPECT_EQ(
        ultimoLog(),
        QStringLiteral("PEDIDO DE COMPRA:101 DUPLICADO, CÓDIGO DO NOVO PEDIDO DE COMPRA:102"));
}

// An item written on another workstation while the order is being cancelled waits for the
// cancellation and is then refused: a cancelled order never gains an item.
TEST_F(Recebimento, ItemRacingACancellationIsRefused) {
    pedido(1, "A", "", {{1, "1", "10"}});
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());
    // Kept outside the block for the same reason as in the receipt race: the result can only
    // arrive once the cancellation has released the order.
    std::future<QString> item;
    {
        test::GravacaoAberta t;
        // Cancels but does not commit yet, so the order is held while the other thread tries to
        // add its item.
        TDmPedidosCompras::CancelarExcluir(1, QStringLiteral("Cancelar"), {}, t.connection());
        item = std::async(std::launch::async, [&]() -> QString {
            try {
                db::transact(outra, [&] {
                    TfDadosPedidosCompras::GravarItemPedidoCompra(1, 50, 2, R("1"), R("3"), outra);
                });
                return {};
            } catch (const core::Recusa& e) {
                return e.texto();
            }
        });
        // The wait expected here is on the orders table, not on the stock marker of the receipt
        // race. It shows that the item write stops at the order before its status is settled.
        EXPECT_TRUE(test::AguardaOutraConexaoBloqueada(monitor, QStringLiteral("pedidos_compras")));
        t.commit();
    }
    // Compared with the text the document definition itself holds, so rewording that text does not
    // break this test.
    EXPECT_EQ(item.get(), TDmPedidosCompras::Documento().naoAbertoLinha);
    EXPECT_EQ(test::conta(QStringLiteral("SELECT COUNT(*) FROM itens_pedidos_compras")), 1);
}

// The entry form's notes: a new order gets its row by opening them; an order cancelled meanwhile
// is refused and the dialog closes; the stored reason is shown read-only on a cancelled order.
TEST_F(Recebimento, NotesAndCancelReasonFromTheEntryForm) {
    fornecedor(2, 2);
    noPedido(QStringLiteral("Novo"), [&](TfDadosPedidosCompras& e) {
        e.edCodFor->setText(QStringLiteral("2"));
        // Leaving the field is what makes the form take in the supplier typed; the row created
        // later is expected to carry supplier 2.
        sai(e.edCodFor);
        dialogos.onModal([&](QDialog& d) {
            auto& o = dynamic_cast<TfObsDocumento&>(d);
            EXPECT_EQ(o.windowTitle(), QStringLiteral("Observações do Pedido de Compra"));
            o.edObservacoes->setPlainText(QStringLiteral("ENTREGAR DE MANHA"));
            // The dialog stays open after a successful save, which is what allows the order to be
            // cancelled underneath it and the same button to be pressed again.
            o.btnGravar->click();
            EXPECT_EQ(dialogos.lastText(), QStringLiteral("Observações gravadas com sucesso."));
            // Has no condition because the order just created is the only one in the table. The
            // reason stored here is the one read back at the end.
            sql(
                QStringLiteral("UPDATE pedidos_compras SET situacao = 'C', motivo_cancelamento "
                               "= 'SEM ESTOQUE'"));
            o.btnGravar->click();
            EXPECT_EQ(dialogos.lastText(), QStringLiteral("O pedido de compra não pode ser "
                                                          "alterado, ela não está aberto."));
            EXPECT_FALSE(o.isVisible());
        });
        e.btnObservacoes->click();
    });
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_fornecedor, observacoes FROM pedidos_compras")),
              QStringLiteral("2|ENTREGAR DE MANHA"));
    // The program chose this key when opening the notes created the row, so it has to be read from
    // the table.
    const qint64 id = um(QStringLiteral("SELECT id_pedido_compra FROM pedidos_compras")).toInt();
    abre(id, QStringLiteral("Consultar"), [&](TfDadosPedidosCompras& e) {
        ASSERT_TRUE(e.btnMotivoCancelamento->isVisible());
        dialogos.onModal([](QDialog& d) {
            // The cancellation dialog is used again to show the reason. A different title,
            // read-only text and a hidden cancel button are what set this use apart from
            // cancelling.
            auto& c = dynamic_cast<TfCancelamentoDocumento&>(d);
            EXPECT_EQ(c.windowTitle(),
                      QStringLiteral("Motivo do Cancelamento do Pedido de Compra"));
            EXPECT_EQ(c.edMotivoCancelamento->toPlainText(), QStringLiteral("SEM ESTOQUE"));
            EXPECT_TRUE(c.edMotivoCancelamento->isReadOnly());
            EXPECT_FALSE(c.btnCancelar->isVisible());
        });
        e.btnMotivoCancelamento->click();
    });
}

}  // namespace
