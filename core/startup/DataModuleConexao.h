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
    // What Conecta opens: read on the GUI thread, so another thread may open the connection.
    static db::ConnectionParams Parametros(const QString& pasta, bool commitRetain);

    // The file name the engine is given for a database folder ("host:/path" reaches a server).
    static QString CaminhoBanco(const QString& pasta);
    // The folder a typed path names: a path that ends in the database file's own name stands
    // for the folder that holds it.
    static QString PastaDoBanco(const QString& texto);
    // The administrator's password: CORVANE_DB_PASSWORD when set, else the installation default.
    static QString SenhaAdministrador();
};

// The installation mode and the configured folder, read from the program's folder.
bool ModoMonoposto();  // the `single` marker exists
bool ConfigIniExiste();
QString PastaConfigurada();  // Config.ini [PASTA] PATH, empty when absent
// An empty or garbled PATH names no folder: connecting with it would open "/corvane.fdb".
bool PastaValida(const QString& pasta);
void GravaPastaConfigurada(const QString& pasta);
