/*
 * Loads a large product table and prints how long the raw query, the product list and the F12
 * lookup take on it. A single timer is shared by the steps, so whatever runs between a restart and
 * the next print is part of that figure. The work inside the two dialogs sits in onModal
 * callbacks, registered before the dialog opens. Row counts are checked, but no time has a limit
 * that could fail the test.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <cstdio>

#include "core/ambiente/Sessao.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/RadioButtonZk.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "registers/DataModuleProdutos.h"
#include "registers/uConsultaProdutos.h"
#include "registers/uManutProdutos.h"
#include "tests/registers/Registros.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/Gravacao.h"

using namespace test;

namespace {

// Timings of the product list and the F12 lookup over 50,000 products, against the raw query.
// Runs only when CORVANE_BENCH_PRODUTOS is set; prints one line per measure.
class ProdutosBench : public RegistroTeste {};

// Reading also restarts the timer, so two calls in a row give two different intervals. Nanoseconds
// are divided by 1e6: 2,500,000 ns become 2.5 ms.
double ms(QElapsedTimer& t) {
    const double r = t.nsecsElapsed() / 1e6;
    t.restart();
    return r;
}

TEST_F(ProdutosBench, FiftyThousandProducts) {
    // The skip leaves the test here, before any row is inserted; an empty variable counts as not
    // set.
    if (qEnvironmentVariableIsEmpty("CORVANE_BENCH_PRODUTOS"))
        GTEST_SKIP() << "set CORVANE_BENCH_PRODUTOS=1 to run";
    AmbSessao().AMB_Login = ChaveLogin::Desligado;
    db::Query::execute(QStringLiteral("INSERT INTO localizacoes VALUES (1, 'PRATELEIRA A')"));
    test::Grava([&] {
        db::Query ins(QStringLiteral(
            "INSERT INTO produtos (id_produto, codigo, descricao, unidade, pcusto, margem, pvenda, "
            "referencia, codigo_barras, quantidade, ativo_inativo, porcentagem_pcusto, "
            "id_localizacao) VALUES (:id, :codigo, :descricao, 'UN', 10, 20, 12.5, :referencia, "
            ":barras, :quantidade, :ativo, 25, :localizacao)"));
        // One product in ten is inactive, leaving 45,000 active ones, and the odd numbers get a
        // null location. The barcode is 789 plus the number padded to ten digits, so product 25000
        // gets 7890000025000, the value the barcode filter below looks for.
        for (int i = 1; i <= 50000; ++i) {
            ins.bind(QStringLiteral("id"), i);
            ins.bind(QStringLiteral("codigo"), QStringLiteral("%1").arg(i, 15));
            ins.bind(QStringLiteral("descricao"), QStringLiteral("PRODUTO %1 DE TESTE").arg(i));
            ins.bind(QStringLiteral("referencia"), QStringLiteral("REF%1").arg(i));
            ins.bind(QStringLiteral("barras"),
                     QStringLiteral("789%1").arg(i, 10, 10, QLatin1Char('0')));
            ins.bind(QStringLiteral("quantidade"), i % 100);
            ins.bind(QStringLiteral("ativo"),
                     i % 10 == 0 ? QStringLiteral("I") : QStringLiteral("A"));
            ins.bind(QStringLiteral("localizacao"), i % 2 == 0 ? db::Value(1) : db::Value());
            ins.exec();
        }
    });
    QElapsedTimer t;
    t.start();
    {
        // The query lives in its own block, so its destruction falls inside the measured time too.
        db::Query q(TDmProdutos::SelectLista());
        q.exec();
        int n = 0;
        while (q.next()) ++n;
        ASSERT_EQ(n, 50000);
    }
    const double bruto = ms(t);
    std::printf("raw query, 50000 rows: %.1f ms\n", bruto);
    t.start();
    {
        // The first packet in the lists' order, as they ask for it.
        db::Query q(
            TDmProdutos::SelectLista() +
            QStringLiteral("WHERE p.ativo_inativo = 'A' ORDER BY DESCRICAO COLLATE WIN_PTBR"));
        q.exec();
        // The count is tested before next(), so a 201st row is never asked for.
        for (int i = 0; i < 200 && q.next(); ++i) {
        }
    }
    std::printf("raw query, first packet of 200 by description: %.1f ms\n", ms(t));

    TfManutProdutos lista;
    // The first print in this callback measures from the restart just before abre(), so building
    // the form is not part of it.
    dialogos.onModal([&](QDialog&) {
        std::printf("product list open (first packet, sorted by description): %.1f ms\n", ms(t));
        test::capturaTela(lista, QStringLiteral("produtos"));
        // Restarted here to keep the screenshot out of the next figure.
        t.restart();
        lista.dbgProdutos->dataSet()->fetchAll();
        std::printf("the rest of the list read: %.1f ms\n", ms(t));
        // Inactive products count as well in this list. A failed ASSERT leaves the callback, not
        // the whole test.
        ASSERT_EQ(lista.dbgProdutos->dataSet()->recordCount(), 50000);
        const struct {
            TRadioButtonZk* radio;
            const char *nome, *texto;
        } filtros[] = {{lista.rbCodigo, "code", "25000"},
                       {lista.rbDescricao, "description", "PRODUTO 2"},
                       {lista.rbCodigoBarras, "barcode", "7890000025000"},
                       {lista.rbReferencia, "reference", "REF4"}};
        for (const auto& f : filtros) {
            f.radio->setChecked(true);
            lista.edFiltro->setText(QString::fromLatin1(f.texto));
            // Choosing the field and setting the text come before the restart, so the figure
            // covers the click alone.
            t.restart();
            lista.btnFiltrar->click();
            std::printf("filter by %s: %.1f ms, %d rows\n", f.nome, ms(t),
                        int(lista.dbgProdutos->dataSet()->recordCount()));
        }
        t.restart();
        lista.btnMostrarTodos->click();
        std::printf("show all again: %.1f ms\n", ms(t));
    });
    t.restart();
    lista.abre();

    TfConsultaProdutos consulta;
    dialogos.onModal([&](QDialog&) {
        std::printf("F12 lookup open (45000 active rows, first packet): %.1f ms\n", ms(t));
        test::capturaTela(consulta, QStringLiteral("f12"));
        consulta.edFiltro->setText(QStringLiteral("PRODUTO 4"));
        t.restart();
        consulta.btnFiltrar->click();
        std::printf("F12 narrowed by description: %.1f ms\n", ms(t));
        consulta.dbgProdutos->dataSet()->fetchAll();
        EXPECT_GT(consulta.dbgProdutos->dataSet()->recordCount(), 0);
        consulta.btnMostrarTodos->click();
        // The remaining rows have to be read first for the count to cover all 45,000 active
        // products and not a first packet.
        consulta.dbgProdutos->dataSet()->fetchAll();
        EXPECT_EQ(consulta.dbgProdutos->dataSet()->recordCount(), 45000);
    });
    t.restart();
    consulta.showModal();
}

}  // namespace
