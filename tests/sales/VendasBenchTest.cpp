/*
 * Times the sales entry form, two payment writers and the sales list on seeded data, printing
 * medians, maxima or batch times and checking the rows or totals that result. The tests skip
 * themselves unless an environment variable is set, since they are slow. Forms are driven through
 * a handler given to the scripted dialogs before showModal, which runs while the form is open, so
 * samples and checks sit inside that handler. Payments go straight through gravaPagamento, with no
 * form. Two tests also enforce a limit: one on the growth of finishing time with account history,
 * one on the first showing of the list.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/ambiente/Listas.h"
#include "core/ambiente/Vendas.h"
#include "core/controls/BitBtnZk.h"
#include "documents/Pagamentos.h"
#include "platform/db/Transaction.h"
#include "platform/report/Format.h"
#include "platform/ui/DbGrid.h"
#include "sales/FinalizaVenda.h"
#include "sales/uManutVendas.h"
#include "tests/sales/Vendas.h"
#include "tests/support/EstatisticasBench.h"
#include "tests/support/Gravacao.h"

using namespace test;

namespace {

// Adds nothing to the fixture; the separate name gives these tests their own suite, which a test
// filter can select or leave out.
class VendasBench : public VendasTeste {};

// Takes the vector by value, so sorting leaves the caller's samples in the order they were
// measured. An even count gives the upper of the two middle values: 50 samples give index 25, the
// 26th smallest. The vector must not be empty.
double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The counter's two hot paths on a sale of 200 items: F2 on one more product (header check,
// item, stock exit, log, the item grid read again) and opening the sale to continue it.
TEST_F(VendasBench, SaleOfTwoHundredItems) {
    // An unset and an empty variable both skip. The skip returns from the test body, so no
    // products are inserted.
    if (qEnvironmentVariableIsEmpty("CORVANE_BENCH_VENDAS"))
        GTEST_SKIP() << "set CORVANE_BENCH_VENDAS=1 to run";
    test::Grava([&] {
        for (int i = 1; i <= 260; ++i) produto(i, "1000");
    });
    std::vector<double> inclusoes, aberturas;
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& f) {
        for (int i = 1; i <= 200; ++i) inclui(f, i, "1,000");
        // Products 201 to 250 are not yet on the sale, so each click adds a new line. The clock
        // starts after the code field is left, which keeps the product lookup out of the sample.
        for (int i = 201; i <= 250; ++i) {
            f.edCodPro->setText(QString::number(i));
            sai(f.edCodPro);
            QElapsedTimer t;
            t.start();
            f.btnIncluirItem->click();
            inclusoes.push_back(t.nsecsElapsed() / 1e6);
            // Back to 200 items for the next measure.
            DmVendas().CDSItensVendas->last();
            // The sample is already stored, so the removal is not timed. Without it the sale would
            // grow to 250 items and later samples would measure a bigger grid.
            f.btnExcluirItem->click();
        }
        f.btnFechar->click();
    });
    // 250 items added less 50 removed leaves 200. The second half opens this same sale, so a wrong
    // count or a message shown by the form ends the test here.
    ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM itens_vendas")), 200);
    ASSERT_TRUE(dialogos.shown.empty()) << dialogos.lastText().toStdString();

    // Opened once before the loop, so this read is not part of a sample.
    DmVendas().CdsVendas->setCommandText(TDmVendas::SelectVendas());
    DmVendas().CdsVendas->open();
    form.IDVenda = 1;
    for (int i = 0; i < 30; ++i) {
        QElapsedTimer t;
        // The handler is registered before the clock starts and reads the clock first, so a sample
        // runs from the showModal call to the moment the open form hands over control. The count
        // check comes after the reading and costs the sample nothing.
        dialogos.onModal([&](QDialog&) {
            aberturas.push_back(t.nsecsElapsed() / 1e6);
            EXPECT_EQ(DmVendas().CDSItensVendas->recordCount(), 200);
        });
        form.Operacao = QStringLiteral("Continuar");
        t.start();
        form.showModal();
    }
    std::printf("add an item to a sale of 200 items: median %.2f ms, max %.2f ms\n",
                mediana(inclusoes), *std::max_element(inclusoes.begin(), inclusoes.end()));
    std::printf("open a sale of 200 items: median %.2f ms, max %.2f ms\n", mediana(aberturas),
                *std::max_element(aberturas.begin(), aberturas.end()));
}

// Finishing in cash a sale of 20 items whose seller earns a commission.
TEST_F(VendasBench, FinishingASaleOfTwentyItemsInCash) {
    if (qEnvironmentVariableIsEmpty("CORVANE_BENCH_VENDAS"))
        GTEST_SKIP() << "set CORVANE_BENCH_VENDAS=1 to run";
    vendedor(1, 1);
    const int vendas = 40;
    test::Grava([&] {
        for (int i = 1; i <= 20; ++i) produto(i, "100000", "10", "5");
        // Item ids run on across sales: sale 1 takes 1 to 20, sale 2 takes 21 to 40, and sale 40
        // ends at 800.
        qint64 item = 1;
        for (int v = 1; v <= vendas; ++v) {
            db::Query::execute(
                QStringLiteral("INSERT INTO vendas (id_venda, codigo, data, situacao, "
                               "id_vendedor) VALUES (:id, :id, '2026-03-01', 'A', 1)"),
                {{QStringLiteral("id"), v}});
            for (int i = 1; i <= 20; ++i)
                TfDadosVendas::GravarItemVenda(v, item++, i, R("1"), R("10"));
        }
    });
    std::vector<double> tempos;
    for (int v = 1; v <= vendas; ++v) {
        QElapsedTimer t;
        t.start();
        // The amount matches the items: 20 items of 1 at 10 make 200. Each pass finishes a
        // different open sale, and the sample includes the commit done by gravaPagamento. A
        // refusal comes back as false and ends the test.
        ASSERT_TRUE(
            gravaPagamento(pagamento::GravaVista, {v, R("200"), {QStringLiteral("P"), R("5")}}));
        tempos.push_back(t.nsecsElapsed() / 1e6);
    }
    ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM caixa")), vendas);
    std::printf("finish a sale of 20 items in cash: median %.2f ms, max %.2f ms\n", mediana(tempos),
                *std::max_element(tempos.begin(), tempos.end()));
}

// 200 sales of two items finished by deposit (a PIX) on a nearly empty account, then 200 more
// once the account holds 500,000 entries (a shop taking 150 a day for nine years): finishing
// must not read the account's history.
TEST_F(VendasBench, TwoHundredSalesByDepositOnAnAccountWithHistory) {
    if (qEnvironmentVariableIsEmpty("CORVANE_BENCH_VENDAS"))
        GTEST_SKIP() << "set CORVANE_BENCH_VENDAS=1 to run";
    constexpr int kAquecimento = 20, kVendas = 200, kHistorico = 500000;
    // 20 + 2 * 200 = 420 sales: 1 to 20 warm up, 21 to 220 run on the nearly empty account, 221 to
    // 420 run after the history is loaded.
    constexpr int kTodas = kAquecimento + 2 * kVendas;
    db::Query::execute(QStringLiteral(
        "INSERT INTO contas (id_conta, codigo, apelido, saldo) VALUES (1, 1, 'PIX', 0)"));
    vendedor(1, 1);
    test::Grava([&] {
        for (int i = 1; i <= 2; ++i) produto(i, "100000", "10");
        qint64 item = 1;
        for (int v = 1; v <= kTodas; ++v) {
            db::Query::execute(
                QStringLiteral("INSERT INTO vendas (id_venda, codigo, data, situacao, "
                               "id_vendedor) VALUES (:id, :id, '2026-03-01', 'A', 1)"),
                {{QStringLiteral("id"), v}});
            for (int i = 1; i <= 2; ++i)
                TfDadosVendas::GravarItemVenda(v, item++, i, R("1"), R("10"));
        }
    });
    // Finishes a run of consecutive sales and returns the milliseconds for the whole run. It uses
    // EXPECT_TRUE with a break because an ASSERT returns void, which a lambda returning double
    // cannot do. After a failure the time covers fewer sales, but the test has already failed.
    const auto finaliza = [&](int primeira, int quantas) {
        QElapsedTimer t;
        t.start();
        for (int v = primeira; v < primeira + quantas; ++v) {
            const bool ok =
                gravaPagamento(pagamento::GravaDeposito, {v, R("20"), {}, QDate(2026, 3, 1), 1});
            EXPECT_TRUE(ok) << "venda " << v;
            if (!ok) break;
        }
        return double(t.elapsed());
    };
    // The result is dropped: first-use costs would otherwise inflate the empty-account time, which
    // is the divisor of the ratio below.
    finaliza(1, kAquecimento);
    const double vazia = finaliza(1 + kAquecimento, kVendas);

    // The history, written on the server in one transaction, dated before the sales.
    QElapsedTimer carga;
    carga.start();
    test::Grava([&] {
        // The loop runs inside the database, so 500,000 rows cost one statement from the client.
        // Ids start at 1000000 to stay apart from the entries of the sales. Dates cycle over 3300
        // days: i = 0 gives 2026-02-27, i = 3299 gives 3300 days before 2026-02-28, and i = 3300
        // starts again.
        db::Query::execute(
            QStringLiteral(
                "EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < %1) DO BEGIN "
                "INSERT INTO lancamentos_contas (id_lancamento_conta, id_conta, data, dc, "
                "historico, "
                "valor, documento, modulo, id_modulo) VALUES (1000000 + :i, 1, DATEADD(-1 - "
                "MOD(:i, "
                "3300) DAY TO DATE '2026-02-28'), 'C', 'PIX', 12.34, '', 'CONTA', 0); i = i + 1; "
                "END END")
                .arg(kHistorico));
        // Sets the balance to the sum of the entries, so the equality checked at the end starts
        // from a true state and then depends on the last 200 sales alone.
        db::Query::execute(
            QStringLiteral("UPDATE contas c SET saldo = (SELECT COALESCE(SUM(l.valor), 0) FROM "
                           "lancamentos_contas l WHERE l.id_conta = c.id_conta)"));
    });
    const double tempoCarga = double(carga.elapsed());
    const double cheia = finaliza(1 + kAquecimento + kVendas, kVendas);

    // One entry per sale plus the history: 420 + 500000 = 500420.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM lancamentos_contas")),
              kTodas + kHistorico);
    // The sum needs no account filter because account 1 is the only one in the database.
    EXPECT_EQ(um(QStringLiteral("SELECT saldo FROM contas WHERE id_conta = 1")).toCurrency(),
              um(QStringLiteral("SELECT SUM(valor) FROM lancamentos_contas")).toCurrency());
    std::printf(
        "200 sales finished by deposit: empty account %.0f ms, with %d entries %.0f ms "
        "(%.2fx); the entries written in %.0f ms\n",
        vazia, kHistorico, cheia, cheia / vazia, tempoCarga);
    // If the first batch takes 1000 ms, the second must stay under 1200 ms. Comparing two runs on
    // the same machine keeps the limit independent of its speed.
    EXPECT_LT(cheia / vazia, 1.2);
}

// The sales list over 50,000 sales of the last 30 days (one in ten open, each sale of two items;
// 500 customers): the first showing with its totals by status, "Filtrar" again, and title clicks
// on the total (open sales summed from their items) and the name, beside the bare first packet
// of the same query read straight from the database.
TEST_F(VendasBench, ListOfFiftyThousandSales) {
    if (qEnvironmentVariableIsEmpty("CORVANE_BENCH_VENDAS"))
        GTEST_SKIP() << "set CORVANE_BENCH_VENDAS=1 to run";
    constexpr int kVendas = 50000;
    produto(1, "1000000", "10");
    produto(2, "1000000", "7,5");
    db::Currency abertas, finalizadas;
    {
        // The rows of this block are kept by the commit at its end. The three queries are built
        // once and bound again for each row, which avoids 150,500 separate statement objects.
        test::GravacaoAberta t;
        db::Query cli(
            QStringLiteral("INSERT INTO clientes (id_cliente, codigo, nome, "
                           "ativo_inativo_bloqueado) VALUES (:id, :id, :nome, 'A')"));
        for (int c = 1; c <= 500; ++c) {
            cli.bind(QStringLiteral("id"), c)
                .bind(QStringLiteral("nome"), QStringLiteral("CLIENTE %1").arg(c));
            cli.exec();
        }
        db::Query venda(
            QStringLiteral("INSERT INTO vendas (id_venda, codigo, data, situacao, forma_pagamento, "
                           "valor_total, id_cliente) VALUES (:id, :id, :data, :s, :f, :t, :c)"));
        db::Query item(QStringLiteral(
            "INSERT INTO itens_vendas (id_item_venda, id_venda, id_produto, quantidade, "
            "valor_unitario) VALUES (:id, :venda, :produto, :q, :v)"));
        for (int v = 1; v <= kVendas; ++v) {
            const bool aberta = v % 10 == 0;
            // Quantities run from 1 to 7. Sale 10 is open with 10 % 7 + 1 = 4 units, so its total
            // is 4 * 10 + 7,5 = 47,5 and goes into the open sum.
            const db::Currency q = db::Currency::fromUnits(v % 7 + 1);
            const db::Currency total = db::Currency::mul(q, R("10")) + R("7,5");
            (aberta ? abertas : finalizadas) += total;
            // Dates go back at most 29 days, inside the 30-day window queried below. An open sale
            // is stored with a zero total and no payment form, so its real value exists only in
            // its items.
            venda.bind(QStringLiteral("id"), v)
                .bind(QStringLiteral("data"), QDate::currentDate().addDays(-(v % 30)))
                .bind(QStringLiteral("s"), aberta ? QStringLiteral("A") : QStringLiteral("F"))
                .bind(QStringLiteral("f"), aberta ? db::Value() : db::Value(QStringLiteral("V")))
                .bind(QStringLiteral("t"), aberta ? db::Currency() : total)
                .bind(QStringLiteral("c"), v % 500 + 1);
            venda.exec();
            for (int k = 0; k < 2; ++k) {
                // Ids 2v and 2v + 1 never collide between sales: sale 1 takes 2 and 3, sale 2
                // takes 4 and 5. The two items add up to the total computed above.
                item.bind(QStringLiteral("id"), 2 * v + k)
                    .bind(QStringLiteral("venda"), v)
                    .bind(QStringLiteral("produto"), k + 1)
                    .bind(QStringLiteral("q"), k == 0 ? q : R("1"))
                    .bind(QStringLiteral("v"), k == 0 ? R("10") : R("7,5"));
                item.exec();
            }
        }
        t.commit();
    }
    test::estatisticasSePedidas();
    AmbVendas().AMB_Vendas_MostrarTotaisVendas = true;
    AmbListas().AMB_Vendas_PrimeiroAcessoManut = true;
    TfManutVendas lista;
    std::vector<double> piso, mostrar, filtrar, porTotal, porNome;
    for (int rodada = 0; rodada < 5; ++rodada) {
        {
            // The floor for comparison: the query is run, at most 200 rows are fetched and the
            // cursor is closed, with no form or grid involved.
            QElapsedTimer t;
            t.start();
            db::Query q(DefinicaoVendas().consulta +
                        QStringLiteral("WHERE v.data BETWEEN :a AND :b AND v.situacao IN "
                                       "('A', 'F', 'C') ORDER BY v.data"));
            q.bind(QStringLiteral("a"), QDate::currentDate().addDays(-30))
                .bind(QStringLiteral("b"), QDate::currentDate());
            q.exec();
            // The body is empty because next() does the fetching. The index is tested first, so no
            // 201st row is requested.
            for (int i = 0; i < 200 && q.next(); ++i) {
            }
            q.close();
            piso.push_back(t.nsecsElapsed() / 1e6);
        }
        QElapsedTimer t;
        // The time to show is taken before the checks and clicks, which therefore do not count in
        // it. The labels must equal the sums gathered while seeding, put through the same
        // formatter.
        dialogos.onModal([&](QDialog&) {
            mostrar.push_back(t.nsecsElapsed() / 1e6);
            EXPECT_EQ(lista.lbAbertas->text(), report::currencyText(abertas));
            EXPECT_EQ(lista.lbFinalizadas->text(), report::currencyText(finalizadas));
            // Times one action with its own clock, since the outer one is still running from
            // before showModal.
            const auto mede = [&](std::vector<double>& v, const std::function<void()>& f) {
                QElapsedTimer r;
                r.start();
                f();
                v.push_back(r.nsecsElapsed() / 1e6);
            };
            mede(filtrar, [&] { lista.btnFiltrar->click(); });
            mede(porTotal, [&] {
                lista.ordenaPor(lista.dbgVendas->columnOf(QStringLiteral("VALOR_TOTAL")));
            });
            mede(porNome,
                 [&] { lista.ordenaPor(lista.dbgVendas->columnOf(QStringLiteral("NOME"))); });
        });
        // Set again before each showing, so that all five rounds are measured as a first access
        // although the same form object is reused.
        AmbListas().AMB_Vendas_PrimeiroAcessoManut = true;
        t.start();
        lista.showModal();
    }
    std::printf(
        "sales list of %d: bare first packet %.1f ms; show with totals %.1f ms, filter %.1f ms, "
        "sort by total %.1f ms, by name %.1f ms (medians of 5)\n",
        kVendas, mediana(piso), mediana(mostrar), mediana(filtrar), mediana(porTotal),
        mediana(porNome));
    // Only the first showing has a limit, a median under one second; the filter and sort times are
    // just printed.
    EXPECT_LT(mediana(mostrar), 1000.0);
}

}  // namespace
