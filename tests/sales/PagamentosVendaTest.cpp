/*
 * Runs the payment writers (GravaVista, GravaDeposito, GravaPrazo, GravaCheque, GravaCartao)
 * against a database and checks the rows they leave. The fixture seeds what a payment refers to, a
 * test records an open sale with its item, and a table of cases then supplies one lambda per
 * payment to run inside a transaction. Results are read back with SQL as text, columns parted by a
 * bar and rows by a space, and compared with literals. The first and last tests make a new sale
 * for each case, while the refusal test reuses one sale, which works because a refused payment
 * must leave it open.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/Recusa.h"
#include "documents/Pagamentos.h"
#include "platform/db/Transaction.h"
#include "sales/FinalizaVenda.h"
#include "tests/sales/Vendas.h"
#include "tests/support/Gravacao.h"

using db::Currency;
using namespace test;

namespace {

// The payment writers called straight, as another kind's form or a test would: no finishing
// form, the caller's transaction.
class PagamentosVenda : public VendasTeste {
protected:
    // Product 1 at R$ 50,00 (10 % commission), seller 1, customer 1; bank 1, bank account 1 and
    // card 1 to pay with.
    void SetUp() override {
        VendasTeste::SetUp();
        produto(1, "100", "50", "10");
        vendedor(1, 1);
        cliente(1, 1);
        db::Query::execute(
            QStringLiteral("INSERT INTO bancos (id_banco, codigo, nome) VALUES (1, 1, 'BANCO')"));
        // The balance starts at 0, so the 90,0000 that the deposit case reads back from saldo is
        // that deposit alone.
        db::Query::execute(QStringLiteral(
            "INSERT INTO contas (id_conta, codigo, apelido, saldo) VALUES (1, 1, 'CONTA', 0)"));
        // Both tariffs are zero, so no fee can enter the instalment amounts the card cases expect;
        // the limit of 12 instalments leaves room for the 3 they ask for.
        db::Query::execute(QStringLiteral(
            "INSERT INTO cartoes (id_cartao, nome, tarifa_r, tarifa_p, nro_max_parcelas, "
            "dividir_tarifa, quitar, ai, local_credito) VALUES (1, 'VISA', 0, 0, 12, 'S', 'N', "
            "'A', 'CAI')"));
    }
    // An open sale of two of product 1, seller 1, customer 1, dated 10/03/2026.
    static qint64 vendaAberta(qint64 codigo) {
        // The header goes in first because the item needs the id it returns. Callers pass a fresh
        // codigo for each sale they open in the same test.
        const qint64 id = documento::InsereCabecalho(TDmVendas::Documento(), codigo,
                                                     {{"situacao", QStringLiteral("A")},
                                                      {"id_vendedor", 1},
                                                      {"id_cliente", 1},
                                                      {"data", QDate(2026, 3, 10)}},
                                                     {});
        test::GravacaoAberta t;
        // Two units at 50 make 100, the total the payment requests have to repeat: the refusal
        // case that passes 99 instead is turned down for not matching the products.
        TfDadosVendas::GravarItemVenda(id, codigo, 1, R("2"), R("50"));
        t.commit();
        return id;
    }
    // Builds one cheque per amount, in the order given, with its date and its good-for date the
    // same. The amounts are strings in the comma format that R reads, such as "33,33".
    static std::vector<ChequeRecebido> cheques(std::initializer_list<const char*> valores) {
        std::vector<ChequeRecebido> r;
        for (const char* v : valores) {
            ChequeRecebido ch;
            ch.idBanco = 1;
            ch.data = ch.bomPara = QDate(2026, 3, 10);
            ch.valor = R(v);
            // The size is read before the push, so the cheques are numbered 1, 2, 3 and no two in
            // a list share a number.
            ch.numero = QString::number(r.size() + 1);
            r.push_back(ch);
        }
        return r;
    }
    // Card 1 in `n` instalments of the net amount, no down payment, no interest.
    static pagamento::CartaoPedido cartao(qint64 id, int n) {
        // 100 less 10 gives the 90 in valorTotal, so n = 3 yields instalments of 30. With n = 0
        // the request is one the writer refuses.
        return {.idDocumento = id,
                .total = R("100"),
                .desconto = {QStringLiteral("R"), R("10")},
                .idCartao = 1,
                .numeroParcelas = n,
                .juros = {},
                .entrada = {},
                .valorTotal = R("90")};
    }
    // Instalment request for the same sale of 100 less 10. The figures agree only for n = 3: a
    // down payment of 30 plus 3 × 20 is 90. With n = 0 the instalment list stays empty, which is a
    // refusal case.
    static pagamento::PrazoPedido prazo(qint64 id, int n) {
        pagamento::PrazoPedido p;
        p.idDocumento = id;
        p.total = R("100");
        p.desconto = {QStringLiteral("R"), R("10")};
        p.entrada = R("30");
        p.valorTotalJuros = R("90");
        p.dias = 30;
        // The due dates fall on the 10th from April onwards. The month is 3 + k with no carry into
        // the next year, so n must not exceed 9 or QDate becomes invalid.
        for (int k = 1; k <= n; ++k) p.parcelas.push_back({QDate(2026, 3 + k, 10), R("20")});
        return p;
    }
};

using Grava = std::function<void(qint64 id, db::Connection& c)>;
// A discount of 10 in money: the kind "R" is an amount and "P" a percentage, as the two negative
// discount refusals show by the field they name. The parse result is dereferenced unchecked, so
// the literal has to stay a valid number.
const finalizacao::Desconto kDez{QStringLiteral("R"), *Currency::parse(QStringLiteral("10"))};

// One payment to run and what it should leave behind. The commission test reads just forma, grava
// and linha, because its query is the same for every case.
struct Caso {
    const char* forma;
    Grava grava;
    const char* venda;  // situacao|forma_pagamento|valor_total
    const char* linha;  // the payment form's own key rows
    // Query that produces linha, with %1 standing for the sale's id. QString::arg replaces every
    // occurrence of the marker, so both halves of a UNION ALL get the same id.
    const char* sql;
};

// R$ 100,00 less R$ 10,00 by every payment form: the sale is finished with its letter and the
// form's money rows carry the net amount (with interest where there is some).
TEST_F(PagamentosVenda, EachWriterFinishesTheSaleWithItsRows) {
    const Caso casos[] = {
        {"Vista",
         [](qint64 id, db::Connection& c) {
             pagamento::GravaVista(FinalizacaoVenda(), {id, R("100"), kDez}, c);
         },
         "F|V|90,0000", "VVIST|C|90,0000|1",
         "SELECT modulo, dc, valor, id_cliente FROM caixa WHERE id_modulo = %1"},
        {"Deposito",
         [](qint64 id, db::Connection& c) {
             pagamento::GravaDeposito(FinalizacaoVenda(),
                                      {id, R("100"), kDez, QDate(2026, 3, 11), 1}, c);
         },
         "F|D|90,0000", "1|C|90,0000|90,0000",
         "SELECT l.id_conta, l.dc, l.valor, c.saldo FROM lancamentos_contas l JOIN contas c ON "
         "c.id_conta = l.id_conta WHERE l.id_modulo = %1"},
        {"Prazo",
         [this](qint64 id, db::Connection& c) {
             // The expected rows are the three instalments of 20 and then the down payment of 30
             // from caixa, whose customer column is selected as NULL and so reads back as nothing
             // after the last bar.
             pagamento::GravaPrazo(FinalizacaoVenda(), prazo(id, 3), c);
         },
         "F|P|90,0000", "1|20,0000|1 2|20,0000|1 3|20,0000|1 VPRAZ|30,0000|",
         "SELECT numero_parcela, valor, id_cliente FROM contas_receber WHERE id_modulo = %1 "
         "UNION ALL SELECT modulo, valor, NULL FROM caixa WHERE id_modulo = %1"},
        {"Cheque",
         [](qint64 id, db::Connection& c) {
             // The down payment counts towards the total: 40 + 20 + 30 = 90, the net amount. The
             // 40 is expected in caixa and the two cheques in cheques_recebidos.
             pagamento::GravaCheque(FinalizacaoVenda(),
                                    {id, R("100"), kDez, R("40"), cheques({"20", "30"})}, c);
         },
         "F|C|90,0000", "VCHEQ|20,0000|1 VCHEQ|30,0000|1 VCHEQ|40,0000|",
         "SELECT modulo, valor, id_cliente FROM cheques_recebidos WHERE id_modulo = %1 UNION ALL "
         "SELECT modulo, valor, NULL FROM caixa WHERE id_modulo = %1"},
        {"Cartao",
         [this](qint64 id, db::Connection& c) {
             pagamento::GravaCartao(FinalizacaoVenda(), cartao(id, 3), c);
         },
         "F|X|90,0000", "1|30,0000 2|30,0000 3|30,0000",
         "SELECT parcela, valor FROM lancamentos_cartoes WHERE id_modulo = %1 ORDER BY parcela"},
    };
    qint64 codigo = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.forma);
        const qint64 id = vendaAberta(++codigo);
        // The qualifier is needed: plain Grava here names the std::function alias above, not the
        // helper in namespace test that runs the callable.
        test::Grava([&] { k.grava(id, db::Connection::instance()); });
        EXPECT_EQ(linhas(QStringLiteral("SELECT situacao, forma_pagamento, valor_total FROM "
                                        "vendas WHERE id_venda = %1")
                             .arg(id)),
                  QString::fromUtf8(k.venda));
        EXPECT_EQ(linhas(QString::fromLatin1(k.sql).arg(id)), QString::fromUtf8(k.linha));
    }
}

// A refusal of the engine or of a writer reaches the caller as core::Recusa with the user's
// text, and after the rollback nothing is written, not even the down payment taken before.
TEST_F(PagamentosVenda, RefusalThrowsItsTextAndLeavesNothingAfterTheRollback) {
    const struct {
        const char* texto;
        Grava grava;
    } casos[] = {
        {"O valor total dos cheques é diferente do valor da venda.",
         [](qint64 id, db::Connection& c) {
             // 30 + 20 + 30 is 80 against a net amount of 90, so the sum check refuses it.
             pagamento::GravaCheque(FinalizacaoVenda(),
                                    {id, R("100"), kDez, R("30"), cheques({"20", "30"})}, c);
         }},
        {"Cheque sem valor.",
         [](qint64 id, db::Connection& c) {
             // The down payment alone covers the 90, so the sums agree and the refusal can come
             // only from the cheque of zero.
             pagamento::GravaCheque(FinalizacaoVenda(),
                                    {id, R("100"), kDez, R("90"), cheques({"0"})}, c);
         }},
        {"Nenhuma parcela gerada.",
         [this](qint64 id, db::Connection& c) {
             pagamento::GravaPrazo(FinalizacaoVenda(), prazo(id, 0), c);
         }},
        {"O número de parcelas deve ser maior que 0.",
         [this](qint64 id, db::Connection& c) {
             pagamento::GravaCartao(FinalizacaoVenda(), cartao(id, 0), c);
         }},
        // What a pasted minus would make of each amount the forms pass on.
        {"O valor digitado no campo \"Entrada(R$)\" não pode ser negativo.",
         [this](qint64 id, db::Connection& c) {
             pagamento::PrazoPedido p = prazo(id, 3);
             p.entrada = R("-1");
             pagamento::GravaPrazo(FinalizacaoVenda(), p, c);
         }},
        {"O valor digitado no campo \"Juros nas Parcelas(%)\" não pode ser negativo.",
         [this](qint64 id, db::Connection& c) {
             pagamento::PrazoPedido p = prazo(id, 3);
             p.juros = R("-2");
             pagamento::GravaPrazo(FinalizacaoVenda(), p, c);
         }},
        {"O valor digitado no campo \"Entrada(R$)\" não pode ser negativo.",
         [](qint64 id, db::Connection& c) {
             // -10 + 100 is exactly the net 90, so a check of the sum alone would let this
             // through; the sign of the down payment has to be tested by itself.
             pagamento::GravaCheque(FinalizacaoVenda(),
                                    {id, R("100"), kDez, R("-10"), cheques({"100"})}, c);
         }},
        {"O valor digitado no campo \"Juros nas Parcelas(%)\" não pode ser negativo.",
         [this](qint64 id, db::Connection& c) {
             pagamento::CartaoPedido p = cartao(id, 3);
             p.juros = R("-2,5");
             pagamento::GravaCartao(FinalizacaoVenda(), p, c);
         }},
        {"O valor digitado no campo \"Desconto(R$)\" não pode ser negativo.",
         [](qint64 id, db::Connection& c) {
             pagamento::GravaVista(FinalizacaoVenda(),
                                   {id, R("100"), {QStringLiteral("R"), R("-10")}}, c);
         }},
        {"O valor digitado no campo \"Desconto(%)\" não pode ser negativo.",
         [](qint64 id, db::Connection& c) {
             pagamento::GravaVista(FinalizacaoVenda(),
                                   {id, R("100"), {QStringLiteral("P"), R("-10")}}, c);
         }},
        {"O valor total da venda não bate com o valor total dos produtos, tente novamente.",
         [](qint64 id, db::Connection& c) {
             // The items add up to 100, so a total of 99 is refused even though the discount is
             // valid.
             pagamento::GravaVista(FinalizacaoVenda(), {id, R("99"), kDez}, c);
         }},
    };
    const qint64 id = vendaAberta(1);
    for (const auto& k : casos) {
        SCOPED_TRACE(k.texto);
        try {
            // Declared inside the try block so that a throw destroys it, uncommitted, before the
            // handler runs. The queries after the catch therefore see the state the refusal left.
            test::GravacaoAberta t;
            k.grava(id, db::Connection::instance());
            t.commit();
            // Reached only if the writer did not throw. It records the failure without stopping
            // the loop, but the payment is then committed and the cases that follow no longer
            // start from an open sale.
            ADD_FAILURE() << "not refused";
        } catch (const core::Recusa& e) {
            EXPECT_EQ(e.texto(), QString::fromUtf8(k.texto));
        }
        // No WHERE is needed, as this test has a single sale: it must still be open ("A") with no
        // payment form set.
        EXPECT_EQ(linhas(QStringLiteral("SELECT situacao, forma_pagamento FROM vendas")),
                  QStringLiteral("A|"));
        // Counts cannot be negative, so a sum of 0 proves that each of the six tables is empty.
        // rdb$database is Firebird's one-row system table, used to select a single expression.
        EXPECT_EQ(conta(QStringLiteral(
                      "SELECT (SELECT COUNT(*) FROM caixa) + (SELECT COUNT(*) FROM comissoes) + "
                      "(SELECT COUNT(*) FROM cheques_recebidos) + (SELECT COUNT(*) FROM "
                      "contas_receber) + (SELECT COUNT(*) FROM lancamentos_cartoes) + (SELECT "
                      "COUNT(*) FROM lancamentos_contas) FROM rdb$database")),
                  0);
    }
}

// The seller's share: R$ 100,00 at 5 % is R$ 5,00 whatever the pieces it is paid in, each piece
// to the cent and the last one what is left (never 1,67 × 3); a discount leaves it whole (R$ 10,00
// off still pays 5,00).
TEST_F(PagamentosVenda, TheCommissionIsSharedToTheCentOverTheAmountPaid) {
    produto(2, "100", "100", "5");
    // Fills in three instalments that add up to 100 and keeps the caller's valorTotalJuros. It
    // overwrites parcelas, so a case that wants other instalments must set them after this call.
    const auto terco = [](qint64 id, pagamento::PrazoPedido p) {
        p.idDocumento = id;
        p.total = R("100");
        p.dias = 30;
        p.parcelas = {{QDate(2026, 4, 10), R("33,33")},
                      {QDate(2026, 5, 10), R("33,33")},
                      {QDate(2026, 6, 10), R("33,34")}};
        return p;
    };
    const Caso casos[] = {
        {"VistaComDesconto",
         [](qint64 id, db::Connection& c) {
             // The commission is 5 % of the full 100, while valor_total shows the 90 actually
             // paid.
             pagamento::GravaVista(FinalizacaoVenda(), {id, R("100"), kDez}, c);
         },
         "", "VVIST|5,0000|90,0000", ""},
        {"CartaoEmTres",
         [](qint64 id, db::Connection& c) {
             // Fields left out of the initializer, such as desconto and entrada, take their
             // defaults. 100 in three gives 33,33, 33,33 and 33,34; 5 × 33,33 / 100 rounds to
             // 1,67, and the last piece gets 5 - 3,34 = 1,66.
             pagamento::GravaCartao(FinalizacaoVenda(),
                                    {.idDocumento = id,
                                     .total = R("100"),
                                     .idCartao = 1,
                                     .numeroParcelas = 3,
                                     .valorTotal = R("100")},
                                    c);
         },
         "", "LANCA|1,6700|33,3300 LANCA|1,6700|33,3300 LANCA|1,6600|33,3400", ""},
        {"CartaoComEntrada",
         [](qint64 id, db::Connection& c) {
             // The down payment earns its share too: 10 of 100 gives 0,50, and the remaining 90 in
             // three instalments of 30 gives 1,50 each, 5,00 in total.
             pagamento::GravaCartao(FinalizacaoVenda(),
                                    {.idDocumento = id,
                                     .total = R("100"),
                                     .idCartao = 1,
                                     .numeroParcelas = 3,
                                     .entrada = R("10"),
                                     .valorTotal = R("100")},
                                    c);
         },
         "", "VCART|0,5000|10,0000 LANCA|1,5000|30,0000 LANCA|1,5000|30,0000 LANCA|1,5000|30,0000",
         ""},
        {"PrazoEmTres",
         [&](qint64 id, db::Connection& c) {
             pagamento::PrazoPedido p;
             p.valorTotalJuros = R("100");
             pagamento::GravaPrazo(FinalizacaoVenda(), terco(id, p), c);
         },
         "", "CRECE|1,6700|33,3300 CRECE|1,6700|33,3300 CRECE|1,6600|33,3400", ""},
        // Interest earns no commission: R$ 5,00 over R$ 110,00 of instalments.
        {"PrazoComJuros",
         [&](qint64 id, db::Connection& c) {
             pagamento::PrazoPedido p;
             p.valorTotalJuros = R("110");
             p = terco(id, p);
             // Set after terco, which would replace them. The share is 5 × 36,67 / 110 = 1,67 to
             // the cent, where 5 % of the instalment itself would give 1,83; the last piece takes
             // the 1,66 left.
             p.parcelas = {{QDate(2026, 4, 10), R("36,67")},
                           {QDate(2026, 5, 10), R("36,67")},
                           {QDate(2026, 6, 10), R("36,66")}};
             pagamento::GravaPrazo(FinalizacaoVenda(), p, c);
         },
         "", "CRECE|1,6700|36,6700 CRECE|1,6700|36,6700 CRECE|1,6600|36,6600", ""},
        {"ChequesEmTres",
         [](qint64 id, db::Connection& c) {
             pagamento::GravaCheque(FinalizacaoVenda(),
                                    {id, R("100"), {}, {}, cheques({"33,33", "33,33", "33,34"})},
                                    c);
         },
         "", "CHERE|1,6700|33,3300 CHERE|1,6700|33,3300 CHERE|1,6600|33,3400", ""},
    };
    qint64 codigo = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.forma);
        ++codigo;
        // Opened here instead of through vendaAberta, which sells product 1 at 10 %. One unit of
        // product 2 gives the 100 at 5 % these cases rely on.
        const qint64 id = documento::InsereCabecalho(TDmVendas::Documento(), codigo,
                                                     {{"situacao", QStringLiteral("A")},
                                                      {"id_vendedor", 1},
                                                      {"id_cliente", 1},
                                                      {"data", QDate(2026, 3, 10)}},
                                                     {});
        test::Grava([&] { TfDadosVendas::GravarItemVenda(id, codigo, 2, R("1"), R("100")); });
        {
            test::GravacaoAberta t;
            k.grava(id, t.connection());
            t.commit();
        }
        // Commission rows are looked up by the sale's codigo, compared as text, and not by its id.
        // The codigo is new for each case, which keeps earlier sales out of the result.
        const QString desta = QStringLiteral("FROM comissoes WHERE documento = '%1'").arg(codigo);
        // Ordering by id_comissao gives the order of writing, so the piece that absorbs the
        // rounding is compared last.
        EXPECT_EQ(linhas(QStringLiteral("SELECT modulo, valor, valor_total ") + desta +
                         QStringLiteral(" ORDER BY id_comissao")),
                  QString::fromUtf8(k.linha));
        // The rule behind all the cases: however the payment is split, the pieces add up to
        // exactly 5, with no cent gained or lost.
        EXPECT_EQ(um(QStringLiteral("SELECT SUM(valor) ") + desta).toCurrency(), R("5"));
    }
}

}  // namespace
