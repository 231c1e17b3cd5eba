#pragma once
#include <QDate>
#include <functional>

#include "documents/BlocoPrazo.h"
#include "sales/PagamentosVenda.h"
#include "sales/uFinalizaVenda.h"

namespace cadastro {
class ComboCadastro;
}
namespace db {
class DataSet;
}
namespace ui {
class DbGrid;
}

// A sale on credit: the plan (instalments, spacing, grace days, interest by the fixed-instalment
// formula, down payment), the instalment list the user may edit one by one, and on "Confirmar"
// the down payment in cash and one open receivable with its pending commission per instalment.
class TfFinalizaVendaPrazo : public TfFinalizaVenda {
    Q_OBJECT
public:
    explicit TfFinalizaVendaPrazo(QWidget* parent = nullptr);

    using Ganchos = BlocoPrazo::Ganchos;
    static Ganchos& ganchos() { return BlocoPrazo::ganchos(); }

    // The net amount (the form's own recompute) and then the plan's amounts.
    bool CalculaValorTotal();
    void btnGerarParcelasClick();
    void btnConfirmarClick() override;
    bool FinalizarVendaPrazo();

    BlocoPrazo* Plano;
    db::DataSet* CdsParcelas;
    TEditZk* edNumeroParcelas;
    TComboBoxZk* cbNroTodoDia;
    TLabelZk* lbDias;
    TEditZk* edDias;
    TEditZk* edCarencia;
    TEditZk* edJuros;
    TEditZk* edEntrada;
    TEditZk* edValorParcela;
    TEditZk* edValorTotalDescontoJuros;
    cadastro::ComboCadastro* cbGruposContasReceber;
    cadastro::ComboCadastro* cbSubGruposContasReceber;
    cadastro::ComboCadastro* cbTiposDocumentos;
    TBitBtnZk *btnNGrupoContasReceber, *btnNSubgrupoContasReceber, *btnNTipoDocumento;
    TBitBtnZk* btnGerarParcelas;
    ui::DbGrid* DBGParcelas;
    TBitBtnZk* btnAlterarParcela;

protected:
    void formShow() override;
    void aposComprovante(qint64 idVenda) override;

private:
    QDate dataVenda() const;
};

TfFinalizaVendaPrazo& FinalizaVendaPrazo();
