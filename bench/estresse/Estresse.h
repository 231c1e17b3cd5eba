#pragma once
// What the stress programs share: a fresh database on the loopback server, two copies of the
// program run as workstations, their result lines, the checks printed one per line, and the
// frame of main() that makes a process a workstation or the coordinator.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <optional>

#include "core/Caixa.h"
#include "core/schema/CriaBanco.h"
#include "core/startup/DataModuleConexao.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace estresse {

constexpr int kSemServidor = 77;  // the test command's "skipped"

// The lines of a write outside a save (db::kOffRoadLine) the run logged, the coordinator's own
// and its workstations': the program logs such a write and runs it, the run fails on it.
inline int& ForaDaEstrada() {
    static int n = 0;
    return n;
}
inline int ContaForaDaEstrada(const QString& texto) {
    return int(texto.count(QString::fromUtf8(db::kOffRoadLine)));
}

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

// The two workstations: this program run twice, each with `argumentos` after "--estacao k",
// then its own `proprios`. Their output goes to files, never to pipes: a workstation whose pipe
// fills while the other is awaited stops at its next line, and the other may then wait for ever
// on the locks it holds.
class Estacoes {
public:
    explicit Estacoes(const QStringList& argumentos,
                      const std::array<QStringList, 2>& proprios = {}) {
        for (int k = 0; k < 2; ++k) {
            p_[k].setStandardOutputFile(saidas_.filePath(QStringLiteral("saida%1").arg(k + 1)));
            p_[k].setStandardErrorFile(saidas_.filePath(QStringLiteral("erros%1").arg(k + 1)));
            p_[k].setProcessEnvironment(QProcessEnvironment::systemEnvironment());
            p_[k].start(QCoreApplication::applicationFilePath(),
                        QStringList{QStringLiteral("--estacao"), QString::number(k + 1)} +
                            argumentos + proprios[size_t(k)]);
        }
    }
    ~Estacoes() {
        for (QProcess& p : p_)
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                p.waitForFinished(10000);
            }
    }

    // Waits for both, `limiteS` seconds at most, and gives each one's line after "RESULTADO ",
    // printing what they warned of; nothing, with the reason, when one did not finish.
    std::optional<std::array<QString, 2>> resultados(int limiteS) {
        const QDeadlineTimer prazo(qint64(limiteS) * 1000);
        std::array<QString, 2> r;
        for (int k = 0; k < 2; ++k) {
            if (!p_[k].waitForFinished(int(std::max<qint64>(prazo.remainingTime(), 1)))) {
                std::fprintf(stderr, "a estação %d não terminou em %d s: as duas são encerradas\n",
                             k + 1, limiteS);
                return std::nullopt;
            }
            const QString saida = le(QStringLiteral("saida%1").arg(k + 1));
            const QString erros = le(QStringLiteral("erros%1").arg(k + 1));
            if (!erros.isEmpty()) std::printf("estação %d avisou:\n%s", k + 1, qPrintable(erros));
            ForaDaEstrada() += ContaForaDaEstrada(erros);
            const qsizetype i = saida.indexOf(QLatin1String("RESULTADO "));
            if (p_[k].exitStatus() != QProcess::NormalExit || p_[k].exitCode() != 0 || i < 0) {
                std::fprintf(stderr, "a estação %d não terminou (código %d)\n", k + 1,
                             p_[k].exitCode());
                return std::nullopt;
            }
            r[k] = saida.mid(i + 10).section(u'\n', 0, 0);
        }
        return r;
    }

    // Whether workstation `k` (0 or 1) wrote `texto` in its output so far; any thread may ask.
    bool disse(int k, QLatin1String texto) const {
        return le(QStringLiteral("saida%1").arg(k + 1)).contains(texto);
    }

private:
    QString le(const QString& nome) const {
        QFile f(saidas_.filePath(nome));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir saidas_;
    std::array<QProcess, 2> p_;
};

// How long a run may take before its workstations are taken for hung: --limite seconds, by
// default an hour (a long run by hand; the suite sets its own).
inline int LimiteSegundos(const QMap<QString, QString>& args) {
    const int s = args.value(QStringLiteral("limite")).toInt();
    return s > 0 ? s : 3600;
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
    // Every write went through a save, as the program's must.
    void estrada() {
        confere(QStringLiteral("gravações fora de uma transação de gravação"),
                QString::number(ForaDaEstrada()), QStringLiteral("0"));
    }
    // Every account's stored balance against the sum of its entries, recomputed.
    void saldosContas() {
        const auto diferentes = core::ConfereSaldosContas();
        for (const core::DiferencaSaldo& d : diferentes)
            std::printf("  conta %lld: saldo %s, soma dos lançamentos %s\n", d.idConta,
                        qPrintable(d.saldo.toString(2)), qPrintable(d.soma.toString(2)));
        confere(QStringLiteral("contas com saldo diferente da soma dos seus lançamentos"),
                QString::number(diferentes.size()), QStringLiteral("0"));
    }
};

// main(): the "--name value" pairs of the command line; with --estacao the process opens its
// own connection to --banco and is that workstation, otherwise it coordinates.
inline int Principal(int argc, char** argv,
                     const std::function<int(int numero, const QMap<QString, QString>&)>& estacao,
                     const std::function<int(const QMap<QString, QString>&)>& coordena) {
    // The coordinator creates the database with the embedded engine: with a lock folder of its
    // own, a run ended at any moment never leaves the run's shared one (the server's) locked.
    QTemporaryDir travas(QDir::tempPath() + QStringLiteral("/corvane-fblock-XXXXXX"));
    if (travas.isValid()) qputenv("FIREBIRD_LOCK", QFile::encodeName(travas.path()));
    QCoreApplication app(argc, argv);
    static QtMessageHandler anterior = nullptr;
    anterior = qInstallMessageHandler(
        [](QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
            ForaDaEstrada() += ContaForaDaEstrada(texto);
            if (anterior) anterior(tipo, contexto, texto);
        });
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
