#include "platform/sys/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>
#include <map>
#include <memory>

#include "platform/sys/FileLock.h"

namespace sys {

bool claimSingleInstance(const QString& name) {
    // Held for the life of the process, as a named mutex that is never released would be. The
    // kernel lets it go when the process ends, so a crash leaves nothing that locks a later start
    // out, whatever the file holds.
    static std::map<QString, std::unique_ptr<FileLock>> held;
    if (held.count(name)) return false;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    auto lock = std::make_unique<FileLock>(QDir(folder).filePath(name + QStringLiteral(".lock")));
    if (!lock->tryLock()) return false;
    held.emplace(name, std::move(lock));
    return true;
}

}  // namespace sys
