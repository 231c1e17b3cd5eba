// The child process of the restore crash test, killed from outside.
//   corvane-filho-restaura BANCO BACKUP   restores BACKUP over the embedded database BANCO
// Prints "P <line>" for each line of the restore's report, flushed at once, so that the parent
// can kill it at a chosen line; exits 0 once the restored database took the old one's place.
#include <QCoreApplication>
#include <cstdio>

#include "platform/db/Connection.h"
#include "shell/Backup.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    db::ConnectionParams p;
    p.database = QString::fromLocal8Bit(argv[1]);
    p.password = QStringLiteral("masterkey");
    try {
        db::Connection::instance().open(p);
        backup::Restaura(p, QString::fromLocal8Bit(argv[2]), [](const QString& l) {
            std::printf("P %s\n", l.simplified().toUtf8().constData());
            std::fflush(stdout);
        });
    } catch (const std::exception& e) {
        std::printf("E %s\n", e.what());
        return 1;
    }
    db::Connection::instance().close();
    return 0;
}
