#pragma once
// What the stress programs share: a fresh database on the loopback server, two copies of the
// program run as workstations, their result lines, the checks printed one per line, and the
// frame of main() that makes a process a workstation or the coordinator.

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <functional>
#include <optional>

#include "core/schema/CriaBanco.h"
#include "core/startup/DataModuleConexao.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "platform/db/Query.h"

namespace estresse {

constexpr int kSemServidor = 77;  // the test command's "skipped"

// The run's own database, created in `pasta` (a temporary folder when empty, removed after a
// clean run through `temporaria`).
struct Banco {
    QString servidor, arquivo;
    db::ConnectionParams params;
    std::optional<QTemporaryDir> temporaria;
};
// 0 when made; otherwise the code to end with, the reason printed.
inline int CriaBanco(QString pasta, const QString& nome, Banco& b) {
    b.servidor = qEnvironmentVariable("CORVANE_TEST_SERVER");
    if (b.servidor.isEmpty()) {
        std::fprintf(stderr,
                     "CORVANE_TEST_SERVER não definido: rode antes\n"
                     "  eval \"$(scripts/fbserver.sh start /tmp/fbserver-estado)\"\n");
        return kSemServidor;
    }
    if (pasta.isEmpty()) {
        b.temporaria.emplace(QDir::tempPath() + QStringLiteral("/corvane-estresse-XXXXXX"));
        b.temporaria->setAutoRemove(false);
        pasta = b.temporaria->path();
    }
    QDir().mkpath(pasta);
    b.arquivo = QDir(pasta).absoluteFilePath(nome);
    if (QFile::exists(b.arquivo)) {
        std::fprintf(stderr, "%s já existe: escolha outra pasta\n", qPrintable(b.arquivo));
        return 2;
    }
    schema::CriaBancoDados(b.arquivo, schema::VersaoSistema, false);
    b.params.database = b.servidor + QLatin1Char(':') + b.arquivo;
    b.params.password = TdmConexao::SenhaAdministrador();
    return 0;
}

// Starts this program as workstations 1 and 2, each with `argumentos` after "--estacao k".
inline void IniciaEstacoes(std::array<QProcess, 2>& estacoes, const QStringList& argumentos) {
    for (int k = 0; k < 2; ++k) {
        estacoes[k].setProcessChannelMode(QProcess::SeparateChannels);
        estacoes[k].setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        estacoes[k].start(
            QCoreApplication::applicationFilePath(),
            QStringList{QStringLiteral("--estacao"), QString::number(k + 1)} + argumentos);
    }
}
// Waits for both and gives each one's line after "RESULTADO ", printing what they warned of;
// nothing when one did not finish.
inline std::optional<std::array<QString, 2>> Resultados(std::array<QProcess, 2>& estacoes) {
    std::array<QString, 2> r;
    for (int k = 0; k < 2; ++k) {
        estacoes[k].waitForFinished(-1);
        const QString saida = QString::fromUtf8(estacoes[k].readAllStandardOutput());
        const QString erros = QString::fromUtf8(estacoes[k].readAllStandardError());
        if (!erros.isEmpty()) std::printf("estação %d avisou:\n%s", k + 1, qPrintable(erros));
        const qsizetype i = saida.indexOf(QLatin1String("RESULTADO "));
        if (estacoes[k].exitCode() != 0 || i < 0) {
            std::fprintf(stderr, "a estação %d não terminou (código %d)\n", k + 1,
                         estacoes[k].exitCode());
            return std::nullopt;
        }
        r[k] = saida.mid(i + 10).section(u'\n', 0, 0);
    }
    return r;
}

// One finding per line: what was looked at, what was found, what was expected.
struct Conferencia {
    int diferencas = 0;
    void confere(const QString& oque, const QString& achado, const QString& esperado) {
        const bool ok = achado == esperado;
        if (!ok) ++diferencas;
        std::printf(
            "  %s %s%s\n", qPrintable(oque.leftJustified(58)), qPrintable(achado),
            ok ? "" : qPrintable(QStringLiteral("  (esperado %1) <-- DIFERENÇA").arg(esperado)));
    }
    void zero(const QString& oque, const QString& sql) {
        confere(oque, db::Query(sql).scalar().toString(), QStringLiteral("0"));
    }
    void valor(const QString& oque, const QString& sql, db::Currency esperado) {
        confere(oque, db::Query(sql).scalar().toCurrency().toString(2), esperado.toString(2));
    }
};

// main(): the "--name value" pairs of the command line; with --estacao the process opens its
// own connection to --banco and is that workstation, otherwise it coordinates.
inline int Principal(int argc, char** argv,
                     const std::function<int(int numero, const QMap<QString, QString>&)>& estacao,
                     const std::function<int(const QMap<QString, QString>&)>& coordena) {
    QCoreApplication app(argc, argv);
    QMap<QString, QString> args;
    const QStringList lista = app.arguments();
    for (int i = 1; i + 1 < lista.size(); i += 2) args[lista[i].mid(2)] = lista[i + 1];
    int r = 0;
    try {
        if (const int numero = args.value(QStringLiteral("estacao")).toInt(); numero > 0) {
            db::ConnectionParams p;
            p.database = args.value(QStringLiteral("banco"));
            p.password = TdmConexao::SenhaAdministrador();
            db::Connection::instance().open(p);
            r = estacao(numero, args);
        } else {
            r = coordena(args);
        }
    } catch (const std::exception& x) {
        std::fprintf(stderr, "erro: %s\n", x.what());
        r = 2;
    }
    db::Connection::instance().close();
    db::shutdownEngine();
    return r;
}

}  // namespace estresse
