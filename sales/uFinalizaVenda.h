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
    explicit TfFinalizaVenda(QWidget* parent);
    // A form shared by the kinds (documents/FinalizaVista.h): named and captioned by its row.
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
        concluida(forma_, tipo().forma(forma_).log, std::nullopt, proprio);
        return true;
    }
    // card
    static db::DataSet& registro();
    bool limites() { return ChecaDescontoMaximo(); }
    bool consultando() const;
    // Refreshes the items and fills total and discount; false when the form closes itself (no
    // item, a total of zero).
    bool mostraVenda();
    // After the commit: mirror, `log` (when not empty), message, receipt, next sale, close.
    // `valorTotal`: the stored total when it is not the net amount.
    // `proprio` mirrors the payment form's own columns.
    void concluida(dominio::FormaPagamentoVenda forma, const QString& log,
                   std::optional<db::Currency> valorTotal = std::nullopt,
                   const std::function<void(db::DataSet&)>& proprio = {});
    // After the receipt question: a payment form's further documents.
    virtual void aposComprovante(qint64 idVenda) { Q_UNUSED(idVenda); }

    // cheques
public:
    BlocoChequesRecebidos* cheques = nullptr;

protected:
    TfFinalizaVenda(QWidget* parent, PagaComCheques);
    static PalavrasCheque palavrasCheque();
    bool mostraCheques();
    bool confereCheques(db::Currency aPrazo);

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

private:
    dominio::FormaPagamentoVenda forma_ = dominio::FormaPagamentoVenda::AVista;
};

// A sale paid on the spot: the commission and one cash-book credit of the net amount.
using TfFinalizaVendaVista = TfFinalizaVista<TfFinalizaVenda>;
TfFinalizaVendaVista& FinalizaVendaVista();

// deposit
// A sale paid by PIX, deposit or transfer: the commission and one credit on the chosen bank
// account (its balance recomputed), with the deposit date.
using TfFinalizaVendaDeposito = TfFinalizaDeposito<TfFinalizaVenda>;
TfFinalizaVendaDeposito& FinalizaVendaDeposito();

// cheques
// A sale paid with one or more cheques, optionally with a down payment in cash: every cheque a
// received cheque tagged with the sale, the seller's commission spread over them.
using TfFinalizaVendaCheque = TfFinalizaCheque<TfFinalizaVenda>;
TfFinalizaVendaCheque& FinalizaVendaCheque();

// A sale on credit: the down payment in cash and one open receivable with its pending commission
// per instalment.
using TfFinalizaVendaPrazo = TfFinalizaPrazo<TfFinalizaVenda>;
TfFinalizaVendaPrazo& FinalizaVendaPrazo();

// card
// A sale paid with a card or agreement, the card list first.
using TfFinalizaVendaCartao = TfFinalizaCartao<TfFinalizaVenda>;
TfFinalizaVendaCartao& FinalizaVendaCartao();
