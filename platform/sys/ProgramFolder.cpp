#include "platform/sys/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <algorithm>

namespace sys {

namespace {

QMutex& overrideMutex() {
    static QMutex m;
    return m;
}

QString& overridePath() {
    static QString p;
    return p;
}

QString withoutTrailingSeparator(QString path) {
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

QString executableFolder() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    // Before the application object exists (tools, early start-up).
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    return exe.symLinkTarget().isEmpty() ? QDir::currentPath()
                                         : QFileInfo(exe.symLinkTarget()).absolutePath();
}

}  // namespace

QString programFolder() {
    {
        QMutexLocker lock(&overrideMutex());
        if (!overridePath().isEmpty()) return overridePath();
    }
    const QString home = qEnvironmentVariable("CORVANE_HOME");
    if (!home.isEmpty()) return withoutTrailingSeparator(QDir::fromNativeSeparators(home));
    return withoutTrailingSeparator(executableFolder());
}

void setProgramFolder(const QString& path) {
    QMutexLocker lock(&overrideMutex());
    overridePath() = withoutTrailingSeparator(QDir::fromNativeSeparators(path));
}

QString findFile(const QString& folder, const QString& name) {
    const QString given = folder + QLatin1Char('/') + name;
    // A name with a folder part is looked up as given: only the last part is matched freely.
    if (name.contains(QLatin1Char('/'))) return given;
    QStringList matches;
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) matches.append(entry);
    if (matches.isEmpty()) return given;
    // Two names differing only in case: every caller must land on the same one.
    return folder + QLatin1Char('/') + *std::min_element(matches.cbegin(), matches.cend());
}

bool fileExists(const QString& folder, const QString& name) {
    return QFileInfo::exists(findFile(folder, name));
}

QString programFile(const QString& name) {
    return findFile(programFolder(), name);
}

}  // namespace sys
