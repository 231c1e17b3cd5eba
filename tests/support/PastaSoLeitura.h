#pragma once
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

namespace test {

// A folder where no file can be created (a read-only share): read-only for a user,
// also immutable for root, whom permissions do not stop. Empty when the system allows neither.
class PastaSoLeitura {
public:
    PastaSoLeitura() {
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0555);
        if (!gravavel()) return;
        fd_ = ::open(QFile::encodeName(dir_.path()).constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
    }
    ~PastaSoLeitura() {
        int flags = 0;
        if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        if (fd_ >= 0) ::close(fd_);
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
    }
    QString path() const { return gravavel() ? QString() : dir_.path(); }

private:
    bool gravavel() const {
        QFile f(dir_.filePath(QStringLiteral("teste")));
        if (!f.open(QIODevice::WriteOnly)) return false;
        f.remove();
        return true;
    }
    QTemporaryDir dir_;
    int fd_ = -1;
};

}  // namespace test
