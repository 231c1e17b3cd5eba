#pragma once
#include <QObject>
#include <QString>
#include <source_location>

namespace db {
class Connection;
class DataSet;
}  // namespace db

// The user-action log: one row of log_usuarios per completed action, tagged with the logged-in
// user and the server's date and time.
class TDmLogs : public QObject {
    Q_OBJECT
public:
    explicit TDmLogs(QObject* parent = nullptr);

    // Appends the text, upper-cased and cut to 200 characters, for AMB_IdUsuario. Writes
    // nothing while login is off ("N"). Runs in the caller's save (db::transact), the row
    // committed or rolled back with it; `onde`, the caller, is named when there is none.
    // Catches nothing.
    static void GeraLog(const QString& descricao, db::Connection& c,
                        std::source_location onde = std::source_location::current());

    // The query of the log screen: ID_LOG, ID_USUARIO, DATA, HORA, DESCRICAO, LOGIN, NOME.
    db::DataSet* CdsLogs;
};

// The program's one log data module, made on first use and kept for the run.
TDmLogs& DmLogs();

void GeraLog(const QString& descricao, std::source_location onde = std::source_location::current());
// The same, for a writer that runs on `c`.
inline void GeraLog(const QString& descricao, db::Connection& c,
                    std::source_location onde = std::source_location::current()) {
    TDmLogs::GeraLog(descricao, c, onde);
}
