/*
 * Decodes pictures under fixed byte and side limits; a file's bytes go through the same decoding
 * only as a test and are handed back undecoded.
 */
#include "platform/ui/Imagens.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace ui {

QImage decodificaImagem(const QByteArray& bytes, const char* formato) {
    if (bytes.isEmpty() || bytes.size() > kMaximoBytesImagem) return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader leitor(&buffer, formato ? QByteArray(formato) : QByteArray());
    if (formato && leitor.format().compare(formato, Qt::CaseInsensitive) != 0) return {};
    // The size comes from the header: a picture claiming huge sides is refused unread.
    const QSize tamanho = leitor.size();
    if (!tamanho.isValid() || tamanho.width() > kMaximoLadoImagem ||
        tamanho.height() > kMaximoLadoImagem)
        return {};
    // At 4 bytes a pixel, 8000 x 8000 is 256,000,000 bytes, which the integer division cuts to 244
    // MB; the added 1 leaves room for a picture of the largest size allowed.
    leitor.setAllocationLimit(int(4LL * kMaximoLadoImagem * kMaximoLadoImagem / (1024 * 1024)) + 1);
    QImage imagem;
    if (!leitor.read(&imagem)) return {};
    return imagem;
}

std::optional<QByteArray> leArquivoImagem(const QString& caminho, const char* formato) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly) || arquivo.size() > kMaximoBytesImagem) return {};
    // One byte past the limit: a file that grew after the size check comes out too long, and
    // decodificaImagem refuses it.
    const QByteArray bytes = arquivo.read(kMaximoBytesImagem + 1);
    if (decodificaImagem(bytes, formato).isNull()) return {};
    return bytes;
}

}  // namespace ui
