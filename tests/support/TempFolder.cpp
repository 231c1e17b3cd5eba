/*
 * Puts files in the temporary folder; touch writes no bytes, so it empties a file already there.
 */
#include "tests/support/TempFolder.h"

#include <QFile>

namespace test {

void TempFolder::touch(const QString& name) const {
    write(name, {});
}

void TempFolder::write(const QString& name, const QByteArray& content) const {
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(content);
}

}  // namespace test
