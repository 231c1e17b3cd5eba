#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "finance/cheques_cards/DataModuleChequesRecebidos.h"
#include "platform/db/Currency.h"

class QEvent;
class QVBoxLayout;
class TBitBtnZk;
class TComboBoxZk;
class TEditZk;
class TLabelZk;
class TMemoZk;
namespace db {
class DataSet;
}
namespace ui {
class DbGrid;
}

// The cheques a document is paid with, typed at the counter, as every cheque finishing form
// shows them: the group "Inclusão dos Cheques" (dates, value proposed, bank with F7 for a new
// one and the wheel walking the list, agency, account, number, holder, observations), the list
// with its "Excluir Cheque", and what the listed cheques add up to against what is left to pay.
class BlocoCheques : public QObject {
    Q_OBJECT
public:
    // The controls are made on `dono`; `poe` lays them out.
    explicit BlocoCheques(QWidget* dono);
    // What every cheque form asks above the block: the down payment in cash ("edEntrada") and
    // the number of cheques ("edNroCheques", up to three digits).
    static TEditZk* campoEntrada(QWidget* dono);
    static TEditZk* campoNumero(QWidget* dono);
    // Under a list of cheques: what the `listado` add up to and what is left of `restante` (or
    // launched over it).
    static void mostraSoma(TLabelZk* soma, TLabelZk* falta, db::Currency listado,
                           db::Currency restante);
    // Both dates of a cheque typed valid; else said, the first wrong one focused, false.
    static bool datasValidas(TEditZk* data, TEditZk* bomPara);
    // The group at `posicao` of `raiz`, then the list and its footer.
    void poe(QVBoxLayout* raiz, int posicao);

    // The cheques typed (DATA, BOM_PARA, VALOR, ID_BANCO, NOME_BANCO, AGENCIA, CC, NUMERO,
    // TITULAR, OBSERVACOES; aggregate TOTAL) and the banks to choose from.
    db::DataSet* CdsCheques;
    db::DataSet* CdsBancos;
    TEditZk *edData, *edBomPara, *edValorCheque;
    TComboBoxZk* cbBancos;  // NOME, keyed by ID_BANCO
    TBitBtnZk* btnNBanco;
    TEditZk *edAgencia, *edCC, *edNumero, *edTitular;
    TMemoZk* edObservacoes;
    TBitBtnZk *btnIncluirCheque, *btnExcluirCheque;
    ui::DbGrid* dbgCheques;
    TLabelZk *lbTotalChequesLancados, *lbValorRestante;

    // After a cheque was listed or taken off: the form recomputes.
    std::function<void()> mudou;

    // A new showing: value R$ 0,00, both dates today, the texts empty, the banks read again with
    // the first chosen, the list emptied.
    void reinicia();
    // Inputs read-only and the list's buttons and labels hidden (a finished document shown).
    void somenteLeitura(bool sim);
    db::Currency total() const;  // of the listed cheques
    // The proposal for the next cheque and the two labels, for `falta` still to pay in `numero`
    // cheques; "Incluir Cheque" only while fewer are listed and `editavel`.
    void calcula(db::Currency falta, int numero, bool editavel);
    void btnIncluirChequeClick();
    void btnExcluirChequeClick();
    void btnNBancoClick();
    std::vector<ChequeRecebido> cheques() const;
    // The stored cheques of the document (module, key) into `lista`, by key.
    static void Gravados(qint64 idModulo, const QString& modulo, db::DataSet& lista);
    static void esvazia(db::DataSet& ds);
    // F7 on the bank list and the wheel over the form while it has the focus; true when taken.
    bool filtra(QObject* watched, QEvent* e);

private:
    QWidget* dono_;
    void carregaBancos();
};
