#pragma once
#include <QWidget>

class TLabelZk;

// The wait window shown while long work runs: create it, set lbMensagem, show it, do the work
// (updating lbMensagem between phases), then destroy it.
class TfMensagem : public QWidget {
    Q_OBJECT

public:
    explicit TfMensagem(QWidget* parent = nullptr);

    // Sets the text, shows the window centred on the screen and paints it at once, before the
    // caller's long work blocks the event loop.
    void mostra(const QString& texto);
    void atualiza(const QString& texto);

    TLabelZk* lbMensagem;
};
