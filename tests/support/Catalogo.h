#pragma once
#include <QString>
#include <QStringList>

namespace test {

// The open database's catalog (tables, columns, keys, indices, routines), its settings rows and
// the administrator's permissions as one sorted text; engine-made names are folded.
QString catalogo();

// A line diff of two texts with two lines of context, for a failure message.
QString diferencas(const QStringList& a, const QStringList& b);

}  // namespace test
