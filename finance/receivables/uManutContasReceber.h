#pragma once
#include <QDate>
#include <functional>

#include "core/cadastro/uManutCadastro.h"

class TCheckBoxZk;
class TRadioButtonZk;
class TfNovosLancamentosContasReceber;
class TfExclusaoRecebimentosContasReceber;

// The receivable instalments of a period on one of three dates, by status and customer, or found
// by entry number or document; five totals with late charges counted to today; the door to every
// receivable action, with the cancellation, deletion and receipt of one instalment.
const cadastro::Definicao& DefinicaoContasReceber();

class TfManutContasReceber : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutContasReceber(QWidget* parent = nullptr);

    // Screens other parts of finance fill; a button whose screen is unset stays disabled.
    struct Ganchos {
        // The entry form of one instalment: "Novo" (key 0), "Alterar", "Consultar" or "Quitar",
        // over the list that asked (its dataset on that row).
        std::function<void(TfManutContasReceber& lista, const QString& operacao,
                           qint64 idContaReceber)>
            dados;
        std::function<void(TfManutContasReceber& lista)> quitaVarias;
    };
    static Ganchos& ganchos();

    TCheckBoxZk* const cbAbertos;
    TCheckBoxZk* const cbCancelados;
    TCheckBoxZk* const cbQuitados;
    TRadioButtonZk* const rbDataEmissao;
    TRadioButtonZk* const rbDataVencimento;
    TRadioButtonZk* const rbDataUltimoRecebimento;
    TEditZk* const edDataInicial;
    TEditZk* const edDataFinal;
    TEditZk* const edCodCli;
    TEditZk* const edNomeCli;
    TBitBtnZk* const btnBCli;
    TEditZk* const edLancamento;
    TBitBtnZk* const btnBLancamento;
    TEditZk* const edDocumento;
    TBitBtnZk* const btnBDocumento;
    ui::DbGrid* const dbgContasReceber;
    QLabel *lbTotalRecebidas, *lbTotalAReceber, *lbTotalCanceladas, *lbTotalVencidas,
        *lbTotalAVencer;
    TBitBtnZk *btnNovoVarias, *btnQuitar, *btnQuitarVarias, *btnCancelar, *btnGerarRecibo,
        *btnExcluirRecebimentos;
    TfNovosLancamentosContasReceber* const novos;
    TfExclusaoRecebimentosContasReceber* const exclusaoRecebimentos;

    // The five totals over the loaded rows; the current row stays current.
    void CalculaTotaisGrid();
    void btnCancelarClick();
    void btnQuitarClick();
    void btnGerarReciboClick();
    void btnExcluirRecebimentosClick();

    // The one list of the run, which the menu and the start-up reminder both show.
    static TfManutContasReceber& instancia(QWidget* pai = nullptr);

protected:
    void formShow() override;
    void mostraEntrada(cadastro::ModoEntrada modoEntrada, qint64 id) override;

private:
    QString campoAtual(const char* campo) const;
};
