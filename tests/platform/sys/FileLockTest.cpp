#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/sys/FileLock.h"
#include "platform/sys/SingleInstance.h"

namespace {

// Another process holding the lock on `path` until it is killed.
struct OutroProcesso {
    explicit OutroProcesso(const QString& path) {
        const QByteArray caminho = QFile::encodeName(path);
        int canal[2];
        if (::pipe(canal) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            const int fd = ::open(caminho.constData(), O_RDWR | O_CREAT, 0600);
            if (fd >= 0 && ::flock(fd, LOCK_EX) == 0) (void)!::write(canal[1], "1", 1);
            for (;;) ::pause();
        }
        char c;
        ::close(canal[1]);
        (void)!::read(canal[0], &c, 1);  // the lock is taken
        ::close(canal[0]);
    }
    void mata() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ~OutroProcesso() { mata(); }
    pid_t pid = -1;
};

// Whatever a crash left in the lock file (nothing, garbage, a dead process id) locks nobody
// out; a live holder does, until the kernel drops its lock as it dies.
TEST(FileLock, ContentNeverLocksOutOnlyALiveHolderDoes) {
    QTemporaryDir dir;
    const QString lock = dir.filePath(QStringLiteral("x.lock"));
    for (const QByteArray& conteudo :
         {QByteArray(), QByteArray("\x00\xff lixo\n", 8), QByteArray("999999\n")}) {
        QFile f(lock);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
        f.close();
        sys::FileLock l(lock);
        EXPECT_TRUE(l.tryLock());
    }

    OutroProcesso outro(lock);
    {
        sys::FileLock l(lock);
        EXPECT_FALSE(l.tryLock());
    }
    outro.mata();
    sys::FileLock l(lock);
    EXPECT_TRUE(l.tryLock());
    sys::FileLock segundo(lock);  // another open file of this process
    EXPECT_FALSE(segundo.tryLock());
}

TEST(SingleInstance, StaleLockFileOfACrashDoesNotStopTheStart) {
    QTemporaryDir runtime;
    QFile(runtime.path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const QString nome = QStringLiteral("corvane-teste-trava");
    QFile f(runtime.filePath(nome + QStringLiteral(".lock")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("lixo");
    f.close();
    {
        OutroProcesso outro(f.fileName());
        EXPECT_FALSE(sys::claimSingleInstance(nome));  // a running copy holds it
    }                                                  // ... and was killed
    EXPECT_TRUE(sys::claimSingleInstance(nome));
    EXPECT_FALSE(sys::claimSingleInstance(nome));  // this copy already holds it
    qunsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
