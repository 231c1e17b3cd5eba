#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "documents/FinalizaDocumento.h"
#include "documents/TelaDocumento.h"
#include "documents/TelasFinalizacao.h"
#include "platform/db/Currency.h"
#include "sales/FinalizaVenda.h"

// What every payment form shows when its finishing failed (the cause goes to the log).
inline const QString kNaoFinalizada =
    QStringLiteral("Não foi possível finalizar a venda, tente novamente.");

// A sale's finishing window, for each payment form: the seller's maximum discount; and, once the
// payment form has committed, the in-memory row, the success message, the receipt question and
// the entry form ready for the next sale. A finished sale opened from "Consultar" is shown
// read-only.
class TfFinalizaVenda : public TfFinalizaDocumento {
    Q_OBJECT
public:
    explicit TfFinalizaVenda(dominio::FormaPagamentoVenda forma, QWidget* parent = nullptr);
    // Shows the form modally for the entry form's sale.
    void abre(documento::Tela& venda);
    documento::Tela* Venda = nullptr;

    bool ChecaDescontoMaximo();
    void edDescontoExit() override;

    const finalizacao::Tipo& tipo() const override { return FinalizacaoVenda(); }
    bool mostra() override {
        reinicia();
        return mostraVenda();
    }
    bool consultando() const override;
    bool confere() override { return CalculaValorTotal() && ChecaDescontoMaximo(); }
    pagamento::VistaPedido pedido() const override {
        return {Venda->idDocumento(), total(), desconto(), {}};
    }
    // Mirror, the row's `log` (when not empty), message, receipt, next sale, close.
    void concluida(const std::function<void(db::DataSet&)>& proprio) override;
    qint64 idCliente() const override;
    QString nomeCliente() const override { return Venda->nomeCliente(); }
    bool limites() override { return ChecaDescontoMaximo(); }
    db::DataSet* registro() override;
    LeiauteFormas leiaute() const override {
        return {.grupoCheques = QStringLiteral("Dados da Venda"),
                .tituloCheques = QStringLiteral("Forma de Pagamento: Cheque")};
    }
    PalavrasCheque palavrasCheque() const override;
    // Fechar focused; a stored sale shows its whole net amount as the value of a cheque.
    bool mostraCheques() override;
    BlocoPrazo::Tipo textosPrazo() const override;
    BlocoPrazo::Padroes padroesPrazo() const override;
    std::optional<QDate> inicioPrazo() override;
    QString codigoPrazo() const override { return Venda->codigo(); }
    void imprimeCarne(qint64 id) override { Venda->imprimeCarne(id); }
    QString falhaDeposito() const override {
        return QStringLiteral(
            "Não foi possível finalizar a venda, tente novamente, mensagem de erro:");
    }
    bool contasSimples() const override { return true; }
    bool cartaoPrimeiro() const override { return true; }
    QString semCartao() const override;

protected:
    // Refreshes the items and fills total and discount; false when the form closes itself (no
    // item, a total of zero).
    bool mostraVenda();
    // Another workstation changed the sale meanwhile: its items' total read again, the
    // discount typed kept.
    void mostraAtual() override;
};
