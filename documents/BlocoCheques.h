#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "core/Dominio.h"
#include "documents/Pagamentos.h"
#include "finance/cheques_cards/DataModuleChequesRecebidos.h"
#include "platform/db/Currency.h"

class ContasBancarias;
class QEvent;
class QGridLayout;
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
class LookupCombo;
}  // namespace ui

// The cheques a document is paid with, listed one by one until they add up: the down payment in
// cash ("edEntrada"), the number of cheques ("edNroCheques", up to three digits), the next
// cheque's dates, value proposed, number and observations with "Incluir Cheque", the list with
// "Excluir Cheque", and what the listed cheques add up to against what is left to pay. A sale or
// an order receives them (`BlocoChequesRecebidos`), a purchase issues them on the firm's
// accounts (`BlocoChequesEmitidos`); the controls are made on `dono`, each kind lays them out.
class BlocoCheques : public QObject {
    Q_OBJECT
public:
    db::DataSet* CdsCheques;  // aggregate TOTAL of VALOR
    TEditZk *edEntrada = nullptr, *edNroCheques = nullptr;
    TEditZk *edData, *edBomPara, *edValorCheque, *edNumero;
    TMemoZk* edObservacoes;
    TBitBtnZk *btnIncluirCheque, *btnExcluirCheque;
    ui::DbGrid* dbgCheques;
    TLabelZk *lbTotalChequesLancados, *lbValorRestante;

    // After a cheque was listed or taken off: the form recomputes.
    std::function<void()> mudou;

    // A new showing: down payment and value R$ 0,00, one cheque, both dates today, the texts
    // empty, the banks or accounts read again, the list emptied.
    void reinicia();
    // Inputs read-only and the list's buttons and labels hidden (a finished document shown).
    virtual void somenteLeitura(bool sim);
    db::Currency total() const;  // of the listed cheques
    db::Currency entrada() const;
    // The proposal for the next cheque and the two labels, for `falta` still to pay in the
    // number of cheques typed (an empty number is one); "Incluir Cheque" only while fewer are
    // listed and `editavel`.
    void calcula(db::Currency falta, bool editavel);
    void btnIncluirChequeClick();
    void btnExcluirChequeClick();
    // The stored cheques of a finished document into the list, and the number shown.
    void gravados(qint64 idModulo, dominio::Modulo modulo);
    void esvazia();
    // Tab from `antes` through the block as a kind lays it out: the down payment, the number of
    // cheques, the cheque's inputs, "Incluir Cheque", the list, "Excluir Cheque".
    void ordem(QWidget* antes);
    // A key or the wheel the block takes from the form; true when taken.
    virtual bool filtra(QObject* watched, QEvent* e) {
        Q_UNUSED(watched);
        Q_UNUSED(e);
        return false;
    }

protected:
    explicit BlocoCheques(QWidget* dono);
    QWidget* dono_;
    QList<QWidget*> entradas_;  // the cheque's inputs in the order the block shows them
    // The controls every list has, made by the kind's block in its own order (Tab follows it).
    TEditZk* novoEdit(const char* nome);
    TEditZk* novaData(const char* nome);
    TEditZk* novoTexto(const char* nome, int tamanho);  // typed in upper case
    void novosBotoes(bool gradeAntes);  // "Incluir Cheque", the list, "Excluir Cheque", labels
    void novaEntrada();
    // The bank or account of the cheque typed is read again / chosen (else said, focused).
    virtual void recarrega() = 0;
    virtual bool escolhido() = 0;
    // The cheque typed into the list, worth `valor`.
    virtual void lista(db::Currency valor) = 0;
    // The query of the stored cheques, its columns named as the list's.
    virtual QString consultaGravados() const = 0;
};

// Cheques received from the customer: bank (F7 for a new one, the wheel walking the list),
// agency, account and holder besides the shared inputs.
class BlocoChequesRecebidos : public BlocoCheques {
    Q_OBJECT
public:
    explicit BlocoChequesRecebidos(QWidget* dono);
    // The group "Inclusão dos Cheques" at `posicao` of `raiz`, then the list and its footer.
    void poe(QVBoxLayout* raiz, int posicao);

    db::DataSet* CdsBancos;
    TComboBoxZk* cbBancos;  // NOME, keyed by ID_BANCO
    TBitBtnZk* btnNBanco;
    TEditZk *edAgencia, *edCC, *edTitular;

    void somenteLeitura(bool sim) override;
    bool filtra(QObject* watched, QEvent* e) override;
    void btnNBancoClick();
    std::vector<ChequeRecebido> cheques() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void recarrega() override;
    bool escolhido() override;
    void lista(db::Currency valor) override;
    QString consultaGravados() const override;
    void carregaBancos();
};

// Cheques the firm issues on one of its accounts, the account's details shown below.
class BlocoChequesEmitidos : public BlocoCheques {
    Q_OBJECT
public:
    explicit BlocoChequesEmitidos(QWidget* dono);
    // The group "Inclusão dos Cheques", the list and its footer into `campos`.
    void poe(QGridLayout* campos, int& linha);
    std::vector<pagamento::ChequeEmitido> cheques() const;

    ContasBancarias* contas;
    ui::LookupCombo* cbContas;

    void somenteLeitura(bool sim) override;

private:
    void recarrega() override;
    bool escolhido() override;
    void lista(db::Currency valor) override;
    QString consultaGravados() const override;
};
