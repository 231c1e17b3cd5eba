#pragma once
#include <QString>

#include "platform/db/Connection.h"

// The one connection of the program and how it is configured in each installation mode.
class TdmConexao {
public:
    static TdmConexao& instancia();
    db::Connection& Conexao = db::Connection::instance();

    // Closes the connection and opens it on `pasta` + "/corvane.fdb" with the program's
    // parameter set. `commitRetain` as the database-folder dialog asks.
    void Conecta(const QString& pasta, bool commitRetain);
    // The same with the password typed in the database-folder dialog.
    void Conecta(const QString& pasta, bool commitRetain, const QString& senha);
    // What Conecta opens: read on the GUI thread, so another thread may open the connection.
    static db::ConnectionParams Parametros(const QString& pasta, bool commitRetain);
    static db::ConnectionParams Parametros(const QString& pasta, bool commitRetain,
                                           const QString& senha);

    // The file name the engine is given for a database folder ("host:/path" reaches a server).
    static QString CaminhoBanco(const QString& pasta);
    // The folder a typed path names: a path that ends in the database file's own name stands
    // for the folder that holds it.
    static QString PastaDoBanco(const QString& texto);
    // The server administrator's password: CORVANE_DB_PASSWORD when set, else the one the
    // database-folder dialog keeps in the program's folder; empty when neither (the embedded
    // engine of a single workstation asks none).
    static QString SenhaAdministrador();
};

// The installation mode and the configured folder, read from the program's folder.
bool ModoMonoposto();  // the `single` marker exists
bool ConfigIniExiste();
QString PastaConfigurada();  // Config.ini [PASTA] PATH, empty when absent
// An empty or garbled PATH names no folder: connecting with it would open "/corvane.fdb".
bool PastaValida(const QString& pasta);
void GravaPastaConfigurada(const QString& pasta);
// The file beside Config.ini that keeps the server's password, readable by this user alone:
// never in Config.ini, never in the program. Throws when it cannot be written.
QString ArquivoSenhaBanco();
void GravaSenhaBanco(const QString& senha);
