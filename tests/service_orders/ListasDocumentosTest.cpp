#include <gtest/gtest.h>

#include <QDialog>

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

}  // namespace
