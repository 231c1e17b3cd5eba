#pragma once
#include <QComboBox>
#include <QGridLayout>

#include "core/Mensagens.h"
#include "core/Recusa.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "documents/BlocoDeposito.h"
#include "documents/FinalizaVista.h"
#include "finance/cash_bank/ContasBancarias.h"

// The PIX, deposit or transfer form of every document kind: one entry of what is left to pay on
// the chosen bank account, dated the deposit day (the invoice's, for a kind that stores no
// deposit date). `Base` is the kind's finishing base, as for the cash form
// (documents/FinalizaVista.h); its deposit row says how a failure is worded and whether the
// accounts are a plain list.
template <class Base>
class TfFinalizaDeposito : public Base {
public:
    static constexpr dominio::FormaPagamentoVenda kForma = dominio::FormaPagamentoVenda::Deposito;
    explicit TfFinalizaDeposito(QWidget* parent = nullptr)
        : Base(parent, kForma),
          deposito(new BlocoDeposito(this, this->tipo(), this->linha().contasSimples)),
          edDataDeposito(deposito->edDataDeposito),
          cbContas(deposito->cbContas) {
        this->falhas_.sentenca = this->linha().falha;
        this->falhas_.causa = true;
        if (edDataDeposito)
            this->adicionaCampo(QStringLiteral("Data do Pix/Depósito/Transf."), edDataDeposito);
        this->adicionaCampo(QStringLiteral("Conta Bancária"), cbContas);
        if (deposito->contas)
            this->campos_->addLayout(deposito->contas->linhaDetalhes(), this->linhaCampos_++, 0, 1,
                                     2);
        if (!edDataDeposito) return;
        // Typed after the last discount.
        QWidget::setTabOrder(this->edDesconto2 ? this->edDesconto2 : this->edDesconto,
                             edDataDeposito);
        QWidget::setTabOrder(edDataDeposito, cbContas);
        QWidget::setTabOrder(cbContas, this->btnConfirmar);
    }

    BlocoDeposito* deposito;
    TEditZk* edDataDeposito;
    QComboBox* cbContas;

    void btnConfirmarClick() override {
        if (!this->confere()) return;
        if (deposito->conta() == 0)
            return ExibeMensagem(
                QStringLiteral("Conta bancária não selecionada, selecione a conta bancária."));
        const pagamento::VistaPedido v = this->pedido();
        const pagamento::DepositoPedido dados{
            .idDocumento = v.idDocumento,
            .total = v.total,
            .desconto = v.desconto,
            .data = edDataDeposito ? edDataDeposito->dataDigitada() : v.fatura.data,
            .idConta = deposito->conta(),
            .fatura = v.fatura};
        const finalizacao::Complemento extra = this->complemento();
        this->conclui([&](db::Connection& c) {
            if (!dados.data.isValid())
                throw core::Recusa(QStringLiteral("Data do depósito inválida."));
            pagamento::GravaDeposito(this->tipo(), dados, c, extra);
        });
    }

protected:
    void formShow() override {
        if (!deposito->reinicia()) return this->fecharAoMostrar();
        if (this->mostra()) deposito->mostra(this->consultando(), this->pedido().idDocumento);
    }
};
