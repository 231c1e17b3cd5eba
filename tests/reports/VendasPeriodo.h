/*
 * Gives the sales report tests a database with fixed customers, products and cards, and helpers
 * that carry a case from insertion to printed text. A test writes its sales with venda and item,
 * runs a report by dialog and key through roda, then reads the preview with texto or linhas. The
 * registered routines and dmCabecalho live outside the fixture, so SetUp fills them and TearDown
 * clears them. In the insert helpers a reference of 0 stands for none and is stored as null.
 */
#pragma once
#include <gtest/gtest.h>

#include <QStringList>
#include <map>

#include "core/DataModuleCabecalho.h"
#include "core/Funcoes.h"
#include "core/RelatoriosCabecalho.h"
#include "platform/db/Currency.h"
#include "platform/db/Query.h"
#include "reports/road/Chaves.h"
#include "reports/road/SemTela.h"
#include "reports/sales_stock/uRelatoriosVendas.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

namespace test {

// Quantities of three decimals (VendasPeriodo.cpp).
void ambienteDePeriodo();
// Service quantities of two decimals.
void ambienteDeOrdens();

// Customers in two groups and two cities, a seller, products in groups and subgroups, a card:
// the ground on which the sales tests write the sales of each case.
class VendasPeriodo : public testing::Test {
protected:
    // The environment is reset first, since ambienteDePeriodo would wipe settings made before it.
    // Routines are cleared before registering, so what an earlier test registered does not remain
    // beside the new ones.
    void SetUp() override {
        ambienteDePeriodo();
        RegistraCabecalhoEmpresa();
        dmCabecalho = &cabecalho;
        relatorio::LimpaRotinas();
        RegistraRelatoriosVendas();
        exec("INSERT INTO cabecalho_relatorios (textoimagem, texto1) VALUES ('T', 'LOJA DO JOSÉ')");
        exec("INSERT INTO grupos_clientes (id_grupo_clientes, descricao) VALUES (1, 'VAREJO')");
        exec("INSERT INTO grupos_clientes (id_grupo_clientes, descricao) VALUES (2, 'ATACADO')");
        // Id 7 and code 12 differ, so a report that mixes up the two finds no customer. Sales
        // refer to the id, while the dialogs' codigo takes the code.
        exec(
            "INSERT INTO clientes (id_cliente, codigo, nome, cidade, id_grupo_clientes) "
            "VALUES (7, 12, 'JOÃO DA SILVA', 'SÃO PAULO', 1)");
        exec(
            "INSERT INTO clientes (id_cliente, codigo, nome, cidade, id_grupo_clientes) "
            "VALUES (8, 13, 'MERCADO BOM PREÇO', 'CAMPINAS', 2)");
        exec("INSERT INTO vendedores (id_vendedor, codigo, nome) VALUES (3, 5, 'ANA PAULA')");
        exec("INSERT INTO cartoes (id_cartao, nome) VALUES (2, 'VISA CRÉDITO')");
        exec("INSERT INTO cartoes (id_cartao, nome) VALUES (4, 'ELO DÉBITO')");
        exec("INSERT INTO grupos_produtos (id_grupo_produtos, descricao) VALUES (1, 'FERRAGENS')");
        exec("INSERT INTO grupos_produtos (id_grupo_produtos, descricao) VALUES (2, 'TINTAS')");
        exec(
            "INSERT INTO subgrupos_produtos (id_subgrupo_produtos, id_grupo_produtos, descricao) "
            "VALUES (1, 1, 'PARAFUSOS')");
        exec(
            "INSERT INTO subgrupos_produtos (id_subgrupo_produtos, id_grupo_produtos, descricao) "
            "VALUES (2, 1, 'ARRUELAS')");
        produto(1, "PARAFUSO", 1, 1);
        produto(2, "ARRUELA", 1, 2);
        // Subgroup 0 becomes null: this is the product that has a group but no subgroup.
        produto(3, "TINTA ACRÍLICA", 2, 0);
    }
    // Runs before the members are destroyed, so dmCabecalho never outlives the cabecalho it points
    // to.
    void TearDown() override {
        relatorio::LimpaRotinas();
        dmCabecalho = nullptr;
        test::ReiniciaAmbiente();
    }

    static void exec(const char* sql) { db::Query::execute(QString::fromUtf8(sql)); }
    // The text must parse, because the result is dereferenced unchecked. Decimals are written with
    // a point, as in "10.5", unlike the printed "10,50".
    static db::Currency R(const char* t) { return *db::Currency::parse(QString::fromUtf8(t)); }

    // The code is the id padded on the left to 15 characters, so id 1 is stored as fourteen spaces
    // and "1". A test that looks a product up by code passes it in that form.
    static void produto(qint64 id, const char* descricao, qint64 grupo, qint64 subgrupo) {
        auto nulo = [](qint64 x) { return x ? db::Value(x) : db::Value(); };
        db::Query::execute(
            QStringLiteral("INSERT INTO produtos (id_produto, codigo, descricao, unidade, "
                           "id_grupo_produtos, id_subgrupo_produtos) VALUES (:id, :c, :d, 'UN', "
                           ":g, :s)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("c"), QString::number(id).rightJustified(15)},
             {QStringLiteral("d"), QString::fromUtf8(descricao)},
             {QStringLiteral("g"), nulo(grupo)},
             {QStringLiteral("s"), nulo(subgrupo)}});
    }

    // A sale on a day of December 2026; the defaults: finished, cash, nobody, no discount.
    struct Venda {
        // The one field without a default. The sale's code is derived from it as id + 100, so sale
        // 5 has code 105.
        qint64 id;
        int dia = 10;
        const char* situacao = "F";
        // V is cash, P instalments, C cheque, X card and D deposit or transfer.
        const char* forma = "V";
        const char* total = "0";
        // Says how desconto is read: R as an amount of money, P as a percentage.
        const char* descrp = "R";
        const char* desconto = "0";
        const char* entrada = "0";
        qint64 cliente = 0, vendedor = 0, cartao = 0;
    };
    // The hour is the same for every sale, so it cannot order two sales of one day. The total is
    // stored as given and is not computed from the items; a case that needs both to agree must
    // write them so.
    static void venda(const Venda& v) {
        auto nulo = [](qint64 x) { return x ? db::Value(x) : db::Value(); };
        db::Query::execute(
            QStringLiteral(
                "INSERT INTO vendas (id_venda, codigo, data, hora, situacao, forma_pagamento, "
                "valor_total, descrp, desconto, entrada, id_cliente, id_vendedor, id_cartao) "
                "VALUES (:id, :codigo, :data, '10:00:00', :s, :f, :vt, :dr, :d, :e, :c, :ve, "
                ":ca)"),
            {{QStringLiteral("id"), v.id},
             {QStringLiteral("codigo"), v.id + 100},
             {QStringLiteral("data"), QDate(2026, 12, v.dia)},
             {QStringLiteral("s"), QString::fromLatin1(v.situacao)},
             {QStringLiteral("f"), QString::fromLatin1(v.forma)},
             {QStringLiteral("vt"), R(v.total)},
             {QStringLiteral("dr"), QString::fromLatin1(v.descrp)},
             {QStringLiteral("d"), R(v.desconto)},
             {QStringLiteral("e"), R(v.entrada)},
             {QStringLiteral("c"), nulo(v.cliente)},
             {QStringLiteral("ve"), nulo(v.vendedor)},
             {QStringLiteral("ca"), nulo(v.cartao)}});
    }
    // A line; a product 0 is one that no longer exists.
    static void item(qint64 venda, qint64 produto, const char* quantidade, const char* valor,
                     const char* custo = "0") {
        // Counts on through the whole test run and is not reset with the database, so ids stay
        // unique but an item's id depends on the tests that ran before.
        static qint64 id = 0;
        db::Query::execute(
            QStringLiteral("INSERT INTO itens_vendas (id_item_venda, id_venda, id_produto, "
                           "quantidade, valor_unitario, pcusto) VALUES (:i, :v, :p, :q, :u, :c)"),
            {{QStringLiteral("i"), ++id},
             {QStringLiteral("v"), venda},
             {QStringLiteral("p"), produto ? db::Value(produto) : db::Value()},
             {QStringLiteral("q"), R(quantidade)},
             {QStringLiteral("u"), R(valor)},
             {QStringLiteral("c"), R(custo)}});
    }

    // Fills in each missing date on its own: with just dataInicial set, the period still ends on
    // 31/12/2026. The parameters come by value, so the caller's copy keeps its empty dates and can
    // be reused.
    static relatorio::ResultadoSemTela roda(relatorio::Dialogo d, const char* chave,
                                            relatorio::Parametros p = {}) {
        if (p.dataInicial.isEmpty()) p.dataInicial = QStringLiteral("01/12/2026");
        if (p.dataFinal.isEmpty()) p.dataFinal = QStringLiteral("31/12/2026");
        return relatorio::ExecutaSemTela(d, QString::fromUtf8(chave), p);
    }

    // The text of a named memo, all its prints joined by "|".
    static QString texto(const report::PreparedReport& r, const char* nome) {
        QStringList l;
        for (int p = 0; p < r.pageCount(); ++p)
            for (const report::Item* i : r.named(p, QLatin1String(nome))) l << i->text;
        return l.join(QLatin1Char('|'));
    }
    // The printed cells of a band's rows, by memo name.
    static std::vector<std::map<QString, QString>> linhas(const report::PreparedReport& r,
                                                          const char* banda = "MasterData1") {
        std::vector<std::map<QString, QString>> l;
        for (const report::StreamRow& row : r.rows) {
            if (row.band != QLatin1String(banda)) continue;
            auto& m = l.emplace_back();
            for (const report::StreamCell& c : row.cells) m[c.name] = c.text;
        }
        return l;
    }
    static QString S(const char* t) { return QString::fromUtf8(t); }

    SchemaDatabase banco;
    ScriptedDialogs dialogos;
    TdmCabecalho cabecalho;
};

}  // namespace test
