#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QTest>
#include <tuple>

#include "core/ambiente/Vendas.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "documents/DadosDocumento.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DbGrid.h"
#include "purchasing/orders/DataModulePedidosCompras.h"
#include "purchasing/orders/uDadosPedidosCompras.h"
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
#include "tests/support/ArquivoDeLog.h"
#include "tests/support/CapturaTela.h"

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

// The lines' table of each kind with its columns of key, document and item, and its price's.
struct Linhas {
    const char* tabela;
    const char* valor;
};
constexpr Linhas kVendas{"itens_vendas (id_item_venda, id_venda, id_produto", "valor_unitario"};
constexpr Linhas kConsignadas{
    "itens_vendas_consignadas (id_item_venda_consignada, id_venda_consignada, id_produto",
    "valor_unitario"};
constexpr Linhas kOrcamentos{
    "produtos_orcamentos_vendas (id_produto_orcamento_venda, id_orcamento_venda, id_produto",
    "valor"};
constexpr Linhas kOrdens{
    "produtos_ordens_servicos (id_produto_ordem_servicos, id_ordem_servicos, id_produto",
    "valor_unitario"};
constexpr Linhas kOrcamentosOS{
    "produtos_orcamentos_os (id_produto_orcamento_os, id_orcamento_ordem_servicos, id_produto",
    "valor_unitario"};
constexpr Linhas kPedidos{
    "itens_pedidos_compras (id_item_pedido_compra, id_pedido_compra, id_produto", "valor_unitario"};

const QString kAcima = QStringLiteral("Acima de R$ 999.999.999,99");

// Three open documents of the list's kind, each with one line written by hand: 1,5 x
// 98.765.432.109.876,54 on the first (more than the database can multiply), 2 x 10,25 on the
// second, 1 x 1.000.000.000,00 on the third (held, but past the largest value). A kind that keeps
// its total stores R$ 20,50 on each, as it stood before the lines were changed by hand.
void tresDocumentos(const cadastro::TfManutCadastro& l, const Linhas& linhas, bool comTotal) {
    const cadastro::Definicao& d = l.definicao();
    for (auto [id, q, v] : {std::tuple{1, "1.5", "98765432109876.54"}, std::tuple{2, "2", "10.25"},
                            std::tuple{3, "1", "1000000000"}}) {
        db::Query::execute(
            QStringLiteral("INSERT INTO %1 (%2, codigo, data, situacao%3) VALUES (:id, :id, "
                           "CURRENT_DATE, 'A'%4)")
                .arg(d.tabela.texto(), d.chave.texto(),
                     comTotal ? QStringLiteral(", total") : QString(),
                     comTotal ? QStringLiteral(", 20.5") : QString()),
            {{QStringLiteral("id"), id}});
        db::Query::execute(
            QStringLiteral("INSERT INTO %1, quantidade, %2) VALUES (:id, :id, 1, :q, :v)")
                .arg(QLatin1String(linhas.tabela), QLatin1String(linhas.valor)),
            {{QStringLiteral("id"), id}, {QStringLiteral("q"), R(q)}, {QStringLiteral("v"), R(v)}});
    }
}

// What the list's grid shows in `campo` for each row, by code: "1=...|2=...".
QString porCodigo(const ui::DbGrid& g, const QString& campo) {
    QStringList r;
    const int coluna = g.columnOf(campo);
    const int codigo = g.columnOf(QStringLiteral("CODIGO"));
    for (int i = 0; i < g.model()->rowCount(); ++i)
        r << g.model()->index(i, codigo).data().toString().trimmed() + QLatin1Char('=') +
                 g.model()->index(i, coluna).data().toString();
    r.sort();
    return r.join(u'|');
}

// A line stored beyond the largest value (by an older version or by hand) fails no list and hides
// in none: each kind's list opens over it and shows the total of the document holding it, or of
// one past the largest value, as the document's form does, "Acima de R$ 999.999.999,99" (a kind
// that keeps its total too, whatever was stored), and its footer's totals of that state so; the
// document opened from the list shows the line so, and the list reads the same once it closes.
TEST_F(ListasDocumentos, EveryKindsListShowsADocumentBeyondTheLargestValueAsItsFormDoes) {
    produto(1, "10");
    AmbVendas().AMB_Vendas_MostrarTotaisVendas = true;
    TfManutVendas vendas;
    TfManutVendasConsignadas consignadas;
    TfManutOrcamentosVendas orcamentos;
    TfManutOrdensServicos ordens;
    TfManutOrcamentosOS orcamentosOS;
    TfManutPedidosCompras pedidos;
    struct Tipo {
        TfManutDocumento* lista;
        Linhas linhas;
        const char* total;  // the total's field in the list
        bool comTotal;      // the kind keeps its total
        std::vector<QLabel*> rodape;
        const char* totais;  // what the footer's labels read
    };
    const QString acima = kAcima;
    const Tipo tipos[] = {
        {&vendas,
         kVendas,
         "VALOR_TOTAL",
         false,
         {vendas.lbAbertas, vendas.lbFinalizadas, vendas.lbCanceladas},
         "Acima de R$ 999.999.999,99|R$ 0,00|R$ 0,00"},
        {&consignadas, kConsignadas, "TOTAL", true, {}, ""},
        {&orcamentos, kOrcamentos, "TOTAL", true, {}, ""},
        {&ordens,
         kOrdens,
         "VALOR_LISTA",
         false,
         {ordens.lbAbertas, ordens.lbAdiantamentos, ordens.lbAbertasMenosAdiantamentos,
          ordens.lbFinalizadas, ordens.lbCanceladas},
         "Acima de R$ 999.999.999,99|R$ 0,00|Acima de R$ 999.999.999,99|R$ 0,00|R$ 0,00"},
        {&orcamentosOS, kOrcamentosOS, "TOTAL", true, {}, ""},
        {&pedidos, kPedidos, "VALOR_TOTAL", false, {}, ""},
    };
    const QString esperado = QStringLiteral("1=%1|2=R$ 20,50|3=%1").arg(acima);
    for (const Tipo& t : tipos) {
        const QString nome = t.lista->definicao().tabela.texto();
        SCOPED_TRACE(qPrintable(nome));
        tresDocumentos(*t.lista, t.linhas, t.comTotal);
        const QString campo = QLatin1String(t.total);
        const size_t antes = dialogos.shown.size();
        dialogos.onModal([&](QDialog&) {
            t.lista->Filtrar(true);
            EXPECT_EQ(porCodigo(*t.lista->grid, campo), esperado);
            QStringList totais;
            for (QLabel* l : t.rodape) totais << l->text();
            EXPECT_EQ(totais.join(u'|'), QLatin1String(t.totais));
            test::fotografa(*t.lista, QStringLiteral("acima_lista_") + nome);

            ASSERT_TRUE(
                t.lista->grid->dataSet()->locate(t.lista->definicao().chave.texto().toUpper(), 1));
            dialogos.onModal([&](QDialog& d) {
                auto& f = dynamic_cast<TfDadosDocumento&>(d);
                const ui::DbGrid& g = *f.dbgLinhas;
                EXPECT_EQ(g.model()->index(0, g.columnOf(QStringLiteral("VALOR_TOTAL"))).data(),
                          acima);
                EXPECT_TRUE(f.lbTotal->text().endsWith(acima)) << qPrintable(f.lbTotal->text());
                test::fotografa(d, QStringLiteral("acima_documento_") + nome);
                d.close();  // by its frame
            });
            t.lista->btnConsultar->click();
            EXPECT_EQ(porCodigo(*t.lista->grid, campo), esperado);
        });
        static_cast<cadastro::TfManutCadastro*>(t.lista)->abre();
        dialogos.handlers.clear();
        EXPECT_EQ(dialogos.shown.size(), antes) << qPrintable(dialogos.lastText());
    }
}

// Finishing a document holding such a line is refused naming it, and the refusal is kept under
// the kind's own area of the log.
TEST_F(ListasDocumentos, TheFinishingRefusalOfALineBeyondTheLargestValueIsLoggedUnderItsKind) {
    produto(1, "10");
    const test::ArquivoDeLog log;
    TfManutVendas vendas;
    TfManutOrdensServicos ordens;
    TfManutPedidosCompras pedidos;
    const struct {
        TfManutDocumento* lista;
        Linhas linhas;
        const char* area;
        bool f10;  // finished by F10, else by its button ("Faturar Pedido")
    } tipos[] = {
        {&vendas, kVendas, "corvane.vendas", true},
        {&ordens, kOrdens, "corvane.ordens_servicos", true},
        {&pedidos, kPedidos, "corvane.compras", false},
    };
    const QString recusa =
        QStringLiteral("- recusa: O item 1/PRODUTO 1 passa de R$ 999.999.999,99");
    qsizetype recusas = 0;
    // The invoice's window is the program's; here only reaching it would be a fault.
    TfDadosPedidosCompras::ganchos().faturar = [](TfDadosPedidosCompras&) {
        ADD_FAILURE() << "faturamento aberto";
    };
    for (const auto& t : tipos) {
        const QString nome = t.lista->definicao().tabela.texto();
        SCOPED_TRACE(qPrintable(nome));
        tresDocumentos(*t.lista, t.linhas, false);
        dialogos.clear();
        dialogos.onModal([&](QDialog&) {
            t.lista->Filtrar(true);
            ASSERT_TRUE(
                t.lista->grid->dataSet()->locate(t.lista->definicao().chave.texto().toUpper(), 1));
            dialogos.onModal([&](QDialog& d) {
                auto& f = dynamic_cast<TfDadosDocumento&>(d);
                const size_t janelas = dialogos.modalNames.size();
                if (t.f10) {
                    QTest::keyClick(f.edCodPro, Qt::Key_F10);
                } else {
                    ASSERT_TRUE(f.btnFinalizar->isEnabled());
                    f.btnFinalizar->click();
                }
                EXPECT_TRUE(
                    dialogos.lastText().startsWith(QStringLiteral("O item 1/PRODUTO 1 passa")))
                    << qPrintable(dialogos.lastText());
                EXPECT_EQ(dialogos.modalNames.size(), janelas);
            });
            t.lista->btnContinuar->click();
        });
        static_cast<cadastro::TfManutCadastro*>(t.lista)->abre();
        dialogos.handlers.clear();
        const QStringList linhas = log.linhas(recusa);
        ASSERT_EQ(linhas.size(), ++recusas) << qPrintable(linhas.join(u'\n'));
        EXPECT_TRUE(linhas.back().contains(QLatin1String(t.area) + QStringLiteral(": ")))
            << qPrintable(linhas.back());
    }
    TfDadosPedidosCompras::ganchos() = {};
}

}  // namespace
