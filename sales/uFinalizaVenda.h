#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "documents/FinalizaCartao.h"
#include "documents/FinalizaCheque.h"
#include "documents/FinalizaDeposito.h"
#include "documents/FinalizaDocumento.h"
#include "documents/FinalizaPrazo.h"
#include "documents/FinalizaVista.h"
#include "documents/TelaDocumento.h"
#include "documents/TelasFinalizacao.h"
#include "platform/db/Currency.h"
#include "sales/FinalizaVenda.h"

// What every payment form shows when its finishing failed (the cause goes to the log).
inline const QString kNaoFinalizada =
    QStringLiteral("Não foi possível finalizar a venda, tente novamente.");

// What every finishing form of a sale shows and does beyond the documents' totals block: the
// seller's maximum discount; and, once the payment form
// has committed, the in-memory row, the success message, the receipt question and the entry
// form ready for the next sale. A finished sale opened from "Consultar" is shown read-only.
class TfFinalizaVenda : public TfFinalizaDocumento {
    Q_OBJECT
public:
    // Shows the form modally for the entry form's sale.
    void abre(documento::Tela& venda);
    documento::Tela* Venda = nullptr;

    bool ChecaDescontoMaximo();
    void edDescontoExit() override;

protected:
    // The form of a payment form (documents/FinalizaVista.h).
    TfFinalizaVenda(QWidget* parent, dominio::FormaPagamentoVenda forma);
    bool mostra() {
        reinicia();
        return mostraVenda();
    }
    bool confere() { return CalculaValorTotal() && ChecaDescontoMaximo(); }
    pagamento::VistaPedido pedido() const {
        return {Venda->idDocumento(), total(), desconto(), {}};
    }
    static finalizacao::Complemento complemento() { return {}; }
    static const finalizacao::Tipo& tipo() { return FinalizacaoVenda(); }
    bool conclui(const std::function<void(db::Connection&)>& escreve,
                 const std::function<void(db::DataSet&)>& proprio = {}) {
        if (!grava(escreve)) return false;
        concluida(proprio);
        return true;
    }
    // card
    static db::DataSet& registro();
    bool limites() { return ChecaDescontoMaximo(); }
    bool consultando() const;
    // Refreshes the items and fills total and discount; false when the form closes itself (no
    // item, a total of zero).
    bool mostraVenda();
    // Another workstation changed the sale meanwhile: its items' total read again, the
    // discount typed kept.
    void mostraAtual() override;
    // After the commit: mirror, the row's `log` (when not empty), message, receipt, next sale,
    // close. `proprio` mirrors the payment form's own columns.
    void concluida(const std::function<void(db::DataSet&)>& proprio);

    // cheques
public:
    BlocoChequesRecebidos* cheques = nullptr;

protected:
    TfFinalizaVenda(QWidget* parent, PagaComCheques);
    static PalavrasCheque palavrasCheque();
    bool mostraCheques();

    // instalments
public:
    BlocoPrazo* Plano = nullptr;

protected:
    TfFinalizaVenda(QWidget* parent, PagaAPrazo);
    bool mostraPrazo();
    std::optional<QDate> inicioPrazo() const;
    QString codigoPrazo() const { return Venda->codigo(); }
    qint64 idCliente() const;
    void imprimeCarne(qint64 id) { Venda->imprimeCarne(id); }
};

// The sale's finishing forms.
using TelasVenda = finalizacao::Telas<TfFinalizaVenda, TfFinalizaVista, TfFinalizaDeposito,
                                      TfFinalizaCheque, TfFinalizaPrazo, TfFinalizaCartao>;
