#pragma once
#include <QString>

#include "platform/db/Connection.h"
#include "tests/support/TempFolder.h"

namespace test {

// A database with the program's schema, corvane.fdb in a temporary program folder, with the
// process connection open on it while the object lives. It is a copy of a template that is
// built once, the first time a test asks for it after the schema code changed, and kept in the
// build folder; copying costs a millisecond where building costs seconds.
class SchemaDatabase {
public:
    enum class Nivel {
        Base,  // the base script only: a 1.0.0 database, as shipped before any upgrade
        Atual  // the base script and the whole upgrade chain: a fresh database of today
    };

    explicit SchemaDatabase(Nivel nivel = Nivel::Atual);
    ~SchemaDatabase();
    SchemaDatabase(const SchemaDatabase&) = delete;
    SchemaDatabase& operator=(const SchemaDatabase&) = delete;

    const TempFolder& folder() const { return folder_; }
    QString path() const { return folder_.file(QStringLiteral("corvane.fdb")); }
    db::ConnectionParams params() const;

    // The template's file, building it first when needed.
    static QString modelo(Nivel nivel);

private:
    TempFolder folder_;
};

}  // namespace test
