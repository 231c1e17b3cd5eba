/*
 * Upgrades a database by working on a restored copy and putting that copy in the original's place
 * at the end. Control runs from a count of other attachments through backup, restore, the step
 * chain on the copy and a second count to the rename. Connection::instance() is shared state: it
 * is closed, pointed at the copy and brought back to the original path, so callers must not hold
 * work on it across the call. The forced-writes check stands apart and reopens that same
 * connection.
 */
#include "core/schema/AtualizacaoSegura.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/schema/AtualizaBanco.h"
#include "core/schema/Progresso.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Services.h"
#include "platform/sys/FileLock.h"

namespace schema {
namespace {

// Only the last extension goes: "/dados/base.2020.fdb" gives "/dados/base.2020".
QString semExtensao(const QString& arquivo) {
    const QFileInfo f(arquivo);
    return f.absolutePath() + QLatin1Char('/') + f.completeBaseName();
}

QString textoCopia(const QString& backup) {
    return QStringLiteral(
               "Uma cópia do banco de dados feita antes da atualização está guardada em ") +
           backup + QLatin1Char('.');
}

// The text ends by saying the database was not altered, so it may be used only before the rename.
QString textoOutrasConexoes(int n) {
    return QStringLiteral("Não é possível atualizar o banco de dados agora: há ") +
           QString::number(n) +
           (n == 1 ? QStringLiteral(" outra conexão aberta com ele")
                   : QStringLiteral(" outras conexões abertas com ele")) +
           QStringLiteral(
               " (outras estações ou ferramentas). Feche o sistema nas outras estações e abra-o "
               "novamente nesta. O banco de dados não foi alterado.");
}

// Reopens the original database; a failure here is reported by the next statement.
void reabre(const db::ConnectionParams& p) {
    // Callers still have a message to show and false to return; an exception leaving here would
    // skip both.
    try {
        db::Connection::instance().open(p);
    } catch (const std::exception& e) {
        core::RegistraFalha(lcBanco(), QStringLiteral("Banco de dados original não reaberto"), e);
    }
}

}  // namespace

// The suffix follows the whole name, "base.fdb.atualizando", and the folder stays the same, so the
// final rename does not cross file systems.
QString ArquivoCopiaAtualizacao(const QString& arquivo) {
    return arquivo + QStringLiteral(".atualizando");
}

// For "/dados/base.fdb" at 2.1.0 this is "/dados/base-2.1.0.fbk"; a retry from the same version
// uses the same name.
QString ArquivoBackupAtualizacao(const QString& arquivo, const QString& versao) {
    return semExtensao(arquivo) + QLatin1Char('-') + versao + QStringLiteral(".fbk");
}

// Leaves out this connection and the engine's own system attachments; a null flag counts as an
// ordinary one. Zero means nobody else is attached.
int OutrasConexoes() {
    return int(
        db::Query(QStringLiteral("SELECT COUNT(*) FROM mon$attachments WHERE mon$attachment_id <>"
                                 " CURRENT_CONNECTION AND COALESCE(mon$system_flag, 0) = 0"))
            .scalar()
            .toInt());
}

bool GaranteEscritaForcada() {
    db::Connection& c = db::Connection::instance();
    try {
        if (c.forcedWrites()) return true;
        const db::ConnectionParams p = c.params();
        c.setForcedWrites(p, true);
        c.open(p);
        return true;
    } catch (const std::exception& e) {
        core::RegistraFalha(lcBanco(), QStringLiteral("Gravação forçada não ligada"), e);
        reabre(c.params());
        ExibeMensagem(
            QStringLiteral(
                "A gravação forçada (forced writes) do banco de dados está desligada e não foi "
                "possível ligá-la. Sem ela uma queda de energia pode corromper o banco de dados, "
                "por isso o sistema não será aberto. Mensagem de erro: ") +
            QString::fromUtf8(e.what()));
        return false;
    }
}

// Needs the connection open on entry, and must run on the machine that holds the database, since
// the file calls below use its local path.
bool AtualizaBancoDadosEmCopia(const QString& versaoBanco, const QString& versaoPrograma) {
    db::Connection& c = db::Connection::instance();
    const db::ConnectionParams original = c.params();
    const QString arquivo = db::Services::caminhoLocal(original.database);
    // Keeps what precedes the local path: "srv:/dados/b.fdb" has 16 characters and "/dados/b.fdb"
    // 12, so the first 4, "srv:", are put before the copy's path too.
    const QString prefixo = original.database.left(original.database.size() - arquivo.size());
    const QString copia = ArquivoCopiaAtualizacao(arquivo);
    const QString backup = ArquivoBackupAtualizacao(arquivo, versaoBanco);

    // The exits after the restore remove or rename the copy, so one found here means a run that
    // was cut off.
    if (QFileInfo::exists(copia))
        ExibeMensagem(QStringLiteral(
            "A atualização anterior do banco de dados foi interrompida antes de terminar. O banco "
            "de "
            "dados não foi alterado por ela e a atualização será feita novamente agora."));
    if (const int n = OutrasConexoes(); n > 0) {
        ExibeMensagem(textoOutrasConexoes(n));
        return false;
    }

    db::ConnectionParams naCopia = original;
    naCopia.database = prefixo + copia;
    c.close();
    try {
        db::Services servicos(original);
        InformaProgresso(QStringLiteral("Copiando o banco de dados antes da atualização..."));
        servicos.backup(arquivo, backup, InformaProgresso);
        servicos.restore(backup, copia, true, InformaProgresso);
        c.setForcedWrites(naCopia, true);
        c.open(naCopia);
        // The chain takes no connection argument, hence the shared one is opened on the copy
        // first. In the default interactive mode a failed step has already shown its own message;
        // the one below adds the database's state and the backup's place.
        const bool completa = AtualizaBancoDados(versaoBanco, versaoPrograma);
        c.close();
        if (!completa) {
            QFile::remove(copia);
            reabre(original);
            ExibeMensagem(
                QStringLiteral("O banco de dados não foi alterado e continua na versão ") +
                versaoBanco + QStringLiteral(". ") + textoCopia(backup));
            return false;
        }
        // A workstation that attached meanwhile would go on writing into the replaced file.
        c.open(original);
        // The first count says nothing about the time spent on the copy. Counting needs an
        // attachment to the original, so it is reopened just for this.
        if (const int n = OutrasConexoes(); n > 0) {
            c.close();
            QFile::remove(copia);
            reabre(original);
            ExibeMensagem(textoOutrasConexoes(n));
            return false;
        }
        // Our own attachment must be gone before the file under it is replaced.
        c.close();
        InformaProgresso(QStringLiteral("Substituindo o banco de dados pelo atualizado..."));
        // The copy's contents reach the disk before the rename, or a power cut could leave the
        // real name on an incomplete file; syncing the folder afterwards makes the rename itself
        // last.
        sys::syncFile(copia);
        if (!sys::renameReplace(copia, arquivo))
            throw std::runtime_error(
                qPrintable(QStringLiteral("não foi possível substituir ") + arquivo +
                           QStringLiteral(" pela cópia atualizada ") + copia +
                           QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno))));
        sys::syncFolder(QFileInfo(arquivo).absolutePath());
        c.open(original);
        return true;
    } catch (const std::exception& e) {
        core::RegistraFalha(lcBanco(), QStringLiteral("Atualização do banco de dados desfeita"), e);
        c.close();
        QFile::remove(copia);
        reabre(original);
        ExibeMensagem(
            QStringLiteral("Não foi possível atualizar o banco de dados, mensagem de erro: ") +
            QString::fromUtf8(e.what()) +
            QStringLiteral("\nO banco de dados não foi alterado e continua na versão ") +
            versaoBanco + QStringLiteral(". ") +
            (QFileInfo::exists(backup) ? textoCopia(backup) : QString()));
        // The failure may have come before the backup was written, so its path is mentioned only
        // when the file exists.
        return false;
    }
}

}  // namespace schema
