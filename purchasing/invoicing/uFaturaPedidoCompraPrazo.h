#pragma once
#include "documents/BlocoPrazo.h"
#include "purchasing/invoicing/FaturamentoPedidoCompra.h"
#include "purchasing/invoicing/uFaturaPedidoCompra.h"

namespace cadastro {
class ComboCadastro;
}
namespace ui {
class DbGrid;
}

// "Prazo": an optional down payment in cash and the rest in payables, due every N days or on a
// fixed day of each month after the grace days; the proposed instalments may be changed one by
// one, and the list is what Confirmar writes.
class TfFaturaPedidoCompraPrazo : public TfFaturaPedidoCompra {
    Q_OBJECT
public:
    explicit TfFaturaPedidoCompraPrazo(QWidget* parent = nullptr);

    // The shared totals, then the value of each instalment.
    bool CalculaValorTotal();
    void cbNroTodoDiaChange();
    void edDiasExit();
    void btnGerarParcelasClick();
    void btnAlterarParcelaClick();
    void btnConfirmarClick() override;
    bool FaturaPedidoCompraPrazo();
    // The form's plan as the writer takes it.
    compras::Prazo plano() const;

    db::DataSet* CdsParcelas;
    TEditZk *edNumeroParcelas, *edDias, *edCarencia, *edEntrada, *edValorParcela;
    TComboBoxZk* cbNroTodoDia;
    TLabelZk* lbDias;
    cadastro::ComboCadastro *cbTiposDocumentos, *cbGruposContasPagar, *cbSubgruposContasPagar;
    TBitBtnZk *btnNTipoDocumento, *btnNGrupoContasPagar, *btnNSubgrupoContasPagar;
    TBitBtnZk *btnGerarParcelas, *btnAlterarParcela;
    ui::DbGrid* DBGParcelas;

protected:
    void formShow() override;

private:
    const EspacamentoPrazo espacamento_;
    void recarregaSubgrupos();
    void mostraConsulta();
    bool todoDia() const;
    QList<QWidget*> classificacao_;  // hidden in the consult view
    qint64 grupoAoEntrar_ = 0;
};

TfFaturaPedidoCompraPrazo& FaturaPedidoCompraPrazo();
