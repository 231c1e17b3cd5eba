#pragma once
#include "platform/ui/FormBase.h"

class QCheckBox;
class QComboBox;
class TBitBtnZk;

// The paper and what goes on a service order's receipt, asked before it prints. The paper starts
// at the workstation's setting; the boxes keep what the user last left in them.
class TfOpcoesImpressaoOrdemServicos : public ui::FormBase {
    Q_OBJECT
public:
    TfOpcoesImpressaoOrdemServicos(qint64 IdOrdemServicos, QWidget* parent = nullptr);
    ~TfOpcoesImpressaoOrdemServicos() override;
    // Prints and stays open.
    void btnConfirmarClick();
    QComboBox* cbTamanhoImpressao;
    QCheckBox *cbValores, *cbDadosCliente, *cbObsFixas, *cbObsInternas;
    TBitBtnZk *btnConfirmar, *btnFechar;

private:
    qint64 id_;
};

namespace ordens_servicos {
// Shown modally for the order and let go.
void AbreOpcoesImpressao(qint64 IdOrdemServicos, QWidget* dono = nullptr);
}  // namespace ordens_servicos
