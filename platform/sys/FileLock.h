#pragma once
#include <QString>

namespace sys {

// An advisory lock (flock) on a file or a folder, held while the object lives. The kernel drops
// it when the process dies, however it dies, so a crash never leaves it taken; what the file
// holds does not matter. A missing file is created (empty).
class FileLock {
public:
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock without waiting; false when another open file holds it.
    bool tryLock();
    bool isLocked() const { return locked_; }

private:
    QString path_;
    int fd_ = -1;
    bool locked_ = false;
};

// Durable file-system steps for writes that must survive a power cut.
// Flushes a file's data to disk.
void syncFile(const QString& path);
// Flushes a folder's entries (a rename or a new file in it) to disk.
void syncFolder(const QString& folder);
// Renames `from` to `to` in one step, failing (false, nothing changed) when `to` exists.
bool renameNoReplace(const QString& from, const QString& to);
// Renames `from` over `to` in one step. False with errno set on failure.
bool renameReplace(const QString& from, const QString& to);
// Writes `data` to `path` readable and writable by this user alone (mode 0600), whole or not at
// all: a file of that mode under another name, renamed over `path`. False with errno set on
// failure, `path` untouched.
bool writePrivateFile(const QString& path, const QByteArray& data);

}  // namespace sys
