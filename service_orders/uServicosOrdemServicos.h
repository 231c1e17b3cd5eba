#pragma once
#include <QString>

#include "service_orders/DialogoLinha.h"

class TfDadosOrdensServicos;

// A service line of the order open in the entry form: "Incluir" adds lines (merged with an equal
// one, the dialog staying open for the next), "Alterar" changes the quantity and price of the
// selected line without merging, then closes.
class TfServicosOrdemServicos : public TfDialogoServicoOrdem {
    Q_OBJECT
public:
    explicit TfServicosOrdemServicos(TfDadosOrdensServicos& ordem, QWidget* parent = nullptr);

    void btnIncluirServicoClick();

    TBitBtnZk*& btnIncluirServico = btnIncluir;

protected:
    void formShow() override;
    bool buscaAoSair() const override;

private:
    // The dialog and its order, for the log line of a refusal or failure.
    QString onde() const;

    TfDadosOrdensServicos& os_;
};

// The entry form's service buttons in the mode ("Incluir", "Alterar").
void AbreServicosOrdemServicos(TfDadosOrdensServicos& ordem, const QString& operacao);

// Plugs the service dialog into the entry form's "F8 - Incluir Serviço" and "Alterar Serviço",
// and the kit dialog into its "Incluir Kit".
void LigaServicosOrdemServicos();
