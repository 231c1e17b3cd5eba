/*
 * Times eight reports on a large generated database, running each three times in a fixed order:
 * with no waiting object, with the program's wait window, and with a watcher that presses cancel.
 * The waiting object is shared by the whole process, so the loop sets it before each kind of run
 * and clears it at the end of each pass. The watcher works from a timer, which fires only while
 * the running report lets Qt process events. Each key prints one line; the assertions look at
 * previews and messages, never at the times.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "core/Funcoes.h"
#include "core/ambiente/Decimais.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/db/Waiting.h"
#include "platform/report/Progress.h"
#include "platform/ui/EsperaBanco.h"
#include "reports/charts/Graficos.h"
#include "reports/road/SemTela.h"
#include "reports/sales_stock/uRelatoriosResumoProdutosVendidos.h"
#include "reports/sales_stock/uRelatoriosVendas.h"
#include "reports/service_orders/RelatoriosOrdensServicos.h"
#include "reports/services_rendered/ServicosPrestados.h"
#include "tests/reports/BenchRelatorio.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/Gravacao.h"

// The longest report keys over 50,000 finished sales of two lines and 10,000 finished service
// orders of three product lines, all in December: each from the key to its preview with the
// statements in place (no waiting installed, as before the reading had its window) and aside
// under the program's wait window; then run again with "Cancelar" pressed in the first window
// that shows (the reading's or the preparation's), how soon it showed and how soon the run ended.
// A timing, not a test: CORVANE_BENCH_LEITURA=1 ctest -R LeituraBench
namespace {

// Writes all the rows in one transaction. The bulk goes in as a single block executed by the
// server, which spares a round trip for each of the many inserts.
void Preenche() {
    test::GravacaoAberta t;
    db::Query::execute(QStringLiteral(
        "INSERT INTO grupos_produtos (id_grupo_produtos, descricao) VALUES (1, 'PEÇAS')"));
    db::Query::execute(QStringLiteral(
        "INSERT INTO grupos_produtos (id_grupo_produtos, descricao) VALUES (2, 'ÓLEOS')"));
    db::Query::execute(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE i INTEGER = 1; DECLARE d DATE; BEGIN "
        "WHILE (i <= 1000) DO BEGIN INSERT INTO produtos (id_produto, codigo, descricao, unidade, "
        "id_grupo_produtos) VALUES (:i, LPAD(:i, 15), 'PEÇA DE REPOSIÇÃO NÚMERO ' || :i, 'UN', "
        "1 + MOD(:i, 2)); i = i + 1; END "
        "i = 1; WHILE (i <= 500) DO BEGIN INSERT INTO clientes (id_cliente, codigo, nome, "
        "ativo_inativo_bloqueado) VALUES (:i, :i, 'CLIENTE NÚMERO ' || :i, 'A'); i = i + 1; END "
        "i = 1; WHILE (i <= 50000) DO BEGIN d = DATEADD(MOD(i, 28) DAY TO DATE '2026-12-01'); "
        "INSERT INTO vendas (id_venda, codigo, data, hora, situacao, forma_pagamento, "
        "valor_total, id_cliente) VALUES (:i, :i, :d, '10:00:00', 'F', 'V', 27.5, 1 + MOD(:i, "
        "500)); "
        "INSERT INTO itens_vendas (id_item_venda, id_venda, id_produto, quantidade, "
        "valor_unitario, pcusto) VALUES (2 * :i, :i, 1 + MOD(:i * 7, 1000), 2, 10, 6); "
        "INSERT INTO itens_vendas (id_item_venda, id_venda, id_produto, quantidade, "
        "valor_unitario, pcusto) VALUES (2 * :i + 1, :i, 1 + MOD(:i * 13, 1000), 1, 7.5, 4); "
        "i = i + 1; END "
        "i = 1; WHILE (i <= 10000) DO BEGIN d = DATEADD(MOD(i, 28) DAY TO DATE '2026-12-01'); "
        "INSERT INTO ordens_servicos (id_ordem_servicos, codigo, data, data_finalizacao, "
        "situacao, valor_total, id_cliente) VALUES (:i, :i, :d, :d, 'F', 100, 1 + MOD(:i, 500)); "
        "INSERT INTO produtos_ordens_servicos (id_produto_ordem_servicos, id_ordem_servicos, "
        "id_produto, quantidade, valor_unitario, pcusto) VALUES (3 * :i, :i, 1 + MOD(:i * 7, "
        "1000), "
        "1, 12.5, 8); "
        "INSERT INTO produtos_ordens_servicos (id_produto_ordem_servicos, id_ordem_servicos, "
        "id_produto, quantidade, valor_unitario, pcusto) VALUES (3 * :i + 1, :i, "
        "1 + MOD(:i * 13, 1000), 2, 20, 11); "
        "INSERT INTO produtos_ordens_servicos (id_produto_ordem_servicos, id_ordem_servicos, "
        "id_produto, quantidade, valor_unitario, pcusto) VALUES (3 * :i + 2, :i, "
        "1 + MOD(:i * 17, 1000), 3, 4.25, 2); "
        "i = i + 1; END END"));
    t.commit();
}

// The first wait window shown, and its "Cancelar" pressed.
struct Cancela {
    // The second clock starts only at the click, so its isValid() also tells whether the button
    // was ever pressed.
    QElapsedTimer desde, clicado;
    // Stays at -1 when no window showed before the run ended; the test then expects a preview
    // instead of a cancelled run.
    qint64 apareceu = -1;
    const char* qual = "nenhuma";
    QTimer vigia;

    Cancela() {
        // A zero interval fires each time the event loop has dealt with its pending events, so a
        // window is noticed almost as soon as it shows.
        vigia.setInterval(0);
        QObject::connect(&vigia, &QTimer::timeout, [this] {
            QAbstractButton* botao = nullptr;
            if (QDialog* j = ui::EsperaBanco::instancia().janela()) {
                botao = j->findChild<QAbstractButton*>(QStringLiteral("btnCancelar"));
                qual = "leitura";
            }
            // Looked at after the reading's window, so a visible preparation window takes
            // precedence when both exist.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<report::PrepareProgress*>(w); p && p->isVisible()) {
                    botao = p->cancelButton();
                    qual = "preparação";
                }
            if (!botao) return;
            // Stopped before the click, so that events processed during the click cannot bring a
            // second one.
            vigia.stop();
            apareceu = desde.elapsed();
            clicado.start();
            botao->click();
        });
        // The clock starts with construction, so the object must be created right before the run
        // it measures.
        desde.start();
        vigia.start();
    }
};

}  // namespace

TEST(LeituraBench, LongestReportsBeforeAndAfterAndCancelar) {
    CORVANE_BENCH_SO_COM("CORVANE_BENCH_LEITURA");
    test::BenchRelatorio ambiente;
    test::ReiniciaAmbiente();
    AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade = 3;
    AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat = core::RetornaFormatoQuantidade(3);
    RegistraRelatoriosVendas();
    RegistraResumoProdutosVendidos();
    RegistraRelatoriosOrdensServicos();
    RegistraRelatoriosServicosPrestados();
    RegistraGraficos();
    QElapsedTimer enchimento;
    enchimento.start();
    Preenche();
    std::printf("filled in %.1f s\n", enchimento.elapsed() / 1000.0);
    relatorio::Parametros p;
    p.dataInicial = QStringLiteral("01/12/2026");
    p.dataFinal = QStringLiteral("31/12/2026");
    const char* const chaves[] = {"VendasFinalizadasI",
                                  "ResumoVendas",
                                  "ResumoProdutosVendidosPCustoDatasI",
                                  "GraficoVendasClientes",
                                  "OrdensServicosFinalizadasI",
                                  "ProdutosVendidosPCustoOSI",
                                  "ResumoProdutosOSPCustoDatasI",
                                  "GraficoProdutosVendidosOSPorValor"};
    auto roda = [&](const char* chave) {
        QElapsedTimer t;
        t.start();
        auto r =
            relatorio::ExecutaSemTela(relatorio::Dialogo::Datas, QString::fromLatin1(chave), p);
        return std::pair{r, t.elapsed()};
    };
    std::printf("%-36s %8s %8s %6s | %-10s %8s %10s\n", "key (to the preview)", "before", "after",
                "pages", "window", "shown at", "stopped in");
    for (const char* chave : chaves) {
        // Puts the statements back in place for the first run, whatever was installed before.
        db::setWaiting(nullptr);
        const auto [antes, msAntes] = roda(chave);
        // A fatal check: without a preview, the times of this key would mean nothing.
        ASSERT_EQ(antes.previas, 1)
            << chave << antes.mensagens.join(QLatin1Char('|')).toStdString();
        ui::EsperaBanco::install();
        const auto [depois, msDepois] = roda(chave);
        ASSERT_EQ(depois.previas, 1) << chave;
        // Created only now, or it would cancel the second run, which has to reach its preview.
        Cancela cancela;
        const auto [cancelado, msCancelado] = roda(chave);
        // Read right after the run returns, so it spans from the click to the end of the run; -1
        // if nothing was clicked.
        const qint64 parou = cancela.clicado.isValid() ? cancela.clicado.elapsed() : -1;
        db::setWaiting(nullptr);
        // A run too short for any window ends in its preview.
        EXPECT_EQ(cancelado.previas, cancela.apareceu < 0 ? 1 : 0) << chave;
        // A cancelled run must end silently, with no message about an empty period or an error.
        EXPECT_EQ(cancelado.mensagens, QStringList()) << chave;
        std::printf("%-36s %6.2f s %6.2f s %6d | %-10s %5lld ms %7lld ms\n", chave,
                    msAntes / 1000.0, msDepois / 1000.0, depois.previa.pageCount(), cancela.qual,
                    cancela.apareceu, parou);
        (void)msCancelado;
    }
}
