/*
 * Linux file-system steps meant to hold across processes and crashes: an flock tied to an open
 * descriptor, flushes, one-step renames and a private file write. tryLock opens the path once and
 * keeps the descriptor, so a later try reuses it. writePrivateFile chains several steps: temporary
 * file, fsync, renameReplace, syncFolder.
 */
#include "platform/sys/FileLock.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace sys {

FileLock::FileLock(const QString& path) : path_(path) {}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

bool FileLock::tryLock() {
    if (locked_) return true;
    if (fd_ < 0) {
        const QByteArray p = QFile::encodeName(path_);
        // A folder cannot be opened for writing, so it is locked through a read-only descriptor;
        // flock needs no write access.
        fd_ = QFileInfo(path_).isDir() ? ::open(p.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                       : ::open(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) return false;
    }
    int rc;
    // A busy lock leaves fd_ open and returns false; only an interrupting signal repeats the call.
    do rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    locked_ = rc == 0;
    return locked_;
}

void syncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void syncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool renameNoReplace(const QString& from, const QString& to) {
    const QByteArray f = QFile::encodeName(from), t = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Other errors, such as EEXIST for a taken name, are final.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the flag: a hard link fails on an existing name just the same.
    if (::link(f.constData(), t.constData()) != 0) return false;
    ::unlink(f.constData());
    return true;
}

bool renameReplace(const QString& from, const QString& to) {
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool writePrivateFile(const QString& path, const QByteArray& data) {
    const QString temp = path + QStringLiteral(".novo");
    const QByteArray t = QFile::encodeName(temp);
    ::unlink(t.constData());  // left by a write that was cut short; its mode is not trusted
    // Created with its mode: never readable by others, not even for an instant.
    const int fd = ::open(t.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    qint64 done = 0;
    // A write may take only part of the data; done carries on from there.
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    const bool ok = done == data.size() && ::fsync(fd) == 0;
    // close and unlink may change errno, so the value the caller is to see is saved first.
    const int err = errno;
    ::close(fd);
    if (!ok || !renameReplace(temp, path)) {
        const int e = ok ? errno : err;
        ::unlink(t.constData());
        errno = e;
        return false;
    }
    // Makes the rename itself last through a power cut.
    syncFolder(QFileInfo(path).absolutePath());
    return true;
}

}  // namespace sys
