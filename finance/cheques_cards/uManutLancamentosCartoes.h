#pragma once
#include <QDate>

#include "core/cadastro/uManutCadastro.h"

class QLabel;
class TBitBtnZk;
class TCheckBoxZk;
class TComboBoxZk;
class TEditZk;

// "Data do Recebimento": the date a card instalment is settled on. It has no close button:
// "Confirmar" is the only way out.
class TfTelaDataRecebimentoLancamentoCartoes : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfTelaDataRecebimentoLancamentoCartoes(QWidget* parent = nullptr);

    QDate DataRecebimento;
    TEditZk* edDataRecebimento;
    TBitBtnZk* btnConfirmar;

    void reject() override {}  // Esc does not close it

protected:
    void formShow() override;
};

const cadastro::Definicao& DefinicaoLancamentosCartoes();

// "Lançamentos de Cartões/Convênios": the card and agreement instalments by period, status and
// card, with their fees, net amounts and totals by status; settles one or every open listed
// one, cancels, deletes, or undoes only the settlement, each in a transaction of its own.
class TfManutLancamentosCartoes : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutLancamentosCartoes(QWidget* parent = nullptr);

    TCheckBoxZk *cbAbertos, *cbRecebidos, *cbCancelados;
    TComboBoxZk* cbCartoes;
    QLabel *lbTotalAbertos, *lbTotalRecebidos, *lbTotalCancelados, *lbTotal;
    TBitBtnZk *btnReceber, *btnReceberTodos, *btnCancelar, *btnExcluirSoRecebimento;
    TfTelaDataRecebimentoLancamentoCartoes* const dataRecebimento;

    // The chosen card's key; -1 for every card.
    qint64 cartaoEscolhido() const;
    // Reads the cards again; the chosen one stays chosen while it is listed, else every card.
    void abreCdsCartoes();
    void CalculaTotais();
    void btnReceberClick();
    void btnReceberTodosClick();
    void btnCancelarClick();
    void btnExcluirSoRecebimentoClick();

private:
    // The current row's key after the permission and the refusals; 0 when refused (told).
    qint64 linhaParaAcao(const QString& permissao, const QString& semLinha,
                         const std::vector<std::pair<QString, QString>>& recusasPorSituacao);
    // Runs the work in one transaction; false after the rollback, told with the sentence.
    bool executa(const QString& falha, const std::function<void(db::Connection&)>& trabalho);
};
