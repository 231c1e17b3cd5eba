/*
 * Takes the tests' own order kind through the shared document code and reads back what was stored.
 * The first tests call the writers directly with Tipo, which has services and advances; the window
 * tests use the entry form, the chooser and the payment windows as a clerk would. The fixture
 * gives every test a new schema and the same few records, so expected stock, balances and
 * commissions can be worked out by hand. Scripts for modal windows are queued before the window
 * opens, in the order the windows will appear.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <utility>

#include "core/Recusa.h"
#include "core/ambiente/Decimais.h"
#include "core/ambiente/Sessao.h"
#include "core/cadastro/Cadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "documents/BlocoCheques.h"
#include "documents/DadosDocumento.h"
#include "documents/Documento.h"
#include "documents/FinalizaCheque.h"
#include "documents/FinalizaDeposito.h"
#include "documents/FinalizaDocumento.h"
#include "documents/FinalizaVista.h"
#include "documents/Finalizacao.h"
#include "documents/FormaPagamento.h"
#include "documents/Kit.h"
#include "documents/Pagamentos.h"
#include "documents/TelasFinalizacao.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "registers/Vendedores.h"
#include "tests/documents/TipoDeTeste.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/AtivaJanela.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/Gravacao.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

using db::Currency;
using F = dominio::FormaPagamentoVenda;
using M = dominio::Modulo;
using namespace tipo_teste;

namespace {

// Both decimal marks are read, as in 0,005 and 1.5. The result is dereferenced without a check, so
// the text has to be an amount.
Currency R(const char* t) {
    return *Currency::parse(QString::fromUtf8(t));
}

void sql(const QString& s) {
    db::Query::execute(s);
}

// For queries that give a single value, such as a count or one product's stock.
db::Value um(const QString& s) {
    db::Query q(s);
    return q.scalar();
}

// Every row of `s`, its columns joined by '|', the rows by ' '.
QString linhas(const QString& s) {
    QStringList r;
    db::Query q(s);
    q.exec();
    while (q.next()) {
        QStringList campos;
        // A null column becomes an empty text, so "A|" means status A with no discount stored.
        // Amounts come out with four decimals and a comma, and R$ 135,00 reads 135,0000 in the
        // expected texts.
        for (int i = 0; i < q.columnCount(); ++i) campos << q.value(i).toString();
        r << campos.join(u'|');
    }
    q.close();
    // No rows give an empty text, which is how the tests expect that nothing was written.
    return r.join(u' ');
}

// Googletest builds a new fixture object for every test, so nothing stored by one is seen by the
// next. The global settings are not part of the database, which is why they are reset both before
// and after a test.
class TipoDeTeste : public testing::Test {
protected:
    // The kind's tables; product 1 (R$ 50,00, 10 % commission, 5 in stock), service 1 (20 %
    // commission), seller 1, customer 1, bank 1, account 1, card 1.
    void SetUp() override {
        test::ReiniciaAmbiente();
        // With the login off the tests need no user. The entry form's test turns it on again
        // because it reads the user log.
        AmbSessao().AMB_Login = ChaveLogin::Desligado;
        CriaTabelas();
        // The 5 in stock and the 10 % commission are the base of the later sums: one order of two
        // leaves 7 in stock, and R$ 100,00 of this product earns R$ 10,00.
        sql(QStringLiteral(
            "INSERT INTO produtos (id_produto, codigo, descricao, unidade, quantidade, pcusto, "
            "pvenda, comissao, ativo_inativo) VALUES (1, '1', 'P', 'UN', 5, 4, 50, 10, 'A')"));
        sql(QStringLiteral(
            "INSERT INTO vendedores (id_vendedor, codigo, nome) VALUES (1, 1, 'ANA')"));
        sql(QStringLiteral("INSERT INTO bancos (id_banco, codigo, nome) VALUES (1, 1, 'BANCO')"));
        // The balance starts at 0, so the R$ 95,00 found after the deposit made through the window
        // comes from that deposit alone.
        sql(QStringLiteral(
            "INSERT INTO contas (id_conta, codigo, apelido, saldo) VALUES (1, 1, 'CONTA', 0)"));
        // Both tariffs are 0, so the card case gets back exactly what it charged: R$ 105,00 in
        // three instalments of R$ 35,00.
        sql(QStringLiteral(
            "INSERT INTO cartoes (id_cartao, nome, tarifa_r, tarifa_p, nro_max_parcelas, "
            "dividir_tarifa, quitar, ai, local_credito) VALUES (1, 'VISA', 0, 0, 12, 'S', 'N', "
            "'A', 'CAI')"));
    }
    void TearDown() override { test::ReiniciaAmbiente(); }

    // An open order with two of product 1 at R$ 50,00 and one service at R$ 50,00, R$ 30,00
    // paid in advance; header and lines in the caller's one transaction.
    static qint64 pedidoAberto(qint64 codigo) {
        test::GravacaoAberta t;
        const qint64 id = documento::InsereCabecalho(Produtos(), codigo,
                                                     {{"situacao", QStringLiteral("A")},
                                                      {"id_vendedor", 1},
                                                      {"id_cliente", 1},
                                                      {"adiantamento", R("30")},
                                                      {"data", QDate(2026, 3, 10)}},
                                                     {});
        // The two product lines are equal on purpose, so the second is merged with the first and
        // the result keeps the later id. For order 1 the ids are 11, 12 and 13: the merged product
        // line is 12 and the service is 13.
        documento::GravaLinha(Produtos(), {id, 10 * codigo + 1, 1, R("1"), R("50")}, {});
        documento::GravaLinha(Produtos(), {id, 10 * codigo + 2, 1, R("1"), R("50")}, {});
        documento::GravaLinha(Servicos(), {id, 10 * codigo + 3, 1, R("1"), R("50")}, {});
        // Without the commit, t would roll back the header and the lines when it goes out of
        // scope, and the caller would get the id of an order that is not there.
        t.commit();
        return id;
    }

    // Members are built before SetUp runs, so the schema is in place when CriaTabelas and the
    // inserts need it.
    test::SchemaDatabase banco;
};

// Products R$ 100,00 less 10 % and services R$ 50,00 less R$ 5,00: R$ 135,00, of which R$ 30,00
// were paid in advance; each payment form stores its own letter and the whole R$ 135,00 (the
// instalment and card forms are given what they charge, the advances added to it) and writes
// rows tagged with the kind's modules and texts for what is left.
TEST_F(TipoDeTeste, OpensTakesLinesAndFinishesInEveryPaymentForm) {
    using Grava = std::function<void(qint64 id)>;
    // P marks a percentage and R an amount in reais, so the same number means different things: 10
    // % of R$ 100,00 takes off R$ 10,00, while the services lose R$ 5,00 flat.
    const finalizacao::Desconto dezPorCento{QStringLiteral("P"), R("10")};
    const finalizacao::Segundo servicos{R("50"), {QStringLiteral("R"), R("5")}};
    db::Connection& c = db::Connection::instance();
    // In a case, linhas is what its sql must return once %1 is replaced by the order's id. The
    // cases run on orders 1 to 5 in this sequence and the history texts end in the order's code,
    // so moving a case changes its expected texts.
    const struct {
        const char* forma;
        Grava grava;
        const char* pedido;  // situacao|forma_pagamento|valor_total
        const char* linhas;
        const char* sql;
    } casos[] = {
        {"Vista",
         [&](qint64 id) {
             // The writer is given the products' total before any discount and works out the rest:
             // 90 + 45 = 135 for the order, less the advance of 30, leaves 105 for the cash row.
             pagamento::GravaVista(Tipo(), {id, R("100"), dezPorCento}, c, servicos);
         },
         "F|1|135,0000", "OSVIS|105,0000|Pedido 1 nº 1",
         "SELECT modulo, valor, descricao FROM caixa WHERE id_modulo = %1"},
        {"Deposito",
         [&](qint64 id) {
             pagamento::GravaDeposito(Tipo(), {id, R("100"), dezPorCento, QDate(2026, 3, 11), 1}, c,
                                      servicos);
         },
         "F|2|135,0000", "OSDEP|105,0000|Pedido 2 nº 2",
         "SELECT modulo, valor, historico FROM lancamentos_contas WHERE id_modulo = %1"},
        {"Prazo",
         [&](qint64 id) {
             pagamento::PrazoPedido p;
             p.idDocumento = id;
             p.total = R("100");
             p.desconto = dezPorCento;
             // The down payment and the instalments must add up to what is charged: 5 + 50 + 50 =
             // 105, which with the advance of 30 makes the order's 135. The down payment becomes a
             // cash row and the instalments become receivables.
             p.entrada = R("5");
             p.valorTotalJuros = R("105");
             p.dias = 30;
             p.parcelas = {{QDate(2026, 4, 10), R("50")}, {QDate(2026, 5, 10), R("50")}};
             pagamento::GravaPrazo(Tipo(), p, c, servicos);
         },
         "F|3|135,0000",
         "OSPRA|50,0000|Pedido 3 nº 3 OSPRA|50,0000|Pedido 3 nº 3 OSPRA|5,0000|Sinal do pedido nº "
         "3",
         "SELECT modulo, valor, historico FROM contas_receber WHERE id_modulo = %1 UNION ALL "
         "SELECT modulo, valor, descricao FROM caixa WHERE id_modulo = %1"},
        {"Cheque",
         [&](qint64 id) {
             // R$ 5,00 down and a cheque of R$ 100,00 cover the R$ 105,00 left after the advance.
             // The query puts NULL where the cash row has no document, so that row ends in an
             // empty column.
             pagamento::ChequePedido p{id, R("100"), dezPorCento, R("5"), {}};
             ChequeRecebido ch;
             ch.idBanco = 1;
             ch.data = ch.bomPara = QDate(2026, 3, 10);
             ch.valor = R("100");
             ch.numero = QStringLiteral("1");
             p.cheques = {ch};
             pagamento::GravaCheque(Tipo(), p, c, servicos);
         },
         "F|4|135,0000", "OSCHE|100,0000|4 OSCHE|5,0000|",
         "SELECT modulo, valor, documento FROM cheques_recebidos WHERE id_modulo = %1 UNION ALL "
         "SELECT modulo, valor, NULL FROM caixa WHERE id_modulo = %1"},
        {"Cartao",
         [&](qint64 id) {
             // valorTotal is what the card is charged, already without the advance: 135 - 30 =
             // 105.
             pagamento::GravaCartao(Tipo(),
                                    {.idDocumento = id,
                                     .total = R("100"),
                                     .desconto = dezPorCento,
                                     .idCartao = 1,
                                     .numeroParcelas = 3,
                                     .juros = {},
                                     .entrada = {},
                                     .valorTotal = R("105")},
                                    c, servicos);
         },
         "F|5|135,0000", "OSCAR|1|35,0000 OSCAR|2|35,0000 OSCAR|3|35,0000",
         "SELECT modulo, parcela, valor FROM lancamentos_cartoes WHERE id_modulo = %1 ORDER BY "
         "parcela"},
    };
    qint64 codigo = 0;
    for (const auto& k : casos) {
        SCOPED_TRACE(k.forma);
        // The order is opened and committed in a transaction of its own, so the finishing that
        // follows works on a stored order, as it would from another window.
        const qint64 id = pedidoAberto(++codigo);
        test::Grava([&] { k.grava(id); });
        EXPECT_EQ(linhas(QStringLiteral("SELECT situacao, forma_pagamento, valor_total FROM "
                                        "pedidos_teste WHERE id_pedido = %1")
                             .arg(id)),
                  QString::fromUtf8(k.pedido));
        EXPECT_EQ(linhas(QString::fromLatin1(k.sql).arg(id)), QString::fromUtf8(k.linhas));
        // The discounts are stored as they were given, unit and number, not as the amount worked
        // out: P|10 for the products, though here it also comes to R$ 10,00.
        EXPECT_EQ(linhas(QStringLiteral("SELECT descrpp, descontop, descrps, descontos FROM "
                                        "pedidos_teste WHERE id_pedido = %1")
                             .arg(id)),
                  QStringLiteral("P|10,0000|R|5,0000"));
    }
    // Each order's two equal product lines became one, and each put its quantity into stock.
    EXPECT_EQ(um(QStringLiteral("SELECT COUNT(*) FROM linhas_teste")).toInt(), 5);
    // 5 at the start and 2 from each of the five orders make 15; finishing an order moves no
    // stock.
    EXPECT_EQ(
        um(QStringLiteral("SELECT quantidade FROM produtos WHERE id_produto = 1")).toCurrency(),
        R("15"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT oper, modulo, SUM(quantidade) FROM mov_estoque "
                                    "GROUP BY oper, modulo")),
              QStringLiteral("EE|OS|10,0000"));
}

// The seller's commission covers products (10 %) and services (20 %) before the discounts; in a
// split payment form the advances' share is its own row under the kind's advance module.
TEST_F(TipoDeTeste, CommissionCoversBothLineGroupsAndTheAdvances) {
    const qint64 id = pedidoAberto(1);
    // There are no discounts here, so the order is worth 100 + 50 = 150, and the card is charged
    // the 120 left after the advance of 30. The advance is then a fifth of the order and takes a
    // fifth of the commission.
    pagamento::CartaoPedido p{.idDocumento = id,
                              .total = R("100"),
                              .desconto = {},
                              .idCartao = 1,
                              .numeroParcelas = 1,
                              .juros = {},
                              .entrada = {},
                              .valorTotal = R("120")};
    test::Grava([&] {
        pagamento::GravaCartao(Tipo(), p, db::Connection::instance(),
                               finalizacao::Segundo{R("50"), {}});
    });
    // 100 × 10 % + 50 × 20 % = R$ 20,00 over R$ 150,00: R$ 4,00 of the advance, R$ 16,00 of the
    // card.
    EXPECT_EQ(linhas(QStringLiteral("SELECT modulo, situacao, valor FROM comissoes ORDER BY "
                                    "modulo")),
              QStringLiteral("LANCA|P|16,0000 OS|A|4,0000"));
}

// The refusals carry the kind's texts, and after the rollback the order is still open with no
// money row.
TEST_F(TipoDeTeste, RefusalsCarryTheKindsTexts) {
    const qint64 id = pedidoAberto(1);
    // Taken before the refusals, because two of the cases try to add product lines: a line that
    // got through, or was merged into the stored one, would show up against this text.
    const QString linhasAntes =
        linhas(QStringLiteral("SELECT quantidade, valor_unitario FROM linhas_teste"));
    // R$ 50,00 matches the stored service line, so in the cases that use it the services are not
    // what is refused.
    const finalizacao::Segundo servicos{R("50"), {}};
    const struct {
        const char* texto;
        std::function<void()> grava;
    } casos[] = {
        {"Total do pedido mudou.",
         [&] {
             // The stored product lines add up to R$ 100,00. A caller that passes 99 has worked
             // from something else than what is stored, and the order must not be finished on that
             // amount.
             pagamento::GravaVista(Tipo(), {id, R("99"), {}}, db::Connection::instance(), servicos);
         }},
        {"Total do pedido mudou.",
         [&] {
             // The products match this time and only the services differ, 40 against the stored
             // 50: both groups are compared, under the same text.
             pagamento::GravaVista(Tipo(), {id, R("100"), {}}, db::Connection::instance(),
                                   finalizacao::Segundo{R("40"), {}});
         }},
        {"Pedido não encontrado.",
         [&] {
             // No order has this id, since pedidoAberto made only one.
             pagamento::GravaVista(Tipo(), {id + 1, R("100"), {}}, db::Connection::instance(),
                                   servicos);
         }},
        // A value beyond its column's decimals would be stored as another than the total was
        // worked from, and a quantity of 0,0001 as a line of nothing.
        {"O valor 0,005 no campo \"Desconto(R$)\" tem mais de 2 casas decimais e não foi "
         "gravado.",
         [&] {
             pagamento::GravaVista(Tipo(), {id, R("100"), {QStringLiteral("R"), R("0,005")}},
                                   db::Connection::instance(), servicos);
         }},
        {"O valor 99,9999 no campo \"Desconto(%)\" tem mais de 2 casas decimais e não foi "
         "gravado.",
         [&] {
             pagamento::GravaVista(Tipo(), {id, R("100"), {QStringLiteral("P"), R("99,9999")}},
                                   db::Connection::instance(), servicos);
         }},
        {"O valor 0,0001 no campo \"Quantidade\" tem mais de 3 casas decimais e não foi "
         "gravado.",
         [&] {
             documento::GravaLinha(Produtos(), {id, 99, 1, R("0,0001"), R("50")}, {});
         }},
        {"O valor 50,001 no campo \"Valor Unitário\" tem mais de 2 casas decimais e não foi "
         "gravado.",
         [&] {
             documento::GravaLinha(Produtos(), {id, 99, 1, R("1"), R("50,001")}, {});
         }},
        {"Cheques não fecham com o pedido.",
         [&] {
             // The order is worth 150, but 30 were paid in advance, so a cheque for the full 150
             // is more than the 120 left.
             ChequeRecebido ch;
             ch.idBanco = 1;
             ch.valor = R("150");
             pagamento::GravaCheque(Tipo(), {id, R("100"), {}, {}, {ch}},
                                    db::Connection::instance(), servicos);
         }},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.texto);
        try {
            // When the writer throws, t is destroyed before the handler runs and rolls back what
            // was written so far. The checks after the handler therefore read the order as the
            // refusal leaves it.
            test::GravacaoAberta t;
            k.grava();
            t.commit();
            ADD_FAILURE() << "not refused";
        } catch (const core::Recusa& e) {
            EXPECT_EQ(e.texto(), QString::fromUtf8(k.texto));
        }
        EXPECT_EQ(linhas(QStringLiteral("SELECT situacao, descontop FROM pedidos_teste")),
                  QStringLiteral("A|"));
        EXPECT_EQ(linhas(QStringLiteral("SELECT quantidade, valor_unitario FROM linhas_teste")),
                  linhasAntes);
        // rdb$database is Firebird's system table with a single row, used here to add three counts
        // in one query.
        EXPECT_EQ(um(QStringLiteral("SELECT (SELECT COUNT(*) FROM caixa) + (SELECT COUNT(*) FROM "
                                    "comissoes) + (SELECT COUNT(*) FROM cheques_recebidos) FROM "
                                    "rdb$database"))
                      .toInt(),
                  0);
    }
}

// Lines of the kind: a stock entry taken off takes its quantity back out of stock; a line on
// a finished order is refused with the kind's text; the header written inside the caller's
// transaction goes with its rollback.
TEST_F(TipoDeTeste, LineKindsAndTheHeaderInTheCallersTransaction) {
    const qint64 id = pedidoAberto(1);
    // The order has already put its two into stock, 5 + 2 = 7, before anything is taken off.
    EXPECT_EQ(um(QStringLiteral("SELECT quantidade FROM produtos")).toCurrency(), R("7"));
    test::Grava([&] { documento::ExcluiLinha(Produtos(), 12, QStringLiteral("?")); });
    EXPECT_EQ(um(QStringLiteral("SELECT quantidade FROM produtos")).toCurrency(), R("5"));
    EXPECT_EQ(um(QStringLiteral("SELECT COUNT(*) FROM mov_estoque")).toInt(), 0);
    // The services are not merged, and keep no cost.
    test::Grava([&] { documento::GravaLinha(Servicos(), {id, 14, 1, R("1"), R("50")}, {}); });
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_linha_servico, comissao FROM servicos_teste ORDER "
                                    "BY 1")),
              QStringLiteral("13|20,0000 14|20,0000"));
    // The status is set directly in the table, so only the check made while writing the line can
    // refuse it.
    sql(QStringLiteral("UPDATE pedidos_teste SET situacao = 'F'"));
    try {
        test::GravacaoAberta t;
        documento::GravaLinha(Produtos(), {id, 15, 1, R("1"), R("50")}, {});
        ADD_FAILURE() << "not refused";
    } catch (const core::Recusa& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Pedido fechado."));
    }
    {
        test::GravacaoAberta t;
        qint64 codigo = 2;
        // The count inside the block sees the new header because it runs on the same connection.
        // The block ends without a commit, so t rolls back and the count after it is 1 again.
        documento::InsereCabecalho(Produtos(), codigo, {{"situacao", QStringLiteral("A")}}, {});
        EXPECT_EQ(um(QStringLiteral("SELECT COUNT(*) FROM pedidos_teste")).toInt(), 2);
    }
    EXPECT_EQ(um(QStringLiteral("SELECT COUNT(*) FROM pedidos_teste")).toInt(), 1);
}

// The customer check reads the kind's own customers: one gone from them refuses the finishing,
// though the program's customers still have it.
TEST_F(TipoDeTeste, TheCustomerIsLookedForInTheKindsOwnTable) {
    const qint64 id = pedidoAberto(1);
    sql(QStringLiteral("DELETE FROM clientes_teste"));
    try {
        test::GravacaoAberta t;
        // The totals match the stored lines, so the refusal can come only from the customer who is
        // no longer there.
        pagamento::GravaVista(Tipo(), {id, R("100"), {}}, db::Connection::instance(),
                              finalizacao::Segundo{R("50"), {}});
        ADD_FAILURE() << "not refused";
    } catch (const core::Recusa& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Cliente sumiu."));
    }
}

// The document-wide commission carries the tag of the payment form the kind declares, unless
// the caller names another.
TEST_F(TipoDeTeste, TheCommissionTakesThePaymentFormsTag) {
    const qint64 id = pedidoAberto(1);
    finalizacao::Pedido p;
    p.idDocumento = id;
    p.total = R("100");
    p.segundo = {R("50"), {}};
    // The tag is looked up through this field: the kind's deposit row has the module written as
    // OSDEP. No share is split off for the advance here, so the whole R$ 20,00 is in one row.
    p.formaPagamento = F::Deposito;
    test::Grava([&] { finalizacao::Finaliza(Tipo(), p); });
    EXPECT_EQ(linhas(QStringLiteral("SELECT modulo, valor FROM comissoes")),
              QStringLiteral("OSDEP|20,0000"));
}

// The order's data module: its row and its lines as the entry form shows them.
const QString kSelectPedidos = QStringLiteral(
    "SELECT p.id_pedido, p.codigo, p.data, p.hora, p.situacao, p.id_cliente, c.codigo AS codcli, "
    "c.nome AS nome_cliente, p.id_vendedor, v.codigo AS codven, v.nome AS nome_vendedor FROM "
    "pedidos_teste p LEFT JOIN clientes_teste c ON c.id_cliente = p.id_cliente LEFT JOIN "
    "vendedores v ON v.id_vendedor = p.id_vendedor ");

// The entry form is given the addresses of these two data sets, so an object of this type has to
// be declared before the form and outlive it.
struct DadosPedido {
    db::DataSet cabecalho, linhas;
    DadosPedido() {
        // The parameter's name, id_pedido, has to be the one the form receives as parametroLinhas,
        // since that is how the lines are tied to the order shown.
        linhas.setCommandText(QStringLiteral(
            "SELECT l.id_linha, l.quantidade, l.valor_unitario, p.codigo, p.descricao, p.unidade "
            "FROM linhas_teste l JOIN produtos p ON p.id_produto = l.id_produto WHERE "
            "l.id_pedido = :id_pedido ORDER BY l.id_linha"));
        // One formula serves both the column of a line and the total of the lines, so the total on
        // screen cannot differ from the sum of what is listed: 2 × 50 gives 100 in both.
        auto valor = [](const db::RowRef& r) -> db::Value {
            return Currency::mul(r[QStringLiteral("QUANTIDADE")].toCurrency(),
                                 r[QStringLiteral("VALOR_UNITARIO")].toCurrency());
        };
        linhas.addCalculated(QStringLiteral("VALOR_TOTAL"), db::Value::Type::Currency,
                             QStringLiteral("Valor Total"), valor);
        linhas.addAggregate(QStringLiteral("TOTAL"), valor);
        linhas.addSum(QStringLiteral("TOTAL_QUANTIDADE"), QStringLiteral("QUANTIDADE"));
    }
};

// Points the customer look-up at the kind's own table instead of the program's. It is a static
// because the form's settings hold its address.
const cadastro::Definicao& ClientesTeste() {
    static const cadastro::Definicao d{.tabela = "clientes_teste", .chave = "id_cliente"};
    return d;
}

// The order's entry form: the base form given the kind's words and settings.
class EntradaPedido : public TfDadosDocumento {
public:
    // The markers in the texts are filled with the order's code, the product's code, its
    // description and the quantity, as in "Linha no pedido 7: 1/P x 2,000". The texts for inactive
    // and blocked people end in a colon because the stored reason is put right after them.
    explicit EntradaPedido(DadosPedido& dados)
        : TfDadosDocumento(
              {.nomeObjeto = QStringLiteral("fPedidoTeste"),
               .titulo = QStringLiteral("Pedidos"),
               .cabecalho = &dados.cabecalho,
               .selectCabecalho = kSelectPedidos,
               .campoChave = QStringLiteral("ID_PEDIDO"),
               .linhas = &dados.linhas,
               .parametroLinhas = QStringLiteral("id_pedido"),
               .campoChaveLinha = QStringLiteral("ID_LINHA"),
               .documento = &Produtos(),
               .cliente = {.registro = &ClientesTeste(),
                           .campoId = QStringLiteral("ID_CLIENTE"),
                           .campoCodigo = QStringLiteral("CODCLI"),
                           .campoNome = QStringLiteral("NOME_CLIENTE"),
                           .inexistente = QStringLiteral("Cliente do pedido não existe."),
                           .inativo = QStringLiteral("Cliente parado:"),
                           .bloqueado = QStringLiteral("Cliente barrado:")},
               .vendedor = {.registro = &DefinicaoVendedores(),
                            .campoId = QStringLiteral("ID_VENDEDOR"),
                            .campoCodigo = QStringLiteral("CODVEN"),
                            .campoNome = QStringLiteral("NOME_VENDEDOR"),
                            .inexistente = QStringLiteral("Vendedor do pedido não existe."),
                            .inativo = QStringLiteral("Vendedor parado:"),
                            .bloqueado = QStringLiteral("Vendedor barrado:")},
               .textos = {.vendedorNaoCadastrado = QStringLiteral("Vendedor sem cadastro."),
                          .cadastrado = QStringLiteral("Pedido %1 aberto."),
                          .naoPodeAlterar = QStringLiteral("Pedido fechado, nada muda."),
                          .alterado = QStringLiteral("Pedido %1 mudou."),
                          .produtoInativo = QStringLiteral("Produto parado."),
                          .naoIncluido = QStringLiteral("Linha recusada."),
                          .incluido = QStringLiteral("Linha no pedido %1: %2/%3 x %4"),
                          .excluido = QStringLiteral("Linha fora do pedido %1: %2/%3 x %4")}},
              nullptr) {}

    bool consultando() const override { return false; }
    void imprimeComprovante(qint64) override {}
    void imprimeCarne(qint64) override {}
    void preparaNovo() override {}

protected:
    bool alteraPreco() const override { return true; }
    bool focoNoCodigo() const override { return true; }
    // This is what has product 2, which has none in stock, refused at the look-up, even though the
    // kind's lines add to the stock.
    bool deixaSemEstoque() const override { return false; }
    // Leaving the product's field only shows the product; the line is written when the button to
    // include it is clicked.
    bool incluiAoSair() const override { return false; }
    bool avisaMinimo() const override { return false; }
};

// Raises the field's exit signal directly, without moving the focus, so the look-up runs although
// the form is never shown on screen.
void sai(TEditZk* e) {
    Q_EMIT e->exited();
}

// Customer, seller and product lines typed at the base form: each refusal in the kind's words
// leaves the header untouched; what is found is written at once with its log line, and a line
// goes in and out with its stock entry.
TEST_F(TipoDeTeste, ItsEntryFormIsTheBaseFormGivenItsWords) {
    // The end of the test reads the user log, so unlike the other tests this one works with the
    // login on and user 1 in the session.
    AmbSessao().AMB_Login = ChaveLogin::Ligado;
    AmbSessao().AMB_IdUsuario = 1;
    // Quantities are shown with three decimals, which is why the test types 2,000 and the log
    // lines show the same text.
    AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade = 3;
    AmbDecimais().AMB_ProdutoQuantidadeZero = QStringLiteral("0,000");
    AmbDecimais().AMB_ProdutoQuantidadeUm = QStringLiteral("1,000");
    // The insert names no columns, so its values follow the order in CriaTabelas: id, code, name,
    // status, reason for being inactive, reason for being blocked. A new column in that table
    // breaks this line and the next.
    sql(QStringLiteral("INSERT INTO clientes_teste VALUES (2, 2, 'ANA', 'I', 'MUDOU', NULL)"));
    sql(QStringLiteral("INSERT INTO clientes_teste VALUES (3, 3, 'RUI', 'B', NULL, 'DEVE')"));
    sql(
        QStringLiteral("INSERT INTO vendedores (id_vendedor, codigo, nome, "
                       "ativo_inativo_bloqueado, motivo_bloqueado) VALUES (2, 2, 'LIA', 'B', "
                       "'FALTAS')"));
    // Product codes are padded on the left to 15 characters, as in the two products inserted next.
    // TRIM comes first so that blanks already there do not count, and typing just 1 must still
    // find the product.
    sql(QStringLiteral("UPDATE produtos SET codigo = LPAD(TRIM(codigo), 15)"));
    sql(
        QStringLiteral("INSERT INTO produtos (id_produto, codigo, descricao, unidade, quantidade, "
                       "pvenda, ativo_inativo) VALUES (2, LPAD('2', 15), 'Q', 'UN', 0, 9, 'A')"));
    sql(
        QStringLiteral("INSERT INTO produtos (id_produto, codigo, descricao, unidade, quantidade, "
                       "pvenda, ativo_inativo) VALUES (3, LPAD('3', 15), 'R', 'UN', 4, 9, 'I')"));
    test::ScriptedDialogs dialogos;
    DadosPedido dados;
    EntradaPedido f(dados);
    f.LimparCampos();
    f.edCodigo->setText(QStringLiteral("7"));

    // Before the order has its row, a person found is only shown.
    f.edCodCli->setText(QStringLiteral("1"));
    sai(f.edCodCli);
    EXPECT_EQ(f.edNomeCli->text(), QStringLiteral("JOAO"));
    // The first line writes the order, then the line with its stock entry.
    f.edCodPro->setText(QStringLiteral("1"));
    sai(f.edCodPro);
    EXPECT_EQ(f.edDescPro->text(), QStringLiteral("P"));
    f.edQuantidade->setText(QStringLiteral("2,000"));
    // The seller is typed without leaving the field, so the wrong code is caught only when the
    // first line is about to write the order. The count of 0 shows that neither header nor line
    // was written.
    f.edCodVen->setText(QStringLiteral("8"));
    f.btnIncluirItem->click();
    EXPECT_EQ(dialogos.texts().join(u'/'), QStringLiteral("Vendedor sem cadastro."));
    EXPECT_EQ(um(QStringLiteral("SELECT COUNT(*) FROM pedidos_teste")).toInt(), 0);
    // A blank seller is accepted where an unknown one is not, so the same click now goes through.
    f.edCodVen->clear();
    f.btnIncluirItem->click();
    // Writing the first line is what gives the form its order id; the rest of the test works on
    // that order and stops here without one.
    ASSERT_NE(f.IdDocumento, 0);
    // The customer shown before the order had a row is stored together with it.
    EXPECT_EQ(linhas(QStringLiteral("SELECT codigo, situacao, id_cliente FROM pedidos_teste")),
              QStringLiteral("7|A|1"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT quantidade, valor_unitario FROM linhas_teste")),
              QStringLiteral("2,0000|50,0000"));
    EXPECT_EQ(
        um(QStringLiteral("SELECT quantidade FROM produtos WHERE id_produto = 1")).toCurrency(),
        R("7"));
    EXPECT_EQ(f.lbTotal->text(), QStringLiteral("Valor Total dos Produtos: R$ 100,00"));
    EXPECT_TRUE(f.edCodPro->text().isEmpty());

    // The order already has customer 1, so the bare bar expected after code 2 means that a refused
    // code leaves the order without a customer until a good one is typed. The cases depend on
    // their sequence: customer 1 is back before the sellers are tried, hence "1|".
    const struct {
        TEditZk* campo;
        const char* codigo;
        const char* mensagem;   // empty: found
        const char* cabecalho;  // id_cliente|id_vendedor after leaving the field
    } pessoas[] = {
        {f.edCodCli, "2", "Cliente parado:MUDOU", "|"},
        {f.edCodCli, "3", "Cliente barrado:DEVE", "|"},
        {f.edCodCli, "9", "Cliente do pedido não existe.", "|"},
        {f.edCodCli, "1", "", "1|"},
        {f.edCodVen, "2", "Vendedor barrado:FALTAS", "1|"},
        {f.edCodVen, "8", "Vendedor do pedido não existe.", "1|"},
        {f.edCodVen, "1", "", "1|1"},
    };
    for (const auto& k : pessoas) {
        SCOPED_TRACE(k.codigo);
        // Cleared on every turn, so that the text compared below holds only the messages of this
        // code.
        dialogos.clear();
        k.campo->setText(QString::fromLatin1(k.codigo));
        sai(k.campo);
        EXPECT_EQ(dialogos.texts().join(u'/'), QString::fromUtf8(k.mensagem));
        EXPECT_EQ(linhas(QStringLiteral("SELECT id_cliente, id_vendedor FROM pedidos_teste")),
                  QString::fromLatin1(k.cabecalho));
    }
    EXPECT_EQ(f.edNomeVen->text(), QStringLiteral("ANA"));

    // Products refused at the look-up, in the kind's words where it has its own.
    const struct {
        TEditZk* campo;
        const char* codigo;
        const char* mensagem;
    } produtos[] = {
        {f.edCodPro, "2", "Produto sem estoque."},
        {f.edCodPro, "3", "Produto parado."},
        {f.edCodPro, "9", "Produto não cadastrado, tente outro código."},
        {f.edCodigoBarras, "99", "Produto não cadastrado, tente outro código de barras."},
    };
    for (const auto& k : produtos) {
        SCOPED_TRACE(k.codigo);
        dialogos.clear();
        k.campo->setText(QString::fromLatin1(k.codigo));
        sai(k.campo);
        EXPECT_EQ(dialogos.texts().join(u'/'), QString::fromUtf8(k.mensagem));
        // An empty description shows that a refused product is not left on screen, where a click
        // on the include button could take it.
        EXPECT_TRUE(f.edDescPro->text().isEmpty());
        k.campo->clear();
    }

    // The line taken off gives its stock entry back.
    dialogos.clear();
    // The order has one line, of 2 units, so the stock goes from 7 back to 5 and the table of
    // lines is left empty.
    f.btnExcluirItem->click();
    EXPECT_EQ(dialogos.texts().join(u'/'), QString());
    EXPECT_EQ(um(QStringLiteral("SELECT COUNT(*) FROM linhas_teste")).toInt(), 0);
    EXPECT_EQ(
        um(QStringLiteral("SELECT quantidade FROM produtos WHERE id_produto = 1")).toCurrency(),
        R("5"));
    // The log is written in capitals. There are seven entries for a changed order, one for each of
    // the seven codes tried for people, refused ones included; the refused products leave none.
    EXPECT_EQ(linhas(QStringLiteral("SELECT descricao FROM log_usuarios ORDER BY id_log")),
              QStringLiteral(
                  "PEDIDO 7 ABERTO. LINHA NO PEDIDO 7: 1/P X 2,000 PEDIDO 7 MUDOU. PEDIDO 7 MUDOU. "
                  "PEDIDO 7 MUDOU. PEDIDO 7 MUDOU. PEDIDO 7 MUDOU. PEDIDO 7 MUDOU. "
                  "PEDIDO 7 MUDOU. LINHA FORA DO PEDIDO 7: 1/P X 2,000"));

    // An order finished on another workstation is not changed: the kind's refusal.
    sql(QStringLiteral("UPDATE pedidos_teste SET situacao = 'F'"));
    dialogos.clear();
    // Customer 2 is inactive and would be refused on his own account. The message is the one for a
    // closed order, so the status is checked first, and customer 1 stays on the order.
    f.edCodCli->setText(QStringLiteral("2"));
    sai(f.edCodCli);
    EXPECT_EQ(dialogos.texts().join(u'/'), QStringLiteral("Pedido fechado, nada muda."));
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_cliente FROM pedidos_teste")), QStringLiteral("1"));
}

QWidget* foco() {
    return QApplication::focusWidget();
}
// Goes to whichever widget has the focus, as a real key would, so the window must have been made
// active first: without a focused widget there is nothing to send the key to.
void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(foco(), k, m);
}
void digita(const char* texto) {
    QTest::keyClicks(foco(), QString::fromUtf8(texto));
}

// Every money row an order left: kind, tag, value, direction or status, day, text.
QString dinheiro(qint64 id) {
    // TRIM keeps the blanks of fixed-length columns out of the compared text, and TRIM('') fills
    // the last column for tables that have no text to show. The order by kind, tag and value gives
    // the same sequence on every run: caixa, cheque, comissao, conta1.
    return linhas(
        QStringLiteral(
            "SELECT TRIM('caixa'), TRIM(modulo), valor, TRIM(dc), data, TRIM(descricao) FROM "
            "caixa WHERE id_modulo = %1 UNION ALL SELECT 'conta' || id_conta, TRIM(modulo), "
            "valor, TRIM(dc), data, TRIM(historico) FROM lancamentos_contas WHERE id_modulo = %1 "
            "UNION ALL SELECT 'comissao', TRIM(modulo), valor, TRIM(situacao), data, TRIM('') "
            "FROM comissoes WHERE id_modulo = %1 UNION ALL SELECT 'cheque', TRIM(modulo), valor, "
            "TRIM(situacao), bom_para, TRIM(numero) FROM cheques_recebidos WHERE id_modulo = %1 "
            "UNION ALL SELECT 'receber', TRIM(modulo), valor, TRIM(situacao), data_vencimento, "
            "TRIM(historico) FROM contas_receber WHERE id_modulo = %1 UNION ALL SELECT 'cartao', "
            "TRIM(modulo), valor, TRIM(situacao), data, TRIM('') FROM lancamentos_cartoes WHERE "
            "id_modulo = %1 ORDER BY 1, 2, 3")
            .arg(id));
}

// The clerk chooses each form on the kind's chooser, types into its fields and confirms with
// Alt+C from the last one, never leaving it: the shared forms write the kind's letter and rows.
// A discount committed by the key changes the total first: shown, and the next Alt+C finishes.
// A form that refuses leaves the order open and writes nothing.
TEST_F(TipoDeTeste, ItsChooserAndTheSharedFormsFinishItInEachOfItsPaymentForms) {
    test::ScriptedDialogs dialogos;
    // One chooser serves all the cases and is given another order's id each time, so nothing may
    // be left over in it from the order before.
    EscolhaPedido escolha;
    // The cases share one database and build on each other: the deposit's R$ 95,00 is still in the
    // balance column of the cases after it, and the case without accounts has to be last because
    // it deletes the account.
    const struct {
        const char* caso;
        int botao;  // the chooser's button, Tab after Tab from the first
        std::function<void()> prepara;
        std::function<void(FinalizaPedido&)> digita;
        const char* aviso;  // empty: finished
        // status|letter|total|discount|deposit day|account|down payment|balance
        const char* pedido;
        const char* dinheiro;
        // The first Alt+C's box when committing the field changed the total it writes: the clerk
        // sees it, and the next Alt+C finishes.
        const char* total = nullptr;
    } casos[] = {
        {"dinheiro",
         0,
         {},
         [](FinalizaPedido&) {
             // mostra leaves the focus on the discount's unit, so one Tab reaches its value. The
             // 10 is still uncommitted when Alt+C is pressed; committing it takes the total from
             // 100 to 90, which is why this case has a text in total.
             tecla(Qt::Key_Tab);
             digita("10");
         },
         "",
         "F|1|90,0000|R|10,0000||||0,0000",
         "caixa|OSVIS|90,0000|C|10/03/2026|Pedido 1 nº 1 comissao|OSVIS|10,0000|A|10/03/2026|",
         "O campo Desconto(R$) acaba de ser conferido e isso mudou o que a tela mostra (Valor do "
         "Pedido: \"R$ 90,00\"): confira a tela e tente de novo."},
        {"deposito",
         1,
         {},
         [](FinalizaPedido&) {
             // Here the Tab after the 5 already commits the discount, so the clerk has seen R$
             // 95,00 before Alt+C and no extra confirmation is expected. The account is not typed,
             // yet account 1 is stored.
             tecla(Qt::Key_Tab);
             digita("5");
             tecla(Qt::Key_Tab);
             digita("05/03/2026");
         },
         "",
         "F|2|95,0000|R|5,0000|05/03/2026|1||95,0000",
         "comissao|OSDEP|10,0000|A|10/03/2026| conta1|OSDEP|95,0000|C|05/03/2026|Pedido 2 nº 2"},
        {"cheque",
         2,
         {},
         [](FinalizaPedido& f) {
             // 100 less 10 is 90; with 20 down, the cheque is for 70. The commission stored now is
             // only the down payment's share, 10 × 20 / 90 = 2,22.
             tecla(Qt::Key_Tab);
             digita("10");
             tecla(Qt::Key_Tab);
             digita("20");
             tecla(Qt::Key_Tab);
             // The cheque proposed for what is left, listed as a clerk fills it in.
             f.Cheques->edBomPara->setText(QStringLiteral("10/04/2026"));
             f.Cheques->edNumero->setText(QStringLiteral("123"));
             QTest::mouseClick(f.Cheques->btnIncluirCheque, Qt::LeftButton);
         },
         "",
         "F|4|90,0000|R|10,0000|||20,0000|95,0000",
         "caixa|OSCHE|20,0000|C|10/03/2026|Sinal do pedido nº 3 cheque|OSCHE|70,0000|A|10/04/2026|"
         "123 comissao|OSCHE|2,2200|A|10/03/2026|"},
        {"deposito num dia que não existe",
         1,
         {},
         [](FinalizaPedido&) {
             // Two Tabs pass the discount untouched and reach the deposit's day, where the date is
             // typed and left uncommitted for Alt+C to find.
             tecla(Qt::Key_Tab);
             tecla(Qt::Key_Tab);
             digita("31/02/2026");
         },
         // Told by the field as Tab tells it, before the key acts.
         "Data inválida, digite uma data válida no formato: dd/mm/aaaa",
         "A||||||||95,0000",
         ""},
        {"deposito sem conta",
         1,
         [] {
             // With no account left the sum of the balances is null, so the last column of the
             // expected text is empty instead of 0,0000.
             sql(QStringLiteral("DELETE FROM lancamentos_contas"));
             sql(QStringLiteral("DELETE FROM contas"));
         },
         {},
         "Nenhuma conta bancária cadastrada no sistema, faça o cadastramento das contas "
         "bancárias em Cadastros->Contas Bancárias.",
         "A||||||||",
         ""},
    };
    qint64 codigo = 0;
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        const qint64 id = PedidoDeProdutos(++codigo);
        if (k.prepara) k.prepara();
        dialogos.clear();
        // The names are compared further down with exactly two windows, the chooser and the
        // payment form, so those of the previous case have to go.
        dialogos.modalNames.clear();
        // Two scripts are queued: the first runs in the chooser and the second in the payment
        // window that its Return key opens. Queued the other way round, each would act on the
        // wrong window.
        dialogos.onModal([&](QDialog&) {
            ASSERT_TRUE(test::ativaJanela(escolha));
            QStringList botoes;
            // Only visible buttons are listed: the kind has no rows for instalments and card here,
            // so those two buttons must not appear.
            for (const QPushButton* b : escolha.findChildren<QPushButton*>())
                if (b->isVisibleTo(&escolha)) botoes << b->objectName() + u'=' + b->text();
            EXPECT_EQ(botoes.join(u' '),
                      QStringLiteral("btnVista=forma 1 btnDeposito=forma 2 btnCheque=forma 4 "
                                     "btnFechar=Fechar"));
            // The count of Tabs in botao starts from this button, so the focus has to be on it
            // when the window opens.
            EXPECT_EQ(foco(), escolha.botao(F::AVista));
            test::fotografa(escolha, QStringLiteral("tipo-de-teste-escolha"));
            for (int i = 0; i < k.botao; ++i) tecla(Qt::Key_Tab);
            tecla(Qt::Key_Return);
        });
        dialogos.onModal([&](QDialog& d) {
            // Needed for the case without accounts, which has no digita: calling the empty
            // std::function below would throw std::bad_function_call.
            if (!d.isVisible()) return;  // closed itself as it opened
            ASSERT_TRUE(test::ativaJanela(d));
            EXPECT_EQ(d.windowTitle(), TresFormas().formas[size_t(k.botao)].janela);
            k.digita(static_cast<FinalizaPedido&>(d));
            test::fotografa(d, QStringLiteral("tipo-de-teste-%1").arg(codigo));
            // The mnemonic presses the button as the mouse would, a moment later.
            tecla(Qt::Key_C, Qt::AltModifier);
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return !d.isVisible() || !dialogos.shown.empty(); }, 10000));
            // The window must still be open, with the new total announced. The messages are
            // cleared before the second Alt+C, otherwise the next wait would end at once on the
            // old one.
            if (k.total) {
                EXPECT_TRUE(d.isVisible()) << "finished for a total the screen did not show";
                EXPECT_EQ(dialogos.texts().join(u'/'), QString::fromUtf8(k.total));
                dialogos.clear();
                tecla(Qt::Key_C, Qt::AltModifier);
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return !d.isVisible() || !dialogos.shown.empty(); }, 10000));
            }
            // An empty aviso stands for a finished order, whose window has closed; a refusal has
            // to leave it open for the clerk to correct.
            EXPECT_EQ(d.isVisible(), *k.aviso != 0);
        });
        // Both windows are modal, so the scripts queued above run inside this call and the checks
        // below read what they left behind.
        escolha.abre(id);
        EXPECT_EQ(dialogos.texts().join(u'/'), QString::fromUtf8(k.aviso));
        // The buttons follow the order of the rows, so the number of Tabs is also the index of the
        // chosen row.
        const finalizacao::FormaPagamento& linha = TresFormas().formas[size_t(k.botao)];
        EXPECT_EQ(dialogos.modalNames,
                  (std::vector<QString>{QStringLiteral("fFormaPagamentoPedido"), linha.objeto}));
        EXPECT_EQ(
            linhas(QStringLiteral("SELECT p.situacao, p.forma_pagamento, p.valor_total, "
                                  "p.descrpp, p.descontop, p.data_deposito, p.id_conta, p.entrada, "
                                  "(SELECT SUM(saldo) FROM contas) FROM pedidos_teste p "
                                  "WHERE p.id_pedido = %1")
                       .arg(id)),
            QString::fromUtf8(k.pedido));
        // The refused cases expect an empty text here, so not even a commission may have been
        // written.
        EXPECT_EQ(dinheiro(id), QString::fromUtf8(k.dinheiro));
    }
}

// Rows of payment forms the kind has no form for yet (instalments, card): their buttons stay on the
// chooser, disabled and saying why, and Tab passes over them.
TEST_F(TipoDeTeste, TheChooserDisablesTheRowsWhoseFormTheKindDoesNotOffer) {
    test::ScriptedDialogs dialogos;
    // Given Tipo instead of the default, the chooser has all five rows, while its rule for the
    // forms on offer still leaves out instalments and card.
    EscolhaPedido escolha(Tipo());
    const QString semForma = QStringLiteral("Essa forma de pagamento ainda não está disponível.");
    dialogos.onModal([&](QDialog&) {
        ASSERT_TRUE(test::ativaJanela(escolha));
        QStringList botoes;
        for (const finalizacao::FormaPagamento& f : Tipo().formas) {
            const TBitBtnZk* b = escolha.botao(f.forma);
            // An enabled button gives just its letter and a disabled one adds its hint, so "3-"
            // and "5-" are followed by the reason. The single arg below fills both places of %1.
            botoes << f.letra + (b->isEnabled() ? QString() : u'-' + b->toolTip());
        }
        EXPECT_EQ(botoes.join(u' '), QStringLiteral("1 2 3-%1 4 5-%1").arg(semForma));
        QStringList ordem;
        // Four steps cover the three enabled buttons and btnFechar; a disabled button that took
        // the focus would appear in the list and push btnFechar out of it.
        for (int i = 0; i < 4; ++i) {
            ordem << foco()->objectName();
            tecla(Qt::Key_Tab);
        }
        EXPECT_EQ(ordem.join(u' '), QStringLiteral("btnVista btnDeposito btnCheque btnFechar"));
        escolha.close();
    });
    escolha.abre(PedidoDeProdutos(1));
    // The reason is given only as the button's hint, so no message box may have appeared.
    EXPECT_EQ(dialogos.texts(), QStringList());
}

}  // namespace

TEST_F(TipoDeTeste, AHeaderWithoutStatusIsOpenWhileItExists) {
    // The kit's own two kinds of lines: a header without date or status feeding one total.
    const documento::Definicao& produtos = documento::ProdutosKit();
    const documento::Definicao& servicos = documento::ServicosKit();
    // The kit's services are looked up in the program's own servicos table, which the fixture
    // leaves without records; itens_servico_teste belongs to the tests' kind alone.
    sql(QStringLiteral("INSERT INTO servicos (id_servico, codigo, descricao) VALUES (1, 1, 'S')"));
    qint64 codigo = 7;
    const qint64 id =
        documento::InsereCabecalho(produtos, codigo, {{"descricao", QStringLiteral("K")}}, {});
    // No status is stored for a kit, so A comes from the row being there. For an id without a row
    // the end of the test expects an empty text.
    EXPECT_EQ(documento::Situacao(produtos, id), QStringLiteral("A"));
    EXPECT_TRUE(documento::AtualizaCabecalho(produtos, id, "descricao", QStringLiteral("KIT"), {}));
    test::Grava([&] {
        // Equal product lines merge; no stock moves and nothing is rounded.
        documento::GravaLinha(produtos, {id, 1, 1, R("1.5"), R("2.125")}, {});
        documento::GravaLinha(produtos, {id, 2, 1, R("1"), R("2.125")}, {});
        // Id 1 is used here and for a product line too, which is allowed because products and
        // services are kept in separate tables.
        documento::GravaLinha(servicos, {id, 1, 1, R("2"), R("10")}, {});
    });
    // The merged line keeps the later id, 2, and holds 1,5 + 1 = 2,5 units at the unchanged price
    // of 2,125.
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_produto_kit, quantidade, valor_unitario FROM "
                                    "produtos_kits")),
              QStringLiteral("2|2,5000|2,1250"));
    EXPECT_EQ(um(QStringLiteral("SELECT quantidade FROM produtos WHERE id_produto = 1")).toInt(),
              5);
    // 2,5 × 2,125 = 5,3125 and 2 × 10 = 20. The lines keep their full decimals, but the header's
    // total holds whole cents: 25,31.
    EXPECT_EQ(linhas(QStringLiteral("SELECT descricao, valor_total FROM kits")),
              QStringLiteral("KIT|25,3100"));
    // The service drops to one unit of R$ 10,00 and the merged product line goes, so the header
    // must be left at 10: both changing and removing a line work the total out again.
    test::Grava([&] {
        documento::AlteraLinha(servicos, {id, 1, 1, R("1"), R("10")}, QStringLiteral("Kit sumiu."));
        documento::ExcluiLinha(produtos, 2, QStringLiteral("Nenhum produto"));
    });
    EXPECT_EQ(um(QStringLiteral("SELECT valor_total FROM kits")).toCurrency(), R("10"));

    // A line or a kit gone meanwhile: the kind's own words, nothing written.
    sql(QStringLiteral("DELETE FROM produtos_kits"));
    const struct {
        const char* texto;
        std::function<void()> grava;
    } casos[] = {
        {"O item do kit foi excluído.",
         [&] {
             documento::AlteraLinha(produtos, {id, 2, 1, R("1"), R("1")}, {});
         }},
        {"O item do kit foi excluído.",
         [&] { documento::ExcluiLinha(produtos, 2, QStringLiteral("Nenhum produto")); }},
        {"Nenhum produto",
         [&] { documento::ExcluiLinha(produtos, 0, QStringLiteral("Nenhum produto")); }},
        {"O kit foi excluído.",
         [&] {
             // No kit has this id, so the line has no header to belong to and must be refused
             // before it is stored.
             documento::GravaLinha(produtos, {id + 1, 3, 1, R("1"), R("1")}, {});
         }},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.texto);
        try {
            test::GravacaoAberta t;
            k.grava();
            t.commit();
            ADD_FAILURE() << "not refused";
        } catch (const core::Recusa& e) {
            EXPECT_EQ(e.texto(), QString::fromUtf8(k.texto));
        }
    }
    EXPECT_EQ(um(QStringLiteral("SELECT COUNT(*) FROM produtos_kits")).toInt(), 0);
    EXPECT_TRUE(documento::Situacao(produtos, id + 1).isEmpty());
    // False tells the caller that there was no row to update. Unlike the line writers above, this
    // call does not throw when the header is missing.
    EXPECT_FALSE(
        documento::AtualizaCabecalho(produtos, id + 1, "descricao", QStringLiteral("X"), {}));
}
