#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace ui {

// Limits on pictures kept in the database (logos, the main-screen picture): a file larger than
// this, or a picture wider or taller than this, is refused before it is decoded, so a huge or
// hostile file cannot exhaust memory.
constexpr qint64 kMaximoBytesImagem = 16 * 1024 * 1024;
constexpr int kMaximoLadoImagem = 8000;

// The picture in `bytes`, or a null image when it is empty, broken, over the limits or not of
// `formato` (any format Qt reads when none is given).
QImage decodificaImagem(const QByteArray& bytes, const char* formato = nullptr);

// The bytes of a picture file, as they are, when the file is within the limits and decodes
// (as `formato` when given); nothing otherwise.
std::optional<QByteArray> leArquivoImagem(const QString& caminho, const char* formato = nullptr);

}  // namespace ui
