#include "shell/Backup.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/Log.h"
#include "core/schema/AtualizacaoSegura.h"
#include "core/schema/IndicesConsulta.h"
#include "platform/db/ErrorCause.h"
#include "platform/db/Query.h"
#include "platform/db/Services.h"
#include "platform/sys/FileLock.h"

namespace backup {
namespace {

[[noreturn]] void falha(const QString& texto) {
    throw std::runtime_error(texto.toStdString());
}

QString erroSistema() {
    return QString::fromLocal8Bit(strerror(errno));
}

// The half-written file until the backup ends; then renamed over the chosen name.
QString arquivoParcial(const QString& destino) {
    return destino + QStringLiteral(".parcial");
}

void substitui(const QString& de, const QString& para) {
    sys::syncFile(de);
    if (!sys::renameReplace(de, para))
        falha(QStringLiteral("não foi possível gravar ") + para + QStringLiteral(": ") +
              erroSistema());
    sys::syncFolder(QFileInfo(para).absolutePath());
}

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

// The engine's backup tool reports in English: the causes a user can act on become a sentence
// naming the file the user chose; any other keeps the engine's words after a Portuguese lead.
template <typename F>
void servico(const QString& arquivoBackup, F&& f) {
    try {
        f();
    } catch (const db::Error& e) {
        // Thrown again in Portuguese, the engine's words kept; the window logs it.
        const QString causa = db::backupCauseText(e);
        if (!causa.isEmpty()) falha(causa + QStringLiteral(" Arquivo: ") + arquivoBackup);
        const QString banco = db::causeText(db::causeOf(e));
        falha((banco.isEmpty() ? QStringLiteral("O serviço de backup do banco de dados recusou a "
                                                "operação.")
                               : banco) +
              QStringLiteral(" Mensagem do banco de dados: ") + QString::fromUtf8(e.what()));
    }
}

// The tool's lines go to the log as they came; the user is told their phase.
Progresso relatado(Relato::Tarefa tarefa, const Progresso& progresso) {
    return [relato = std::make_shared<Relato>(tarefa), tarefa, progresso](const QString& linha) {
        qCInfo(lcSistema).noquote()
            << (tarefa == Relato::Tarefa::Backup ? QStringLiteral("backup:")
                                                 : QStringLiteral("restauração:"))
            << linha.trimmed();
        if (progresso) progresso(relato->traduz(linha));
    };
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

void FazBackup(const db::ConnectionParams& banco, const QString& destino,
               const Progresso& progresso) {
    const QString parcial = arquivoParcial(destino);
    QFile::remove(parcial);
    db::Services servicos(banco);
    const QString arquivo = db::Services::caminhoLocal(banco.database);
    try {
        if (db::Services::host(banco.database).isEmpty()) {
            servico(destino, [&] {
                servicos.backup(arquivo, parcial, relatado(Relato::Tarefa::Backup, progresso));
            });
        } else {
            QFile saida(parcial);
            if (!saida.open(QIODevice::WriteOnly))
                falha(QStringLiteral("não foi possível criar ") + parcial + QStringLiteral(": ") +
                      saida.errorString());
            qint64 total = 0, avisado = 0;
            servico(destino, [&] {
                servicos.backupFluxo(arquivo, [&](const char* dados, qint64 tamanho) {
                    if (saida.write(dados, tamanho) != tamanho)
                        falha(QStringLiteral("não foi possível gravar ") + parcial +
                              QStringLiteral(": ") + saida.errorString());
                    total += tamanho;
                    if (progresso && total - avisado >= (1 << 20)) {
                        avisado = total;
                        progresso(QStringLiteral("Recebendo o backup do servidor: %1 MB")
                                      .arg(total >> 20));
                    }
                });
            });
            if (!saida.flush()) falha(saida.errorString());
            saida.close();
        }
        substitui(parcial, destino);
    } catch (...) {
        QFile::remove(parcial);
        throw;
    }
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

    bool trocado = false;
    try {
        semOutrasConexoes();
        QFile::remove(copia);  // left by a restore that was stopped
        db::Services servicos(banco);
        servico(arquivoBackup, [&] {
            servicos.restore(arquivoBackup, copia, true,
                             relatado(Relato::Tarefa::Restauracao, progresso));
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
        reabre(banco);
        throw;
    }
    return anterior;
}

}  // namespace backup
