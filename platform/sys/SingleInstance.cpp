#include "platform/sys/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <map>
#include <memory>

namespace sys {

bool claimSingleInstance(const QString& name) {
    // Held for the life of the process, as a named mutex that is never released would be.
    static std::map<QString, std::unique_ptr<QLockFile>> held;
    if (held.count(name)) return false;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(name + QStringLiteral(".lock")));
    lock->setStaleLockTime(0);  // only a dead holder's lock is stale, never an old live one
    if (!lock->tryLock(0)) return false;
    held.emplace(name, std::move(lock));
    return true;
}

}  // namespace sys
