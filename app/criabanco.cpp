// corvane-criabanco PATH: creates a fresh database at PATH, at the program's current version.
#include "core/schema/CriaBanco.h"

#include <QCoreApplication>
#include <QTextStream>

#include "platform/db/Connection.h"

namespace {

const char* const kUso =
    "Uso: corvane-criabanco CAMINHO\n"
    "Cria um banco de dados novo, na versão atual do programa, no arquivo CAMINHO.\n"
    "  -h, --help  mostra este texto\n";

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() == 2 &&
        (args.at(1) == QLatin1String("--help") || args.at(1) == QLatin1String("-h"))) {
        QTextStream(stdout) << kUso;
        return 0;
    }
    // An option is never taken for a file name; a path that starts with "-" is written "./-x".
    if (args.size() != 2 || args.at(1).startsWith(u'-')) {
        if (args.size() == 2) err << "Opção desconhecida: " << args.at(1) << '\n';
        err << kUso;
        return 2;
    }
    int rc = 0;
    try {
        schema::CriaBancoDados(args.at(1));
    } catch (const std::exception& e) {
        // A command-line tool: its user reads the cause on the terminal.
        err << "Não foi possível criar o banco de dados: " << QString::fromUtf8(e.what()) << '\n';
        rc = 1;
    }
    db::shutdownEngine();
    return rc;
}
