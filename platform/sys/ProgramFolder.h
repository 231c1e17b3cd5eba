#pragma once
#include <QString>

namespace sys {

// The program's folder: CORVANE_HOME when set, else the executable's folder. No trailing separator.
QString programFolder();
// Tests and tools point it elsewhere; an empty path restores the default.
void setProgramFolder(const QString& path);

// The path of `name` inside `folder`, matching the file name without regard to case; when no
// file matches, the path with `name` as given (so a writer creates it under that name).
QString findFile(const QString& folder, const QString& name);
bool fileExists(const QString& folder, const QString& name);
// findFile(programFolder(), name)
QString programFile(const QString& name);

}  // namespace sys
