#pragma once
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "core/cadastro/uManutCadastro.h"
#include "platform/db/Currency.h"

class QLabel;
class TBitBtnZk;
class TCheckBoxZk;
class TComboBoxZk;
class TEditZk;
class TfPagamentosVendedoresCheque;
class TfSelecionaContaBancaria;

// "Forma de Pagamento": the date and the form of a commission payment. FormaPagamento is "CAI",
// "CON" or "CHE" after "Confirmar", empty after "Fechar"; the form chosen stays for the next.
class TfTelaFormaPagamentoComissao : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfTelaFormaPagamentoComissao(QWidget* parent = nullptr);

    QDate DataPagamento;
    QString FormaPagamento;

    TEditZk* edDataPagamento;
    TComboBoxZk* cbFormaPagamento;
    TBitBtnZk* btnConfirmar;
    TBitBtnZk* btnFechar;

protected:
    void formShow() override;
};

const cadastro::Definicao& DefinicaoComissoes();

// "Comissões de Vendedores/Funcionários": the commissions by period, status and seller with
// their totals by status; pays one or every listed one, cancels and deletes. Everything the
// user is asked (date and form, account, cheque) is asked before the payment's transaction,
// which is short and rolls back whole.
class TfManutComissoes : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutComissoes(QWidget* parent = nullptr);

    TCheckBoxZk *cbAbertas, *cbPendentes, *cbPagas, *cbCanceladas;
    QLabel *lbTotalAbertas, *lbTotalPendentes, *lbTotalPagas, *lbTotalCanceladas, *lbTotal;
    TBitBtnZk *btnPagar, *btnPagarTodas, *btnCancelar;
    TfTelaFormaPagamentoComissao* const formaPagamento;
    TfSelecionaContaBancaria* const contas;
    TfPagamentosVendedoresCheque* const cheque;

    void CalculaTotais();
    void btnPagarClick();
    void btnPagarTodasClick();
    void btnCancelarClick();

private:
    // The date, form and account of a payment, asked in that order; nothing when the user
    // closed a dialog (already told).
    struct Pagamento {
        QDate data;
        QString forma;
        qint64 conta = 0;
    };
    std::optional<Pagamento> pedePagamento();
    // Pays in one transaction; false after the rollback, told.
    bool paga(const std::vector<qint64>& ids, const Pagamento& p, const QString& pagarPendentes,
              const QString& documento, db::Currency valor, const QString& observacoes);
};
