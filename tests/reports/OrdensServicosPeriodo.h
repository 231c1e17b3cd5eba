/*
 * Seeds a test database with finished, open and cancelled service orders on top of the sales data.
 * SetUp runs the sales set-up and the orders' environment, then adds two services that the service
 * lines can point to. A test inserts an order first and then its product and service lines, which
 * are tied to it by the order id alone. The amounts stay as text until R converts them, and an
 * order's stored total is whatever the test gives, not a sum of its lines.
 */
#pragma once
#include "tests/reports/VendasPeriodo.h"

namespace test {

// The sales ground plus finished, open and cancelled service orders of December 2026, with
// their product and service lines.
class OrdensServicosPeriodo : public VendasPeriodo {
protected:
    void SetUp() override {
        VendasPeriodo::SetUp();
        ambienteDeOrdens();
        servico(1, "TROCA DE ÓLEO");
        servico(2, "ALINHAMENTO");
    }

    // The id is bound twice, so a service's code equals its id here. The description is decoded as
    // UTF-8 because the literals hold accented letters such as the Ó of ÓLEO.
    static void servico(qint64 id, const char* descricao) {
        db::Query::execute(
            QStringLiteral("INSERT INTO servicos (id_servico, codigo, descricao, unidade) "
                           "VALUES (:id, :id, :d, 'SV')"),
            {{QStringLiteral("id"), id}, {QStringLiteral("d"), QString::fromUtf8(descricao)}});
    }

    // An order opened on `aberta` and finished on `fim` (dates of 2026); the defaults: finished
    // on 10/12, nobody, no discount.
    struct Ordem {
        qint64 id;
        QDate aberta = QDate(2026, 12, 10);
        // Written to data_finalizacao whatever the situation is, so an open or cancelled order
        // also gets 10/12 unless the test sets another date.
        QDate fim = QDate(2026, 12, 10);
        const char* situacao = "F";
        const char* total = "0";
        const char* descrpp = "R";
        const char* descontop = "0";
        const char* descrps = "R";
        const char* descontos = "0";
        // A 0 means nobody and is stored as NULL, so no order can point to a customer or seller
        // whose id is 0.
        qint64 cliente = 0, vendedor = 0;
    };
    // Writes one order row. Its code is the id plus 500, so order 1 is listed as 501 and a mix-up
    // of id and code shows.
    static void ordem(const Ordem& o) {
        auto nulo = [](qint64 x) { return x ? db::Value(x) : db::Value(); };
        db::Query::execute(
            QStringLiteral("INSERT INTO ordens_servicos (id_ordem_servicos, codigo, data, "
                           "data_finalizacao, situacao, valor_total, descrpp, descontop, descrps, "
                           "descontos, id_cliente, id_vendedor) VALUES (:id, :c, :d, :f, :s, :vt, "
                           ":rp, :dp, :rs, :ds, :cl, :ve)"),
            {{QStringLiteral("id"), o.id},
             {QStringLiteral("c"), o.id + 500},
             {QStringLiteral("d"), o.aberta},
             {QStringLiteral("f"), o.fim},
             {QStringLiteral("s"), QString::fromLatin1(o.situacao)},
             {QStringLiteral("vt"), R(o.total)},
             {QStringLiteral("rp"), QString::fromLatin1(o.descrpp)},
             {QStringLiteral("dp"), R(o.descontop)},
             {QStringLiteral("rs"), QString::fromLatin1(o.descrps)},
             {QStringLiteral("ds"), R(o.descontos)},
             {QStringLiteral("cl"), nulo(o.cliente)},
             {QStringLiteral("ve"), nulo(o.vendedor)}});
    }
    static void linhaProduto(qint64 os, qint64 produto, const char* q, const char* v,
                             const char* custo = "0") {
        // The counter lives as long as the test process and is not reset between tests, so line
        // ids never repeat, but their values depend on the tests run before. No test should expect
        // a given line id.
        static qint64 id = 0;
        db::Query::execute(
            QStringLiteral("INSERT INTO produtos_ordens_servicos (id_produto_ordem_servicos, "
                           "id_ordem_servicos, id_produto, quantidade, valor_unitario, pcusto) "
                           "VALUES (:i, :o, :p, :q, :v, :c)"),
            {{QStringLiteral("i"), ++id},
             {QStringLiteral("o"), os},
             {QStringLiteral("p"), produto},
             {QStringLiteral("q"), R(q)},
             {QStringLiteral("v"), R(v)},
             {QStringLiteral("c"), R(custo)}});
    }
    static void linhaServico(qint64 os, qint64 servico, const char* q, const char* v) {
        // Counted apart from the product lines, since the two tables have separate keys.
        static qint64 id = 0;
        db::Query::execute(
            QStringLiteral("INSERT INTO servicos_ordens_servicos (id_servico_ordem_servicos, "
                           "id_ordem_servicos, id_servico, quantidade, valor_unitario) "
                           "VALUES (:i, :o, :s, :q, :v)"),
            {{QStringLiteral("i"), ++id},
             {QStringLiteral("o"), os},
             {QStringLiteral("s"), servico},
             {QStringLiteral("q"), R(q)},
             {QStringLiteral("v"), R(v)}});
    }
};

}  // namespace test
