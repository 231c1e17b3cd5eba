#pragma once
#include <QObject>
#include <QString>

namespace db {
class DataSet;
}

// The user-action log: one row of log_usuarios per completed action, tagged with the logged-in
// user and the server's date and time.
class TDmLogs : public QObject {
    Q_OBJECT
public:
    explicit TDmLogs(QObject* parent = nullptr);

    // Appends the text, upper-cased and cut to 200 characters, for AMB_IdUsuario. Writes
    // nothing while login is off ("N"). Opens no transaction: inside the caller's the row
    // commits or rolls back with it. Catches nothing.
    static void GeraLog(const QString& descricao);

    // The query of the log screen: ID_LOG, ID_USUARIO, DATA, HORA, DESCRICAO, LOGIN, NOME.
    db::DataSet* CdsLogs;
};

// The program's one log data module, made on first use and kept for the run.
TDmLogs& DmLogs();

inline void GeraLog(const QString& descricao) {
    TDmLogs::GeraLog(descricao);
}
