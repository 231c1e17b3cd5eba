/*
 * Asks Qt about the TLS library it loaded and finds that library's folder in the process's own
 * memory map.
 */
#include "platform/sys/EstadoTls.h"

#include <QFile>
#include <QFileInfo>
#include <QSslSocket>

namespace sys {
namespace {

// The file the loaded library came from, as the process maps it.
QString pastaBibliotecaSsl() {
    QFile mapas(QStringLiteral("/proc/self/maps"));
    if (!mapas.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& linha : mapas.readAll().split('\n')) {
        // A map line names its file from the first slash on; anonymous mappings have none.
        const int barra = linha.indexOf('/');
        if (barra < 0) continue;
        const QString caminho = QString::fromLocal8Bit(linha.mid(barra));
        if (QFileInfo(caminho).fileName().startsWith(QLatin1String("libssl.so")))
            return QFileInfo(caminho).absolutePath() + QLatin1Char('/');
    }
    return {};
}

}  // namespace

EstadoTls estadoTls() {
    EstadoTls e;
    // Makes Qt load the library, so it comes before the map is read.
    e.carregado = QSslSocket::supportsSsl();
    if (!e.carregado) return e;
    e.versao = QSslSocket::sslLibraryVersionString();
    e.tls12 = QSslSocket::isProtocolSupported(QSsl::TlsV1_2);
    e.pasta = pastaBibliotecaSsl();
    return e;
}

}  // namespace sys
