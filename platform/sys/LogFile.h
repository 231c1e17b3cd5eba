#pragma once
#include <QString>
#include <QtGlobal>

namespace sys {

// The program's log: every Qt log message (qCWarning, qCInfo, ...) from the moment it starts
// goes to `folder`/corvane.log as one dated line, and on to standard error as before. When the
// file passes `maxBytes` it becomes corvane.log.1 (the older ones move up, the one past
// `files` - 1 is dropped), so the log never holds more than `files` files. A fatal signal or an
// uncaught exception leaves its last words there before the program ends.
void startLogFile(const QString& folder, qint64 maxBytes = 1 << 20, int files = 5);
// Back to standard error alone; the file is closed.
void stopLogFile();
// The file being written, empty when none is.
QString logFilePath();
// A secret (a password) written nowhere: every line that would hold it holds "***" instead.
// Lines naming a password ("password=...", "senha: ...") are masked as well.
void addLogSecret(const QString& secret);
// The running program's build id and the address it was loaded at ("build-id 1f0c...; carregado
// em 0x55d0..."): with the same build, addr2line turns a crash's stack addresses into functions.
QString programImage();

}  // namespace sys
