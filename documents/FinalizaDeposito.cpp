/*
 * Adds a bank account and, where the block has one, a deposit date to a finishing window, and
 * passes them to `GravaDeposito` on Confirmar. `BlocoDeposito` makes the fields; this class places
 * them, sets their Tab order and copies the window's totals into a `DepositoPedido`. The
 * transaction, and what the clerk is told when it fails, are left to the window's `conclui`.
 */
#include "documents/FinalizaDeposito.h"

#include <QComboBox>
#include <QGridLayout>

#include "core/Mensagens.h"
#include "core/Recusa.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "documents/BlocoDeposito.h"
#include "documents/Pagamentos.h"
#include "documents/TelasFinalizacao.h"
#include "finance/cash_bank/ContasBancarias.h"

TfFinalizaDeposito::TfFinalizaDeposito(TfFinalizaDocumento& t)
    : FormaNaTela(t),
      deposito(new BlocoDeposito(&t, t.tipo(), t.palavras().contasSimples)),
      edDataDeposito(deposito->edDataDeposito),
      cbContas(deposito->cbContas) {
    t.falhas_.sentenca = t.palavras().falhaDeposito;
    t.falhas_.causa = true;
    if (edDataDeposito)
        t.adicionaCampo(QStringLiteral("Data do Pix/Depósito/Transf."), edDataDeposito);
    t.adicionaCampo(QStringLiteral("Conta Bancária"), cbContas);
    if (deposito->contas)
        t.campos_->addLayout(deposito->contas->linhaDetalhes(), t.linhaCampos_++, 0, 1, 2);
    if (!edDataDeposito) return;
    // Typed after the last discount.
    QWidget::setTabOrder(t.edDesconto2 ? t.edDesconto2 : t.edDesconto, edDataDeposito);
    QWidget::setTabOrder(edDataDeposito, cbContas);
    QWidget::setTabOrder(cbContas, t.btnConfirmar);
}

void TfFinalizaDeposito::confirma() {
    if (!tela.confere()) return;
    // An account id of 0 means none is chosen; it is refused here, before a transaction starts.
    if (deposito->conta() == 0)
        return tela.recusou(
            QStringLiteral("Conta bancária não selecionada, selecione a conta bancária."));
    const pagamento::VistaPedido v = tela.pedido();
    const pagamento::DepositoPedido dados{
        .idDocumento = v.idDocumento,
        .total = v.total,
        .desconto = v.desconto,
        .data = edDataDeposito ? edDataDeposito->dataDigitada() : v.fatura.data,
        .idConta = deposito->conta(),
        .fatura = v.fatura,
        .forma = tela.linha().forma};
    const finalizacao::Complemento extra = tela.complemento();
    tela.conclui([&](db::Connection& c) {
        // Thrown inside the writer, so an invalid date takes `grava`'s path for refusals and the
        // window stays open.
        if (!dados.data.isValid()) throw core::Recusa(QStringLiteral("Data do depósito inválida."));
        pagamento::GravaDeposito(tela.tipo(), dados, c, extra);
    });
}

void TfFinalizaDeposito::mostra() {
    if (!deposito->reinicia()) return tela.fecharAoMostrar();
    // The block is loaded only when the window's own showing succeeded; on false the deposit
    // fields are left as `reinicia` set them.
    if (tela.mostra()) deposito->mostra(tela.consultando(), tela.pedido().idDocumento);
}

FormaNaTela* finalizacao::TelaDeposito(TfFinalizaDocumento& janela) {
    return new TfFinalizaDeposito(janela);
}
