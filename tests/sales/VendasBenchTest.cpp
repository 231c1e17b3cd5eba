#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/db/Transaction.h"
#include "sales/PagamentosVenda.h"
#include "tests/sales/Vendas.h"

using namespace test;

namespace {

class VendasBench : public VendasTeste {};

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The counter's two hot paths on a sale of 200 items: F2 on one more product (header check,
// item, stock exit, log, the item grid read again) and opening the sale to continue it.
TEST_F(VendasBench, SaleOfTwoHundredItems) {
    if (qEnvironmentVariableIsEmpty("CORVANE_BENCH_VENDAS"))
        GTEST_SKIP() << "set CORVANE_BENCH_VENDAS=1 to run";
    {
        db::Transaction t;
        for (int i = 1; i <= 260; ++i) produto(i, "1000");
        t.commit();
    }
    std::vector<double> inclusoes, aberturas;
    naVenda(QStringLiteral("Nova"), [&](TfDadosVendas& f) {
        for (int i = 1; i <= 200; ++i) inclui(f, i, "1,000");
        for (int i = 201; i <= 250; ++i) {
            f.edCodPro->setText(QString::number(i));
            sai(f.edCodPro);
            QElapsedTimer t;
            t.start();
            f.btnIncluirItem->click();
            inclusoes.push_back(t.nsecsElapsed() / 1e6);
            // Back to 200 items for the next measure.
            DmVendas().CDSItensVendas->last();
            f.btnExcluirItem->click();
        }
        f.btnFechar->click();
    });
    ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM itens_vendas")), 200);
    ASSERT_TRUE(dialogos.shown.empty()) << dialogos.lastText().toStdString();

    DmVendas().CdsVendas->setCommandText(TDmVendas::SelectVendas());
    DmVendas().CdsVendas->open();
    form.IDVenda = 1;
    for (int i = 0; i < 30; ++i) {
        QElapsedTimer t;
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
    {
        db::Transaction t;
        for (int i = 1; i <= 20; ++i) produto(i, "100000", "10", "5");
        qint64 item = 1;
        for (int v = 1; v <= vendas; ++v) {
            db::Query::execute(
                QStringLiteral("INSERT INTO vendas (id_venda, codigo, data, situacao, "
                               "id_vendedor) VALUES (:id, :id, '2026-03-01', 'A', 1)"),
                {{QStringLiteral("id"), v}});
            for (int i = 1; i <= 20; ++i)
                TfDadosVendas::GravarItemVenda(v, item++, i, R("1"), R("10"));
        }
        t.commit();
    }
    std::vector<double> tempos;
    for (int v = 1; v <= vendas; ++v) {
        QElapsedTimer t;
        t.start();
        ASSERT_TRUE(
            gravaPagamento(pagamento::GravaVista, {v, R("200"), {QStringLiteral("P"), R("5")}}));
        tempos.push_back(t.nsecsElapsed() / 1e6);
    }
    ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM caixa")), vendas);
    std::printf("finish a sale of 20 items in cash: median %.2f ms, max %.2f ms\n", mediana(tempos),
                *std::max_element(tempos.begin(), tempos.end()));
}

}  // namespace
