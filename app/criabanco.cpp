// corvane-criabanco PATH: creates a fresh database at PATH, at the program's current version.
#include "core/schema/CriaBanco.h"

#include <QCoreApplication>
#include <QTextStream>

#include "platform/db/Connection.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "Uso: corvane-criabanco CAMINHO\n";
        return 2;
    }
    int rc = 0;
    try {
        schema::CriaBancoDados(args.at(1));
    } catch (const std::exception& e) {
        err << "Não foi possível criar o banco de dados: " << QString::fromUtf8(e.what()) << '\n';
        rc = 1;
    }
    db::shutdownEngine();
    return rc;
}
