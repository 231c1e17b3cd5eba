// The main window's start-up sequence, keep-alive and closing, driven headless.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <atomic>
#include <functional>
#include <thread>

#include "core/Falha.h"
#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/ambiente/Listas.h"
#include "core/ambiente/Sessao.h"
#include "core/ambiente/Vendas.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/schema/Versoes.h"
#include "core/startup/DataModuleConexao.h"
#include "core/startup/uConfigBancoDados.h"
#include "core/usuarios/uLogin.h"
#include "platform/db/Connection.h"
#include "platform/db/ErrorCause.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Atalhos.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EsperaBanco.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/VerificaConexao.h"
#include "shell/MenuPrincipal.h"
#include "shell/uPrincipal.h"
#include "tests/shell/JanelaTeste.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/ArquivoDeLog.h"
#include "tests/support/Gravacao.h"
#include "tests/support/PastaSoLeitura.h"
#include "tests/support/QtPrint.h"
#include "tests/support/RelayTcp.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ServidorProprio.h"
#include "tests/support/Vigia.h"

using db::Query;

namespace {

class Principal : public ::testing::Test {
protected:
    void SetUp() override {
        test::ReiniciaAmbiente();
        ui::clearTerminationRequest();
        TfPrincipal::ganchos() = {};
    }
    void TearDown() override {
        TfPrincipal::ganchos() = {};
        for (const char* f :
             {"MOSTRAR_CONTAS_PAGAR", "MOSTRAR_CONTAS_RECEBER", "MOSTRAR_ESTOQUE_MINIMO",
              "MOSTRAR_AGENDAMENTOS_VISITAS", "MOSTRAR_CHEQUES_RECEBIDOS",
              "MOSTRAR_CHEQUES_EMITIDOS", "MOSTRAR_ANIVERSARIANTES_MES"})
            TfPrincipal::RegistraLembrete(f, {});
        ui::clearTerminationRequest();
        test::ReiniciaAmbiente();
    }
    std::unique_ptr<TfPrincipal> janela() { return JanelaTeste(); }
    test::SchemaDatabase banco;
    test::ScriptedDialogs dialogos;
};

}  // namespace

TEST_F(Principal, LoginOffStartsTimerRemindersInOrderAndClosesWithTheBackupAdvice) {
    Query::execute(QStringLiteral("UPDATE configuracoes SET login = 'N'"));
    Query::execute(
        QStringLiteral("UPDATE configuracoes_inicializacao SET mostrar_contas_pagar = 'S', "
                       "mostrar_contas_receber = 'S',"
                       " mostrar_estoque_minimo = 'N', mostrar_cheques_emitidos = 'S'"));
    QStringList abertos;
    for (const char* f : {"mostrar_contas_pagar", "mostrar_contas_receber",
                          "mostrar_estoque_minimo", "mostrar_cheques_emitidos"})
        TfPrincipal::RegistraLembrete(f, [&abertos, f] { abertos << QString::fromLatin1(f); });

    auto w = janela();
    w->show();
    EXPECT_FALSE(ui::terminationRequested());
    EXPECT_EQ(w->windowTitle(),
              QStringLiteral("Corvane - Versão:") + QLatin1String(schema::VersaoSistema));
    EXPECT_TRUE(w->TimerConexao->isActive());
    EXPECT_TRUE(AmbListas().AMB_Vendas_PrimeiroAcessoManut);
    EXPECT_TRUE(AmbListas().AMB_VendasConsignadas_PrimeiroAcessoManut);
    EXPECT_TRUE(abertos.isEmpty());  // they open once the loop runs
    QCoreApplication::processEvents();
    EXPECT_EQ(abertos, QStringList({"mostrar_contas_pagar", "mostrar_contas_receber",
                                    "mostrar_cheques_emitidos"}));
    EXPECT_TRUE(dialogos.texts().isEmpty());

    w->close();
    EXPECT_EQ(dialogos.lastText(), TfPrincipal::TextoBackup);
    Query::execute(QStringLiteral("UPDATE backup SET ultimo_backup = '2026-03-05'"));
    dialogos.clear();
    w->show();
    // Closing asks the server nothing: the date is the one the connection's check last read.
    w->TimerConexaoTimer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->verificacaoConexao().emCurso(); }, 10000));
    w->close();
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("O último backup foi feito em 05/03/2026. ") +
                                       TfPrincipal::TextoBackup);
}

// The end of the event loop closes every window again; the reminder shows at the first closing
// only, and not at all when the end was asked from outside (a termination signal).
TEST_F(Principal, ClosingReminderShowsOnceAndNotOnAnEndAskedFromOutside) {
    Query::execute(QStringLiteral("UPDATE configuracoes SET login = 'N'"));
    auto w = janela();
    w->show();
    w->close();
    w->close();
    EXPECT_EQ(dialogos.texts(), QStringList{TfPrincipal::TextoBackup});

    dialogos.clear();
    w->show();
    ui::requestTermination();
    w->close();
    EXPECT_TRUE(dialogos.texts().isEmpty());
}

TEST_F(Principal, RestoredFromMaximisedItKeepsASizeWhereItsTextsFit) {
    auto w = janela();
    w->show();
    EXPECT_TRUE(w->isMaximized());
    w->showNormal();
    QCoreApplication::processEvents();
    EXPECT_GE(w->minimumWidth(), 800);
    EXPECT_GE(w->minimumHeight(), 500);
    EXPECT_GE(w->width(), w->minimumWidth());
    EXPECT_GE(w->height(), w->minimumHeight());
    // The status texts side by side, not on top of each other, even at the smallest size.
    w->resize(w->minimumSize());
    QCoreApplication::processEvents();
    const auto* contato = w->findChild<QLabel*>(QStringLiteral("lbContato"));
    const auto* f12 = w->findChild<QLabel*>(QStringLiteral("lbConsultaProdutos"));
    ASSERT_TRUE(contato && f12);
    EXPECT_LE(contato->mapTo(w.get(), QPoint(contato->width(), 0)).x(),
              f12->mapTo(w.get(), QPoint()).x());
    EXPECT_GE(f12->width(), f12->sizeHint().width());
}

TEST_F(Principal, ReadOnlyProgramFolderStartsOnTheDefaultsAndSaysSoOnce) {
    test::PastaSoLeitura pasta;
    if (pasta.path().isEmpty()) GTEST_SKIP() << "no folder here can be made read-only";
    sys::setProgramFolder(pasta.path());  // network mode: the database is elsewhere
    auto w = janela();
    w->show();
    sys::setProgramFolder(banco.folder().path());
    EXPECT_FALSE(ui::terminationRequested());
    EXPECT_TRUE(w->TimerConexao->isActive());
    ASSERT_EQ(dialogos.shown.size(), 1u) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(dialogos.shown[0].kind, ui::MessageKind::Warning);
    EXPECT_EQ(dialogos.shown[0].title, QStringLiteral("Aviso"));
    EXPECT_TRUE(dialogos.lastText().startsWith(
        QStringLiteral("Não foi possível gravar as configurações padrão")));
    EXPECT_EQ(AmbVendas().AMB_Vendas_Copias, 1);
    EXPECT_FALSE(AmbVendas().AMB_Vendas_ImprimirDiretoImpressora);
    EXPECT_TRUE(w->botoes[16]->isVisible());
    EXPECT_TRUE(QDir(pasta.path()).isEmpty());
}

TEST_F(Principal, LoginOnRunsTheDialogAndEndsWhenNobodyLogsIn) {
    Query::execute(QStringLiteral("UPDATE configuracoes SET login = 'S'"));
    Query::execute(
        QStringLiteral("INSERT INTO usuarios (id_usuario, nome, login, senha, id_perfil, ativo)"
                       " VALUES (7, 'ANA', 'ANA', :senha, 1, 'S')"),
        {{QStringLiteral("senha"), core::GeraMD5(QStringLiteral("ANA123"))}});
    struct Caso {
        const char* senha;  // null: the dialog is closed
        int usuario;
    } casos[] = {{nullptr, 0}, {"123", 7}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.usuario);
        ui::clearTerminationRequest();
        int permissoes = 0;
        TfPrincipal::ganchos().aposLogin = [&] { ++permissoes; };
        dialogos.onModal([&](QDialog& d) {
            auto& login = static_cast<TfLogin&>(d);
            if (!c.senha) return login.btnFechar->click();
            QTest::keyClicks(login.edLogin, QStringLiteral("ANA"));
            QTest::keyClicks(login.edSenha, QString::fromLatin1(c.senha));
            login.btnLogin->click();
        });
        auto w = janela();
        w->show();
        EXPECT_EQ(dialogos.modalClasses, std::vector<QString>{QStringLiteral("TfLogin")});
        EXPECT_EQ(AmbSessao().AMB_IdUsuario, c.usuario);
        EXPECT_EQ(permissoes, c.usuario ? 1 : 0);
        const bool termina = c.usuario == 0;
        EXPECT_EQ(ui::terminationRequested(), termina);
        EXPECT_EQ(w->TimerConexao->isActive(), !termina);
        dialogos.clear();
        dialogos.modalClasses.clear();
        w->close();
        EXPECT_EQ(dialogos.texts().size(), termina ? 0 : 1);
    }
}

TEST_F(Principal, SingleFileHidesTheDatabaseFolderEntryAndToolbarFollowsItsFile) {
    banco.folder().touch(QStringLiteral("single"));
    banco.folder().write(QStringLiteral("ConfigToolBar.ini"), "[TOOLBAR]\r\nCAIXA=0\r\n");
    auto w = janela();
    w->show();
    EXPECT_FALSE(w->mConfiguracaodoBancodeDados->isVisible());
    EXPECT_FALSE(w->botoes[16]->isVisible());
    EXPECT_FALSE(w->separadores[16]->isVisible());
    EXPECT_TRUE(w->botoes[0]->isVisible());
    EXPECT_EQ(ui::semAtalho(w->mRelOrdensServicosCampos->text()).left(23),
              QStringLiteral("Ordens de Serviços por "));
}

TEST_F(Principal, F12OpensTheLookupOnceOverAnyWindow) {
    QDialog consulta;
    int aberturas = 0;
    TfPrincipal::ganchos().consultaProdutos = [&] { return &consulta; };
    dialogos.onModal([&](QDialog&) {
        ++aberturas;
        // Pressed again while the lookup is showing: nothing more opens.
        QTest::keyClick(&consulta, Qt::Key_F12);
    });
    auto w = janela();
    w->show();
    QWidget outra;
    outra.show();
    QTest::keyClick(&outra, Qt::Key_F12);
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(dialogos.modalClasses.size(), 1u);
}

TEST_F(Principal, KeepAliveReconnectsAfterTheConnectionIsCut) {
    auto w = janela();
    w->show();
    auto& conexao = db::Connection::instance();
    const qint64 antes =
        Query(QStringLiteral("SELECT CURRENT_CONNECTION FROM rdb$database")).scalar().toInt();

    // Another attachment cuts ours, as a server restart would.
    db::Connection outra;
    outra.open(banco.params());
    {
        Query corta(QStringLiteral("DELETE FROM mon$attachments WHERE mon$attachment_id = :id"),
                    outra);
        corta.bind(QStringLiteral("id"), antes);
        corta.exec();
    }
    outra.close();

    w->TimerConexaoTimer();
    EXPECT_TRUE(conexao.isOpen());
    const qint64 depois =
        Query(QStringLiteral("SELECT CURRENT_CONNECTION FROM rdb$database")).scalar().toInt();
    EXPECT_NE(depois, antes);
    EXPECT_TRUE(dialogos.texts().isEmpty());
}

// A tick while a save waits on a message box leaves the save's transaction alone: the save's
// own next statement finds the link gone and the whole save is undone.
TEST_F(Principal, KeepAliveLeavesAnOpenSaveAlone) {
    auto w = janela();
    w->show();
    auto& conexao = db::Connection::instance();
    const qint64 antes =
        Query(QStringLiteral("SELECT CURRENT_CONNECTION FROM rdb$database")).scalar().toInt();
    const auto insere = [](int id) {
        Query::execute(QStringLiteral("INSERT INTO controle (campo, valor) VALUES (:campo, 0)"),
                       {{QStringLiteral("campo"), QStringLiteral("TESTE_SALVA_%1").arg(id)}});
    };
    {
        test::GravacaoAberta t;
        insere(1);
        db::Connection outra;
        outra.open(banco.params());
        Query corta(QStringLiteral("DELETE FROM mon$attachments WHERE mon$attachment_id = :id"),
                    outra);
        corta.bind(QStringLiteral("id"), antes);
        corta.exec();
        outra.close();

        w->TimerConexaoTimer();
        EXPECT_FALSE(t.isBroken())
            << "the keep-alive neither ran in nor reconnected under the save";
        EXPECT_THROW(insere(2), db::Error);
        EXPECT_THROW(t.commit(), db::Error);
    }
    w->TimerConexaoTimer();
    EXPECT_TRUE(conexao.isOpen());
    EXPECT_EQ(Query(QStringLiteral(
                        "SELECT COUNT(*) FROM controle WHERE campo STARTING WITH 'TESTE_SALVA'"))
                  .scalar()
                  .toInt(),
              0);
    EXPECT_TRUE(dialogos.texts().isEmpty());
}

namespace {
// Ticks the idle check, as its timer does, until `pronto` holds between two checks.
bool verificaAte(TfPrincipal& w, const std::function<bool()>& pronto) {
    return QTest::qWaitFor(
        [&] {
            if (w.verificacaoConexao().emCurso()) return false;
            if (pronto()) return true;
            w.TimerConexaoTimer();
            return false;
        },
        60000);
}
}  // namespace

TEST_F(Principal, KeepAliveReconnectsAfterTheServerIsStoppedAndStartedAgain) {
    const QString servidor = qEnvironmentVariable("CORVANE_TEST_SERVER");  // "host/port"
    if (servidor.isEmpty())
        GTEST_SKIP() << "CORVANE_TEST_SERVER not set (the test command sets it)";
    db::Connection::instance().close();
    // A copy the server reaches; this process never opens it itself.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("corvane.fdb"));
    ASSERT_TRUE(
        QFile::copy(test::SchemaDatabase::modelo(test::SchemaDatabase::Nivel::Atual), arquivo));
    test::RelayTcp rede(servidor.section(u'/', 1).toInt());
    ASSERT_TRUE(rede.inicia());
    db::ConnectionParams p;
    p.database = QStringLiteral("127.0.0.1/%1:%2").arg(rede.porta()).arg(arquivo);
    p.password = qEnvironmentVariable("CORVANE_DB_PASSWORD");
    auto& conexao = db::Connection::instance();
    conexao.open(p);

    auto w = janela();
    w->show();
    ASSERT_TRUE(w->TimerConexao->isActive()) << dialogos.texts().join(u'|').toStdString();
    // The reminders the window posts to itself run now, not while the server is away.
    QCoreApplication::sendPostedEvents(w.get(), QEvent::MetaCall);
    // A form over the main window, as a tall one covers its status line.
    ui::FormBase aberta;
    aberta.setWindowTitle(QStringLiteral("Lançamento de Vendas"));
    aberta.show();
    rede.para();
    // Quietly while the server is away, but for the status line.
    ASSERT_TRUE(verificaAte(*w, [&] { return !w->verificacaoConexao().conectada(); }));
    EXPECT_EQ(w->lbConexao->text(), ui::VerificaConexao::textoSemConexao());
    // Where the clerk is working too: the form's title says it first, and a form opened
    // meanwhile says it as it shows.
    EXPECT_EQ(aberta.windowTitle(),
              ui::prefixoSemConexao() + QStringLiteral("Lançamento de Vendas"));
    ui::FormBase outra;
    outra.setWindowTitle(QStringLiteral("Contas a Receber"));
    outra.show();
    EXPECT_EQ(outra.windowTitle(), ui::prefixoSemConexao() + QStringLiteral("Contas a Receber"));
    outra.hide();
    // Whole on a 1280-px screen: it takes the support's contact's room.
    w->setWindowState(Qt::WindowNoState);
    w->resize(1276, 688);
    QApplication::processEvents();
    auto* contato = w->findChild<QLabel*>(QStringLiteral("lbContato"));
    ASSERT_NE(contato, nullptr);
    EXPECT_FALSE(contato->isVisible());
    EXPECT_LE(w->lbConexao->fontMetrics().horizontalAdvance(w->lbConexao->text()),
              w->lbConexao->contentsRect().width());
    ASSERT_TRUE(rede.inicia());
    ASSERT_TRUE(verificaAte(*w, [&] { return w->verificacaoConexao().conectada(); }));
    EXPECT_TRUE(w->lbConexao->text().isEmpty());
    EXPECT_TRUE(contato->isVisible());
    EXPECT_EQ(aberta.windowTitle(), QStringLiteral("Lançamento de Vendas"));
    aberta.hide();
    ASSERT_TRUE(conexao.isOpen());
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM configuracoes")).scalar().toInt(), 1);
    EXPECT_EQ(Query(QStringLiteral("SELECT mon$remote_protocol FROM mon$attachments"
                                   " WHERE mon$attachment_id = CURRENT_CONNECTION"))
                  .scalar()
                  .toString()
                  .trimmed(),
              QStringLiteral("TCPv4"));
    EXPECT_TRUE(dialogos.texts().isEmpty());

    // Lost for good: closing asks the server nothing (its backup reminder carries the date the
    // connection's check last read), says nothing of it and closes.
    test::ArquivoDeLog log;
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    rede.para();
    w->close();
    ASSERT_EQ(dialogos.shown.size(), 1u);
    EXPECT_TRUE(dialogos.lastText().endsWith(TfPrincipal::TextoBackup))
        << dialogos.lastText().toStdString();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(log.linhas(QStringLiteral("- erro:")), QStringList());
    conexao.close();
}

namespace {

// The wait window as the clerk sees it, looked at every 50 ms: whether the loop ran, whether the
// count went on and "Cancelar" was there each time it showed.
struct OlhaEspera {
    QTimer tique;
    QElapsedTimer relogio, desdeTique, mesmoTexto;
    qint64 maiorIntervalo = 0, maiorParado = 0;
    int vezesVista = 0, semCancelar = 0;
    QString texto, primeiro;
    std::function<void()> aCadaTique;
    OlhaEspera() {
        tique.setInterval(50);
        QObject::connect(&tique, &QTimer::timeout, [this] {
            maiorIntervalo = std::max(maiorIntervalo, desdeTique.restart());
            QDialog* j = ui::EsperaBanco::instancia().janela();
            const QString agora = j ? j->findChild<QLabel*>()->text() : QString();
            if (j) {
                ++vezesVista;
                if (primeiro.isEmpty()) primeiro = agora;
                const auto* cancelar = j->findChild<QPushButton*>(QStringLiteral("btnCancelar"));
                if (!cancelar || !cancelar->isVisible()) ++semCancelar;
            }
            if (agora != texto) {
                texto = agora;
                mesmoTexto.restart();
            } else if (j) {
                maiorParado = std::max(maiorParado, mesmoTexto.elapsed());
            }
            if (aCadaTique) aCadaTique();
        });
        relogio.start();
        desdeTique.start();
        mesmoTexto.start();
        tique.start();
    }
};

}  // namespace

// An idle counter reaching its server through a forwarder that keeps the counter's side of a
// link open after the server's side ended. The server hangs (SIGSTOP) and is left so, for what
// is two minutes at the program's own dead-peer time: no window ever shows over the counter, the
// loop answers throughout and the status line says there is no connection. Killed and started
// again, the server is back by itself (the old link, which nobody answers any more, given up
// within seconds), the status line clears and the next save goes through. Hung again, "Fechar
// Sistema" still closes the program, within seconds, telling in the program's words why the
// last backup's date could not be read.
TEST_F(Principal, AnIdleCounterBehindAForwarderIsNeverHeldByItsHungServerAndStillCloses) {
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        GTEST_SKIP() << "FIREBIRD_LOCK not set (the test command sets it)";
    test::LimiteDeTempo(std::chrono::seconds(300));
    qputenv("CORVANE_DB_DEAD_PEER_SECONDS", "6");
    db::Connection::instance().close();
    test::ServidorProprio servidor;
    ASSERT_TRUE(QFile::copy(test::SchemaDatabase::modelo(test::SchemaDatabase::Nivel::Atual),
                            servidor.pasta.filePath(QStringLiteral("corvane.fdb"))));
    ASSERT_TRUE(servidor.inicia());
    test::RelayTcp relay(servidor.porta);
    relay.seguraEstacao();
    ASSERT_TRUE(relay.inicia());
    auto& conexao = db::Connection::instance();
    conexao.open(servidor.encaminhado(relay));
    ui::EsperaBanco::install();
    test::ArquivoDeLog log;
    auto w = janela();
    w->show();
    ASSERT_TRUE(w->TimerConexao->isActive()) << dialogos.texts().join(u'|').toStdString();
    w->TimerConexao->setInterval(300);
    QTest::qWait(1000);  // the reminders the window posts to itself have run
    const auto semConexao = [&] {
        return w->lbConexao->text() == ui::VerificaConexao::textoSemConexao();
    };
    {
        OlhaEspera olha;
        ::kill(servidor.pid, SIGSTOP);
        EXPECT_TRUE(QTest::qWaitFor(semConexao, 20000));
        QTest::qWait(24000);  // the hang itself: two minutes at 30 s of dead-peer time
        EXPECT_TRUE(semConexao());
        std::printf("hung: longest gap of the loop %lld ms; window seen %d times\n",
                    static_cast<long long>(olha.maiorIntervalo), olha.vezesVista);
        EXPECT_EQ(olha.vezesVista, 0);
        EXPECT_LT(olha.maiorIntervalo, 2500) << "the loop stopped";
    }
    {
        OlhaEspera olha;
        std::atomic<bool> reiniciado{false}, reiniciou{false};
        std::thread reinicio([&] {
            reiniciou = servidor.reinicia();
            reiniciado = true;
        });
        const auto devolta = [&] {
            return reiniciado && w->verificacaoConexao().conectada() &&
                   w->lbConexao->text().isEmpty() &&
                   !log.linhas(QStringLiteral("Conexão com o banco de dados restabelecida"))
                        .isEmpty();
        };
        EXPECT_TRUE(QTest::qWaitFor(devolta, 150000));
        reinicio.join();
        ASSERT_TRUE(reiniciou);
        std::printf("back: longest gap of the loop %lld ms; window seen %d times\n",
                    static_cast<long long>(olha.maiorIntervalo), olha.vezesVista);
        EXPECT_EQ(olha.vezesVista, 0);
        EXPECT_LT(olha.maiorIntervalo, 2500) << "the loop stopped";
        EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join(u'|').toStdString();
        db::transact(conexao, [] {
            Query::execute(QStringLiteral(
                "INSERT INTO controle (campo, valor) VALUES ('TESTE_DEPOIS_DA_VOLTA', 1)"));
        });
        EXPECT_EQ(Query(QStringLiteral(
                            "SELECT COUNT(*) FROM controle WHERE campo = 'TESTE_DEPOIS_DA_VOLTA'"))
                      .scalar()
                      .toInt(),
                  1);
    }
    ::kill(servidor.pid, SIGSTOP);
    EXPECT_TRUE(QTest::qWaitFor(semConexao, 20000));
    QElapsedTimer fechando;
    fechando.start();
    w->Menu->acao(QStringLiteral("btnFechar"))->trigger();
    const qint64 fechouEm = fechando.elapsed();
    std::printf("closed %lld ms after Fechar Sistema\n", static_cast<long long>(fechouEm));
    EXPECT_FALSE(w->isVisible());
    // No wait on the hung server: the call limit alone would be 5 s.
    EXPECT_LT(fechouEm, 4000);
    ASSERT_EQ(dialogos.shown.size(), 1u);
    EXPECT_TRUE(dialogos.lastText().endsWith(TfPrincipal::TextoBackup))
        << dialogos.lastText().toStdString();
    ::kill(servidor.pid, SIGCONT);
    w.reset();
    db::setWaiting(nullptr);
    conexao.close();
    qunsetenv("CORVANE_DB_DEAD_PEER_SECONDS");
}

// The server's password changed under two running counters (the server restarted with it): the
// idle one says so on its status line and asks the server nothing more, however long it idles;
// the next button pressed says the kept password was refused and that nothing was written, at
// once, and opens the password window on its password field, the folder fixed. A wrong password
// keeps the window; the right one connects the running program, is kept, and the status line
// clears. The password is never shown or logged.
TEST_F(Principal, AServerThatRefusesTheKeptPasswordIsToldAndTheNewOneAskedFor) {
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        GTEST_SKIP() << "FIREBIRD_LOCK not set (the test command sets it)";
    test::LimiteDeTempo(std::chrono::seconds(300));
    db::Connection::instance().close();
    test::ServidorProprio servidor;
    ASSERT_TRUE(QFile::copy(test::SchemaDatabase::modelo(test::SchemaDatabase::Nivel::Atual),
                            servidor.pasta.filePath(QStringLiteral("corvane.fdb"))));
    ASSERT_TRUE(servidor.inicia());
    test::RelayTcp relay(servidor.porta);
    ASSERT_TRUE(relay.inicia());
    auto& conexao = db::Connection::instance();
    conexao.open(servidor.encaminhado(relay));
    test::ArquivoDeLog log;
    auto w = janela();
    w->show();
    ASSERT_TRUE(w->TimerConexao->isActive()) << dialogos.texts().join(u'|').toStdString();
    QCoreApplication::sendPostedEvents(w.get(), QEvent::MetaCall);
    dialogos.clear();

    const QString nova = QStringLiteral("Nv%1x").arg(::getpid());
    db::transact(conexao, [&] {
        Query::execute(QStringLiteral("ALTER USER SYSDBA PASSWORD '%1'").arg(nova));
    });
    // The server restarted with it: every link it had is gone.
    relay.para();
    ASSERT_TRUE(relay.inicia());
    ASSERT_TRUE(verificaAte(
        *w, [&] { return w->lbConexao->text() == ui::VerificaConexao::textoSenhaRecusada(); }));
    EXPECT_TRUE(conexao.passwordRefused());
    EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join(u'|').toStdString();
    // Whole on a 1280-px screen.
    w->setWindowState(Qt::WindowNoState);
    w->resize(1276, 688);
    QApplication::processEvents();
    EXPECT_LE(w->lbConexao->fontMetrics().horizontalAdvance(w->lbConexao->text()),
              w->lbConexao->contentsRect().width());
    // Nothing more is asked: with the server out of reach the line stays as it is.
    relay.para();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(verificaAte(*w, [] { return true; }));
    w->TimerConexaoTimer();
    EXPECT_FALSE(w->verificacaoConexao().emCurso());
    EXPECT_EQ(w->lbConexao->text(), ui::VerificaConexao::textoSenhaRecusada());
    ASSERT_TRUE(relay.inicia());

    ui::FormBase f;
    auto* l = new QVBoxLayout(&f);
    auto* gravar = new TBitBtnZk(QStringLiteral("&Gravar"));
    l->addWidget(gravar);
    QObject::connect(gravar, &QPushButton::clicked, &f, [] {
        db::transact(db::Connection::instance(), [] {
            Query::execute(QStringLiteral(
                "INSERT INTO controle (campo, valor) VALUES ('TESTE_SENHA_NOVA', 1)"));
        });
    });
    // A save that tells its own sentence (the stock screens'): the refusal after it, then the
    // window, which "Fechar" leaves without a password: the next use asks again.
    auto* lancar = new TBitBtnZk(QStringLiteral("Lançar"));
    l->addWidget(lancar);
    QObject::connect(lancar, &QPushButton::clicked, &f, [] {
        try {
            db::transact(db::Connection::instance(), [] {
                Query::execute(QStringLiteral(
                    "INSERT INTO controle (campo, valor) VALUES ('TESTE_SENHA_LANCAR', 1)"));
            });
        } catch (const std::exception& e) {
            ExibeAviso(core::TextoFalha(QStringLiteral("Não consegui fazer o lançamento."), e));
        }
    });
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    bool fechada = false;
    dialogos.onModal([&](QDialog& d) {
        auto* dlg = dynamic_cast<TfConfigBancoDados*>(&d);
        ASSERT_NE(dlg, nullptr);
        QTest::keyClick(dlg->btnSair, Qt::Key_Space);
        fechada = !dlg->isVisible();
    });
    QTest::keyClick(lancar, Qt::Key_Space);
    EXPECT_TRUE(fechada);
    EXPECT_EQ(dialogos.texts(),
              QStringList{QStringLiteral(
                  "Não consegui fazer o lançamento.\r\rO servidor do banco de dados recusou a "
                  "senha guardada nesta estação (a senha do servidor foi trocada); nada foi "
                  "gravado. Digite a nova senha na janela a seguir: até lá o programa não tenta "
                  "de novo.")});
    EXPECT_TRUE(conexao.passwordRefused());
    dialogos.clear();
    struct Janela {
        bool naSenha = false, pastaFixa = false, semTestar = false;
        QString sair;
    } vista;
    QStringList depoisDaErrada;
    dialogos.onModal([&](QDialog& d) {
        auto* dlg = dynamic_cast<TfConfigBancoDados*>(&d);
        ASSERT_NE(dlg, nullptr);
        vista = {dlg->edSenha->hasFocus(), dlg->edPathDados->isReadOnly(),
                 !dlg->btnTestar->isVisible(), dlg->btnSair->text()};
        dlg->edSenha->selectAll();
        QTest::keyClicks(dlg->edSenha, QStringLiteral("errada"));
        const auto antes = dialogos.shown.size();
        QTest::keyClick(dlg->btnSalvar_Dados, Qt::Key_Space);
        for (auto i = antes; i < dialogos.shown.size(); ++i)
            depoisDaErrada << dialogos.shown[i].text;
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_TRUE(dlg->edSenha->hasFocus());
        dlg->edSenha->selectAll();
        QTest::keyClicks(dlg->edSenha, nova);
        QTest::keyClick(dlg->btnSalvar_Dados, Qt::Key_Space);
    });
    QElapsedTimer relogio;
    relogio.start();
    QTest::keyClick(gravar, Qt::Key_Space);
    ASSERT_FALSE(dialogos.shown.empty());
    EXPECT_EQ(dialogos.shown.front().text,
              QStringLiteral(
                  "O servidor do banco de dados recusou a senha guardada nesta estação (a senha "
                  "do servidor foi trocada): não foi possível concluir \"Gravar\"; nada foi "
                  "gravado. Digite a nova senha na janela a seguir: até lá o programa não tenta "
                  "de novo."));
    EXPECT_TRUE(vista.naSenha);
    EXPECT_TRUE(vista.pastaFixa);
    EXPECT_TRUE(vista.semTestar);
    EXPECT_EQ(vista.sair, QStringLiteral("Fechar"));
    ASSERT_EQ(depoisDaErrada.size(), 1) << depoisDaErrada.join(u'|').toStdString();
    EXPECT_TRUE(depoisDaErrada.front().startsWith(db::causeText(db::Cause::Login)));
    // The refusal was told without asking the server again, which slows down a workstation
    // whose logins keep failing.
    std::printf("refused and new password given in %lld ms\n",
                static_cast<long long>(relogio.elapsed()));
    EXPECT_FALSE(conexao.passwordRefused());
    EXPECT_TRUE(conexao.isOpen());
    QFile guardada(ArquivoSenhaBanco());
    ASSERT_TRUE(guardada.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(guardada.readAll()).trimmed(), nova);
    EXPECT_EQ(conexao.params().database, servidor.encaminhado(relay).database);
    // Pressed again, it goes through on the running program.
    dialogos.clear();
    QTest::keyClick(gravar, Qt::Key_Space);
    EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(
        Query(QStringLiteral("SELECT COUNT(*) FROM controle WHERE campo = 'TESTE_SENHA_NOVA'"))
            .scalar()
            .toInt(),
        1);
    ASSERT_TRUE(verificaAte(*w, [&] { return w->lbConexao->text().isEmpty(); }));
    EXPECT_EQ(log.linhas(nova), QStringList());
    EXPECT_EQ(log.linhas(QStringLiteral("errada")), QStringList());
    EXPECT_EQ(log.linhas(QStringLiteral("nenhuma nova tentativa")).size(), 1)
        << log.linhas(QStringLiteral("senha")).join(u'\n').toStdString();
    f.hide();
    w.reset();
    conexao.close();
}

// An idle counter whose server goes away for a while is back by itself soon after the server:
// a plain cut (the link closed, new ones refused) and a silent one (packets vanish with no
// answer, as a pulled cable), with the program's own tick. Back: the log says the connection
// was regained or the server answered again.
TEST_F(Principal, AnIdleCounterIsBackSoonAfterItsServerReturns) {
    const QString servidor = qEnvironmentVariable("CORVANE_TEST_SERVER");  // "host/port"
    if (servidor.isEmpty())
        GTEST_SKIP() << "CORVANE_TEST_SERVER not set (the test command sets it)";
    test::LimiteDeTempo(std::chrono::seconds(300));
    db::Connection::instance().close();
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("corvane.fdb"));
    ASSERT_TRUE(
        QFile::copy(test::SchemaDatabase::modelo(test::SchemaDatabase::Nivel::Atual), arquivo));
    test::RelayTcp rede(servidor.section(u'/', 1).toInt());
    ASSERT_TRUE(rede.inicia());
    db::ConnectionParams p;
    p.database = QStringLiteral("127.0.0.1/%1:%2").arg(rede.porta()).arg(arquivo);
    p.password = qEnvironmentVariable("CORVANE_DB_PASSWORD");
    auto& conexao = db::Connection::instance();
    conexao.open(p);
    ui::EsperaBanco::install();
    auto w = janela();
    w->show();
    ASSERT_TRUE(w->TimerConexao->isActive()) << dialogos.texts().join(u'|').toStdString();
    QTest::qWait(1000);  // the reminders the window posts to itself have run
    const struct {
        const char* nome;
        std::function<void()> corta, volta;
    } cortes[] = {
        {"simples", [&] { rede.para(); }, [&] { ASSERT_TRUE(rede.inicia()); }},
        {"silencioso", [&] { rede.silencia(); }, [&] { rede.retoma(); }},
    };
    for (const auto& c : cortes) {
        SCOPED_TRACE(c.nome);
        test::ArquivoDeLog log;
        c.corta();
        QTest::qWait(20000);  // the outage itself
        c.volta();
        QElapsedTimer desde;
        desde.start();
        const auto devolta = [&] {
            return !log.linhas(QStringLiteral("Conexão com o banco de dados restabelecida"))
                        .isEmpty() ||
                   !log.linhas(QStringLiteral("voltou a responder")).isEmpty();
        };
        EXPECT_TRUE(QTest::qWaitFor(devolta, 60000));
        const qint64 ms = desde.elapsed();
        std::printf("%s: back %lld ms after the server\n", c.nome, static_cast<long long>(ms));
        EXPECT_LT(ms, 8000);
        EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join(u'|').toStdString();
    }
    w->TimerConexao->stop();
    db::setWaiting(nullptr);
    conexao.close();
}
