#include "core/schema/CriaBanco.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <stdexcept>

#include "core/Log.h"
#include "core/schema/AtualizaBanco.h"
#include "core/schema/Progresso.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/sys/FileLock.h"
#include "platform/sys/ProgramFolder.h"

namespace schema {
namespace {

QString leRecurso(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("Script do banco de dados não encontrado: " +
                                 caminho.toStdString());
    return QString::fromUtf8(f.readAll());
}

// Statements end with ";" at the end of a line; whole-line "--" comments are skipped.
void separaComandos(const QString& texto, QStringList& comandos) {
    QString atual;
    for (const QString& linha : texto.split(QLatin1Char('\n'))) {
        const QString t = linha.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1String("--"))) continue;
        if (!atual.isEmpty()) atual += QLatin1Char('\n');
        if (t.endsWith(QLatin1Char(';'))) {
            atual += linha.trimmed().chopped(1);
            comandos << atual;
            atual.clear();
        } else {
            atual += linha;
        }
    }
    if (!atual.trimmed().isEmpty())
        throw std::runtime_error("Comando sem \";\" no fim do script do banco de dados.");
}

// Restores the program folder when creation ends, however it ends.
class PastaTemporaria {
public:
    PastaTemporaria() : anterior_(sys::programFolder()) {
        if (!dir_.isValid()) throw std::runtime_error("Não foi possível criar a pasta temporária.");
        sys::setProgramFolder(dir_.path());
    }
    ~PastaTemporaria() { sys::setProgramFolder(anterior_); }

private:
    QString anterior_;
    QTemporaryDir dir_;
};

[[noreturn]] void recusa(const QString& motivo) {
    throw std::runtime_error(motivo.toStdString());
}

// A file of our own made and removed: the one test of writing that holds for every user, root
// included, and every file system, read-only mounts included.
bool gravavel(const QString& pasta) {
    QTemporaryFile teste(QDir(pasta).filePath(QStringLiteral(".corvane-XXXXXX")));
    return teste.open();
}

// The folder must take a new file before anything is tried there.
void conferePasta(const QString& caminho) {
    if (caminho.trimmed().isEmpty())
        recusa(
            QStringLiteral("O caminho do banco de dados está vazio: informe o arquivo a criar."));
    const QString pasta = QFileInfo(caminho).absolutePath();
    const QFileInfo info(pasta);
    if (!info.exists()) recusa(QStringLiteral("A pasta %1 não existe.").arg(pasta));
    if (!info.isDir()) recusa(QStringLiteral("%1 não é uma pasta.").arg(pasta));
    if (!gravavel(pasta))
        recusa(QStringLiteral("Sem permissão para gravar na pasta %1.").arg(pasta));
}

}  // namespace

QStringList ComandosScriptBase() {
    QStringList comandos;
    const QDir pasta(QStringLiteral(":/schema"));
    for (const QString& nome : pasta.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        separaComandos(leRecurso(pasta.filePath(nome)), comandos);
    return comandos;
}

void ExecutaScriptBase() {
    // Each statement commits on its own: a table must exist before rows go into it.
    const db::StandaloneWrites cadaUm;
    for (const QString& comando : ComandosScriptBase()) {
        InformaProgresso(comando.left(60));
        db::Query::execute(comando);
    }
}

QString ArquivoEmCriacao(const QString& caminho) {
    return caminho + QStringLiteral(".criando");
}

void CriaBancoDados(const QString& caminho, const QString& versaoPrograma, bool forcedWrites) {
    conferePasta(caminho);
    const QFileInfo destino(caminho);
    // One creation per folder at a time; the kernel drops the lock if this process dies.
    sys::FileLock trava(destino.absolutePath());
    if (!trava.tryLock())
        throw std::runtime_error("Outra criação de banco de dados está em andamento na pasta " +
                                 destino.absolutePath().toStdString() + ".");
    if (destino.exists()) throw std::runtime_error("O arquivo já existe: " + caminho.toStdString());

    // Built under another name and renamed into place only when whole: a crash at any moment
    // leaves either no database or a complete one, never a half-built file under the real name.
    const QString temporario = ArquivoEmCriacao(caminho);
    QFile::remove(temporario);  // left by a creation that was killed
    db::Connection& c = db::Connection::instance();
    db::ConnectionParams p;
    p.database = temporario;
    p.password = qEnvironmentVariable("ISC_PASSWORD");
    // Built without flushing each commit to disk (a few seconds instead of a minute); the
    // database gets the forced writes it was asked for once it is complete.
    try {
        try {
            c.createDatabase(p, false);
        } catch (const std::exception& e) {
            // The engine's words name the file by its building name: the log keeps them.
            const QString motivo =
                QStringLiteral("Não foi possível criar o arquivo do banco de dados na pasta %1.")
                    .arg(destino.absolutePath());
            core::RegistraFalha(lcBanco(), motivo, e);
            recusa(motivo);
        }
        {
            PastaTemporaria pasta;
            InformaProgresso(QStringLiteral("script base"));
            ExecutaScriptBase();
            AtualizaBancoDados(QLatin1String(VersaoBase), versaoPrograma, Modo::Estrito);
        }
        c.close();
        if (forcedWrites) c.setForcedWrites(p, true);
        sys::syncFile(temporario);
        InformaProgresso(QStringLiteral("renomeia"));
        if (!sys::renameNoReplace(temporario, caminho)) {
            if (QFileInfo::exists(caminho))
                throw std::runtime_error("O arquivo já existe: " + caminho.toStdString());
            throw std::runtime_error("Não foi possível dar ao banco de dados o nome " +
                                     caminho.toStdString() + ".");
        }
        sys::syncFolder(destino.absolutePath());
    } catch (...) {
        c.close();
        QFile::remove(temporario);
        throw;
    }
}

}  // namespace schema
