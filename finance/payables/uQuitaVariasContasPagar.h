#pragma once
#include <QSet>
#include <vector>

#include "platform/db/Currency.h"
#include "platform/ui/FormBase.h"

class TEditZk;
class TBitBtnZk;
class TComboBoxZk;
class QTableWidget;
class TfSelecionaContaBancaria;
class TfQuitarChequeEmitido;

// "Quita Várias Parcelas de Contas a Pagar": pays open instalments of one supplier with one
// payment, chosen by rows or by the amount (rows in due-date order), with an overall discount
// and addition, in cash, by bank debit or with one issued cheque.
class TfQuitaVariasContasPagar : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfQuitaVariasContasPagar(QWidget* parent = nullptr);

    TEditZk *edCodFor, *edRazao, *edDocumento;
    TBitBtnZk* btnBFor;
    TEditZk *edValorTotal, *edDescontos, *edAcrescimos, *edValorTotalComDescontosAcrescimos,
        *edValorAPagar, *edDataPagamento;
    TComboBoxZk* cbFormaPagamento;
    QTableWidget* DBGParcelas;
    TBitBtnZk *btnPagar, *btnFechar;
    TfSelecionaContaBancaria* const seletorConta;
    TfQuitarChequeEmitido* const dadosCheque;

    // The selection was made by clicking rows (the amount follows them); else by the amount.
    bool ParcelaSelecionada = false;

    // Reads the supplier's open instalments again, keeping the chosen ones chosen by key.
    void Filtrar();
    void CalculaValorTotalComDescontosAcrescimos();
    void CalculaValorAPagar();
    void SelecionaParcelasPeloValor();
    void btnPagarClick();
    // Chooses the rows of these instalments (for the grid's clicks and tests alike).
    void selecionaParcelas(const QSet<qint64>& ids);

protected:
    void formShow() override;

private:
    struct Linha {
        qint64 id;
        db::Currency devido;
    };
    std::vector<Linha> linhas_;
    QSet<qint64> selecionadas() const;
    void LimpaCampos();
    void edCodForExit();
    void edValorAPagarExit();
    QString codigoAntes_, documentoAntes_;
    db::Currency valorAntes_;
    bool selecionando_ = false;
};
