#pragma once
// What the stress programs share: a fresh database on the loopback server, two copies of the
// program run as workstations, their progress and result lines, the steps that ride a server
// lost and back, the relay that cuts the link on schedule, the checks printed one per line, and
// the frame of main() that makes a process a workstation or the coordinator.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "core/Caixa.h"
#include "core/schema/CriaBanco.h"
#include "core/startup/DataModuleConexao.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "platform/db/ErrorCause.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/support/RelayTcp.h"

namespace estresse {

constexpr int kSemServidor = 77;  // the test command's "skipped"
// A workstation's first line, once it is connected.
constexpr char kConectada[] = "CONECTADA";

// A workstation's progress line, "PROGRESSO n de total what"; the coordinator prints the last of
// each while it waits.
inline void Progresso(int feitos, int total, const char* oque) {
    std::printf("PROGRESSO %d de %d %s\n", feitos, total, oque);
    std::fflush(stdout);
}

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

// The run's last line: its differences, and the database where it stays for a look; a folder of
// its own is removed after a clean run, and the line says so instead of naming it.
inline void Fim(int diferencas, bool verde, Banco& b) {
    if (verde && b.temporaria) {
        b.temporaria->setAutoRemove(true);
        std::printf(
            "\n%d diferença(s). O banco de dados da execução foi apagado com a sua pasta "
            "temporária.\n",
            diferencas);
    } else {
        std::printf("\n%d diferença(s). Banco: %s\n", diferencas, qPrintable(b.arquivo));
    }
}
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

    // Waits for both, `limiteS` seconds at most, printing their progress every few seconds and,
    // once both ended, their last, and gives each one's line after "RESULTADO ", printing what
    // they warned of; nothing, with the reason, when one did not finish.
    std::optional<std::array<QString, 2>> resultados(int limiteS) {
        const QDeadlineTimer prazo(qint64(limiteS) * 1000);
        QElapsedTimer desde;
        desde.start();
        const auto andamentos = [&] {
            std::printf("  %3lld s:", desde.elapsed() / 1000);
            for (int j = 0; j < 2; ++j)
                std::printf(" estação %d %s%s", j + 1, qPrintable(andamento(j)),
                            j == 0 ? ";" : "\n");
            std::fflush(stdout);
        };
        for (int k = 0; k < 2; ++k)
            while (!p_[k].waitForFinished(
                int(std::clamp<qint64>(prazo.remainingTime(), 1, kIntervaloProgressoMs)))) {
                if (p_[k].state() == QProcess::NotRunning) break;  // never started: told below
                if (prazo.hasExpired()) {
                    std::fprintf(stderr,
                                 "a estação %d não terminou em %d s: as duas são encerradas\n",
                                 k + 1, limiteS);
                    return std::nullopt;
                }
                andamentos();
            }
        // Their final counts, not the last tick's.
        andamentos();
        std::array<QString, 2> r;
        for (int k = 0; k < 2; ++k) {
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
    // Workstation `k`'s last progress line ("120 de 1000 vendas"); "conectando" before one.
    QString andamento(int k) const {
        const QString saida = le(QStringLiteral("saida%1").arg(k + 1));
        const qsizetype i = saida.lastIndexOf(QLatin1String("PROGRESSO "));
        if (i < 0)
            return saida.contains(QLatin1String(kConectada)) ? QStringLiteral("conectada")
                                                             : QStringLiteral("conectando");
        return saida.mid(i + 10).section(u'\n', 0, 0);
    }
    // How many workstation `k` has done by its last progress line.
    int feitos(int k) const { return andamento(k).section(u' ', 0, 0).toInt(); }

private:
    static constexpr qint64 kIntervaloProgressoMs = 5000;
    QString le(const QString& nome) const {
        QFile f(saidas_.filePath(nome));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir saidas_;
    std::array<QProcess, 2> p_;
};

// What the link did to a workstation's calls: those that lost it, the longest call, and the
// longest time from a call that lost it to the server answering again.
struct Rede {
    int quedas = 0;
    qint64 chamadaMaisLongaMs = 0, semServidorMs = 0;
};

// The failure of a call whose link to the server died (the connection is then closed) or that
// could not reach the server.
inline bool LinkPerdido(const std::exception& x) {
    if (!db::Connection::instance().isOpen()) return true;
    const auto* erro = dynamic_cast<const db::Error*>(&x);
    return erro && (db::causeOf(*erro) == db::Cause::ConnectionLost ||
                    db::causeOf(*erro) == db::Cause::Unreachable);
}

// A step of a workstation. When the link dies (the transaction rolled back on the server's side,
// or committed when only the answer was lost) the step waits for the server, as the main window's
// keep-alive does, and runs again unless `gravado` finds its work in the database. Any other
// failure goes to the caller.
class Etapas {
public:
    explicit Etapas(Rede& r) : r_(r) {}

    template <class Passo, class Gravado>
    void executa(Passo passo, Gravado gravado) {
        for (;;) {
            QElapsedTimer relogio;
            relogio.start();
            try {
                passo();
                anota(relogio.elapsed());
                return;
            } catch (const std::exception& x) {
                anota(relogio.elapsed());
                if (!LinkPerdido(x)) throw;
            }
            ++r_.quedas;
            caiu_ = true;
            // Whether the step's work is there is asked again too when the link dies meanwhile.
            for (;;) {
                aguardaServidor();
                r_.semServidorMs = std::max(r_.semServidorMs, relogio.elapsed());
                try {
                    if (gravado()) return;
                    break;
                } catch (const std::exception& x) {
                    if (!LinkPerdido(x)) throw;
                }
            }
        }
    }
    template <class Passo>
    void executa(Passo passo) {
        executa(passo, [] { return false; });
    }
    // Whether a step lost the link since the last time asked.
    bool caiu() { return std::exchange(caiu_, false); }

private:
    void anota(qint64 ms) { r_.chamadaMaisLongaMs = std::max(r_.chamadaMaisLongaMs, ms); }
    void aguardaServidor() {
        QElapsedTimer desde;
        desde.start();
        for (;;) {
            QElapsedTimer relogio;
            relogio.start();
            try {
                db::Query(QStringLiteral("SELECT 1 FROM rdb$database")).scalar();
                anota(relogio.elapsed());
                return;
            } catch (const std::exception& x) {
                anota(relogio.elapsed());
                if (desde.elapsed() > 600000)
                    throw std::runtime_error(std::string("o servidor não voltou em 10 minutos: ") +
                                             x.what());
            }
            QThread::msleep(500);
        }
    }

    Rede& r_;
    bool caiu_ = false;
};

// Cuts the relay once, on schedule, until `acabou()`: `inicio` seconds after `pronto()` holds,
// for `duracao` seconds; silent (a pulled cable) or stopped (the server restarted: every link
// dropped, new ones refused). The cut always ends with the run.
class Agenda {
public:
    enum class Corte { Silencio, Parada };
    Agenda(test::RelayTcp& relay, Corte corte, int inicio, int duracao,
           std::function<bool()> pronto) {
        fio_ = std::thread([this, &relay, corte, inicio, duracao, pronto = std::move(pronto)] {
            std::unique_lock l(m_);
            while (!pronto())
                if (cv_.wait_for(l, std::chrono::milliseconds(100), [this] { return fim_; }))
                    return;
            if (cv_.wait_for(l, std::chrono::seconds(inicio), [this] { return fim_; })) return;
            if (corte == Corte::Silencio) {
                relay.silencia();
                std::printf("rede silenciosa (%d s após as estações se conectarem)\n", inicio);
            } else {
                relay.para();
                std::printf("servidor parado\n");
            }
            std::fflush(stdout);
            cv_.wait_for(l, std::chrono::seconds(duracao), [this] { return fim_; });
            if (corte == Corte::Silencio)
                relay.retoma();
            else if (!relay.inicia())
                std::fprintf(stderr, "o relay não abriu de novo a sua porta\n");
            fimDoCorte_ = std::chrono::steady_clock::now();
            std::fputs(corte == Corte::Silencio ? "rede de volta\n" : "servidor de volta\n",
                       stdout);
            std::fflush(stdout);
        });
    }
    // When the relay forwarded again; none when the cut did not come.
    std::optional<std::chrono::steady_clock::time_point> fimDoCorte() const { return fimDoCorte_; }
    ~Agenda() { acabou(); }
    void acabou() {
        if (!fio_.joinable()) return;
        {
            std::lock_guard l(m_);
            fim_ = true;
        }
        cv_.notify_one();
        fio_.join();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool fim_ = false;
    std::optional<std::chrono::steady_clock::time_point> fimDoCorte_;  // read after acabou()
    std::thread fio_;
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
