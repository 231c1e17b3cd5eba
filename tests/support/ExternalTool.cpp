/*
 * Finds outside programs on the PATH and runs them synchronously, so the calling test blocks until
 * the program ends or its wait runs out.
 */
#include "tests/support/ExternalTool.h"

#include <QProcess>
#include <QStandardPaths>

namespace test {

bool toolInstalled(const QString& program) {
    return !QStandardPaths::findExecutable(program).isEmpty();
}

QByteArray runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

}  // namespace test
