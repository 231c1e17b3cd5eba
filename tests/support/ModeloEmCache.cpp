#include "tests/support/ModeloEmCache.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <stdexcept>

namespace test {
namespace {

QString pastaModelos() {
#ifdef CORVANE_BINARY_DIR
    return QStringLiteral(CORVANE_BINARY_DIR "/schema-templates");
#else
    return QDir::temp().filePath(QStringLiteral("corvane-schema-templates"));
#endif
}

}  // namespace

QString modeloEmCache(const QString& nome, const std::function<void(const QString&)>& constroi) {
    const QDir pasta(pastaModelos());
    pasta.mkpath(QStringLiteral("."));
    const QString caminho = pasta.filePath(nome);
    if (QFile::exists(caminho)) return caminho;

    // Parallel test processes wait for the one that builds; a half-built file never gets the
    // final name, so a process killed while building leaves nothing that looks finished.
    QLockFile trava(pasta.filePath(QStringLiteral("modelos.lock")));
    trava.setStaleLockTime(10 * 60 * 1000);
    if (!trava.lock()) throw std::runtime_error("Não foi possível travar a pasta dos modelos.");
    if (!QFile::exists(caminho)) {
        const QString temporario = caminho + QStringLiteral(".tmp");
        QFile::remove(temporario);
        constroi(temporario);
        if (!QFile::rename(temporario, caminho))
            throw std::runtime_error("Não foi possível gravar o modelo do banco de dados.");
    }
    return caminho;
}

}  // namespace test
