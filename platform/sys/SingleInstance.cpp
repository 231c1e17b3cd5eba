#include "platform/sys/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>
#include <map>
#include <memory>
#include <thread>

#include "platform/sys/FileLock.h"

namespace sys {

namespace {

// Two locks: the copy's life, held until the process ends, as a named mutex that is never
// released would be; and its windows, let go as they close. The kernel lets both go when the
// process ends, so a crash leaves nothing that locks a later start out, whatever the files hold.
struct Held {
    std::unique_ptr<FileLock> vida, janelas;
};

std::map<QString, Held>& held() {
    static std::map<QString, Held> h;
    return h;
}

QString lockPath(const QString& name, const QString& suffix) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return QDir(folder).filePath(name + suffix);
}

}  // namespace

bool claimSingleInstance(const QString& name) {
    return claimSingleInstance(name, std::chrono::milliseconds(0), {}) == Claim::Claimed;
}

Claim claimSingleInstance(const QString& name, std::chrono::milliseconds espera,
                          const std::function<void()>& aguardando) {
    if (held().count(name)) return Claim::Open;
    // Held by a copy whose windows are open, or by another start waiting as this one would.
    auto janelas = std::make_unique<FileLock>(lockPath(name, QStringLiteral(".janelas.lock")));
    if (!janelas->tryLock()) return Claim::Open;
    auto vida = std::make_unique<FileLock>(lockPath(name, QStringLiteral(".lock")));
    const auto fim = std::chrono::steady_clock::now() + espera;
    while (!vida->tryLock()) {
        if (std::chrono::steady_clock::now() >= fim) return Claim::Leaving;
        if (aguardando) aguardando();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    held().emplace(name, Held{std::move(vida), std::move(janelas)});
    return Claim::Claimed;
}

void leavingSingleInstance(const QString& name) {
    const auto h = held().find(name);
    if (h != held().end()) h->second.janelas.reset();
}

}  // namespace sys
