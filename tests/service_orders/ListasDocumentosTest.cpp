#include <gtest/gtest.h>

#include <QDialog>
#include <tuple>

#include "core/controls/BitBtnZk.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DbGrid.h"
#include "purchasing/orders/DataModulePedidosCompras.h"
#include "purchasing/orders/uManutPedidosCompras.h"
#include "sales/DataModuleOrcamentosVendas.h"
#include "sales/DataModuleVendasConsignadas.h"
#include "sales/uManutOrcamentosVendas.h"
#include "sales/uManutVendas.h"
#include "sales/uManutVendasConsignadas.h"
#include "service_orders/DataModuleOrcamentosOS.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/uManutOrcamentosOS.h"
#include "service_orders/uManutOrdensServicos.h"
#include "tests/sales/Vendas.h"

using namespace test;

namespace {

class ListasDocumentos : public VendasTeste {
protected:
    void SetUp() override {
        VendasTeste::SetUp();
        for (db::DataSet* ds :
             {DmVendasConsignadas().CdsVendasConsignadas, DmOrcamentosVendas().CdsOrcamentosVendas,
              DmOrdensServicos().CdsOrdensServicos, DmOrcamentosOS().CdsOrcamentosOS,
              DmPedidosCompras().CdsPedidosCompras})
            ds->close();
    }
};

// A list that went stale: after the entry form closes, each kind's list shows the rows as the
// database has them (a document another workstation wrote meanwhile included), still on the row
// the clerk was on.
TEST_F(ListasDocumentos, EveryKindsListIsReadAgainAfterItsEntryFormCloses) {
    db::Connection outra;
    outra.open(banco.params());
    TfManutVendas vendas;
    TfManutVendasConsignadas consignadas;
    TfManutOrcamentosVendas orcamentos;
    TfManutOrdensServicos ordens;
    TfManutOrcamentosOS orcamentosOS;
    TfManutPedidosCompras pedidos;
    for (cadastro::TfManutCadastro* l : std::initializer_list<cadastro::TfManutCadastro*>{
             &vendas, &consignadas, &orcamentos, &ordens, &orcamentosOS, &pedidos}) {
        const cadastro::Definicao& d = l->definicao();
        const QString nome = d.tabela.texto();
        auto documento = [&](qint64 id, db::Connection& c) {
            db::Query::execute(QStringLiteral("INSERT INTO %1 (%2, codigo, data, situacao) "
                                              "VALUES (:id, :id, CURRENT_DATE, 'A')")
                                   .arg(nome, d.chave.texto()),
                               {{QStringLiteral("id"), id}}, c);
        };
        documento(1, db::Connection::instance());
        dialogos.onModal([&](QDialog&) {
            l->Filtrar(true);
            ASSERT_EQ(l->grid->dataSet()->recordCount(), 1) << qPrintable(nome);
            documento(2, outra);
            dialogos.onModal([](QDialog&) {});  // the entry form, closed at once
            l->btnConsultar->click();
            EXPECT_EQ(l->grid->dataSet()->recordCount(), 2) << qPrintable(nome);
            EXPECT_EQ(l->chaveAtual(), 1) << qPrintable(nome);
        });
        l->abre();
        dialogos.handlers.clear();
    }
}

// A line stored beyond the largest value (by an older version or by hand) fails no list: each
// kind's list opens and filters over it, and the document holding it still shows its row.
TEST_F(ListasDocumentos, EveryKindsListOpensOverALineBeyondTheLargestValue) {
    produto(1, "10");
    struct Tipo {
        cadastro::TfManutCadastro* lista;
        const char* linhas;  // the lines' table with its columns of key, document, item
        const char* valor;
    };
    TfManutVendas vendas;
    TfManutVendasConsignadas consignadas;
    TfManutOrcamentosVendas orcamentos;
    TfManutOrdensServicos ordens;
    TfManutOrcamentosOS orcamentosOS;
    TfManutPedidosCompras pedidos;
    const Tipo tipos[] = {
        {&vendas, "itens_vendas (id_item_venda, id_venda, id_produto", "valor_unitario"},
        {&consignadas,
         "itens_vendas_consignadas (id_item_venda_consignada, id_venda_consignada, id_produto",
         "valor_unitario"},
        {&orcamentos,
         "produtos_orcamentos_vendas (id_produto_orcamento_venda, id_orcamento_venda, id_produto",
         "valor"},
        {&ordens,
         "produtos_ordens_servicos (id_produto_ordem_servicos, id_ordem_servicos, id_produto",
         "valor_unitario"},
        {&orcamentosOS,
         "produtos_orcamentos_os (id_produto_orcamento_os, id_orcamento_ordem_servicos, "
         "id_produto",
         "valor_unitario"},
        {&pedidos, "itens_pedidos_compras (id_item_pedido_compra, id_pedido_compra, id_produto",
         "valor_unitario"},
    };
    for (const Tipo& t : tipos) {
        const cadastro::Definicao& d = t.lista->definicao();
        const QString nome = d.tabela.texto();
        for (qint64 id : {1, 2})
            db::Query::execute(QStringLiteral("INSERT INTO %1 (%2, codigo, data, situacao) "
                                              "VALUES (:id, :id, CURRENT_DATE, 'A')")
                                   .arg(nome, d.chave.texto()),
                               {{QStringLiteral("id"), id}});
        // 1,5 x 98.765.432.109.876,54 on the first; 2 x 10,25 on the second.
        for (auto [id, q, v] :
             {std::tuple{1, "1.5", "98765432109876.54"}, std::tuple{2, "2", "10.25"}})
            db::Query::execute(QStringLiteral("INSERT INTO %1, quantidade, %2) VALUES (:id, :id, "
                                              "1, :q, :v)")
                                   .arg(QLatin1String(t.linhas), QLatin1String(t.valor)),
                               {{QStringLiteral("id"), id},
                                {QStringLiteral("q"), R(q)},
                                {QStringLiteral("v"), R(v)}});
        const size_t antes = dialogos.shown.size();
        dialogos.onModal([&](QDialog&) {
            t.lista->Filtrar(true);
            EXPECT_EQ(t.lista->grid->dataSet()->recordCount(), 2) << qPrintable(nome);
        });
        t.lista->abre();
        dialogos.handlers.clear();
        EXPECT_EQ(dialogos.shown.size(), antes)
            << qPrintable(nome) << " " << qPrintable(dialogos.lastText());
    }
}

}  // namespace
