// A report reading through the menu entry and its dialog: the wait window with "Cancelar", what
// pressing it leaves, and an empty report's message that no wait window covers.
#include <gtest/gtest.h>
#include <malloc.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "platform/db/Connection.h"
#include "platform/db/Waiting.h"
#include "platform/report/PreviewDialog.h"
#include "platform/report/Progress.h"
#include "platform/ui/EsperaBanco.h"
#include "reports/road/Relatorio.h"
#include "reports/sales_stock/Telas.h"
#include "shell/MenuPrincipal.h"
#include "shell/RegistroTelas.h"
#include "tests/reports/VendasPeriodo.h"
#include "tests/support/ArquivoDeLog.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/Memoria.h"
#include "tests/support/Vigia.h"

namespace {

class LeituraRelatorio : public test::VendasPeriodo {
protected:
    void SetUp() override {
        VendasPeriodo::SetUp();
        LimpaRegistroTelas();
        reports::RegistraTelas();
        // 100,000 finished sales of December.
        db::Query::execute(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= 100000) DO BEGIN "
            "INSERT INTO vendas (id_venda, codigo, data, hora, situacao, forma_pagamento, "
            "valor_total, id_cliente) VALUES (:i, :i, DATEADD(MOD(:i, 28) DAY TO DATE "
            "'2026-12-01'), "
            "'10:00:00', 'F', 'V', 10, 7); i = i + 1; END END"));
        ui::EsperaBanco::install();
        ui::EsperaBanco::instancia().setMostraApos(std::chrono::milliseconds(0));
    }
    void TearDown() override {
        ui::EsperaBanco::instancia().setMostraApos(ui::EsperaBanco::MostraApos);
        db::setWaiting(nullptr);
        LimpaRegistroTelas();
        VendasPeriodo::TearDown();
    }

    // "Vendas Finalizadas por Data" from the menu over the period typed in its dialog.
    void roda(MenuPrincipal& menu, const char* inicio, const char* fim) {
        dialogos.onModal([=](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("edDataInicial"))->setText(S(inicio));
            d.findChild<QLineEdit*>(QStringLiteral("edDataFinal"))->setText(S(fim));
            d.findChild<QAbstractButton*>(QStringLiteral("btnConfirmar"))->click();
        });
        menu.acao(QStringLiteral("mRelVendasFinalizadasI"))->trigger();
    }
};

// The window shows while the rows are read; "Cancelar" (or Esc) ends the run with no preview and
// no message, the window closes, and the same connection runs the report again to its preview.
TEST_F(LeituraRelatorio, CancelarStopsTheReadingAndLeavesNothingOpen) {
    QMainWindow janela;
    janela.resize(1300, 680);
    janela.show();
    MenuPrincipal menu(janela);
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "Cancelar");
        dialogos.modalClasses.clear();
        QString titulo, texto;
        QElapsedTimer desdeCancelar;
        QTimer vigia;
        vigia.setInterval(0);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            QDialog* espera = ui::EsperaBanco::instancia().janela();
            if (!espera) return;
            vigia.stop();
            titulo = espera->windowTitle();
            texto = espera->findChild<QLabel*>()->text();
            test::fotografa(*espera, QStringLiteral("leitura-relatorio"));
            desdeCancelar.start();
            if (esc)
                QTest::keyClick(espera, Qt::Key_Escape);
            else
                espera->findChild<QAbstractButton*>(QStringLiteral("btnCancelar"))->click();
        });
        vigia.start();
        const test::ArquivoDeLog log;
        roda(menu, "01/12/2026", "31/12/2026");
        ASSERT_TRUE(desdeCancelar.isValid()) << "the wait window never showed";
        // The run given up leaves its line, naming the report.
        const QStringList linhas = log.linhas(QStringLiteral("corvane.relatorios: Relatório "));
        ASSERT_EQ(linhas.size(), 1);
        EXPECT_TRUE(linhas[0].contains(QStringLiteral("cancelado pelo usuário")) ||
                    linhas[0].contains(QStringLiteral("Cancelar pedido")))
            << linhas[0].toStdString();
        std::printf("stopped %lld ms after %s\n", desdeCancelar.elapsed(),
                    esc ? "Esc" : "Cancelar");
        EXPECT_EQ(titulo, S("Aguarde......"));
        EXPECT_EQ(texto, S("Aguarde gerando relatório..........."));
        EXPECT_EQ(dialogos.modalClasses, (std::vector<QString>{"TfDatas"}));
        EXPECT_EQ(dialogos.texts(), QStringList());
        EXPECT_EQ(ui::EsperaBanco::instancia().janela(), nullptr);
        EXPECT_FALSE(db::Connection::instance().inTransaction());
        EXPECT_EQ(db::Query(QStringLiteral("SELECT COUNT(*) FROM vendas")).scalar().toInt(),
                  100000);
    }

    // One day of them, nothing pressed: the preview of its sales.
    dialogos.modalClasses.clear();
    roda(menu, "01/12/2026", "01/12/2026");
    ASSERT_EQ(dialogos.modalClasses.size(), 2u);
    EXPECT_EQ(dialogos.modalClasses[1], S(report::PreviewDialog::staticMetaObject.className()));
    EXPECT_EQ(dialogos.texts(), QStringList());
    EXPECT_EQ(ui::EsperaBanco::instancia().janela(), nullptr);
}

// "Cancelar" on the reading's window after its last statement, while the routine goes on to the
// preview without the event loop: a click still queued, the button still held down as the
// window closes, or Esc still queued. Each ends the run with no preview and no message, as a
// press during the reading does, every time; the run nothing stops opens its preview, the
// press held on the window before it no give-up of this run.
TEST_F(LeituraRelatorio, CancelarPressedAfterTheLastStatementIsNeverLost) {
    test::LimiteDeTempo(std::chrono::seconds(120));
    QMainWindow janela;
    janela.resize(1300, 680);
    janela.show();
    enum class Gesto { Clique, Pressiona, Esc, Nada };
    Gesto gesto = Gesto::Nada;
    int semJanela = 0;
    relatorio::Registra({
        .rotina = "Teste.CancelarAposLeitura",
        .layout = "frVendasFinalizadasI",
        .dataset = "frxDBVendasFinalizadasI",
        .consulta = "SELECT v.codigo, v.data, v.hora, v.forma_pagamento AS "
                    "forma_pagamento_extenso, c.codigo AS codcli, c.nome, v.valor_total FROM "
                    "vendas v LEFT OUTER JOIN clientes c ON c.id_cliente = v.id_cliente WHERE "
                    "v.codigo <= 3 ORDER BY v.codigo",
        .parametros = {},
        .periodo = false,
        .aposAbrir =
            [&](relatorio::Execucao&) {
                // The reading's window up, as after a long reading.
                for (int i = 0; i < 50 && !ui::EsperaBanco::instancia().janela(); ++i)
                    db::Query(QStringLiteral("SELECT COUNT(*) FROM vendas")).scalar();
                QDialog* espera = ui::EsperaBanco::instancia().janela();
                if (!espera) {
                    ++semJanela;
                    return;
                }
                auto* cancelar = espera->findChild<QAbstractButton*>(QStringLiteral("btnCancelar"));
                const QPointF meio = QRectF(cancelar->rect()).center();
                const auto mouse = [&](QEvent::Type t, Qt::MouseButtons botoes) {
                    QCoreApplication::postEvent(
                        cancelar, new QMouseEvent(t, meio, cancelar->mapToGlobal(meio),
                                                  Qt::LeftButton, botoes, Qt::NoModifier));
                };
                switch (gesto) {
                    case Gesto::Clique:
                        mouse(QEvent::MouseButtonPress, Qt::LeftButton);
                        mouse(QEvent::MouseButtonRelease, Qt::NoButton);
                        break;
                    case Gesto::Pressiona: mouse(QEvent::MouseButtonPress, Qt::LeftButton); break;
                    case Gesto::Esc:
                        QCoreApplication::postEvent(
                            espera,
                            new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                        break;
                    case Gesto::Nada: break;
                }
            },
    });
    const struct {
        const char* nome;
        Gesto gesto;
    } casos[] = {{"clique", Gesto::Clique},
                 {"pressionado", Gesto::Pressiona},
                 {"nada", Gesto::Nada},
                 {"Esc", Gesto::Esc}};
    for (int vez = 0; vez < 5; ++vez)
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.nome) + ", vez " + std::to_string(vez + 1));
            gesto = c.gesto;
            dialogos.modalClasses.clear();
            dialogos.clear();
            ASSERT_TRUE(relatorio::ExecutaRotina(QStringLiteral("Teste.CancelarAposLeitura")));
            const std::vector<QString> previa{
                S(report::PreviewDialog::staticMetaObject.className())};
            EXPECT_EQ(dialogos.modalClasses,
                      c.gesto == Gesto::Nada ? previa : std::vector<QString>{});
            EXPECT_EQ(dialogos.texts(), QStringList());
            EXPECT_EQ(ui::EsperaBanco::instancia().janela(), nullptr);
            EXPECT_FALSE(db::Connection::instance().inTransaction());
        }
    EXPECT_EQ(semJanela, 0) << "the reading's window never showed: nothing was pressed on it";
}

// "Cancelar" on the window of a thousand pages being laid out, after the reading: no preview, no
// message, and the log keeps the report given up, named by its layout and menu entry.
TEST_F(LeituraRelatorio, CancelarWhileThePagesAreLaidOutLeavesItsLine) {
    QMainWindow janela;
    janela.resize(1300, 680);
    janela.show();
    MenuPrincipal menu(janela);
    bool cancelou = false;
    QTimer vigia;
    vigia.setInterval(0);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<report::PrepareProgress*>(w);
                p && p->isVisible() && p->bar()->value() > 0) {
                vigia.stop();
                cancelou = true;
                p->cancelButton()->click();
                return;
            }
    });
    vigia.start();
    const test::ArquivoDeLog log;
    dialogos.modalClasses.clear();
    roda(menu, "01/12/2026", "16/12/2026");
    vigia.stop();
    ASSERT_TRUE(cancelou) << "the pages' window never showed";
    EXPECT_EQ(dialogos.modalClasses, (std::vector<QString>{"TfDatas"}));
    EXPECT_EQ(dialogos.texts(), QStringList());
    const QStringList linhas = log.linhas(QStringLiteral("corvane.relatorios: Relatório "));
    ASSERT_EQ(linhas.size(), 1) << qPrintable(log.linhas(QStringLiteral("corvane")).join(u'\n'));
    EXPECT_TRUE(linhas[0].contains(QStringLiteral(
        "(Vendas Finalizadas por Data) cancelado pelo usuário durante a geração das páginas (")))
        << qPrintable(linhas[0]);
    EXPECT_TRUE(linhas[0].endsWith(QStringLiteral("; nada foi mostrado.")))
        << qPrintable(linhas[0]);
}

// A long report's wait, from the menu to the preview: a wait window is on the screen from the
// reading's first moment until the preview shows (the layout of a thousand pages takes seconds
// of its own after the reading), and once the preview closes the memory the rows and pages took
// goes back to the system.
TEST_F(LeituraRelatorio, TheWaitShowsUntilThePreviewAndThePagesMemoryIsGivenBack) {
    // As the program keeps freed memory (app/main.cpp).
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    QMainWindow janela;
    janela.resize(1300, 680);
    janela.show();
    MenuPrincipal menu(janela);
    // Wait windows on the screen, and the longest stretch with none between the first and the
    // preview.
    struct Esperas : QObject {
        int visiveis = 0;
        bool comecou = false, naPrevia = false;
        QElapsedTimer semJanela;
        qint64 maiorVazio = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || !w->isWindow() || (e->type() != QEvent::Show && e->type() != QEvent::Hide))
                return false;
            if (qobject_cast<report::PreviewDialog*>(w)) {
                if (e->type() == QEvent::Show) {
                    naPrevia = visiveis > 0;
                    if (semJanela.isValid()) maiorVazio = std::max(maiorVazio, semJanela.elapsed());
                    semJanela.invalidate();
                    comecou = false;
                }
                return false;
            }
            if (w->windowTitle() != S("Aguarde......")) return false;
            if (e->type() == QEvent::Show) {
                if (++visiveis == 1 && semJanela.isValid())
                    maiorVazio = std::max(maiorVazio, semJanela.elapsed());
                comecou = true;
                semJanela.invalidate();
            } else if (visiveis > 0 && --visiveis == 0 && comecou) {
                semJanela.start();
            }
            return false;
        }
    } esperas;
    qApp->installEventFilter(&esperas);
    const double antes = test::statusMb("VmRSS:");
    QFile zera(QStringLiteral("/proc/self/clear_refs"));  // the peak starts again from here
    if (zera.open(QIODevice::WriteOnly)) zera.write("5");
    zera.close();
    int paginas = 0;
    double naPrevia = 0;
    dialogos.onModal([](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("edDataInicial"))->setText(S("01/12/2026"));
        d.findChild<QLineEdit*>(QStringLiteral("edDataFinal"))->setText(S("16/12/2026"));
        d.findChild<QAbstractButton*>(QStringLiteral("btnConfirmar"))->click();
    });
    dialogos.onModal([&](QDialog& d) {
        paginas = dynamic_cast<report::PreviewDialog&>(d).report().pageCount();
        naPrevia = test::statusMb("VmRSS:");
    });
    QElapsedTimer relogio;
    relogio.start();
    menu.acao(QStringLiteral("mRelVendasFinalizadasI"))->trigger();
    const qint64 ms = relogio.elapsed();
    qApp->removeEventFilter(&esperas);
    const double pico = test::statusMb("VmHWM:"), depois = test::statusMb("VmRSS:");
    std::printf(
        "%d pages in %lld ms; RSS before %.0f MB, with the preview %.0f MB, peak %.0f MB, "
        "after closing %.0f MB; longest stretch without a wait window %lld ms\n",
        paginas, static_cast<long long>(ms), antes, naPrevia, pico, depois,
        static_cast<long long>(esperas.maiorVazio));
    EXPECT_GT(paginas, 900);
    EXPECT_TRUE(esperas.naPrevia) << "the wait window closed before the preview showed";
    EXPECT_LT(esperas.maiorVazio, 100);
    EXPECT_EQ(dialogos.texts(), QStringList());
    EXPECT_EQ(ui::EsperaBanco::instancia().janela(), nullptr);
    // What the run took is given back, but for a little the engine and Qt keep.
    EXPECT_LT(depois - antes, (pico - antes) / 4)
        << "kept " << depois - antes << " MB of " << pico - antes;
}

// The empty report's message stays open past the wait window's delay while the main window's
// keep-alive ticks: the ticks are not the report's reading, so no wait window shows over the
// message (in the program it took the keys, and neither window answered), and the run ends.
class MensagemDemorada : public test::ScriptedDialogs {
public:
    int message(ui::MessageKind kind, const QString& title, const QString& text) override {
        aberta = true;
        QEventLoop laco;
        QTimer::singleShot(1500, &laco, &QEventLoop::quit);
        laco.exec();
        aberta = false;
        return ScriptedDialogs::message(kind, title, text);
    }
    bool aberta = false;
};

class RelatorioVazio : public test::VendasPeriodo {
protected:
    void SetUp() override {
        VendasPeriodo::SetUp();
        LimpaRegistroTelas();
        reports::RegistraTelas();
        ui::EsperaBanco::install();
        ui::EsperaBanco::instancia().setMostraApos(std::chrono::milliseconds(300));
    }
    void TearDown() override {
        ui::EsperaBanco::instancia().setMostraApos(ui::EsperaBanco::MostraApos);
        db::setWaiting(nullptr);
        LimpaRegistroTelas();
        VendasPeriodo::TearDown();
    }
};

TEST_F(RelatorioVazio, MessageOpenWhileKeepAliveTicksShowsNoWaitWindow) {
    test::LimiteDeTempo(std::chrono::seconds(240));  // a hang, not a busy machine
    QMainWindow janela;
    janela.show();
    MenuPrincipal menu(janela);
    // As the main window's: no tick inside a transaction or another call.
    QTimer mantem;
    mantem.setInterval(100);
    QObject::connect(&mantem, &QTimer::timeout, [] {
        auto& c = db::Connection::instance();
        if (c.inTransaction() || db::callUnderWay(c)) return;
        db::Query::execute(QStringLiteral("SELECT codigo FROM clientes WHERE id_Cliente = -1"));
    });
    // Only while the message is open: on a loaded machine the report's own reading may rightly
    // outlast the wait window's delay.
    MensagemDemorada mensagem;
    bool viuEspera = false;
    QTimer vigia;
    vigia.setInterval(10);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QDialog* espera = ui::EsperaBanco::instancia().janela();
        if (espera && mensagem.aberta) {
            viuEspera = true;
            espera->findChild<QAbstractButton*>(QStringLiteral("btnCancelar"))->click();
        }
    });
    mantem.start();
    vigia.start();
    mensagem.onModal([](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("edDataInicial"))->setText(S("01/12/2025"));
        d.findChild<QLineEdit*>(QStringLiteral("edDataFinal"))->setText(S("31/12/2025"));
        d.findChild<QAbstractButton*>(QStringLiteral("btnConfirmar"))->click();
    });
    menu.acao(QStringLiteral("mRelVendasFinalizadasI"))->trigger();
    EXPECT_FALSE(viuEspera);
    EXPECT_EQ(mensagem.texts().size(), 1);
    EXPECT_EQ(ui::EsperaBanco::instancia().janela(), nullptr);
    EXPECT_FALSE(db::Connection::instance().inTransaction());
}

}  // namespace
