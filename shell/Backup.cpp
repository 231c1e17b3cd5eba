#include "shell/Backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/Falha.h"
#include "core/Log.h"
#include "core/schema/AtualizacaoSegura.h"
#include "core/schema/IndicesConsulta.h"
#include "platform/db/ErrorCause.h"
#include "platform/db/Query.h"
#include "platform/db/Services.h"
#include "platform/db/Transaction.h"
#include "platform/sys/FileLock.h"
#include "shell/DataModuleBackup.h"

namespace backup {
namespace {

[[noreturn]] void falha(const QString& texto) {
    throw std::runtime_error(texto.toStdString());
}

QString erroSistema() {
    return QString::fromLocal8Bit(strerror(errno));
}

// The system's words for `erro`, as a failure the sentence wraps: they go to the log only.
[[noreturn]] void falhaComCausa(const QString& texto, int erro) {
    try {
        throw std::runtime_error(QString::fromLocal8Bit(strerror(erro)).toStdString());
    } catch (...) {
        std::throw_with_nested(std::runtime_error(texto.toStdString()));
    }
}

QString mb(qint64 bytes) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil)
               .toString(double(bytes) / (1 << 20), 'f', 1) +
           QStringLiteral(" MB");
}

// What the clerk can do about the backup's own file, by what the system said of it; empty for
// any other cause.
QString causaDoArquivo(int erro, const QString& destino) {
    switch (erro) {
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral(
                       "Não há espaço livre no disco para gravar o backup em %1. Libere espaço ou "
                       "escolha outro disco (um pendrive, um HD externo) e faça o backup de novo.")
                .arg(destino);
        case EACCES:
        case EPERM:
        case EROFS:
            return QStringLiteral(
                       "A pasta %1 não permite gravar (é somente leitura ou falta permissão): o "
                       "backup não foi gravado em %2. Escolha outra pasta e faça o backup de "
                       "novo.")
                .arg(QFileInfo(destino).absolutePath(), destino);
        default: return {};
    }
}

// The half-written file until the backup ends; then renamed over the chosen name.
QString arquivoParcial(const QString& destino) {
    return destino + QStringLiteral(".parcial");
}

// A failure of the system on the backup's file, told for the file the clerk chose.
[[noreturn]] void falhaNoArquivo(int erro, const QString& destino) {
    const QString causa = causaDoArquivo(erro, destino);
    falhaComCausa(causa.isEmpty()
                      ? QStringLiteral("Não foi possível gravar o backup em %1.").arg(destino)
                      : causa,
                  erro);
}

void substitui(const QString& de, const QString& para) {
    sys::syncFile(de);
    if (!sys::renameReplace(de, para)) falhaNoArquivo(errno, para);
    sys::syncFolder(QFileInfo(para).absolutePath());
}

// The file a server's backup streams into, written whole or failing with the system's error: a
// full disk often first takes part of a piece and then refuses the rest.
class Saida {
public:
    Saida(const QString& parcial, const QString& destino) : destino_(destino) {
        fd_ = ::open(QFile::encodeName(parcial).constData(),
                     O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd_ < 0) falhaNoArquivo(errno, destino_);
    }
    ~Saida() {
        if (fd_ >= 0) ::close(fd_);
    }
    void grava(const char* dados, qint64 tamanho) {
        while (tamanho > 0) {
            const ssize_t n = escrita(fd_, dados, size_t(tamanho));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) falhaNoArquivo(n < 0 ? errno : ENOSPC, destino_);
            dados += n;
            tamanho -= n;
        }
    }
    // Some file systems tell a full disk only when the data reaches it.
    void fecha() {
        const int fd = fd_;
        fd_ = -1;
        if (::fsync(fd) != 0 && errno != EINVAL) {
            const int erro = errno;
            ::close(fd);
            falhaNoArquivo(erro, destino_);
        }
        if (::close(fd) != 0) falhaNoArquivo(errno, destino_);
    }

private:
    QString destino_;
    int fd_ = -1;
};

void reabre(const db::ConnectionParams& p) {
    try {
        db::Connection::instance().open(p);
    } catch (const std::exception&) {
        // The next statement reopens it and reports why it cannot.
    }
}

// The old database stays reachable under `anterior` before the new one takes its name: a hard
// link costs nothing; where the file system has none, a copy.
void guardaAnterior(const QString& arquivo, const QString& anterior) {
    QFile::remove(anterior);
    if (::link(QFile::encodeName(arquivo).constData(), QFile::encodeName(anterior).constData()) !=
            0 &&
        !QFile::copy(arquivo, anterior))
        falha(QStringLiteral("não foi possível guardar o banco de dados atual em ") + anterior);
    sys::syncFile(anterior);
    sys::syncFolder(QFileInfo(anterior).absolutePath());
}

// How long a restore waits for one the server still finishes (given up on a hung server).
constexpr qint64 kEsperaRestauracaoAnterior = 120000;

// The engine's backup tool reports in English: the failure becomes a Portuguese sentence naming
// the file the clerk chose (`destino` for a backup), and the engine's words, wrapped under it, go
// to the log only.
template <typename F>
void servico(Relato::Tarefa tarefa, const QString& arquivoBackup, F&& f) {
    try {
        f();
    } catch (const db::Error& e) {
        QString texto;
        if (tarefa == Relato::Tarefa::Backup) {
            texto = causaDoArquivo(e.systemError(), arquivoBackup);
            // The engine does not always pass the system's word on: a disk left without room
            // by the half-written file says it.
            const QStorageInfo disco(QFileInfo(arquivoBackup).absolutePath());
            if (texto.isEmpty() && disco.isValid() && disco.bytesAvailable() < (1 << 20))
                texto = causaDoArquivo(ENOSPC, arquivoBackup);
        }
        if (tarefa == Relato::Tarefa::Restauracao && db::objectInUse(e))
            texto = QStringLiteral(
                "O servidor do banco de dados ainda está terminando uma restauração anterior, "
                "interrompida. Aguarde alguns minutos e faça a restauração de novo.");
        if (texto.isEmpty() && (e.systemError() == ENOSPC || e.systemError() == EDQUOT))
            texto = QStringLiteral(
                "Não há espaço livre no disco do banco de dados para restaurar o backup. Libere "
                "espaço e faça a restauração de novo.");
        if (texto.isEmpty()) {
            texto = db::backupCauseText(e);
            if (!texto.isEmpty()) texto += QStringLiteral(" Arquivo: ") + arquivoBackup;
        }
        if (texto.isEmpty()) texto = db::causeText(db::causeOf(e));
        if (texto.isEmpty())
            texto = tarefa == Relato::Tarefa::Backup
                        ? QStringLiteral("O banco de dados não conseguiu fazer o backup.")
                        : QStringLiteral("O banco de dados não conseguiu restaurar o backup.");
        std::throw_with_nested(std::runtime_error(texto.toStdString()));
    }
}

// The user is told each line's phase; the log gets only where the work ended (the tool writes
// thousands of lines a backup, which would push the log's history out).
struct Andamento {
    explicit Andamento(Relato::Tarefa tarefa) : relato(tarefa) { tempo.start(); }
    Relato relato;
    QString ultima;
    QElapsedTimer tempo;
};

Progresso relatado(const std::shared_ptr<Andamento>& andamento, const Progresso& progresso) {
    return [andamento, progresso](const QString& linha) {
        andamento->ultima = linha.trimmed();
        const QString fase = andamento->relato.traduz(linha);
        if (progresso) progresso(fase);
    };
}

// The tool's last line, for the log of a task that failed.
QString ultimaLinha(const Andamento& a) {
    return a.ultima.isEmpty() ? QStringLiteral("nenhuma") : a.ultima;
}

}  // namespace

QString Relato::traduz(const QString& linha) {
    enum Acao { Fase, Tabela, Registros };
    struct Regra {
        const char* padrao;
        Acao acao;
        const char* backup;  // the phase's words, for a backup and for a restore
        const char* restauracao;
    };
    static const Regra regras[] = {
        {R"(^writing data for table (.+)$)", Tabela, "Copiando os dados da tabela %1", nullptr},
        {R"(^restoring data for table (.+)$)", Tabela, nullptr,
         "Restaurando os dados da tabela %1"},
        {R"(^(\d+) records (written|restored)$)", Registros, nullptr, nullptr},
        {R"(^activating and creating deferred index (.+)$)", Fase, nullptr, "Criando o índice %1"},
        {R"(^(readied database|creating file|starting transaction|database .* page size))", Fase,
         "Preparando o backup", nullptr},
        {R"(^(opened file|transportable backup|backup (version|file)))", Fase, nullptr,
         "Lendo o arquivo de backup"},
        {R"(^created database)", Fase, nullptr, "Criando o banco de dados"},
        {R"(^creating indexes)", Fase, nullptr, "Criando os índices"},
        {R"(^writing )", Fase, "Copiando a estrutura do banco de dados", nullptr},
        {R"(^restoring )", Fase, nullptr, "Restaurando a estrutura do banco de dados"},
        {R"(^(closing file|finishing|adjusting|fixing|updating|adding))", Fase,
         "Concluindo o backup", "Concluindo a restauração"},
    };
    static const std::vector<QRegularExpression> padroes = [] {
        std::vector<QRegularExpression> out;
        for (const Regra& r : regras)
            out.emplace_back(QString::fromLatin1(r.padrao),
                             QRegularExpression::CaseInsensitiveOption);
        return out;
    }();
    static const QRegularExpression prefixo(QStringLiteral(R"(^\s*gbak:\s*)"));
    const QString texto = QString(linha).remove(prefixo).trimmed();
    const bool restaurando = tarefa_ == Tarefa::Restauracao;
    for (std::size_t i = 0; i < padroes.size(); ++i) {
        const Regra& r = regras[i];
        const QRegularExpressionMatch m = padroes[i].match(texto);
        if (!m.hasMatch()) continue;
        const char* palavras = restaurando ? r.restauracao : r.backup;
        if (r.acao == Registros) {
            if (tabela_.isEmpty()) break;
            const QString n =
                QLocale(QLocale::Portuguese, QLocale::Brazil).toString(m.captured(1).toLongLong());
            return tabela_ + QStringLiteral(": ") + n + QStringLiteral(" registros");
        }
        if (!palavras) continue;
        fase_ = QString::fromUtf8(palavras);
        if (fase_.contains(QLatin1String("%1"))) fase_ = fase_.arg(m.captured(1));
        tabela_ = r.acao == Tabela ? fase_ : QString();
        return fase_;
    }
    if (fase_.isEmpty())
        fase_ = restaurando ? QStringLiteral("Restaurando o backup")
                            : QStringLiteral("Fazendo o backup");
    return fase_;
}

QString NomePadrao(const QDateTime& agora) {
    return QStringLiteral("backup_corvane_") + agora.toString(QStringLiteral("yyyyMMdd_HHmmss")) +
           QStringLiteral(".gbk");
}

Escrita escrita = ::write;

void FazBackup(const db::ConnectionParams& banco, const QString& destino,
               const Progresso& progresso) {
    const QString parcial = arquivoParcial(destino);
    QFile::remove(parcial);
    db::Services servicos(banco);
    const QString arquivo = db::Services::caminhoLocal(banco.database);
    auto andamento = std::make_shared<Andamento>(Relato::Tarefa::Backup);
    qCInfo(lcSistema).noquote() << "Backup de" << banco.database << "em" << destino << "iniciado";
    try {
        if (db::Services::host(banco.database).isEmpty()) {
            // The engine's words for a folder it may not write are its own: the system's come
            // first, from a file made and removed here.
            Saida(parcial, destino).fecha();
            QFile::remove(parcial);
            servico(Relato::Tarefa::Backup, destino,
                    [&] { servicos.backup(arquivo, parcial, relatado(andamento, progresso)); });
        } else {
            Saida saida(parcial, destino);
            qint64 total = 0, avisado = 0;
            servico(Relato::Tarefa::Backup, destino, [&] {
                servicos.backupFluxo(arquivo, [&](const char* dados, qint64 tamanho) {
                    saida.grava(dados, tamanho);
                    total += tamanho;
                    andamento->ultima = QStringLiteral("%1 recebidos do servidor").arg(mb(total));
                    if (progresso && total - avisado >= (1 << 20)) {
                        avisado = total;
                        progresso(QStringLiteral("Recebendo o backup do servidor: %1 MB")
                                      .arg(total >> 20));
                    }
                });
            });
            saida.fecha();
        }
        substitui(parcial, destino);
    } catch (...) {
        QFile::remove(parcial);
        qCWarning(lcSistema).noquote()
            << "Backup em" << destino << "interrompido após" << andamento->tempo.elapsed() / 1000
            << "s; última linha do serviço:" << ultimaLinha(*andamento);
        throw;
    }
    const qint64 tamanho = QFileInfo(destino).size();
    qCInfo(lcSistema).noquote() << QStringLiteral("Backup em %1 concluído: %2 (%3 bytes) em %4 s")
                                       .arg(destino, mb(tamanho))
                                       .arg(tamanho)
                                       .arg(andamento->tempo.elapsed() / 1000);
}

QDate DataDoBackup(const QString& arquivoBackup) {
    // The head is a run of attributes (a tag, a length byte, the value) after the record's own
    // tag, ended by tag 0; tag 1 holds the start of the backup as the C library writes a date
    // ("Thu Mar  5 15:30:00 2026").
    QFile f(arquivoBackup);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray cabeca = f.read(1024);
    constexpr char kDataDoBackup = 1;
    for (qsizetype i = 1; i + 1 < cabeca.size() && cabeca[i] != 0;) {
        const char tag = cabeca[i];
        const int tamanho = quint8(cabeca[i + 1]);
        if (i + 2 + tamanho > cabeca.size()) break;
        if (tag == kDataDoBackup) {
            const QString texto = QString::fromLatin1(cabeca.mid(i + 2, tamanho)).simplified();
            return QLocale::c().toDateTime(texto, QStringLiteral("ddd MMM d HH:mm:ss yyyy")).date();
        }
        i += 2 + tamanho;
    }
    return {};
}

QString ArquivoRestaurando(const QString& arquivo) {
    return arquivo + QStringLiteral(".restaurando");
}

QString ArquivoAnterior(const QString& arquivo, const QDateTime& agora) {
    const QFileInfo f(arquivo);
    return f.absolutePath() + QLatin1Char('/') + f.completeBaseName() +
           QStringLiteral("-antes-da-restauracao-") +
           agora.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QLatin1Char('.') + f.suffix();
}

QString ArquivoMarcaRestauracao(const QString& arquivo) {
    return arquivo + QStringLiteral(".restauracao");
}

QString ArquivoBackupDoServidor(const QString& arquivo) {
    return arquivo + QStringLiteral(".backup-a-restaurar.gbk");
}

namespace {

bool mesmoArquivo(const QString& a, const QString& b) {
    struct stat sa {
    }, sb{};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Whether any user of this machine may read `arquivo`: the file readable by others, and every
// folder above it open to them.
bool LegivelPorTodos(const QString& arquivo) {
    QFileInfo f(arquivo);
    if (!f.permission(QFile::ReadOther)) return false;
    for (QString pasta = f.absolutePath();; pasta = QFileInfo(pasta).absolutePath()) {
        if (!QFileInfo(pasta).permission(QFile::ExeOther)) return false;
        if (pasta == QLatin1String("/")) return true;
    }
}

// The backup as the server reads it: `arquivoBackup` itself when any user may read it, else a
// copy beside the database (the server's own folder, where the restore writes too) that its
// user may read. Throws saying what to do when no copy can be made.
QString BackupLegivelPeloServidor(const QString& arquivoBackup, const QString& arquivo) {
    if (LegivelPorTodos(arquivoBackup)) return arquivoBackup;
    const QString copia = ArquivoBackupDoServidor(arquivo);
    QFile::remove(copia);
    if (!QFile::copy(arquivoBackup, copia) ||
        !QFile::setPermissions(
            copia, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther)) {
        const int erro = errno;
        QFile::remove(copia);
        falhaComCausa(
            QStringLiteral(
                "O servidor do banco de dados lê o backup com o usuário dele (firebird), que não "
                "pode ler %1, e não foi possível copiá-lo para a pasta do banco de dados %2. "
                "Copie o backup para uma pasta que qualquer usuário possa ler (por exemplo: cp "
                "\"%1\" /tmp/) e faça a restauração de novo escolhendo a cópia.")
                .arg(arquivoBackup, QFileInfo(arquivo).absolutePath()),
            erro);
    }
    qCInfo(lcSistema).noquote() << "O backup" << arquivoBackup
                                << "não pode ser lido por outros usuários: o servidor restaura a "
                                   "cópia"
                                << copia;
    return copia;
}

// Files a stopped restore left that hold nothing the database lacks; what could not be removed.
QStringList apaga(const QStringList& arquivos) {
    QStringList ficaram;
    for (const QString& a : arquivos)
        if (QFileInfo::exists(a) && !QFile::remove(a)) ficaram << a;
    return ficaram;
}

}  // namespace

QString Restaura(const db::ConnectionParams& banco, const QString& arquivoBackup,
                 const Progresso& progresso, const QDateTime& agora) {
    db::Connection& c = db::Connection::instance();
    const QString arquivo = db::Services::caminhoLocal(banco.database);
    const QString prefixo = banco.database.left(banco.database.size() - arquivo.size());
    if (!QFileInfo::exists(arquivo))
        falha(QStringLiteral("o banco de dados ") + arquivo +
              QStringLiteral(
                  " não está nesta máquina; o backup deve ser restaurado na máquina servidora."));
    const QString copia = ArquivoRestaurando(arquivo);
    const QString anterior = ArquivoAnterior(arquivo, agora);
    const QString marca = ArquivoMarcaRestauracao(arquivo);
    db::ConnectionParams naCopia = banco;
    naCopia.database = prefixo + copia;

    // Another workstation would go on writing into the replaced file.
    auto semOutrasConexoes = [&] {
        c.open(banco);
        if (const int n = schema::OutrasConexoes(); n > 0)
            falha(QStringLiteral("há ") + QString::number(n) +
                  (n == 1 ? QStringLiteral(" outra conexão aberta")
                          : QStringLiteral(" outras conexões abertas")) +
                  QStringLiteral(
                      " com o banco de dados (outras estações ou ferramentas). Feche o sistema nas "
                      "outras estações e tente novamente."));
        c.close();
    };

    // Told at the next start should the restore be stopped half way; held while it runs.
    const auto semGravar = [&](int erro) {
        falhaComCausa(QStringLiteral("Não foi possível gravar na pasta do banco de dados %1.")
                          .arg(QFileInfo(arquivo).absolutePath()),
                      erro);
    };
    sys::FileLock emCurso(marca);
    if (!emCurso.tryLock()) {
        const int erro = errno;
        if (!QFileInfo::exists(marca)) semGravar(erro);
        falha(QStringLiteral(
            "outra restauração deste banco de dados está em andamento nesta máquina; aguarde o "
            "fim dela."));
    }
    {
        QFile f(marca);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write((arquivoBackup + QLatin1Char('\n') + anterior + QLatin1Char('\n')).toUtf8()) <
                0) {
            const int erro = errno;
            QFile::remove(marca);
            semGravar(erro);
        }
    }
    sys::syncFile(marca);
    sys::syncFolder(QFileInfo(arquivo).absolutePath());

    auto andamento = std::make_shared<Andamento>(Relato::Tarefa::Restauracao);
    qCInfo(lcSistema).noquote() << "Restauração do backup" << arquivoBackup << "em" << arquivo
                                << "iniciada";
    bool trocado = false;
    // The server's copy of the backup, when it needs one, goes whatever the end.
    QString lido = arquivoBackup;
    const auto semCopiaDoServidor = qScopeGuard([&] {
        if (lido == arquivoBackup) return;
        if (QFile::remove(lido))
            qCInfo(lcSistema).noquote() << "Apagada a cópia do backup no servidor" << lido;
        else if (QFileInfo::exists(lido))
            qCWarning(lcSistema).noquote()
                << "Não foi possível apagar a cópia do backup no servidor" << lido;
    });
    try {
        semOutrasConexoes();
        QFile::remove(copia);  // left by a restore that was stopped
        // An engine of this program reads the file as the clerk; a server, as its own user.
        if (!prefixo.isEmpty()) lido = BackupLegivelPeloServidor(arquivoBackup, arquivo);
        db::Services servicos(banco);
        servico(Relato::Tarefa::Restauracao, lido, [&] {
            // A restore given up on a hung server goes on there once the server does, holding
            // the new file's name until it ends: this one waits for it, a while.
            QElapsedTimer esperando;
            esperando.start();
            for (bool avisado = false;;) {
                try {
                    servicos.restore(lido, copia, true, relatado(andamento, progresso));
                    return;
                } catch (const db::Error& e) {
                    if (!db::objectInUse(e) || esperando.elapsed() > kEsperaRestauracaoAnterior)
                        throw;
                    if (!std::exchange(avisado, true))
                        qCInfo(lcSistema).noquote()
                            << "O servidor ainda termina uma restauração anterior em" << copia
                            << "; aguardando";
                }
                if (progresso)
                    progresso(QStringLiteral(
                        "Aguardando o servidor terminar uma restauração anterior..."));
                // The progress window keeps painting meanwhile; keys wait in the queue.
                if (QCoreApplication::instance()) {
                    QEventLoop pausa;
                    QTimer::singleShot(250, &pausa, &QEventLoop::quit);
                    pausa.exec(QEventLoop::ExcludeUserInputEvents);
                } else {
                    QThread::msleep(250);
                }
            }
        });
        // The engine drops what it restored from a damaged backup, not always saying so.
        if (!QFileInfo::exists(copia))
            falha(QStringLiteral(
                "o arquivo de backup está incompleto ou danificado; nada foi restaurado."));
        c.setForcedWrites(naCopia, true);
        semOutrasConexoes();
        if (progresso)
            progresso(QStringLiteral("Substituindo o banco de dados pelo restaurado..."));
        guardaAnterior(arquivo, anterior);
        sys::syncFile(copia);
        if (!sys::renameReplace(copia, arquivo))
            falha(QStringLiteral("não foi possível substituir ") + arquivo + QStringLiteral(": ") +
                  erroSistema());
        trocado = true;
        sys::syncFolder(QFileInfo(arquivo).absolutePath());
        // Checked in its place: the engine would keep knowing the file by its temporary name.
        c.open(banco);
        if (db::Query(QStringLiteral("SELECT COUNT(*) FROM versao")).scalar().toInt() < 1)
            falha(QStringLiteral("o arquivo restaurado não é um banco de dados do sistema."));
        // It holds the date of the backup before this one: the day of this one is the last.
        if (const QDate dia = DataDoBackup(arquivoBackup); !dia.isValid()) {
            qCWarning(lcSistema).noquote()
                << "O backup" << arquivoBackup
                << "não diz o dia em que foi feito: o banco restaurado fica com o dia que tinha";
        } else {
            try {
                db::transact(c, [&] {
                    if (TdmBackup::GetDataUltimoBackup() < dia) TdmBackup::SetDataUltimoBackup(dia);
                });
            } catch (const std::exception& e) {
                // Only the reminder's date is missing (a backup older than the table, upgraded
                // at the next start): the restore stands.
                core::RegistraFalha(lcSistema(), QStringLiteral("Dia do backup não gravado"), e);
            }
        }
        if (progresso) progresso(QStringLiteral("Atualizando as estatísticas dos índices..."));
        schema::AtualizaEstatisticasIndices();
    } catch (...) {
        c.close();
        if (trocado) {
            // The old database goes back under its name in one step.
            sys::renameReplace(anterior, arquivo);
            sys::syncFolder(QFileInfo(arquivo).absolutePath());
        } else {
            QFile::remove(copia);
            QFile::remove(anterior);  // a second name of the untouched database
        }
        QFile::remove(marca);
        const bool perdido = core::ServidorPerdido(std::current_exception());
        qCWarning(lcSistema).noquote()
            << "Restauração do backup" << arquivoBackup << "interrompida após"
            << andamento->tempo.elapsed() / 1000
            << "s, o banco de dados como estava; última linha do serviço:"
            << ultimaLinha(*andamento);
        // A server lost is not waited for twice: the connection opens again at its next use.
        if (!perdido) reabre(banco);
        throw;
    }
    QFile::remove(marca);
    sys::syncFolder(QFileInfo(arquivo).absolutePath());
    const qint64 tamanho = QFileInfo(arquivo).size();
    qCInfo(lcSistema).noquote()
        << QStringLiteral(
               "Restauração do backup %1 concluída: banco de dados de %2 (%3 bytes) em "
               "%4 s; o anterior ficou em %5")
               .arg(arquivoBackup, mb(tamanho))
               .arg(tamanho)
               .arg(andamento->tempo.elapsed() / 1000)
               .arg(anterior);
    return anterior;
}

QString RestauracaoInterrompida(const db::ConnectionParams& banco) {
    const QString arquivo = db::Services::caminhoLocal(banco.database);
    if (!QFileInfo::exists(arquivo)) return {};  // a server's database, not on this machine
    const QString marca = ArquivoMarcaRestauracao(arquivo), copia = ArquivoRestaurando(arquivo);
    const QString doServidor = ArquivoBackupDoServidor(arquivo);
    const bool marcada = QFileInfo::exists(marca);
    if (!marcada && !QFileInfo::exists(copia) && !QFileInfo::exists(doServidor)) return {};
    // Only an existing marker is locked: the lock would create it.
    std::optional<sys::FileLock> emCurso;
    if (marcada && !emCurso.emplace(marca).tryLock()) return {};  // running now, on this machine
    // The server's copy of the backup serves nothing once the restore stopped.
    if (QFileInfo::exists(doServidor) && QFile::remove(doServidor))
        qCInfo(lcSistema).noquote()
            << "Restauração interrompida: apagada a cópia do backup no servidor" << doServidor;
    if (!marcada && !QFileInfo::exists(copia)) return {};
    QString backup, anterior;
    if (marcada) {
        QFile f(marca);
        if (f.open(QIODevice::ReadOnly)) {
            const QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n');
            backup = linhas.value(0);
            anterior = linhas.value(1);
        }
    }
    // The swap consumed the restored file; until then the old database kept its name.
    const bool trocado = !anterior.isEmpty() && QFileInfo::exists(anterior) &&
                         !QFileInfo::exists(copia) && !mesmoArquivo(anterior, arquivo);
    QString texto;
    if (trocado) {
        texto = QStringLiteral(
                    "Uma restauração de backup foi interrompida logo depois de colocar o banco de "
                    "dados restaurado no lugar do anterior: o banco de dados em uso agora é o do "
                    "backup %1. O banco de dados de antes da restauração ficou guardado em %2. "
                    "Confira os dados; se algo estiver errado, restaure o backup de novo em "
                    "Utilitários->Restauração de Backup.")
                    .arg(backup, anterior);
        qCWarning(lcSistema).noquote() << "Restauração interrompida depois da troca: em uso o "
                                          "banco restaurado de"
                                       << backup << "; o anterior em" << anterior;
    } else {
        QStringList sobras;
        // The half-built database, and a second name (or a copy) of this one.
        for (const QString& a : {copia, anterior})
            if (!a.isEmpty() && QFileInfo::exists(a)) sobras << a;
        const QStringList ficaram = apaga(sobras);
        texto = QStringLiteral(
            "Uma restauração de backup foi interrompida antes de terminar: o banco de dados não "
            "foi alterado e continua como estava antes dela.");
        if (!ficaram.isEmpty())
            texto += QStringLiteral(" Apague o que ela deixou, que não serve para nada: %1.")
                         .arg(ficaram.join(QStringLiteral(", ")));
        else if (!sobras.isEmpty())
            texto += QStringLiteral(" O arquivo incompleto que ela deixou foi apagado.");
        texto += QStringLiteral(
            " Para restaurar o backup, faça a restauração de novo em Utilitários->Restauração de "
            "Backup.");
        qCWarning(lcSistema).noquote()
            << "Restauração interrompida antes da troca: o banco de dados como estava; apagado"
            << (sobras.isEmpty() ? QStringLiteral("nada") : sobras.join(QStringLiteral(", ")))
            << "; ficou"
            << (ficaram.isEmpty() ? QStringLiteral("nada") : ficaram.join(QStringLiteral(", ")));
    }
    if (marcada) QFile::remove(marca);
    return texto;
}

}  // namespace backup
