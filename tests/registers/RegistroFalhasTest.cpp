// A save that fails leaves its cause in the program's log, where whoever the shop calls looks.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>

#include "core/controls/BitBtnZk.h"
#include "platform/sys/LogFile.h"
#include "registers/GruposClientes.h"
#include "tests/registers/Registros.h"
#include "tests/support/RelayTcp.h"

using namespace test;

namespace {

class RegistroFalhas : public RegistroTeste {
protected:
    void SetUp() override {
        RegistroTeste::SetUp();
        sys::startLogFile(pasta.path());
    }
    void TearDown() override {
        sys::stopLogFile();
        RegistroTeste::TearDown();
    }
    QString registro() const {
        QFile f(pasta.filePath(QStringLiteral("corvane.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // A new customer group typed and saved with "Gravar"; `antes` runs with the form open.
    void grava(const std::function<void()>& antes) {
        TfManutGruposClientes lista;
        naLista(lista, [&] {
            naEntrada(lista.btnNovo, [&](cadastro::TfDadosCadastro& d) {
                d.edit(QStringLiteral("descricao"))->setText(QStringLiteral("ATACADO"));
                antes();
                d.btnGravar->click();
            });
        });
    }
    const QString sentenca = QStringLiteral(
        "Não foi possível cadastrar o grupo de clientes. Tente novamente, caso o problema "
        "persista entre em contato com o suporte técnico.Mensagem de erro:");
    QTemporaryDir pasta;
};

}  // namespace

// The writer's own error: the clerk reads the fixed sentence, the log keeps the engine's cause.
TEST_F(RegistroFalhas, AWritersErrorLeavesItsCauseInTheLog) {
    insere(QStringLiteral("CREATE EXCEPTION E_GAVETA 'gaveta travada no teste'"));
    insere(
        QStringLiteral("CREATE TRIGGER T_GAVETA FOR grupos_clientes BEFORE INSERT AS BEGIN "
                       "EXCEPTION E_GAVETA; END"));
    grava([] {});
    ASSERT_TRUE(dialogos.lastText().startsWith(sentenca)) << dialogos.lastText().toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM grupos_clientes")), 0);
    const QString log = registro();
    EXPECT_TRUE(log.contains(QStringLiteral("AVISO corvane.cadastros: ") + sentenca))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("gaveta travada no teste"))) << log.toStdString();
}

// Over the network, with the server gone between typing and saving: nothing is saved, the clerk
// is told the server did not answer, and the log holds in Portuguese what became of the server,
// the engine's own words after it. A stopped server closes the link at once; a silent one (a
// pulled cable: the link stays open, nothing comes back) is given up after the dead-peer time,
// and the log says for how long it did not answer.
TEST_F(RegistroFalhas, ASaveRefusedByAStoppedServerLeavesItsCauseInTheLog) {
    const QString servidor = qEnvironmentVariable("CORVANE_TEST_SERVER");  // "host/port"
    if (servidor.isEmpty())
        GTEST_SKIP() << "CORVANE_TEST_SERVER not set (the test command sets it)";
    constexpr int kSilencio = 2;  // the dead-peer time, in seconds
    qputenv("CORVANE_DB_DEAD_PEER_SECONDS", QByteArray::number(kSilencio));
    const struct {
        bool silencia;
        QRegularExpression causa;  // its first group: the seconds the server did not answer
    } casos[] = {
        {false, QRegularExpression(
                    QStringLiteral("^O servidor do banco de dados encerrou a conexão: ()\\S"))},
        {true, QRegularExpression(QStringLiteral(
                   "^O servidor do banco de dados não respondeu por (\\d+) s e a conexão foi "
                   "perdida: \\S"))},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.silencia ? "silent" : "stopped");
        QFile::remove(pasta.filePath(QStringLiteral("corvane.log")));
        sys::stopLogFile();
        sys::startLogFile(pasta.path());
        QTemporaryDir banco;
        const QString arquivo = banco.filePath(QStringLiteral("corvane.fdb"));
        ASSERT_TRUE(QFile::copy(SchemaDatabase::modelo(SchemaDatabase::Nivel::Atual), arquivo));
        RelayTcp rede(servidor.section(u'/', 1).toInt());
        ASSERT_TRUE(rede.inicia());
        db::ConnectionParams p;
        p.database = QStringLiteral("127.0.0.1/%1:%2").arg(rede.porta()).arg(arquivo);
        p.password = qEnvironmentVariable("CORVANE_DB_PASSWORD");
        sys::addLogSecret(p.password);
        auto& conexao = db::Connection::instance();
        conexao.open(p);

        // Were the silent server never given up, the save would wait for the system's own
        // time-out, a quarter of an hour: stopping the relay then ends it.
        std::atomic<bool> gravou = false;
        std::thread vigia([&] {
            for (int i = 0; i < 600 && !gravou; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!gravou) rede.para();
        });
        QElapsedTimer relogio;
        grava([&] {
            caso.silencia ? rede.silencia() : rede.para();
            relogio.start();
        });
        const double segundos = relogio.elapsed() / 1000.0;
        gravou = true;
        vigia.join();
        EXPECT_LT(segundos, caso.silencia ? kSilencio + 10 : 10);
        EXPECT_TRUE(dialogos.lastText().startsWith(sentenca)) << dialogos.lastText().toStdString();
        EXPECT_TRUE(dialogos.lastText().contains(
            QStringLiteral("A conexão com o servidor do banco de dados foi perdida; nada foi "
                           "gravado.")))
            << dialogos.lastText().toStdString();
        const QString log = registro();
        const qsizetype linha = log.indexOf(QStringLiteral("AVISO corvane.cadastros: ") + sentenca);
        ASSERT_GE(linha, 0) << log.toStdString();
        // The sentence's line ends with the server's fate and the engine's text after " - ".
        const QString causa = log.mid(linha).section(u'\n', 0, 0).section(QStringLiteral(" - "), 1);
        const auto achou = caso.causa.match(causa);
        EXPECT_TRUE(achou.hasMatch()) << causa.toStdString();
        if (caso.silencia && achou.hasMatch()) {
            const int n = achou.captured(1).toInt();
            EXPECT_GE(n, kSilencio);
            EXPECT_LE(n, segundos + 1) << causa.toStdString();
        }
        if (!p.password.isEmpty()) {
            EXPECT_FALSE(log.contains(p.password)) << log.toStdString();
        }

        conexao.close();
        if (caso.silencia) rede.para();
        ASSERT_TRUE(rede.inicia());
        conexao.open(p);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM grupos_clientes")), 0);
        conexao.close();
    }
    qunsetenv("CORVANE_DB_DEAD_PEER_SECONDS");
}
