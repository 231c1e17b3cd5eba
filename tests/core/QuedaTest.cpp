// Creation and upgrade killed with SIGKILL at varied moments, as a power cut would stop them:
// every round must end with no database, or one that the next start brings to the current
// version, whole by the engine's own validation and with the catalog of a fresh database.
// The suite runs ten rounds; CORVANE_QUEDAS asks for a longer run with a summary. Each round's
// outcome is printed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <iostream>
#include <map>
#include <random>

#include "core/Caixa.h"
#include "core/schema/AtualizaBanco.h"
#include "core/schema/AtualizacaoSegura.h"
#include "core/schema/ChecaVersao.h"
#include "core/schema/CriaBanco.h"
#include "core/schema/Versoes.h"
#include "core/startup/DataModuleConexao.h"
#include "core/startup/ProgramaPrincipal.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/sys/IniFile.h"
#include "tests/support/Catalogo.h"
#include "tests/support/MataFilho.h"
#include "tests/support/RelayTcp.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/TempFolder.h"

namespace {

using Execucao = test::Filho;

QString programaFilho() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/corvane-filho");
}

Execucao executa(const QStringList& args, int matarNaEtapa = 0,
                 const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    return test::rodaFilho(programaFilho(), args, matarNaEtapa, env);
}

db::ConnectionParams parametros(const QString& caminho) {
    db::ConnectionParams p;
    p.database = caminho;
    p.password = QStringLiteral("masterkey");
    return p;
}

QString versaoDe(const QString& caminho) {
    db::Connection& c = db::Connection::instance();
    c.open(parametros(caminho));
    const QString v = schema::LeVersaoBancoDados();
    c.close();
    return v;
}

const QString& catalogoNovo() {
    static const QString c = [] {
        test::SchemaDatabase banco;
        return test::catalogo();
    }();
    return c;
}

// Accounts whose stored balances are not the sums of their entries, as the old program's
// databases may hold them: the upgrade recomputes every one once.
void saldosDefasados(const QString& caminho) {
    db::Connection& c = db::Connection::instance();
    c.open(parametros(caminho));
    for (const char* sql :
         {"INSERT INTO contas (id_conta, codigo, apelido, saldo) VALUES (1, 1, 'A', 999)",
          "INSERT INTO contas (id_conta, codigo, apelido, saldo) VALUES (2, 2, 'B', NULL)",
          "INSERT INTO contas (id_conta, codigo, apelido, saldo) VALUES (3, 3, 'C', 5)",
          "INSERT INTO lancamentos_contas (id_lancamento_conta, id_conta, dc, valor) VALUES "
          "(1, 1, 'C', 100)",
          "INSERT INTO lancamentos_contas (id_lancamento_conta, id_conta, dc, valor) VALUES "
          "(2, 1, 'D', -30.5)",
          "INSERT INTO lancamentos_contas (id_lancamento_conta, id_conta, dc, valor) VALUES "
          "(3, 2, 'C', 7)"})
        db::Query::execute(QString::fromLatin1(sql));
    c.close();
}

// The database is current, has forced writes on, the catalog of a fresh one, every account's
// balance the sum of its entries, and the engine's full validation finds nothing.
void confere(const QString& caminho, const std::string& rodada) {
    db::Connection& c = db::Connection::instance();
    c.open(parametros(caminho));
    EXPECT_EQ(schema::LeVersaoBancoDados(), QLatin1String(schema::VersaoSistema)) << rodada;
    EXPECT_EQ(core::ConfereSaldosContas().size(), 0u) << rodada;
    // The rows of the round's own, which a fresh database's catalog does not count.
    db::Query::execute(QStringLiteral("DELETE FROM lancamentos_contas"));
    db::Query::execute(QStringLiteral("DELETE FROM contas"));
    EXPECT_EQ(
        db::Query(QStringLiteral("SELECT mon$forced_writes FROM mon$database")).scalar().toInt(), 1)
        << rodada;
    const QString catalogo = test::catalogo();
    c.close();
    EXPECT_TRUE(catalogo == catalogoNovo())
        << rodada << " (- banco novo, + este):\n"
        << test::diferencas(catalogoNovo().split(QLatin1Char('\n')),
                            catalogo.split(QLatin1Char('\n')))
               .toStdString();

    const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    if (gfix.isEmpty()) return;
    QProcess v;
    v.setProcessChannelMode(QProcess::MergedChannels);
    v.start(gfix, {QStringLiteral("-v"), QStringLiteral("-full"), caminho, QStringLiteral("-user"),
                   QStringLiteral("SYSDBA")});
    ASSERT_TRUE(v.waitForFinished(300000)) << rodada;
    const QString saida = QString::fromLocal8Bit(v.readAll()).trimmed();
    EXPECT_EQ(v.exitCode(), 0) << rodada;
    EXPECT_TRUE(saida.isEmpty()) << rodada << " gfix: " << saida.toStdString();
}

int numeroAmbiente(const char* nome, int padrao) {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(nome, &ok);
    return ok ? n : padrao;
}

struct Etapas {
    int criacao, atualizacao;  // progress lines of a whole run of each
};

// One round: kills a creation (even `r`) or an upgrade (odd `r`) at a point drawn from `gerador`,
// judges what is left and what the next start makes of it. Returns the outcome.
std::string rodada(int r, int rodadas, const Etapas& etapas, std::mt19937& gerador) {
    const QString base = test::SchemaDatabase::modelo(test::SchemaDatabase::Nivel::Base);
    const bool atualizacao = r % 2 == 1;
    test::TempFolder pasta;
    const QString caminho = pasta.file(QStringLiteral("corvane.fdb"));
    // Each mode's rounds split its run into equal stretches, one kill point drawn in each, so
    // that a few rounds already reach from the first statement to the final rename.
    const int total = atualizacao ? etapas.atualizacao : etapas.criacao;
    const int porModo = (rodadas + (atualizacao ? 0 : 1)) / 2, j = r / 2;
    const int inicio = 1 + int(qint64(total) * j / porModo),
              fim = int(qint64(total) * (j + 1) / porModo);
    const int etapa = std::uniform_int_distribution<int>(inicio, std::max(inicio, fim))(gerador);
    std::string rodada = "rodada " + std::to_string(r) +
                         (atualizacao ? " (atualização" : " (criação") + ", morto na etapa " +
                         std::to_string(etapa) + " de " + std::to_string(total) + ")";
    std::string desfecho;

    if (atualizacao) {
        if (!QFile::copy(base, caminho)) {
            ADD_FAILURE() << rodada << ": cópia do banco 1.0.0";
            return "falha";
        }
        QFile(caminho).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        saldosDefasados(caminho);
        pasta.touch(QStringLiteral("single"));
        const Execucao morto = executa({QStringLiteral("atualiza"), pasta.path()}, etapa);
        const QString versao = versaoDe(caminho);
        desfecho = !morto.morto ? "atualização terminou antes da morte"
                   : versao == QLatin1String(schema::VersaoBase)
                       ? "morto: banco intacto na versão 1.0.0"
                   : versao == QLatin1String(schema::VersaoSistema)
                       ? "morto: banco já substituído pelo atualizado"
                       : "morto: versão intermediária " + versao.toStdString();
        EXPECT_TRUE(versao == QLatin1String(schema::VersaoBase) ||
                    versao == QLatin1String(schema::VersaoSistema))
            << rodada << ": " << desfecho;
        const Execucao proxima = executa({QStringLiteral("atualiza"), pasta.path()});
        EXPECT_EQ(proxima.rc, 0) << rodada << ": " << proxima.mensagens.join('\n').toStdString();
        confere(caminho, rodada);
        EXPECT_FALSE(QFile::exists(schema::ArquivoCopiaAtualizacao(caminho))) << rodada;
    } else {
        const Execucao morto = executa({QStringLiteral("cria"), caminho}, etapa);
        if (!morto.morto) {
            desfecho = "criação terminou antes da morte";
            confere(caminho, rodada);
        } else if (QFile::exists(caminho)) {
            desfecho = "morto: banco completo";
            confere(caminho, rodada);
        } else {
            // The next creation is not stopped by what the killed one left.
            desfecho = "morto: nenhum banco";
            const Execucao proxima = executa({QStringLiteral("cria"), caminho});
            EXPECT_EQ(proxima.rc, 0)
                << rodada << ": " << proxima.mensagens.join('\n').toStdString();
            confere(caminho, rodada);
        }
        EXPECT_FALSE(QFile::exists(schema::ArquivoEmCriacao(caminho))) << rodada;
    }
    std::cout << rodada << ": " << desfecho << std::endl;
    return desfecho;
}

// Measured on today's schema; a kill point past the end of a run only lets that run finish.
constexpr Etapas kEtapasAproximadas{434, 4292};
constexpr int kRodadas = 10;

// The bounded rounds of the suite, each its own case so that they run side by side.
class Queda : public testing::TestWithParam<int> {};

TEST_P(Queda, KilledAtAnyMomentLeavesNoDatabaseOrOneTheNextStartCompletes) {
    test::LimiteDeTempo(std::chrono::seconds(150));  // a few times its length on a busy machine
    std::mt19937 gerador(13u + unsigned(GetParam()));
    rodada(GetParam(), kRodadas, kEtapasAproximadas, gerador);
}

INSTANTIATE_TEST_SUITE_P(Rodadas, Queda, testing::Range(0, kRodadas));

// The long measurement: CORVANE_QUEDAS rounds (skipped without it), CORVANE_QUEDAS_SEMENTE the
// seed; whole runs are measured first and the outcomes summed up at the end.
TEST(QuedaLonga, ManyRoundsWithTheirOutcomes) {
    const int rodadas = numeroAmbiente("CORVANE_QUEDAS", 0);
    if (rodadas <= 0) GTEST_SKIP() << "CORVANE_QUEDAS not set";
    std::mt19937 gerador(unsigned(numeroAmbiente("CORVANE_QUEDAS_SEMENTE", 13)));
    const QString base = test::SchemaDatabase::modelo(test::SchemaDatabase::Nivel::Base);
    catalogoNovo();
    // A whole run of each, uninterrupted, counts the progress lines the kill points fall among.
    int etapasCriacao = 0, etapasAtualizacao = 0;
    {
        test::TempFolder pasta;
        const Execucao e =
            executa({QStringLiteral("cria"), pasta.file(QStringLiteral("corvane.fdb"))});
        ASSERT_EQ(e.rc, 0) << e.mensagens.join('\n').toStdString();
        etapasCriacao = e.etapas;
    }
    {
        test::TempFolder pasta;
        ASSERT_TRUE(QFile::copy(base, pasta.file(QStringLiteral("corvane.fdb"))));
        QFile(pasta.file(QStringLiteral("corvane.fdb")))
            .setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        pasta.touch(QStringLiteral("single"));
        const Execucao e = executa({QStringLiteral("atualiza"), pasta.path()});
        ASSERT_EQ(e.rc, 0) << e.mensagens.join('\n').toStdString();
        etapasAtualizacao = e.etapas;
    }

    const Etapas etapas{etapasCriacao, etapasAtualizacao};
    std::map<std::string, int> desfechos;
    for (int r = 0; r < rodadas; ++r) ++desfechos[rodada(r, rodadas, etapas, gerador)];
    std::cout << rodadas << " rodadas:" << std::endl;
    for (const auto& [d, n] : desfechos) std::cout << "  " << n << " x " << d << std::endl;
}

}  // namespace

namespace {

QProcessEnvironment ambientePrograma(const QString& pasta) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANE_HOME"), pasta);
    env.insert(QStringLiteral("CORVANE_FILHO_FECHA"), QStringLiteral("1"));
    return env;
}

QString registro(const QString& pasta) {
    QFile f(pasta + QStringLiteral("/corvane.log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A launcher script tells a start-up that stopped from a normal end by the exit status.
TEST(SaidaDoPrograma, IsNonZeroWhenTheStartStopsAndZeroAfterANormalStart) {
    {
        test::TempFolder semBanco;
        semBanco.touch(QStringLiteral("single"));
        const Execucao e =
            executa({QStringLiteral("programa")}, 0, ambientePrograma(semBanco.path()));
        EXPECT_EQ(e.rc, 1) << e.mensagens.join('\n').toStdString();
        EXPECT_TRUE(e.mensagens.join('\n').contains(
            QStringLiteral("Não consegui encontrar o banco de dados")));
        // What the clerk was told is in the program folder's log, with the engine's cause.
        const QString log = registro(semBanco.path());
        const QStringList erro = log.split(u'\n').filter(QStringLiteral(" - erro: "));
        ASSERT_EQ(erro.size(), 1) << log.toStdString();
        EXPECT_TRUE(erro[0].contains(QStringLiteral("AVISO corvane.sistema: ")))
            << log.toStdString();
        EXPECT_TRUE(erro[0].contains(QStringLiteral("Não consegui encontrar o banco de dados")));
        EXPECT_TRUE(erro[0].contains(QStringLiteral("No such file or directory")));
        EXPECT_TRUE(log.endsWith(QStringLiteral("Corvane encerrado; código de saída: 1\n")))
            << log.toStdString();
    }
    {
        test::SchemaDatabase banco;
        db::Connection::instance().close();
        banco.folder().touch(QStringLiteral("single"));
        const Execucao e =
            executa({QStringLiteral("programa")}, 0, ambientePrograma(banco.folder().path()));
        EXPECT_EQ(e.rc, 0) << e.mensagens.join('\n').toStdString();
        // The start-up line: version, database, mode and workstation; never the password.
        const QString log = registro(banco.folder().path());
        EXPECT_TRUE(log.contains(
            QStringLiteral("INFO corvane.sistema: Corvane %1 iniciado; banco: %2; modo: monoposto "
                           "(single); estação: %3")
                .arg(QString::fromLatin1(schema::VersaoSistema),
                     banco.folder().file(QStringLiteral("corvane.fdb")),
                     QSysInfo::machineHostName())))
            << log.toStdString();
        const QString senha = TdmConexao::SenhaAdministrador();  // empty: none to leak
        EXPECT_TRUE(senha.isEmpty() || !log.contains(senha));
        // What addr2line needs for a crash's stack; and a normal end's last line.
        EXPECT_TRUE(log.contains(QRegularExpression(
            QStringLiteral("estação: [^;]+; build-id [0-9a-f]{16,}; carregado em 0x[0-9a-f]+\n"))))
            << log.toStdString();
        EXPECT_TRUE(log.endsWith(QStringLiteral("Corvane encerrado; código de saída: 0\n")))
            << log.toStdString();
    }
    {
        // Half-built: no version row. Refused, and the exit says so.
        test::SchemaDatabase banco;
        db::Query::execute(QStringLiteral("DELETE FROM versao"));
        db::Connection::instance().close();
        banco.folder().touch(QStringLiteral("single"));
        const Execucao e =
            executa({QStringLiteral("programa")}, 0, ambientePrograma(banco.folder().path()));
        EXPECT_EQ(e.rc, 1);
        EXPECT_TRUE(
            e.mensagens.contains(QStringLiteral("M ") + schema::MensagemBancoNaoReconhecido()))
            << e.mensagens.join('\n').toStdString();
    }
}

// "Fechar Sistema" with its server hung: the windows are gone at once, while the copy's last call
// to the server takes seconds. A start meanwhile waits for that end and opens, instead of saying
// that a copy is open; and the ending copy's log says its call ended unanswered, never that the
// server answered again.
TEST(SaidaDoPrograma, AStartWhileTheLastCopyEndsUnderAHungServerWaitsForItAndOpens) {
    const QString servidor = qEnvironmentVariable("CORVANE_TEST_SERVER");  // "host/port"
    if (servidor.isEmpty())
        GTEST_SKIP() << "CORVANE_TEST_SERVER not set (the test command sets it)";
    test::LimiteDeTempo(std::chrono::seconds(420));
    db::Connection::instance().close();
    // Both copies claim the same name in the same runtime folder, as two starts of the program.
    const QTemporaryDir execucao;
    const QString instancia =
        QStringLiteral("corvane-teste-") + QUuid::createUuid().toString(QUuid::Id128);
    const auto ambiente = [&](const QString& pasta, const char* fecha) {
        QProcessEnvironment env = ambientePrograma(pasta);
        env.insert(QStringLiteral("CORVANE_FILHO_FECHA"), QLatin1String(fecha));
        env.insert(QStringLiteral("CORVANE_FILHO_INSTANCIA"), instancia);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), execucao.path());
        return env;
    };
    const QString modelo = test::SchemaDatabase::modelo(test::SchemaDatabase::Nivel::Atual);

    // The first copy, in network mode through a relay the test silences.
    const QTemporaryDir dados, primeira, travas;
    ASSERT_TRUE(QFile::copy(modelo, dados.filePath(QStringLiteral("corvane.fdb"))));
    QFile(dados.filePath(QStringLiteral("corvane.fdb")))
        .setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    test::RelayTcp rede(servidor.section(u'/', 1).toInt());
    ASSERT_TRUE(rede.inicia());
    sys::IniFile(primeira.filePath(QStringLiteral("Config.ini")))
        .writeString(QStringLiteral("PASTA"), QStringLiteral("PATH"),
                     QStringLiteral("127.0.0.1/%1:%2").arg(rede.porta()).arg(dados.path()));
    QProcessEnvironment envA = ambiente(primeira.path(), "espera");
    envA.insert(QStringLiteral("TMPDIR"), travas.path());
    envA.insert(QStringLiteral("FIREBIRD_LOCK"), travas.path());
    QProcess a;
    a.setProcessEnvironment(envA);
    a.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    a.start(programaFilho(), {QStringLiteral("programa")});
    ASSERT_TRUE(a.waitForStarted());
    const pid_t pidA = pid_t(a.processId());
    test::RegistraFilho(pidA);
    const auto fim = qScopeGuard([&] {
        if (a.state() != QProcess::NotRunning) a.kill();
        a.waitForFinished(10000);
        test::EsqueceFilho(pidA);
    });
    QDeadlineTimer prazo(std::chrono::minutes(3));
    QByteArray saidaA;
    while (!saidaA.contains("P mostrada") && a.state() == QProcess::Running &&
           !prazo.hasExpired()) {
        a.waitForReadyRead(1000);
        saidaA += a.readAllStandardOutput();
    }
    ASSERT_TRUE(saidaA.contains("P mostrada")) << saidaA.toStdString();

    // The server hangs; the clerk closes the program, whose windows go at once.
    rede.silencia();
    a.write("\n");
    const auto janelasFechadas = [&] {
        return registro(primeira.path()).contains(QStringLiteral("Janelas fechadas"));
    };
    prazo = QDeadlineTimer(std::chrono::minutes(2));
    while (!janelasFechadas() && a.state() == QProcess::Running && !prazo.hasExpired())
        a.waitForFinished(20);
    ASSERT_TRUE(janelasFechadas()) << registro(primeira.path()).toStdString();
    const bool aindaEncerrando = a.state() == QProcess::Running;

    // The clerk starts it again at once, in a program folder of its own.
    test::TempFolder segunda;
    ASSERT_TRUE(QFile::copy(modelo, segunda.file(QStringLiteral("corvane.fdb"))));
    QFile(segunda.file(QStringLiteral("corvane.fdb")))
        .setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    segunda.touch(QStringLiteral("single"));
    const Execucao b = test::rodaFilho(programaFilho(), {QStringLiteral("programa")}, 0,
                                       ambiente(segunda.path(), "1"));
    EXPECT_EQ(b.rc, 0) << b.mensagens.join(u'\n').toStdString();
    EXPECT_FALSE(b.mensagens.join(u'\n').contains(QStringLiteral("já está aberto")))
        << b.mensagens.join(u'\n').toStdString();
    const QString logB = registro(segunda.path());
    std::printf("the first copy was %s as the second started; the second %s\n",
                aindaEncerrando ? "still ending" : "gone",
                logB.contains(TextoAguardandoEncerramento()) ? "waited for it" : "did not wait");

    ASSERT_TRUE(a.waitForFinished(60000));
    EXPECT_EQ(a.exitCode(), 0);
    const QString logA = registro(primeira.path());
    EXPECT_FALSE(logA.contains(QStringLiteral("voltou a responder"))) << logA.toStdString();
    EXPECT_TRUE(logA.contains(QStringLiteral("terminou sem resposta"))) << logA.toStdString();
}

}  // namespace
