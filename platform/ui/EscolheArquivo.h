#pragma once
#include <QString>

class QWidget;

namespace ui {

struct PedidoArquivo {
    QString titulo;
    QString filtro;       // Qt's form: "Backup (*.gbk)" or "A (*.a);;B (*.b)"
    QString sufixo;       // added when the typed name has none
    QString nomeInicial;  // proposed file name (save) or folder
    bool salvar = false;  // save: any name, asks before overwriting; open: existing files only
};

// The program's file dialog, shown through the modal seam; empty when the user cancels.
QString escolheArquivo(QWidget* pai, const PedidoArquivo& pedido);

}  // namespace ui
