#include <QMainWindow>

#include "core/startup/ProgramaPrincipal.h"

int main(int argc, char** argv) {
    return ExecutaPrograma(argc, argv, [] {
        auto* w = new QMainWindow;
        w->setWindowTitle(QStringLiteral("Corvane"));
        w->resize(1024, 700);
        return w;
    });
}
