#pragma once
#include <QFile>
#include <cstring>

namespace test {

// A line of /proc/self/status in MB ("VmHWM:" the peak, "VmRSS:" what is resident now).
inline double statusMb(const char* chave) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(chave))
            return l.mid(int(strlen(chave))).trimmed().split(' ')[0].toDouble() / 1024;
    return 0;
}

}  // namespace test
