#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/db/Transaction.h"
#include "tests/purchasing/PedidosCompras.h"

using namespace compras;

namespace {

class PedidosComprasBench : public PedidosComprasTeste {};

// "Incluir Item" on an order of 200 items: header check under its lock, item key under the
// items' lock, product re-read, item, log, the grid and the products total read again.
TEST_F(PedidosComprasBench, ItemAddedToAnOrderOfTwoHundredItems) {
    if (qEnvironmentVariableIsEmpty("CORVANE_BENCH_PEDIDOS_COMPRAS"))
        GTEST_SKIP() << "set CORVANE_BENCH_PEDIDOS_COMPRAS=1 to run";
    {
        db::Transaction t;
        for (int i = 1; i <= 250; ++i) produto(i);
        t.commit();
    }
    std::vector<double> inclusoes;
    noPedido(QStringLiteral("Novo"), [&](TfDadosPedidosCompras& f) {
        for (int i = 1; i <= 200; ++i) inclui(f, i, "1,000");
        for (int i = 201; i <= 250; ++i) {
            f.edCodPro->setText(QString::number(i));
            sai(f.edCodPro);
            QElapsedTimer t;
            t.start();
            f.btnIncluirItem->click();
            inclusoes.push_back(t.nsecsElapsed() / 1e6);
            // Back to 200 items for the next measure.
            DmPedidosCompras().CDSItensPedidosCompras->last();
            f.btnExcluirItem->click();
        }
        f.btnFechar->click();
    });
    ASSERT_EQ(um(QStringLiteral("SELECT COUNT(*) FROM itens_pedidos_compras")).toInt(), 200);
    ASSERT_TRUE(dialogos.shown.empty()) << dialogos.lastText().toStdString();
    std::sort(inclusoes.begin(), inclusoes.end());
    std::printf("add an item to a purchase order of 200 items: median %.2f ms, max %.2f ms\n",
                inclusoes[inclusoes.size() / 2], inclusoes.back());
    EXPECT_LT(inclusoes[inclusoes.size() / 2], 10.0);
}

}  // namespace
