// Keys typed at a real display, through the window system, as the clerk and a barcode scanner
// type them: the window manager gives the focus, the keys arrive while the program is busy, and
// what the forms did is read back from the database.
#include <gtest/gtest.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <atomic>
#include <memory>
#include <thread>

#include "core/ambiente/OrdemServico.h"
#include "core/ambiente/Vendas.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Waiting.h"
#include "platform/sys/LogFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/EsperaBanco.h"
#include "sales/Telas.h"
#include "sales/uManutVendas.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/Telas.h"
#include "service_orders/uDadosOrdensServicos.h"
#include "shell/RegistroTelas.h"
#include "shell/uPrincipal.h"
#include "tests/sales/Vendas.h"
#include "tests/support/ArquivoDeLog.h"
#include "tests/support/AtivaJanela.h"
#include "tests/support/PeloRelay.h"
#include "tests/support/RelayTcp.h"
#include "tests/support/ServidorProprio.h"
#include "tests/support/Vigia.h"
#include "tests/support/x/TelaX.h"

// Last: the display's events as the program reads them.
#include <xcb/xcb.h>

using namespace test;

namespace {

// A scanner's code of product `id`, and the code with its Return.
QString codigoDe(int id) {
    return QStringLiteral("789000000%1").arg(id, 4, 10, QLatin1Char('0'));
}
QString leitura(int id) {
    return codigoDe(id) + QStringLiteral("{Return}");
}

// With CORVANE_TELAS_PNG naming a folder, the display as it is when a wait failed, or once a wait
// window was seen in sight.
void fotografaTela() {
    const QString pasta = qEnvironmentVariable("CORVANE_TELAS_PNG");
    static int n = 0;
    if (!pasta.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QStringLiteral("%1/teclado-%2-%3.png")
                .arg(pasta,
                     QLatin1String(testing::UnitTest::GetInstance()->current_test_info()->name()))
                .arg(++n));
}

class Teclado : public VendasTeste {
protected:
    void SetUp() override {
        ASSERT_EQ(falhaDaTela(), QString()) << "sem a tela própria do teste";
        VendasTeste::SetUp();
        sales::RegistraTelas();
        AmbVendas().AMB_Vendas_IncluirProdutoSair = true;
        AmbVendas().AMB_Vendas_FocoCodProCodBar = FocoItem::CodigoBarras;
        for (int id = 1; id <= 12; ++id) {
            produto(id, "100", id == 11 ? "900000000" : "10");
            db::Query::execute(QStringLiteral("UPDATE produtos SET codigo_barras = :c WHERE "
                                              "id_produto = :id"),
                               {{QStringLiteral("c"), codigoDe(id)}, {QStringLiteral("id"), id}});
        }
        cliente(1, 5);
        vendedor(1, 7);
    }
    void TearDown() override {
        LimpaRegistroTelas();
        VendasTeste::TearDown();
    }

    // The products of the sale's lines, in the order they were stored.
    static QString vendidos() {
        return linhas(QStringLiteral("SELECT id_produto FROM itens_vendas ORDER BY id_item_venda"));
    }
    // Waits, the program running, until the lines are `esperado`; false (and why) otherwise.
    static testing::AssertionResult linhasSao(const QString& esperado, int ms = 20000) {
        if (QTest::qWaitFor([&] { return vendidos() == esperado; }, ms))
            return testing::AssertionSuccess();
        fotografaTela();
        return testing::AssertionFailure()
               << "lines " << vendidos().toStdString() << ", expected " << esperado.toStdString();
    }

    // A new sale from the sales list's "Nova", `f` run while its form is open and active. Given
    // the main window, the list belongs to it and both windows are modal, as the menu opens them.
    void naNovaVenda(const std::function<void(TfDadosVendas&)>& f, QWidget* principal = nullptr) {
        TfManutVendas lista(principal);
        if (principal) {
            lista.setWindowModality(Qt::ApplicationModal);
            lista.dados->setWindowModality(Qt::ApplicationModal);
        }
        dialogos.onModal([&](QDialog&) {
            dialogos.onModal([&](QDialog& d) {
                auto& v = static_cast<TfDadosVendas&>(d);
                ASSERT_TRUE(ativaJanela(v));
                f(v);
                // Nothing the clerk typed is still on its way, or kept to be given back to the
                // closing form (which would name it).
                EXPECT_TRUE(teclado.espera());
                EXPECT_TRUE(QTest::qWaitFor(
                    [] { return !ui::EsperaBanco::instancia().guardando(); }, 10000));
                if (v.isVisible()) v.close();
            });
            lista.btnNovo->click();
            lista.close();
        });
        lista.showModal();
    }

    // The service order's product lines, in the order they were stored.
    static QString daOrdem() {
        return linhas(QStringLiteral(
            "SELECT id_produto FROM produtos_ordens_servicos ORDER BY id_produto_ordem_servicos"));
    }
    static testing::AssertionResult ordemTem(const QString& esperado) {
        if (QTest::qWaitFor([&] { return daOrdem() == esperado; }, 30000))
            return testing::AssertionSuccess();
        fotografaTela();
        return testing::AssertionFailure()
               << "lines " << daOrdem().toStdString() << ", expected " << esperado.toStdString();
    }
    // A new service order of products 1 to 3, each scanned into "Incluir Produto", its form
    // `f` then run with the keyboard on the products' grid.
    void naOrdemDeTres(const std::function<void(TfDadosOrdem&)>& f) {
        ordens_servicos::RegistraTelas();
        AmbOrdemServico().AMB_OrdemServico_DeixarVenderSemEstoque = true;
        for (const char* tabela : {"produtos_ordens_servicos", "mov_estoque", "ordens_servicos"})
            db::Query::execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabela));
        DmOrdensServicos().CdsOrdensServicos->close();
        DmOrdensServicos().CdsProdutosOrdemServicos->close();
        TfDadosOrdensServicos os;
        dialogos.onModal([&](QDialog& d) {
            auto& o = static_cast<TfDadosOrdem&>(d);
            ASSERT_TRUE(ativaJanela(o));
            o.edCodCli->setText(QStringLiteral("5"));
            sai(o.edCodCli);
            QStringList feitos;
            for (int id = 1; id <= 3; ++id) {
                escaneiaNaOrdem(id);
                feitos << QString::number(id);
                ASSERT_TRUE(ordemTem(feitos.join(u' ')));
            }
            o.dbgLinhas->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([&] { return naGrade(o); }, 10000));
            f(o);
            EXPECT_TRUE(teclado.espera());
            o.close();
        });
        os.Operacao = QStringLiteral("Nova");
        os.showModal();
    }
    static bool naGrade(const TfDadosOrdem& o) {
        return QApplication::activeWindow() == &o && o.dbgLinhas->hasFocus();
    }
    // "Incluir Produto" as the clerk uses it: F2 opens it, the code scanned, F2, the dialog
    // closed by its Esc.
    void escaneiaNaOrdem(int id) {
        dialogos.onModal([&, id](QDialog& d) {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return QApplication::activeWindow() == &d && QApplication::focusWidget() &&
                           QApplication::focusWidget()->window() == &d;
                },
                10000));
            // The dialog starts at the product's code: Tab to its barcode.
            teclado.digita(QStringLiteral("{Tab}") + leitura(id) + QStringLiteral("{F2}{Escape}"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !d.isVisible(); }, 20000));
        });
        teclado.digita(QStringLiteral("{F2}"));
    }
    static std::string foco() {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                           : "nothing";
    }

    test::Teclado teclado;
};

// Three lines scanned in, then a line key pressed where the clerk scans and the next code
// scanned: the key acted once and left the keyboard where the clerk was, so the code is sold and
// nothing else is removed, changed or opened again.
TEST_F(Teclado, ASaleLineKeyLeavesTheNextScanToTheBarcode) {
    const struct {
        const char* nome;
        QString teclas;    // typed at the barcode, the three lines in
        QString dialogo;   // the window the key opens, closed by its own key; empty: none
        QString esperado;  // the products' lines once the next code is scanned
    } casos[] = {
        {"F3 removes the selected line", QStringLiteral("{F3}"), {}, QStringLiteral("1 2 4")},
        {"F6 opens the notes", QStringLiteral("{F6}"), QStringLiteral("TfObsDocumento"),
         QStringLiteral("1 2 3 4")},
        {"F8 opens the line's change", QStringLiteral("{F8}"), QStringLiteral("TfAlteraItemVenda"),
         QStringLiteral("1 2 3 4")},
        {"F2 includes the code typed",
         codigoDe(5) + QStringLiteral("{F2}"),
         {},
         QStringLiteral("1 2 3 5 4")},
        {"F10 opens the payment", QStringLiteral("{F10}"), QStringLiteral("TfFormaPagamentoVenda"),
         QStringLiteral("1 2 3 4")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        db::Query::execute(QStringLiteral("DELETE FROM itens_vendas"));
        db::Query::execute(QStringLiteral("DELETE FROM mov_estoque"));
        db::Query::execute(QStringLiteral("DELETE FROM vendas"));
        dialogos.modalClasses.clear();
        naNovaVenda([&](TfDadosVendas& v) {
            v.edCodigoBarras->setFocus();
            teclado.digita(leitura(1) + leitura(2) + leitura(3));
            ASSERT_TRUE(linhasSao(QStringLiteral("1 2 3")));
            ASSERT_TRUE(QTest::qWaitFor([&] { return v.edCodigoBarras->hasFocus(); }, 5000));
            const size_t antes = dialogos.modalClasses.size();
            bool fechou = c.dialogo.isEmpty();
            if (!c.dialogo.isEmpty())
                dialogos.onModal([&](QDialog& d) {
                    teclado.digita(QStringLiteral("{Escape}"));
                    fechou = QTest::qWaitFor([&] { return !d.isVisible(); }, 10000);
                });
            teclado.digita(c.teclas);
            ASSERT_TRUE(teclado.espera());
            // The key's own work done (a line gone, its window closed) before the next code.
            if (c.teclas == u"{F3}") {
                ASSERT_TRUE(linhasSao(QStringLiteral("1 2")));
            }
            if (!c.dialogo.isEmpty()) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return fechou; }, 10000))
                    << "the key's window never closed by its Escape";
            }
            // The keyboard back where the clerk was, at the form, before the scanner reads.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return QApplication::activeWindow() == &v && v.edCodigoBarras->hasFocus(); },
                10000))
                << "focus on "
                << (QApplication::focusWidget()
                        ? qPrintable(QApplication::focusWidget()->objectName())
                        : "nothing");
            teclado.digita(leitura(4));
            EXPECT_TRUE(linhasSao(c.esperado));
            QStringList abertos;
            for (size_t i = antes; i < dialogos.modalClasses.size(); ++i)
                abertos << dialogos.modalClasses[i];
            EXPECT_EQ(abertos, c.dialogo.isEmpty() ? QStringList() : QStringList{c.dialogo});
            EXPECT_TRUE(v.edCodigoBarras->hasFocus())
                << "focus on "
                << (QApplication::focusWidget()
                        ? qPrintable(QApplication::focusWidget()->objectName())
                        : "nothing");
            EXPECT_EQ(v.edCodigoBarras->text(), QString());
        });
        EXPECT_EQ(vendidos(), c.esperado);
    }
}

// The service order's keys, pressed where the clerk selected a product line, then
// the Enter the clerk pressed next and a code scanned into "Incluir Produto" (F2): the key acted
// once and gave the keyboard back to the grid, so the Enter removes or reopens nothing and the
// code is included.
TEST_F(Teclado, AServiceOrderKeyLeavesTheNextScanToItsProductDialog) {
    const struct {
        const char* nome;
        QString tecla;
        bool janela;  // the key opens a window, closed by its Escape
        QString esperado;
    } casos[] = {
        {"F3 removes the selected product", QStringLiteral("{F3}"), false, QStringLiteral("1 2 4")},
        {"F8 opens the service's dialog", QStringLiteral("{F8}"), true, QStringLiteral("1 2 3 4")},
        {"F6 opens the notes", QStringLiteral("{F6}"), true, QStringLiteral("1 2 3 4")},
        {"F10 opens the payment", QStringLiteral("{F10}"), true, QStringLiteral("1 2 3 4")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        naOrdemDeTres([&](TfDadosOrdem& f) {
            const size_t antes = dialogos.modalClasses.size();
            if (c.janela)
                dialogos.onModal([&](QDialog& j) {
                    teclado.digita(QStringLiteral("{Escape}"));
                    EXPECT_TRUE(QTest::qWaitFor([&] { return !j.isVisible(); }, 20000));
                });
            teclado.digita(c.tecla);
            ASSERT_TRUE(teclado.espera());
            if (!c.janela) {
                ASSERT_TRUE(ordemTem(QStringLiteral("1 2")));
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return naGrade(f); }, 10000))
                << "focus on " << foco();
            teclado.digita(QStringLiteral("{Return}"));
            escaneiaNaOrdem(4);
            EXPECT_TRUE(ordemTem(c.esperado));
            EXPECT_EQ(dialogos.modalClasses.size() - antes, c.janela ? 2u : 1u)
                << "a window opened again";
        });
        EXPECT_EQ(daOrdem(), c.esperado);
    }
}

// Boxes shown for real at the display, answered by the keys typed there, and recorded as the
// scripted ones are; the forms' modal windows stay scripted.
class CaixasNaTela final : public ui::DialogSeam {
public:
    explicit CaixasNaTela(ScriptedDialogs& roteiro) : roteiro_(roteiro) {
        ui::DialogSeam* antes = ui::setDialogs(nullptr);
        reais_ = ui::setDialogs(this);
        antes_ = antes;
    }
    ~CaixasNaTela() override { ui::setDialogs(antes_); }
    CaixasNaTela(const CaixasNaTela&) = delete;
    CaixasNaTela& operator=(const CaixasNaTela&) = delete;
    int message(ui::MessageKind kind, const QString& title, const QString& text) override {
        roteiro_.shown.push_back({kind, title, text});
        return reais_->message(kind, title, text);
    }
    int execModal(QDialog& dialog) override { return roteiro_.execModal(dialog); }

private:
    ScriptedDialogs& roteiro_;
    ui::DialogSeam *reais_ = nullptr, *antes_ = nullptr;
};

// Network mode through a relay the test silences (a server that hangs) or stops (a server lost),
// with the program's waiting window and boxes shown for real.
class TecladoNaRede : public Teclado {
protected:
    void SetUp() override {
        Teclado::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        test::LimiteDeTempo(std::chrono::seconds(240));
        servidor_ = qEnvironmentVariable("CORVANE_TEST_SERVER");  // "host/port"
        if (servidor_.isEmpty()) {
            // Run alone (a bare ctest), the row starts a loopback server of its own, as the test
            // command starts one for the whole suite: it runs all the same, or fails saying why.
            proprio_ = std::make_unique<test::ServidorProprio>();
            ASSERT_TRUE(proprio_->inicia())
                << "CORVANE_TEST_SERVER not set and no server of the test's own started "
                   "(scripts/fbserver.sh; scripts/deps.sh installs firebird3.0-server)";
            servidor_ = QStringLiteral("127.0.0.1/%1").arg(proprio_->porta);
            senhaAntes_ = qgetenv("CORVANE_DB_PASSWORD");
            qputenv("CORVANE_DB_PASSWORD", proprio_->params.password.toUtf8());
        }
        rede_ = test::conectaPeloRelay(servidor_, banco.path(), p_);
        ASSERT_TRUE(rede_);
        ui::EsperaBanco::install();
        caixas_ = std::make_unique<CaixasNaTela>(dialogos);
    }
    void TearDown() override {
        if (fio_.joinable()) fio_.join();
        caixas_.reset();
        db::setWaiting(nullptr);
        db::Connection::instance().close();
        rede_.reset();
        if (proprio_) {
            qputenv("CORVANE_DB_PASSWORD", senhaAntes_);
            proprio_.reset();
        }
        Teclado::TearDown();
    }
    // The server back and the program's connection on it, as its keep-alive does it.
    void voltaServidor() {
        auto& conexao = db::Connection::instance();
        conexao.close();
        ASSERT_TRUE(rede_->inicia());
        conexao.open(p_);
    }
    // Once everything queued is typed the server answers again (`responde`) or is lost: from a
    // thread of its own, since the clerk's thread may be inside the hung call.
    void depoisDeDigitar(bool responde) {
        fio_ = std::thread([this, responde] {
            while (!teclado.terminou()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (responde)
                rede_->retoma();
            else
                rede_->para();
        });
    }
    // The boxes' texts so far, one a line.
    QString caixas() const { return dialogos.texts().join(u'\n'); }
    // A box left open past `ms` is closed, as a clerk who gave up on it: the test then fails on
    // what it waits for instead of hanging in the box.
    static void fechaCaixaApos(QTimer& t, int ms) {
        QObject::connect(&t, &QTimer::timeout, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    ADD_FAILURE() << "a box stayed open: " << box->text().toStdString();
                    box->reject();
                }
        });
        t.start(ms);
    }
    // The clerk reads each box that rises and presses Enter on it, once nothing else is typed.
    void leCaixas(QTimer& t) {
        QObject::connect(&t, &QTimer::timeout, [this] {
            if (teclado.terminou() && qobject_cast<QMessageBox*>(QApplication::activeWindow()))
                teclado.digita(QStringLiteral("{Return}"));
        });
        t.start(500);
    }

    enum class Fim { Perdido, Esc, Recusa };
    // `tecla` typed with the server lost, or hung and given up by the clerk's Esc once "Aguarde"
    // shows, or refused as it is; the box that says `palavras` read and closed by the clerk's
    // Return, from timers, since the key's work runs loops of its own; then the server back.
    void teclaQueFalha(const QString& tecla, Fim fim, const QString& palavras) {
        if (fim == Fim::Perdido) rede_->para();
        if (fim == Fim::Esc) rede_->silencia();
        QTimer esc;
        bool escDado = false;
        QObject::connect(&esc, &QTimer::timeout, [&] {
            if (!escDado && ui::EsperaBanco::instancia().janela()) {
                escDado = true;
                teclado.digita(QStringLiteral("{Escape}"));
            }
        });
        if (fim == Fim::Esc) esc.start(100);
        QTimer leitor;
        leCaixas(leitor);
        teclado.digita(tecla);
        const bool lida = QTest::qWaitFor(
            [&] {
                return caixas().contains(palavras) && teclado.terminou() &&
                       !QApplication::activeModalWidget();
            },
            60000);
        if (!lida) fotografaTela();
        ASSERT_TRUE(lida) << caixas().toStdString();
        leitor.stop();
        EXPECT_EQ(escDado, fim == Fim::Esc);
        if (fim == Fim::Perdido) {
            ASSERT_NO_FATAL_FAILURE(voltaServidor());
        } else if (fim == Fim::Esc) {
            // The server answers again; the link the give-up cut is opened anew.
            rede_->retoma();
            db::Connection::instance().close();
            db::Connection::instance().open(p_);
        }
    }

    QString servidor_;
    std::unique_ptr<test::ServidorProprio> proprio_;  // when the test command gave none
    QByteArray senhaAntes_;
    std::unique_ptr<RelayTcp> rede_;
    db::ConnectionParams p_;
    std::unique_ptr<CaixasNaTela> caixas_;
    std::thread fio_;
};

// Scans read while a lookup waits for a hung server, from 0,3 to 2,5 s after it started: every
// code typed is kept from the call's start and, once the server answers, sold in the order
// typed, each once; when the server is lost instead, none of them acts and the box names them.
TEST_F(TecladoNaRede, ScansTypedIntoAHungLookupAreSoldInOrderOrNamed) {
    const struct {
        const char* nome;
        int leituras;  // the first one meets the hung server
        int depoisMs;  // when the second is read
        bool responde;
    } casos[] = {
        {"two scans, 0,3 s in, the server answers", 2, 300, true},
        {"two scans, 2,5 s in, the server answers", 2, 2500, true},
        {"ten scans 30 ms apart, 0,3 s in, the server answers", 10, 300, true},
        {"ten scans 30 ms apart, 1,2 s in, the server is lost", 10, 1200, false},
        {"two scans, 2,5 s in, the server is lost", 2, 2500, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        db::Query::execute(QStringLiteral("DELETE FROM itens_vendas"));
        db::Query::execute(QStringLiteral("DELETE FROM mov_estoque"));
        db::Query::execute(QStringLiteral("DELETE FROM vendas"));
        dialogos.clear();
        QString roteiro = leitura(1) + QStringLiteral("{%1ms}").arg(c.depoisMs);
        QStringList esperado{QStringLiteral("12")}, codigos;
        for (int i = 1; i <= c.leituras; ++i) {
            if (i > 1) {
                roteiro += leitura(i) + QStringLiteral("{30ms}");
                codigos << codigoDe(i);
            }
            esperado << QString::number(i);
        }
        naNovaVenda([&](TfDadosVendas& v) {
            v.edCodigoBarras->setFocus();
            // A sale of one line first, so the lookup is the only thing the scan waits for.
            teclado.digita(leitura(12));
            ASSERT_TRUE(linhasSao(QStringLiteral("12")));
            QTimer guarda;
            fechaCaixaApos(guarda, 60000);
            rede_->silencia();
            teclado.digita(roteiro);
            depoisDeDigitar(c.responde);
            if (c.responde) {
                EXPECT_TRUE(linhasSao(esperado.join(u' '), 60000));
            } else {
                // The lost server's box, read by the clerk, who presses Enter on each box.
                QTimer leitor;
                leCaixas(leitor);
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] {
                        return caixas().contains(QStringLiteral("servidor do banco de dados")) &&
                               teclado.terminou() && !QApplication::activeModalWidget();
                    },
                    60000))
                    << caixas().toStdString();
                for (const QString& codigo : codigos)
                    EXPECT_TRUE(caixas().contains(codigo))
                        << codigo.toStdString() << " not named in " << caixas().toStdString();
            }
            fio_.join();
            if (!c.responde) {
                ASSERT_NO_FATAL_FAILURE(voltaServidor());
                // Nothing typed during the wait acts afterwards: no line, nothing in the field.
                EXPECT_EQ(vendidos(), QStringLiteral("12"));
                for (const QString& codigo : codigos)
                    EXPECT_FALSE(v.edCodigoBarras->text().contains(codigo));
            }
        });
        EXPECT_EQ(vendidos(), c.responde ? esperado.join(u' ') : QStringLiteral("12"));
    }
}

// A refused code's box, and the scanner's next two codes read at once over it: both are looked up
// as they were read and sold; the refused code is not.
TEST_F(TecladoNaRede, TwoScansAfterAnUnknownCodeAreBothSold) {
    naNovaVenda([&](TfDadosVendas& v) {
        v.edCodigoBarras->setFocus();
        QTimer guarda;
        fechaCaixaApos(guarda, 60000);
        teclado.digita(QStringLiteral("7890000009999{Return}{500ms}") + leitura(4) +
                       QStringLiteral("{300ms}") + leitura(5));
        EXPECT_TRUE(linhasSao(QStringLiteral("4 5"), 60000));
        EXPECT_TRUE(caixas().contains(QStringLiteral("Produto não cadastrado")))
            << caixas().toStdString();
        EXPECT_EQ(v.edCodigoBarras->text(), QString());
    });
    EXPECT_EQ(vendidos(), QStringLiteral("4 5"));
}

// Alt+C typed while a scan's lookup waits for a hung server, before and under the waiting
// window: it acts as that shortcut or is named as not used, never typed as a letter.
TEST_F(TecladoNaRede, AShortcutTypedUnderTheWaitIsNeverALetter) {
    for (const int depoisMs : {300, 2500}) {
        SCOPED_TRACE(depoisMs);
        db::Query::execute(QStringLiteral("DELETE FROM itens_vendas"));
        db::Query::execute(QStringLiteral("DELETE FROM mov_estoque"));
        db::Query::execute(QStringLiteral("DELETE FROM vendas"));
        dialogos.clear();
        naNovaVenda([&](TfDadosVendas& v) {
            v.edCodigoBarras->setFocus();
            QTimer guarda;
            fechaCaixaApos(guarda, 60000);
            QTimer leitor;
            leCaixas(leitor);
            rede_->silencia();
            teclado.digita(leitura(1) + QStringLiteral("{%1ms}{Alt+c}").arg(depoisMs));
            depoisDeDigitar(true);
            // Done: the line sold, or the wait given up (its "Cancelar") and said.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return teclado.terminou() && !ui::EsperaBanco::instancia().janela() &&
                           !ui::EsperaBanco::instancia().guardando() &&
                           !QApplication::activeModalWidget() &&
                           (vendidos() == u"1" || !dialogos.texts().isEmpty());
                },
                60000))
                << vendidos().toStdString() << " | " << caixas().toStdString();
            fio_.join();
            if (vendidos() != u"1") {
                EXPECT_TRUE(caixas().contains(QStringLiteral("Alt+C"), Qt::CaseInsensitive) ||
                            caixas().contains(QStringLiteral("servidor do banco de dados")))
                    << caixas().toStdString();
            }
            EXPECT_FALSE(v.edCodigoBarras->text().contains(u'c', Qt::CaseInsensitive))
                << v.edCodigoBarras->text().toStdString();
            if (!db::Connection::instance().isOpen()) voltaServidor();
        });
    }
}

// F2 on an empty barcode, where the include on leaving already sold the scan: the key presses
// nothing, so no refusal sends the scanner to the product's code, and the next scan is sold.
TEST_F(Teclado, F2OnAnEmptyBarcodeLeavesTheScannerThere) {
    naNovaVenda([&](TfDadosVendas& v) {
        v.edCodigoBarras->setFocus();
        teclado.digita(leitura(1));
        ASSERT_TRUE(linhasSao(QStringLiteral("1")));
        teclado.digita(QStringLiteral("{F2}") + leitura(2));
        EXPECT_TRUE(linhasSao(QStringLiteral("1 2")));
        EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join(u'\n').toStdString();
        EXPECT_TRUE(v.edCodigoBarras->hasFocus());
        EXPECT_EQ(v.edCodPro->text(), QString());
    });
    EXPECT_EQ(vendidos(), QStringLiteral("1 2"));
}

// A line key whose work fails (the server lost, or the clerk's Esc on the waiting window) or is
// refused, its box closed by the clerk's Return, then the next code scanned: the keyboard is back
// where the clerk was (a refusal: the field it names), so the code is looked up as a scan, and
// nothing the box called not stored is stored by the scanner's Return.
TEST_F(TecladoNaRede, ALineKeyThatFailsLeavesTheNextScanToTheBarcode) {
    const struct {
        const char* nome;
        QString tecla;
        Fim fim;
        QString palavras;  // in the box
    } casos[] = {
        {"F2, server lost", QStringLiteral("{F2}"), Fim::Perdido, QStringLiteral("Incluir Item")},
        {"F2, Esc on the wait", QStringLiteral("{F2}"), Fim::Esc, QStringLiteral("Incluir Item")},
        {"F2, line past the largest value refused", QStringLiteral("{F2}"), Fim::Recusa,
         QStringLiteral("Quantidade")},
        {"F3, server lost", QStringLiteral("{F3}"), Fim::Perdido, QStringLiteral("Excluir Item")},
        {"F3, Esc on the wait", QStringLiteral("{F3}"), Fim::Esc, QStringLiteral("Excluir Item")},
        {"F8, server lost", QStringLiteral("{F8}"), Fim::Perdido, QStringLiteral("Alterar Item")},
        {"F8, Esc on the wait", QStringLiteral("{F8}"), Fim::Esc, QStringLiteral("Alterar Item")},
        {"F10, server lost", QStringLiteral("{F10}"), Fim::Perdido,
         QStringLiteral("Finalizar Venda")},
        {"F10, Esc on the wait", QStringLiteral("{F10}"), Fim::Esc,
         QStringLiteral("Finalizar Venda")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const char* tabela : {"itens_vendas", "mov_estoque", "vendas"})
            db::Query::execute(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
        dialogos.clear();
        const bool f2 = c.tecla == u"{F2}";
        AmbVendas().AMB_Vendas_IncluirProdutoSair = true;
        naNovaVenda([&](TfDadosVendas& v) {
            QTimer guarda;
            fechaCaixaApos(guarda, 90000);
            v.edCodigoBarras->setFocus();
            teclado.digita(leitura(1) + leitura(2) + leitura(3));
            ASSERT_TRUE(linhasSao(QStringLiteral("1 2 3")));
            const size_t janelas = dialogos.modalClasses.size();
            if (f2) {
                // The product shown, not yet included; the keyboard back at its barcode. Two of
                // the dearest pass the largest value a line may hold.
                AmbVendas().AMB_Vendas_IncluirProdutoSair = false;
                v.edCodigoBarras->setFocus();
                const bool recusa = c.fim == Fim::Recusa;
                teclado.digita(leitura(recusa ? 11 : 5) +
                               (recusa ? QStringLiteral("2{F4}") : QStringLiteral("{F4}")));
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] { return !v.edDescPro->text().isEmpty() && v.edCodigoBarras->hasFocus(); },
                    10000));
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return v.edCodigoBarras->hasFocus(); }, 10000));
            QWidget* campo = c.fim == Fim::Recusa ? static_cast<QWidget*>(v.edQuantidade)
                                                  : static_cast<QWidget*>(v.edCodigoBarras);
            ASSERT_NO_FATAL_FAILURE(teclaQueFalha(c.tecla, c.fim, c.palavras));
            if (c.fim != Fim::Recusa) {
                EXPECT_TRUE(caixas().contains(QStringLiteral("nada foi gravado")))
                    << caixas().toStdString();
            }
            if (c.fim == Fim::Esc) {
                EXPECT_TRUE(caixas().contains(QStringLiteral("espera pelo servidor")))
                    << caixas().toStdString();
            }
            // Where the clerk was, or where the refusal sent it, with the window's keyboard.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return QApplication::activeWindow() == &v && campo->hasFocus(); }, 10000))
                << "focus on "
                << (QApplication::focusWidget()
                        ? qPrintable(QApplication::focusWidget()->objectName())
                        : "nothing");
            AmbVendas().AMB_Vendas_IncluirProdutoSair = true;
            // From the quantity the refusal named, the clerk's F4 goes back to the barcode.
            if (c.fim == Fim::Recusa) teclado.digita(QStringLiteral("1{F4}"));
            teclado.digita(leitura(4));
            EXPECT_TRUE(linhasSao(QStringLiteral("1 2 3 4"), 30000));
            // Nothing opened by the key, nor by the scanner's Return on its button.
            EXPECT_EQ(dialogos.modalClasses.size(), janelas);
        });
        EXPECT_EQ(vendidos(), QStringLiteral("1 2 3 4"));
    }
}

// The service order's line keys, pressed where the clerk selected a product line, their work
// failed by a lost server or given up by Esc on the waiting window, the box closed by the
// clerk's Return; then the Enter the clerk pressed next and a code scanned into "Incluir
// Produto": the keyboard is back on the grid, so the Enter removes or reopens nothing and the
// code is included.
TEST_F(TecladoNaRede, AServiceOrderKeyThatFailsLeavesTheKeyboardOnTheGrid) {
    for (const bool esc : {false, true})
        for (const QString& tecla : {QStringLiteral("{F2}"), QStringLiteral("{F3}"),
                                     QStringLiteral("{F8}"), QStringLiteral("{F10}")}) {
            SCOPED_TRACE(
                QString(tecla + (esc ? u" Esc on the wait" : u" server lost")).toStdString());
            dialogos.clear();
            naOrdemDeTres([&](TfDadosOrdem& f) {
                const size_t janelas = dialogos.modalClasses.size();
                QTimer guarda;
                fechaCaixaApos(guarda, 90000);
                ASSERT_NO_FATAL_FAILURE(
                    teclaQueFalha(tecla, esc ? Fim::Esc : Fim::Perdido,
                                  QStringLiteral("servidor do banco de dados")));
                ASSERT_TRUE(QTest::qWaitFor([&] { return naGrade(f); }, 10000))
                    << "focus on " << foco();
                teclado.digita(QStringLiteral("{Return}"));
                escaneiaNaOrdem(4);
                EXPECT_TRUE(ordemTem(QStringLiteral("1 2 3 4")));
                EXPECT_EQ(dialogos.modalClasses.size() - janelas, 1u) << "a window opened";
            });
            EXPECT_EQ(daOrdem(), QStringLiteral("1 2 3 4"));
        }
}

// The box that tells the refused password comes before the window that asks the new one: what
// the clerk types into it ("1", Tab, and the Return that closes it) is the box's own, never kept
// for the field it rose over, so nothing is named over the password's window or typed there.
TEST_F(Teclado, WhatIsTypedIntoTheRefusedPasswordBoxIsItsOwn) {
    const CaixasNaTela reais(dialogos);
    naNovaVenda([&](TfDadosVendas& v) {
        v.edCodigoBarras->setFocus();
        QTimer clerk;
        bool digitado = false;
        QObject::connect(&clerk, &QTimer::timeout, [&] {
            if (!digitado && qobject_cast<QMessageBox*>(QApplication::activeWindow())) {
                digitado = true;
                teclado.digita(QStringLiteral("1{Tab}{Return}"));
            }
        });
        clerk.start(50);
        QTimer guarda;
        QObject::connect(&guarda, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->reject();
        });
        guarda.start(30000);
        ui::showMessage(ui::MessageKind::Warning, QStringLiteral("Aviso"),
                        ui::textoSenhaRecusada(QStringLiteral(".")));
        EXPECT_TRUE(digitado);
        EXPECT_TRUE(teclado.espera());
        EXPECT_TRUE(
            QTest::qWaitFor([] { return !ui::EsperaBanco::instancia().guardando(); }, 10000));
        EXPECT_EQ(dialogos.shown.size(), 1u) << dialogos.texts().join(u'\n').toStdString();
        EXPECT_EQ(v.edCodigoBarras->text(), QString());
    });
}

// A stored sale closed by Esc while the server hangs reads its closing total for a few seconds,
// showing nothing: a code scanned meanwhile is neither sold nor dropped unsaid, but named once
// the window it was typed in has closed.
TEST_F(TecladoNaRede, AScanTypedWhileAWayOutReadsIsNamed) {
    naNovaVenda([&](TfDadosVendas& v) {
        v.edCodigoBarras->setFocus();
        teclado.digita(leitura(1));
        ASSERT_TRUE(linhasSao(QStringLiteral("1")));
        ASSERT_TRUE(teclado.espera());
        QTimer guarda;
        fechaCaixaApos(guarda, 60000);
        QTimer leitor;
        leCaixas(leitor);
        rede_->silencia();
        teclado.digita(QStringLiteral("{Escape}{300ms}") + leitura(4));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return caixas().contains(QStringLiteral("fechou")) && teclado.terminou() &&
                       !QApplication::activeModalWidget();
            },
            60000))
            << caixas().toStdString();
        EXPECT_TRUE(caixas().contains(codigoDe(4) + QStringLiteral(" Enter")))
            << caixas().toStdString();
        EXPECT_FALSE(v.isVisible());
        rede_->retoma();
    });
    EXPECT_EQ(vendidos(), QStringLiteral("1"));
}

// The clicks the display delivers to the program, counted as they arrive, before any of its
// filters sees them: once one arrived, the window manager has done what it does with it.
class CliquesQueChegam final : public QAbstractNativeEventFilter {
public:
    CliquesQueChegam() { qApp->installNativeEventFilter(this); }
    ~CliquesQueChegam() override { qApp->removeNativeEventFilter(this); }
    CliquesQueChegam(const CliquesQueChegam&) = delete;
    CliquesQueChegam& operator=(const CliquesQueChegam&) = delete;
    bool nativeEventFilter(const QByteArray& tipo, void* mensagem, qintptr*) override {
        if (tipo != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(mensagem);
        const int t = e->response_type & 0x7f;
        // A press, plain or through the input extension Qt reads the mouse with (XI_ButtonPress).
        if (t == XCB_BUTTON_PRESS ||
            (t == XCB_GE_GENERIC &&
             reinterpret_cast<const xcb_ge_generic_event_t*>(e)->event_type == 4))
            ++n;
        return false;
    }
    int n = 0;
};

// Whether the wait window is in sight, read from the display: the window manager stacks its
// frame above the frame of every other window of the program, and the screen where it lies
// shows what it draws (its text, "Cancelar").
testing::AssertionResult emVista(QWidget* espera) {
    if (!espera) return testing::AssertionFailure() << "no wait window";
    const std::vector<unsigned long> pilha = pilhaDaTela();
    const auto nivel = [&](QWidget& w) -> long {
        const auto it = std::find(pilha.begin(), pilha.end(), molduraDe(w.winId()));
        return it == pilha.end() ? -1 : long(it - pilha.begin());
    };
    const long nivelEspera = nivel(*espera);
    if (nivelEspera < 0) return testing::AssertionFailure() << "the wait window is not on screen";
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != espera && w->isVisible() && nivel(*w) > nivelEspera)
            return testing::AssertionFailure()
                   << '"' << w->windowTitle().toStdString() << "\" lies over the wait window";
    const QRect area = espera->geometry();
    const QImage naTela = QGuiApplication::primaryScreen()
                              ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    const QImage propria = espera->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (naTela.size() != propria.size())
        return testing::AssertionFailure() << "the screen's grab is not the window's size";
    qint64 diferentes = 0;
    for (int y = 0; y < naTela.height(); ++y)
        for (int x = 0; x < naTela.width(); ++x) {
            const QRgb a = naTela.pixel(x, y), b = propria.pixel(x, y);
            if (qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b)) >
                24)
                ++diferentes;
        }
    // The seconds may have counted on between the two grabs: a few characters, not a window.
    if (diferentes * 50 > qint64(naTela.width()) * naTela.height())
        return testing::AssertionFailure()
               << diferentes << " of " << naTela.width() * naTela.height()
               << " pixels where the wait window lies are not its own";
    return testing::AssertionSuccess();
}

// Steps run one after another from the event loop, each tick a look that returns at once: a call
// that waits runs the loop between steps of its own, and a test waiting inside it would hold that
// call, and its wait window, still. A step returns true once done. Past `ms`, the steps stop and
// `depois` runs all the same (the server back, so the test never hangs).
class Roteiro {
public:
    void passo(const char* nome, std::function<bool()> f) {
        passos_.push_back({nome, std::move(f)});
    }
    void inicia(std::function<void()> depois, int ms = 20000) {
        depois_ = std::move(depois);
        prazo_.start();
        QObject::connect(&timer_, &QTimer::timeout, [this, ms] {
            while (i_ < passos_.size() && passos_[i_].second()) ++i_;
            if (i_ < passos_.size() && prazo_.elapsed() < ms) return;
            timer_.stop();
            if (i_ < passos_.size()) {
                parado_ = passos_[i_].first + ": " +
                          emVista(ui::EsperaBanco::instancia().janela()).message();
                fotografaTela();
            }
            if (depois_) std::exchange(depois_, nullptr)();
        });
        timer_.start(10);
    }
    bool terminou() const { return !timer_.isActive() && !depois_; }
    // The step that did not end in time; empty when all did.
    std::string parado() const { return parado_; }

private:
    std::vector<std::pair<std::string, std::function<bool()>>> passos_;
    size_t i_ = 0;
    std::function<void()> depois_;
    QElapsedTimer prazo_;
    QTimer timer_;
    std::string parado_;
};

// The sales list and a sale in front of the main window, as the menu opens them, and a scan whose
// lookup waits for a hung server.
class TecladoEsperaNaTela : public TecladoNaRede {
protected:
    void SetUp() override {
        TecladoNaRede::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        principal_ = std::make_unique<TfPrincipal>();
        {
            // Its start-up's words are not this test's.
            ui::DialogSeam* antes = ui::setDialogs(&dialogos);
            principal_->show();
            ui::setDialogs(antes);
        }
        principal_->TimerConexao->stop();
        // The start-up read the settings: the sale's again.
        AmbVendas().AMB_Vendas_IncluirProdutoSair = true;
        AmbVendas().AMB_Vendas_FocoCodProCodBar = FocoItem::CodigoBarras;
        ASSERT_TRUE(ativaJanela(*principal_));
        dialogos.clear();
    }
    void TearDown() override {
        ui::EsperaBanco::instancia().setMostraApos(ui::EsperaBanco::MostraApos);
        principal_.reset();
        TecladoNaRede::TearDown();
    }
    static void limpa() {
        for (const char* tabela : {"itens_vendas", "mov_estoque", "vendas"})
            db::Query::execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabela));
    }
    // Product `id` scanned while the server hangs: `roteiro` runs during the lookup's wait, and
    // the server answers once it ended. The lines are `linhas` after it.
    void escaneiaNaEspera(Roteiro& roteiro, int id = 1,
                          const QString& linhas = QStringLiteral("12 1")) {
        ASSERT_TRUE(
            QTest::qWaitFor([] { return !ui::EsperaBanco::instancia().guardando(); }, 10000));
        rede_->silencia();
        teclado.digita(leitura(id));
        // The lookup is under way once everything was typed and the keeper watches.
        bool esperando = false;
        QTimer olha;
        QObject::connect(&olha, &QTimer::timeout, [&] {
            if (esperando || !teclado.terminou() || !ui::EsperaBanco::instancia().guardando())
                return;
            esperando = true;
            olha.stop();
            roteiro.inicia([this] { rede_->retoma(); });
        });
        olha.start(5);
        EXPECT_TRUE(linhasSao(linhas, 90000));
        olha.stop();
        EXPECT_TRUE(esperando) << "the lookup never waited";
        if (!esperando) rede_->retoma();
        EXPECT_TRUE(QTest::qWaitFor([&] { return roteiro.terminou(); }, 60000));
        EXPECT_EQ(roteiro.parado(), std::string());
    }
    // The steps that see the wait window in sight and keep it so for half a second of the
    // window manager's and the program's doing.
    static void continuaEmVista(Roteiro& r, const char* quem) {
        auto desde = std::make_shared<QElapsedTimer>();
        r.passo(quem, [desde] {
            QWidget* espera = ui::EsperaBanco::instancia().janela();
            if (!emVista(espera)) {
                desde->invalidate();
                return false;
            }
            if (!desde->isValid()) desde->start();
            if (desde->elapsed() < 500) return false;
            fotografaTela();
            return true;
        });
    }

    std::unique_ptr<TfPrincipal> principal_;
    CliquesQueChegam cliques_;
    ArquivoDeLog log_;
};

const QString kTrazida = QStringLiteral("janela de espera trazida de volta");

// A click during a wait, on the main window's toolbar or menu, on the list behind the sale or on
// the sale itself, before the wait window rises or after: the wait window is in sight afterwards,
// above every window of the program, and the click did nothing.
TEST_F(TecladoEsperaNaTela, AClickDuringAWaitLeavesTheWaitInSight) {
    enum class Alvo { Barra, Menu, Lista, Venda };
    const struct {
        const char* nome;
        Alvo alvo;
        bool antes;  // the click is made before the wait window rises
    } casos[] = {
        {"the main window's toolbar, before the wait window", Alvo::Barra, true},
        {"the main window's toolbar, under the wait window", Alvo::Barra, false},
        {"the main window's menu, before the wait window", Alvo::Menu, true},
        {"the main window's menu, under the wait window", Alvo::Menu, false},
        {"the list behind the sale, before the wait window", Alvo::Lista, true},
        {"the list behind the sale, under the wait window", Alvo::Lista, false},
        {"the sale's F3 button, before the wait window", Alvo::Venda, true},
        {"the sale's F3 button, under the wait window", Alvo::Venda, false},
    };
    auto& espera = ui::EsperaBanco::instancia();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        limpa();
        dialogos.clear();
        naNovaVenda(
            [&](TfDadosVendas& v) {
                QTimer guarda;
                fechaCaixaApos(guarda, 60000);
                v.edCodigoBarras->setFocus();
                teclado.digita(leitura(12));
                ASSERT_TRUE(linhasSao(QStringLiteral("12"))) << caixas().toStdString();
                QWidget* onde = nullptr;
                switch (c.alvo) {
                    case Alvo::Barra:
                        // The first button of the toolbar ("Clientes"): it opens a register.
                        for (QAction* a : principal_->ToolBar1->actions())
                            if (a->isVisible() && !a->isSeparator() &&
                                (onde = principal_->ToolBar1->widgetForAction(a)))
                                break;
                        break;
                    case Alvo::Menu: onde = principal_->menuBar(); break;
                    case Alvo::Lista: onde = v.parentWidget(); break;
                    case Alvo::Venda: onde = v.btnExcluirItem; break;
                }
                ASSERT_TRUE(onde);
                // A point of it the sale does not cover: the menu's first title, the list's
                // left edge.
                const QPoint ponto =
                    c.alvo == Alvo::Menu ? onde->mapToGlobal(QPoint(25, onde->height() / 2))
                    : c.alvo == Alvo::Lista
                        ? QPoint(onde->geometry().left() + 10, onde->geometry().center().y())
                        : onde->mapToGlobal(onde->rect().center());
                ASSERT_EQ(QApplication::widgetAt(ponto) ? QApplication::widgetAt(ponto)->window()
                                                        : nullptr,
                          onde->window())
                    << "the point clicked is not on the window meant";
                const size_t abertas = dialogos.modalClasses.size();
                // Before it rises: the window waits long enough for the click to be made first.
                espera.setMostraApos(c.antes ? std::chrono::milliseconds(3000)
                                             : ui::EsperaBanco::MostraApos);
                const int chegados = cliques_.n;
                const qsizetype trazidas = log_.linhas(kTrazida).size();
                Roteiro r;
                if (c.antes) {
                    r.passo("click", [&] {
                        teclado.digita(test::Teclado::clique(ponto));
                        return true;
                    });
                    r.passo("the click made", [&] {
                        if (!teclado.terminou()) return false;
                        EXPECT_FALSE(espera.janela()) << "the wait window rose before the click";
                        return true;
                    });
                } else {
                    continuaEmVista(r, "the wait window in sight before the click");
                    r.passo("click", [&] {
                        teclado.digita(test::Teclado::clique(ponto));
                        return true;
                    });
                }
                r.passo("the click reached the program",
                        [&] { return espera.janela() && cliques_.n > chegados; });
                continuaEmVista(r, "the wait window in sight after the click");
                escaneiaNaEspera(r);
                if (HasFailure()) {
                    fotografaTela();
                    ADD_FAILURE() << emVista(espera.janela()).message();
                }
                // The click did nothing: no line removed, no window or menu opened.
                EXPECT_EQ(vendidos(), QStringLiteral("12 1"));
                EXPECT_EQ(dialogos.modalClasses.size(), abertas);
                EXPECT_FALSE(QApplication::activePopupWidget());
                // The click activated another window, and the wait window took the keyboard
                // back: the log says so.
                if (!c.antes) {
                    EXPECT_GT(log_.linhas(kTrazida).size(), trazidas);
                }
            },
            principal_.get());
        EXPECT_EQ(vendidos(), QStringLiteral("12 1"));
    }
}

// Another program brought to the front by a click on it: between two waits (the clerk then
// clicks back into the sale and scans), as the lookup waits before the wait window rises, or under
// the wait window (the clerk then clicks back into the sale, which is waiting). Each wait window
// shows above every window of the program, the later wait's too, though the window manager may
// leave the keyboard with the other program.
TEST_F(TecladoEsperaNaTela, AWaitAfterAnotherProgramCameToTheFrontIsInSight) {
    enum class Quando { Entre, AntesDaJanela, SobAJanela };
    const struct {
        const char* nome;
        Quando quando;
    } casos[] = {
        {"another program in front between two waits", Quando::Entre},
        {"another program in front as the lookup waits, before its window", Quando::AntesDaJanela},
        {"another program in front under the wait window, the clerk back", Quando::SobAJanela},
    };
    auto& espera = ui::EsperaBanco::instancia();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        limpa();
        dialogos.clear();
        naNovaVenda(
            [&](TfDadosVendas& v) {
                QTimer guarda;
                fechaCaixaApos(guarda, 60000);
                v.edCodigoBarras->setFocus();
                teclado.digita(leitura(12));
                ASSERT_TRUE(linhasSao(QStringLiteral("12"))) << caixas().toStdString();
                // Where the wait window rises, below the barcode the clerk clicks back into.
                const QRect area(300, 300, 700, 350);
                const QPoint codigo =
                    v.edCodigoBarras->mapToGlobal(v.edCodigoBarras->rect().center());
                std::unique_ptr<OutroPrograma> outro;
                // The other program asked to the front until the window manager gives it the
                // keyboard, then clicked, as the clerk does.
                const auto naFrente = [&] {
                    if (outro->temFoco()) return true;
                    outro->trazParaFrente();
                    return false;
                };
                const auto outroClicado = [&] { return teclado.terminou() && outro->temFoco(); };
                const auto abreOutro = [&](Roteiro& r) {
                    r.passo("another program opened", [&] {
                        outro = std::make_unique<OutroPrograma>(area);
                        return true;
                    });
                    r.passo("it has the keyboard", naFrente);
                    r.passo("it is clicked", [&] {
                        teclado.digita(test::Teclado::clique(area.center()));
                        return true;
                    });
                    r.passo("the click made", outroClicado);
                };
                Roteiro primeira;
                int chegados = 0;
                switch (c.quando) {
                    case Quando::Entre:
                        continuaEmVista(primeira, "the wait window in sight");
                        break;
                    case Quando::AntesDaJanela:
                        // The window waits long enough for the other program to come first.
                        espera.setMostraApos(std::chrono::milliseconds(3000));
                        abreOutro(primeira);
                        primeira.passo("it is in front", [&] {
                            if (!outro->naFrente()) return false;
                            EXPECT_FALSE(espera.janela())
                                << "the wait window rose before the other program";
                            return true;
                        });
                        continuaEmVista(primeira, "the wait window in sight");
                        break;
                    case Quando::SobAJanela:
                        continuaEmVista(primeira, "the wait window in sight");
                        abreOutro(primeira);
                        continuaEmVista(primeira,
                                        "the wait window in sight, another program in front");
                        primeira.passo("the clerk clicks back into the sale", [&] {
                            chegados = cliques_.n;
                            teclado.digita(test::Teclado::clique(codigo));
                            return true;
                        });
                        primeira.passo("the click reached the program",
                                       [&] { return cliques_.n > chegados; });
                        continuaEmVista(primeira, "the wait window in sight, the clerk back");
                        break;
                }
                escaneiaNaEspera(primeira);
                espera.setMostraApos(ui::EsperaBanco::MostraApos);
                if (c.quando == Quando::Entre) {
                    outro = std::make_unique<OutroPrograma>(area);
                    ASSERT_TRUE(QTest::qWaitFor(naFrente, 10000));
                    teclado.digita(test::Teclado::clique(area.center()));
                    ASSERT_TRUE(QTest::qWaitFor([&] { return outroClicado() && outro->naFrente(); },
                                                10000));
                }
                // The clerk clicks back into the barcode, and scans again once the click reached
                // the program and the window system took the keyboard from the other program
                // (the toolkit's own view may still be the one from before).
                const int antes = cliques_.n;
                teclado.digita(test::Teclado::clique(codigo));
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] {
                        return cliques_.n > antes && teclado.terminou() && outro &&
                               !outro->temFoco() && QApplication::activeWindow() == &v &&
                               v.edCodigoBarras->hasFocus();
                    },
                    10000));
                Roteiro depois;
                continuaEmVista(depois, "the later wait's window in sight");
                escaneiaNaEspera(depois, 2, QStringLiteral("12 1 2"));
            },
            principal_.get());
        EXPECT_EQ(vendidos(), QStringLiteral("12 1 2"));
    }
}

}  // namespace
