#pragma once
#include "documents/BlocoPrazo.h"
#include "service_orders/uFinalizaOrdemServicos.h"

namespace cadastro {
class ComboCadastro;
}
namespace ui {
class DbGrid;
}

// A service order on credit: the plan of the instalment forms financing what the advances and
// the down payment leave, the list the user may edit, and on "Confirmar" the down payment in
// cash, the seller's share of the advances, and one open receivable with its pending commission
// per instalment, all dated the finishing day; the order keeps the advances in its total.
class TfFinalizaOrdemServicoPrazo : public TfFinalizaOrdemServicos {
    Q_OBJECT
public:
    explicit TfFinalizaOrdemServicoPrazo(QWidget* parent = nullptr);

    bool CalculaValorTotal();
    void btnGerarParcelasClick();
    void btnConfirmarClick() override;
    bool FinalizarOrdemServicosPrazo();

    BlocoPrazo* Plano;
    db::DataSet* CdsParcelas;
    TEditZk *edNumeroParcelas, *edDias, *edCarencia, *edJuros, *edEntrada, *edValorParcela,
        *edValorTotalDescontoJuros;
    TComboBoxZk* cbNroTodoDia;
    cadastro::ComboCadastro *cbTiposDocumentos, *cbGruposContasReceber, *cbSubGruposContasReceber;
    TBitBtnZk *btnGerarParcelas, *btnAlterarParcela;
    ui::DbGrid* DBGParcelas;

protected:
    void formShow() override;
    void aposComprovante(qint64 idOrdem) override;
};

TfFinalizaOrdemServicoPrazo& FinalizaOrdemServicoPrazo();
