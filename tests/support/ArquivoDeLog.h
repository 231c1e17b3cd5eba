#pragma once
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/sys/LogFile.h"

namespace test {

// The program's corvane.log, written in a folder of its own while the object lives.
class ArquivoDeLog {
public:
    ArquivoDeLog() { sys::startLogFile(pasta_.path()); }
    ~ArquivoDeLog() { sys::stopLogFile(); }
    ArquivoDeLog(const ArquivoDeLog&) = delete;
    ArquivoDeLog& operator=(const ArquivoDeLog&) = delete;

    // The lines written so far that hold `trecho`.
    QStringList linhas(const QString& trecho) const {
        QFile f(pasta_.filePath(QStringLiteral("corvane.log")));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(u'\n').filter(trecho);
    }

private:
    QTemporaryDir pasta_;
};

}  // namespace test
