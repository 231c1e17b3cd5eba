#pragma once
#include <QString>
#include <functional>

#include "core/Dominio.h"
#include "documents/FinalizaDocumento.h"
#include "documents/TelasFinalizacao.h"
#include "platform/db/Currency.h"

class TfDadosOrdensServicos;

// A service order's finishing window, for each payment form: the finishing date and hour, the
// products and the services each with its own discount and maximum, the advances already paid;
// and, once the payment form has committed, the in-memory order, the log line, the message, the
// receipt question and the entry form ready for the next order. A finished order opened from
// "Consultar" is shown read-only. The cash and deposit forms (and any form without captions of
// its own here) charge what the advances leave: "Valor Total a Pagar" after the "Adiantamento"
// field; the card, cheque and instalment forms show the total with discounts.
class TfFinalizaOrdemServicos : public TfFinalizaDocumento {
    Q_OBJECT
public:
    explicit TfFinalizaOrdemServicos(dominio::FormaPagamentoVenda forma, QWidget* parent = nullptr);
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

    const finalizacao::Tipo& tipo() const override;
    bool mostra() override {
        mostraOrdem();
        if (consultando()) mostraFinalizada();
        return true;
    }
    bool consultando() const override;
    // The totals, "Valor Total a Pagar" not below 0, the hour and both maximums.
    bool confere() override;
    pagamento::VistaPedido pedido() const override;
    // With the advances shown, which the transaction compares with the order's.
    finalizacao::Complemento complemento() const override {
        finalizacao::Complemento c{segundo(), momento()};
        c.adiantamento = adiantamento();
        return c;
    }
    // Mirror, the row's `log` (when not empty, %1 the code), message, receipt, next order, list
    // totals, close.
    void concluida(const std::function<void(db::DataSet&)>& proprio) override;
    qint64 idCliente() const override;
    bool limites() override { return confereHoraELimites(); }
    db::DataSet* registro() override;
    // An order without value is not finished: told, and the form closes once shown.
    bool recusaSemValor() override;
    TEditZk* campoAdiantamento() const override { return edAdiantamento; }
    QString semCartao() const override {
        return QStringLiteral(
            "Nenhum cartão/convênio cadastrado, antes de finalizar a ordem de de serviços com "
            "cartão/convênio é necessário ter pelo menos 1 cartão/convênio cadastrado no "
            "sistema.");
    }
    QString falhaDeposito() const override {
        return QStringLiteral("Erro ao finalizar a ordem de serviços, mensagem de erro:");
    }
    QString nomeCliente() const override;
    LeiauteFormas leiaute() const override {
        return {.grupoCheques = QStringLiteral("Dados da Ordem de Serviço"),
                .totalDescontos = true,
                .duasColunas = true};
    }
    PalavrasCheque palavrasCheque() const override;
    BlocoPrazo::Tipo textosPrazo() const override;
    BlocoPrazo::Padroes padroesPrazo() const override;
    std::optional<QDate> inicioPrazo() override;
    QString codigoPrazo() const override;
    void imprimeCarne(qint64 id) override;
    db::Currency abatimento() const override { return aPagar_ ? adiantamento() : db::Currency(); }
    db::Currency adiantado() const override { return adiantamento(); }

protected:
    // The captions of the totals block; `curtos`: the cheque form's ("Desconto nos
    // Produtos(R$)"), else the cash form's ("Desconto nos Produtos em R$").
    static Totais totais(bool curtos, const QString& rotuloTotal, const QString& rotuloResultado,
                         const char* liquidoP, const char* liquidoS, const QString& rotuloLiquidoP,
                         const QString& rotuloLiquidoS);
    // The card's and the instalments' captions: total of both groups, with their discounts.
    static Totais totaisComDescontos();
    // The captions of each payment form's totals block.
    static Totais totaisDe(dominio::FormaPagamentoVenda forma);
    // `curtos`: the date and hour captioned "Data da Finalização" (else "... da Ordem de Serviço").
    TfFinalizaOrdemServicos(QWidget* parent, dominio::FormaPagamentoVenda forma,
                            const Totais& totais, bool curtos);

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
    // Another workstation changed the order meanwhile: its amounts read again.
    void mostraAtual() override { mostraValores(); }
    // Products and services after their discounts.
    db::Currency liquido() const;

private:
    bool aPagar_ = false;
};

// What the forms say when the finishing failed.
inline const QString kOrdemNaoFinalizada =
    QStringLiteral("Não foi possível finalizar a ordem de serviço, tente novamente.");
