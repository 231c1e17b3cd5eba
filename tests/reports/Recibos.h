/*
 * Prepares the ground for receipt tests and reads back what the reports prepared. A test inserts
 * its rows with the static helpers, chooses the receipt size, runs the report under previa or
 * comprovante, and looks up printed items by name with texto or compares lines with a golden file.
 * The reports also depend on state outside the fixture: the settings, the dmCabecalho pointer and
 * RelatoriosVendas().Operacao. SetUp puts these in a known state and TearDown resets them, so that
 * one test does not affect the next.
 */
#pragma once
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QStringList>

#include "core/DataModuleCabecalho.h"
#include "core/Funcoes.h"
#include "core/RelatoriosCabecalho.h"
#include "platform/db/Currency.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/report/PreviewDialog.h"
#include "platform/report/TextPage.h"
#include "reports/sales_stock/uRelatoriosVendas.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

namespace test {

// The parsed result is dereferenced unchecked, so `t` must be a valid amount, such as "2.50".
inline db::Currency R(const char* t) {
    return *db::Currency::parse(QString::fromUtf8(t));
}

// A sale as the finishing forms leave it; the defaults are an open sale without anyone.
struct Venda {
    // Id and code differ on purpose of lookup: code 101 is what a user types, id 1 is what items,
    // cheques and instalments refer to.
    qint64 id = 1, codigo = 101;
    // "A" is open, "F" finished and "C" cancelled.
    const char* situacao = "A";
    // Left null, the column is null too: the sale has no payment form yet.
    const char* forma = nullptr;
    const char* valorTotal = "0";
    // Says how to read `desconto`: "R" is an amount in reais, "P" a percentage.
    const char* descrp = "R";
    const char* desconto = "0";
    const char* entrada = "0";
    const char* juros = "0";
    int parcelas = 0;
    // 0 stands for none and is stored as null; other values must be ids, not codes.
    qint64 cliente = 0, vendedor = 0, cartao = 0, conta = 0;
    const char* observacoes = nullptr;
};

// Quantities of three decimals, the signature line, one copy (Recibos.cpp).
void ambienteDeRecibos();

// A fresh database with a customer, a seller, products, a card, an account and the company
// header; scripted dialogs; receipts previewed unless a test says otherwise.
class RecibosTeste : public testing::Test {
protected:
    void SetUp() override {
        ambienteDeRecibos();
        RegistraCabecalhoEmpresa();
        // The global points into this fixture, so it is valid only until TearDown.
        dmCabecalho = &cabecalho;
        RelatoriosVendas().Operacao.clear();
        exec(
            "INSERT INTO cabecalho_relatorios (textoimagem, texto1, texto2, texto3) "
            "VALUES ('T', 'LOJA DO JOSÉ', 'Rua das Flores, 10 - Centro', 'Fone (11) 5555-0000')");
        exec("UPDATE dados_empresa SET nome = 'LOJA DO JOSÉ'");
        // Id 7 and code 12 differ, so a report printing the id in place of the code shows up.
        exec(
            "INSERT INTO clientes (id_cliente, codigo, nome, cpf, rg, endereco, numero, "
            "complemento, "
            "bairro, cidade, estado, cep, telefone1, telefone2, telefone3, contato) VALUES (7, 12, "
            "'JOÃO DA SILVA', '123.456.789-09', '12.345.678-9', 'RUA SÃO BENTO', '1500', 'APTO "
            "12', "
            "'CENTRO', 'SÃO PAULO', 'SP', '01010-000', '(11) 3333-4444', '(11) 99999-8888', '', "
            "'MARIA')");
        exec("INSERT INTO vendedores (id_vendedor, codigo, nome) VALUES (3, 5, 'ANA PAULA')");
        // The bank that every row made by cheque() refers to.
        exec("INSERT INTO bancos (id_banco, codigo, nome) VALUES (1, 1, 'BANCO DO BRASIL')");
        exec("INSERT INTO cartoes (id_cartao, nome) VALUES (2, 'VISA CRÉDITO')");
        exec("INSERT INTO contas (id_conta, codigo, apelido) VALUES (4, 1, 'CONTA PIX')");
        produto(1, "PARAFUSO SEXTAVADO AÇO INOX 10MM", "UN");
        produto(2, "ARRUELA", "PC");
    }
    void TearDown() override {
        // `cabecalho` is destroyed with the fixture right after this; the global must not keep
        // pointing at it.
        dmCabecalho = nullptr;
        RelatoriosVendas().Operacao.clear();
        test::ReiniciaAmbiente();
    }

    static void exec(const char* sql) { db::Query::execute(QString::fromUtf8(sql)); }

    // The id doubles as the code, right-aligned in 15 characters: product 2 gets fourteen spaces
    // and "2".
    static void produto(qint64 id, const char* descricao, const char* unidade) {
        db::Query::execute(
            QStringLiteral("INSERT INTO produtos (id_produto, codigo, descricao, unidade) "
                           "VALUES (:id, :codigo, :d, :u)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("codigo"), QString::number(id).rightJustified(15)},
             {QStringLiteral("d"), QString::fromUtf8(descricao)},
             {QStringLiteral("u"), QString::fromUtf8(unidade)}});
    }
    // Inserts the sale row alone; its items, cheques and instalments come from the helpers below.
    // Date, time and deposit date are fixed, so printed texts can be compared literally.
    // `valorTotal` is stored as given and not worked out from items, so a test that needs the two
    // to agree must set it.
    static void venda(const Venda& v) {
        // Turns the struct's 0 into null, so that a sale without a customer does not refer to a
        // customer 0.
        auto nulo = [](qint64 x) { return x ? db::Value(x) : db::Value(); };
        db::Query::execute(
            QStringLiteral(
                "INSERT INTO vendas (id_venda, codigo, data, hora, situacao, forma_pagamento, "
                "valor_total, descrp, desconto, entrada, juros, numero_parcelas, id_cliente, "
                "id_vendedor, id_cartao, id_conta, data_deposito, observacoes) VALUES (:id, "
                ":codigo, '2026-12-10', '14:35:20', :s, :f, :vt, :dr, :d, :e, :j, :np, :c, "
                ":ve, :ca, :co, '2026-12-11', :o)"),
            {{QStringLiteral("id"), v.id},
             {QStringLiteral("codigo"), v.codigo},
             {QStringLiteral("s"), QString::fromLatin1(v.situacao)},
             {QStringLiteral("f"), v.forma ? db::Value(QString::fromLatin1(v.forma)) : db::Value()},
             {QStringLiteral("vt"), R(v.valorTotal)},
             {QStringLiteral("dr"), QString::fromLatin1(v.descrp)},
             {QStringLiteral("d"), R(v.desconto)},
             {QStringLiteral("e"), R(v.entrada)},
             {QStringLiteral("j"), R(v.juros)},
             {QStringLiteral("np"), v.parcelas},
             {QStringLiteral("c"), nulo(v.cliente)},
             {QStringLiteral("ve"), nulo(v.vendedor)},
             {QStringLiteral("ca"), nulo(v.cartao)},
             {QStringLiteral("co"), nulo(v.conta)},
             {QStringLiteral("o"),
              v.observacoes ? db::Value(QString::fromUtf8(v.observacoes)) : db::Value()}});
    }
    static void item(qint64 venda, qint64 idItem, qint64 produto, const char* quantidade,
                     const char* valor) {
        db::Query::execute(
            QStringLiteral("INSERT INTO itens_vendas (id_item_venda, id_venda, id_produto, "
                           "quantidade, valor_unitario) VALUES (:i, :v, :p, :q, :u)"),
            {{QStringLiteral("i"), idItem},
             {QStringLiteral("v"), venda},
             {QStringLiteral("p"), produto},
             {QStringLiteral("q"), R(quantidade)},
             {QStringLiteral("u"), R(valor)}});
    }
    // The cheque is tied to its sale by two columns together, the sale's id in id_modulo and
    // 'VCHEQ' in modulo. `bomPara` must be written dd/MM/yyyy, as any other form gives an invalid
    // date.
    static void cheque(qint64 venda, qint64 id, const char* bomPara, const char* numero,
                       const char* valor) {
        db::Query::execute(
            QStringLiteral("INSERT INTO cheques_recebidos (id_cheque_recebido, codigo, "
                           "bom_para, id_banco, agencia, cc, numero, valor, situacao, "
                           "id_modulo, modulo) VALUES (:id, :id, :b, 1, '1234-5', "
                           "'98765-4', :n, :v, 'A', :m, 'VCHEQ')"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("b"), QDate::fromString(QString::fromLatin1(bomPara), "dd/MM/yyyy")},
             {QStringLiteral("n"), QString::fromLatin1(numero)},
             {QStringLiteral("v"), R(valor)},
             {QStringLiteral("m"), venda}});
    }
    // `numero` of `de` is the instalment's place, so 2 and 3 mean the second of three. All rows
    // share entry 33 and are tied to the sale by its id together with 'VPRAZ'. Unlike in venda(),
    // a `cliente` of 0 is stored as 0 and not as null.
    static void parcela(qint64 venda, qint64 id, int numero, int de, const char* vencimento,
                        const char* valor, const char* situacao = "A", qint64 cliente = 7) {
        db::Query::execute(
            QStringLiteral("INSERT INTO contas_receber (id_conta_receber, lancamento, "
                           "numero_parcela, numero_parcelas, data_vencimento, valor, "
                           "situacao, id_cliente, id_modulo, modulo) VALUES (:id, 33, "
                           ":n, :de, :d, :v, :s, :c, :m, 'VPRAZ')"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("n"), numero},
             {QStringLiteral("de"), de},
             {QStringLiteral("d"),
              QDate::fromString(QString::fromLatin1(vencimento), "dd/MM/yyyy")},
             {QStringLiteral("v"), R(valor)},
             {QStringLiteral("s"), QString::fromLatin1(situacao)},
             {QStringLiteral("c"), cliente},
             {QStringLiteral("m"), venda}});
    }

    // The workstation's receipt size in configimp.INI.
    void tamanho(const char* valor) {
        // Written into the folder that `banco` provides; it has to be there before the report
        // reads its size.
        banco.folder().write(QStringLiteral("configimp.INI"),
                             QByteArray("[VENDA]\r\nTAMANHO_COMPROVANTE_VENDA=") + valor + "\r\n");
    }
    // Runs `f` and returns what the preview showed (empty when none opened).
    report::PreparedReport previa(const std::function<void()>& f) {
        report::PreparedReport r;
        // Copies the report out while the dialog is open. The cast is unchecked, so `f` may open
        // no other kind of dialog through this handler.
        dialogos.onModal([&](QDialog& d) { r = static_cast<report::PreviewDialog&>(d).report(); });
        f();
        // The handler refers to the local `r`; left in place when no preview opened, it would
        // write to a dead variable at the next dialog.
        dialogos.handlers.clear();
        return r;
    }
    report::PreparedReport comprovante(qint64 id, const char* tam) {
        tamanho(tam);
        return previa([&] { RelatoriosVendas().GeraComprovanteVenda(id); });
    }
    // Joins the matches page after page: two items "A" and "B" give "A|B". A name found nowhere
    // gives an empty string, just like a single item with no text.
    static QString texto(const report::PreparedReport& r, const QString& nome) {
        QStringList l;
        for (int p = 0; p < r.pageCount(); ++p)
            for (const report::Item* i : r.named(p, nome)) l << i->text;
        return l.join(QLatin1Char('|'));
    }

    // Declared first, so it is built before the dialogs and the header module and destroyed after
    // them.
    SchemaDatabase banco;
    ScriptedDialogs dialogos;
    TdmCabecalho cabecalho;
};

// The lines of a golden file under tests/reports/golden.
inline QStringList golden(const QString& nome) {
    // The root comes from the environment; without CORVANE_SOURCE_DIR the path starts at /tests
    // and the file is normally not found.
    QFile f(qEnvironmentVariable("CORVANE_SOURCE_DIR") + QStringLiteral("/tests/reports/golden/") +
            nome);
    // A missing file becomes one line naming it, so the comparison in the test fails with the
    // reason in view.
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("(sem arquivo %1)").arg(nome)};
    QString t = QString::fromUtf8(f.readAll());
    // Drops just one final newline, which would otherwise add an empty last line: "a\nb\n" gives
    // two lines, not three.
    if (t.endsWith(QLatin1Char('\n'))) t.chop(1);
    return t.split(QLatin1Char('\n'));
}

}  // namespace test
