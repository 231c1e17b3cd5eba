#pragma once
#include <QString>

#include "platform/ui/FormBase.h"

class TBitBtnZk;
class ContasBancarias;

// The one way a payment screen asks for a bank account: the caller names itself by its key,
// shows the chooser and gets the account chosen with "Continuar", or 0 after "Fechar" or Esc
// (the caller then shows its own refusal). A key that is not one of the callers gets 0.
class TfSelecionaContaBancaria : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfSelecionaContaBancaria(QWidget* parent = nullptr);

    // The callers and the answer field each one fills.
    struct Chamador {
        const char* modulo;
        const char* campo;
    };
    static const Chamador kChamadores[8];
    static bool ChamadorConhecido(const QString& modulo);

    // Shows the chooser for the caller; the account chosen or 0.
    qint64 Seleciona(const QString& modulo);

    ContasBancarias* const contas;
    TBitBtnZk* btnSelecionar;
    TBitBtnZk* btnFechar;

protected:
    void formShow() override;

private:
    qint64 escolhida_ = 0;
};
