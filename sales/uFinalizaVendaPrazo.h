#pragma once
#include <QDate>
#include <functional>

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

    // The entry forms of receivable groups and subgroups, opened as "Novo_Fora" by the "new"
    // buttons after their permission; the buttons stay disabled while unset.
    struct Ganchos {
        std::function<void()> novoGrupoContasReceber, novoSubgrupoContasReceber;
    };
    static Ganchos& ganchos();

    // The net amount (the form's own recompute) and then the plan's amounts.
    bool CalculaValorTotal();
    void edNumeroParcelasExit();
    void cbNroTodoDiaChange();
    void edDiasExit();
    void cbGruposContasReceberEnter();
    void cbGruposContasReceberExit();
    void btnNTipoDocumentoClick();
    void btnNGrupoContasReceberClick();
    void btnNSubgrupoContasReceberClick();
    void btnGerarParcelasClick();
    void btnAlterarParcelaClick();
    void btnConfirmarClick() override;
    bool FinalizarVendaPrazo();

    void AbreCdsTiposDocumentos();
    void AbreCdsGruposContasReceber();
    void AbreCdsSubGruposContasReceber();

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
    void mostraConsulta();
    void trocaEspacamento(bool todoDia);
    pagamento::PrazoPedido lePlano() const;
    QDate dataVenda() const;
    // The labels, combos and buttons hidden while viewing a finished sale.
    QList<QWidget*> classificacao_;
    qint64 auxIdGrupoContasReceber_ = 0;
};

TfFinalizaVendaPrazo& FinalizaVendaPrazo();
