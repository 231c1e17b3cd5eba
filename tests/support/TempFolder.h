#pragma once
#include <QString>
#include <QTemporaryDir>

#include "platform/sys/ProgramFolder.h"

namespace test {

// A temporary program folder for one test: set as the program's folder while it lives.
class TempFolder {
public:
    TempFolder() { sys::setProgramFolder(dir_.path()); }
    ~TempFolder() { sys::setProgramFolder({}); }
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    void touch(const QString& name) const;
    void write(const QString& name, const QByteArray& content) const;

private:
    QTemporaryDir dir_;
};

}  // namespace test
