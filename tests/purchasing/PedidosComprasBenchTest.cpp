#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/db/Transaction.h"
#include "purchasing/orders/ImportaNFe.h"
#include "tests/purchasing/NFe.h"
#include "tests/purchasing/PedidosCompras.h"
#include "tests/support/Gravacao.h"

using namespace compras;

namespace {

class PedidosComprasBench : public PedidosComprasTeste {};

// "Incluir Item" on an order of 200 items: header check under its lock, item key under the
// items' lock, product re-read, item, log, the grid and the products total read again.
TEST_F(PedidosComprasBench, ItemAddedToAnOrderOfTwoHundredItems) {
    if (qEnvironmentVariableIsEmpty("CORVANE_BENCH_PEDIDOS_COMPRAS"))
        GTEST_SKIP() << "set CORVANE_BENCH_PEDIDOS_COMPRAS=1 to run";
    test::Grava([&] {
        for (int i = 1; i <= 250; ++i) produto(i);
    });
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

// An invoice of 1,000 items, each a product the import creates: the file read and checked, the
// supplier, the order, the products and the items in one transaction.
TEST_F(PedidosComprasBench, InvoiceOfAThousandItemsImported) {
    if (qEnvironmentVariableIsEmpty("CORVANE_BENCH_PEDIDOS_COMPRAS"))
        GTEST_SKIP() << "set CORVANE_BENCH_PEDIDOS_COMPRAS=1 to run";
    NFe nota;
    nota.itens.clear();
    for (int i = 1; i <= 1000; ++i)
        nota.itens.push_back({.cProd = QStringLiteral("P%1").arg(i),
                              .xProd = QStringLiteral("PRODUTO IMPORTADO %1").arg(i),
                              .cEAN = QStringLiteral("SEM GTIN"),
                              .qCom = QStringLiteral("3.0000"),
                              .vUnCom = QStringLiteral("12.3456")});
    const QByteArray xml = nota.xml();
    QElapsedTimer t;
    t.start();
    test::Grava([&] { nfe::Importa(nfe::Le(xml), nfe::LeConfiguracao()); });
    const double ms = t.nsecsElapsed() / 1e6;
    ASSERT_EQ(um(QStringLiteral("SELECT COUNT(*) FROM itens_pedidos_compras")).toInt(), 1000);
    std::printf("import an NF-e of 1,000 new products (%lld KB): %.0f ms\n",
                static_cast<long long>(xml.size() / 1024), ms);
    EXPECT_LT(ms, 2000.0);
}

}  // namespace
