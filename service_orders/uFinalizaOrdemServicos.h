#pragma once
#include <QString>
#include <functional>

#include "core/Dominio.h"
#include "documents/FinalizaCartao.h"
#include "documents/FinalizaCheque.h"
#include "documents/FinalizaDeposito.h"
#include "documents/FinalizaDocumento.h"
#include "documents/FinalizaPrazo.h"
#include "documents/FinalizaVista.h"
#include "documents/TelasFinalizacao.h"
#include "platform/db/Currency.h"

class TfDadosOrdensServicos;
namespace db {
class DataSet;
}

// What every finishing form of a service order shows and does beyond the documents' totals
// block: the finishing date and hour, the products and the services each with its own discount
// and maximum, the advances already paid; and, once the payment form has committed, the
// in-memory order, the log line, the message, the receipt question and the entry form ready for
// the next order. A finished order opened from "Consultar" is shown read-only.
class TfFinalizaOrdemServicos : public TfFinalizaDocumento {
    Q_OBJECT
public:
    // Shows the form modally for the entry form's order.
    void abre(TfDadosOrdensServicos& ordem);
    TfDadosOrdensServicos* Ordem = nullptr;

    TEditZk *edDataFinalizacao, *edHoraFinalizacao, *edAdiantamento;
    TEditZk*& edValorTotalProdutos = edTotalLado[0];
    TEditZk*& edValorTotalServicos = edTotalLado[1];
    TComboBoxZk*& cbDescRPP = cbDescRP;
    TComboBoxZk*& cbDescRPS = cbDescRP2;
    TLabelZk*& lbDescontoP = lbDesconto;
    TLabelZk*& lbDescontoS = lbDesconto2;
    TEditZk*& edDescontoP = edDesconto;
    TEditZk*& edDescontoS = edDesconto2;

    bool ChecaDescontoMaximoProdutos();
    bool ChecaDescontoMaximoServicos();
    void edDescontoExit() override;
    void edDesconto2Exit() override;
    void edHoraFinalizacaoExit();

protected:
    // The captions of the totals block; `curtos`: the cheque form's ("Desconto nos
    // Produtos(R$)"), else the cash form's ("Desconto nos Produtos em R$").
    static Totais totais(bool curtos, const QString& rotuloTotal, const QString& rotuloResultado,
                         const char* liquidoP, const char* liquidoS, const QString& rotuloLiquidoP,
                         const QString& rotuloLiquidoS);
    // The card's and the instalments' captions: total of both groups, with their discounts.
    static Totais totaisComDescontos();
    // `curtos`: the date and hour captioned "Data da Finalização" (else "... da Ordem de Serviço").
    TfFinalizaOrdemServicos(QWidget* parent, dominio::FormaPagamentoVenda forma,
                            const Totais& totais, bool curtos);
    // The form of a payment form (documents/FinalizaVista.h). The cash and deposit forms
    // charge what the advances leave: "Valor Total a Pagar" after the "Adiantamento" field;
    // the card shows the total with discounts.
    TfFinalizaOrdemServicos(QWidget* parent, dominio::FormaPagamentoVenda forma);
    db::Currency abatimento() const override { return aPagar_ ? adiantamento() : db::Currency(); }

    // What a form shared by the kinds asks of the order (documents/FinalizaVista.h).
    bool mostra() {
        mostraOrdem();
        if (consultando()) mostraFinalizada();
        return true;
    }
    // The totals, "Valor Total a Pagar" not below 0, the hour and both maximums.
    bool confere();
    pagamento::VistaPedido pedido() const;
    static const finalizacao::Tipo& tipo();
    bool conclui(const std::function<void(db::Connection&)>& escreve,
                 const std::function<void(db::DataSet&)>& proprio = {}) {
        if (!grava(escreve)) return false;
        concluida(proprio);
        return true;
    }
    // card
    static db::DataSet& registro();
    bool limites() { return confereHoraELimites(); }

    bool consultando() const;
    // After the discounts' own handlers (recompute of the totals, maximum): the payment form's
    // `calcula`, also on leaving each of `campos`.
    void recalculaAoMudar(const std::function<void()>& calcula,
                          std::initializer_list<TEditZk*> campos);
    // An order without value is not finished: told, and the form closes once shown.
    bool recusaSemValor();
    db::Currency adiantamento() const;
    // Date and hour of a new showing, the totals and advances from the order, each mode's
    // editable fields and focus, the stored discounts ("R" in reais, anything else a
    // percentage); then `CalculaValorTotal`.
    void mostraOrdem();
    // The lines' totals and the advances read again, the discounts typed kept.
    void mostraValores();
    void leValores();
    // The date, hour and results stored with a finished order, for "Consultar".
    void mostraFinalizada();
    // Before any writer: the hour present and readable, then both maximums; each refusal shown.
    bool confereHoraELimites();
    finalizacao::Momento momento() const;
    // With the advances shown, which the transaction compares with the order's.
    finalizacao::Complemento complemento() const {
        finalizacao::Complemento c{segundo(), momento()};
        c.adiantamento = adiantamento();
        return c;
    }
    // Another workstation changed the order meanwhile: its amounts read again.
    void mostraAtual() override { mostraValores(); }
    // After the commit: mirror, the row's `log` (when not empty, %1 the code), message, receipt,
    // next order, list totals, close. `proprio` mirrors the payment form's own columns.
    void concluida(const std::function<void(db::DataSet&)>& proprio);
    // Products and services after their discounts.
    db::Currency liquido() const;

    db::Currency adiantado() const override { return adiantamento(); }

    // cheques
public:
    BlocoChequesRecebidos* cheques = nullptr;

protected:
    TfFinalizaOrdemServicos(QWidget* parent, PagaComCheques);
    static PalavrasCheque palavrasCheque();
    bool mostraCheques();

    // instalments
public:
    BlocoPrazo* Plano = nullptr;

protected:
    TfFinalizaOrdemServicos(QWidget* parent, PagaAPrazo);
    bool mostraPrazo();
    std::optional<QDate> inicioPrazo();
    QString codigoPrazo() const;
    qint64 idCliente() const;
    void imprimeCarne(qint64 id);

private:
    bool aPagar_ = false;
};

// The service order's finishing forms.
using TelasOrdemServicos =
    finalizacao::Telas<TfFinalizaOrdemServicos, TfFinalizaVista, TfFinalizaDeposito,
                       TfFinalizaCheque, TfFinalizaPrazo, TfFinalizaCartao>;

// What the forms say when the finishing failed.
inline const QString kOrdemNaoFinalizada =
    QStringLiteral("Não foi possível finalizar a ordem de serviço, tente novamente.");
