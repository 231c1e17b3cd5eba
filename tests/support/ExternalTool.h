#pragma once
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace test {

// True when the program is on the PATH.
bool toolInstalled(const QString& program);
// The program's standard output (it gets 30 seconds); empty when it could not run.
QByteArray runTool(const QString& program, const QStringList& args);

}  // namespace test

// First thing in a test that reads its output through an outside program (pdfinfo, pdftotext,
// unzip): without the program the test is skipped with a message, not failed.
#define REQUIRE_TOOL(program)                          \
    if (!test::toolInstalled(QStringLiteral(program))) \
    GTEST_SKIP() << program << " is not installed (Debian packages poppler-utils, unzip)"
