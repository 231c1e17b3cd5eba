/*
 * Gives the report tests common inputs and ways to look into a prepared report. The company header
 * is registered by the initializer of an inline variable, so it happens once per program however
 * many test files include this. Pages are counted from 0 in the lookups.
 */
#pragma once
#include <gtest/gtest.h>

#include <QString>

#include "core/RelatoriosCabecalho.h"
#include "platform/report/Engine.h"
#include "platform/report/Report.h"
#include "platform/report/RowSource.h"
#include "tests/support/QtPrint.h"

namespace test {

// The list layouts and receipts print the program's company header.
inline const bool companyHeaderRegistered = (RegistraCabecalhoEmpresa(), true);

// The source folder comes from the environment at run time; with the variable unset the path
// starts at "/tests".
inline QString layoutPath(const QString& name) {
    return qEnvironmentVariable("CORVANE_SOURCE_DIR") +
           QStringLiteral("/tests/platform/report/layouts/") + name + QStringLiteral(".xml");
}

// The company header row: five lines, or the logo when textoImagem is "I".
inline report::MemoryRowSource headerRows(const QStringList& lines,
                                          const QString& textoImagem = "T") {
    report::MemoryRowSource s({"TEXTOIMAGEM", "IMAGEM", "TEXTO1", "TEXTO2", "TEXTO3", "TEXTO4",
                               "TEXTO5", "LARGURAI", "ALTURAI", "ALINHAMENTO_IMAGEM"});
    std::vector<db::Value> row{textoImagem, QByteArray()};
    // Always five texts: two lines leave TEXTO3 to TEXTO5 empty, and a sixth line would be
    // dropped.
    for (int i = 0; i < 5; ++i) row.push_back(i < lines.size() ? lines[i] : QString());
    // Null width and height complete the row to ten values, in the order of the columns above.
    row.insert(row.end(), {db::Value(), db::Value(), QString("C")});
    s.append(row);
    return s;
}

// Texts of the items named `name` on a page.
inline QStringList textsOf(const report::PreparedReport& r, int page, const QString& name) {
    QStringList out;
    for (const report::Item* i : r.named(page, name)) out << i->text;
    return out;
}

// Throws instead of returning a null or arbitrary item, so a wrong layout ends the test with a
// message that counts pages from 1.
inline const report::Item& only(const report::PreparedReport& r, int page, const QString& name) {
    auto items = r.named(page, name);
    if (items.size() != 1)
        throw std::runtime_error(QString("expected one %1 on page %2, found %3")
                                     .arg(name)
                                     .arg(page + 1)
                                     .arg(items.size())
                                     .toStdString());
    return *items.front();
}

inline report::PrepareOptions fixedTime() {
    report::PrepareOptions o;
    o.now = QDateTime(QDate(2024, 3, 15), QTime(14, 30, 5));
    return o;
}

}  // namespace test
