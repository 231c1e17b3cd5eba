/*
 * Finishes a service order paid by deposit: the window adds a deposit day and a bank account to
 * the shared finishing form and turns them into one `DepositoPedido`. On showing, the accounts are
 * loaded first, then the order, and for an order being consulted the stored account and day
 * replace the defaults. On confirming, `confere` must pass before the fields are read, and the
 * write and its log line run together inside `grava`. `concluida` is reached only when `grava`
 * reports success.
 */
#include "service_orders/uFinalizaOrdemServicoVista.h"

#include <QGridLayout>

#include "core/Mensagens.h"
#include "core/Recusa.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/usuarios/Log.h"
#include "documents/Pagamentos.h"
#include "finance/cash_bank/ContasBancarias.h"
#include "platform/db/Query.h"
#include "platform/ui/LookupCombo.h"
#include "service_orders/FinalizaOrdemServicos.h"
#include "service_orders/uDadosOrdensServicos.h"

using F = dominio::FormaPagamentoVenda;

TfFinalizaOrdemServicosDeposito::TfFinalizaOrdemServicosDeposito(QWidget* parent)
    : TfFinalizaOrdemServicos(parent, F::Deposito),
      contas(new ContasBancarias(this)),
      cbContas(contas->combo) {
    falhas_ = {
        .sentenca = QStringLiteral("Erro ao finalizar a ordem de serviços, mensagem de erro:"),
        .causa = true,
        .alterado = true};
    // The day and the account are appended after the inherited fields, so the tab order is chained
    // again from `edDescontoS` through both to `btnConfirmar`.
    edDataDeposito = new TEditZk(this);
    edDataDeposito->setObjectName(QStringLiteral("edDataDeposito"));
    edDataDeposito->setData(true);
    edDataDeposito->setDataRequerida(true);
    adicionaCampo(QStringLiteral("Data do Pix/Depósito/Transf."), edDataDeposito);
    adicionaCampo(QStringLiteral("Conta Bancária"), cbContas);
    campos_->addLayout(contas->linhaDetalhes(), linhaCampos_++, 0, 1, 2);
    setTabOrder(edDescontoS, edDataDeposito);
    setTabOrder(edDataDeposito, cbContas);
    setTabOrder(cbContas, btnConfirmar);
}

TfFinalizaOrdemServicosDeposito& FinalizaOrdemServicosDeposito() {
    // Built on the first call and kept for the whole run, so each showing must reset its fields,
    // which `formShow` does.
    static auto* f = new TfFinalizaOrdemServicosDeposito;
    return *f;
}

void TfFinalizaOrdemServicosDeposito::formShow() {
    edDataDeposito->setText(QDate::currentDate().toString(zk::FormatoData));
    // Without an account there is nothing to credit, so the window closes before the order is
    // loaded.
    if (!contas->recarrega()) {
        ExibeMensagem(
            QStringLiteral("Nenhuma conta bancária cadastrada no sistema, faça o cadastramento "
                           "das contas bancárias em Cadastros->Contas Bancárias."));
        fecharAoMostrar();
        return;
    }
    mostraOrdem();
    const bool consulta = consultando();
    edDataDeposito->setReadOnly(consulta);
    cbContas->setEnabled(!consulta);
    if (consulta) {
        // Reads back what was stored at finishing; if no row comes, the current day set above
        // stays in the field.
        db::Query q(
            QStringLiteral(" SELECT id_conta, data_deposito FROM ordens_servicos WHERE "
                           "id_ordem_servicos = :id_ordem_servicos"));
        q.bind(QStringLiteral("id_ordem_servicos"), Ordem->idDocumento());
        q.exec();
        if (q.next()) {
            cbContas->setCurrentKey(q.value(0).toInt());
            edDataDeposito->setText(q.value(1).toDate().toString(zk::FormatoData));
        }
        q.close();
        mostraFinalizada();
    }
    // Comes last so that the details follow the account selected above.
    contas->detalha();
}

void TfFinalizaOrdemServicosDeposito::btnConfirmarClick() {
    if (!confere()) return;
    const QDate deposito = edDataDeposito->dataDigitada();
    // Carries the first side's total and discount; the second side travels in `extra`, so both
    // must reach `GravaDeposito`.
    const pagamento::DepositoPedido pedido{.idDocumento = Ordem->idDocumento(),
                                           .total = totalLado(0),
                                           .desconto = descontoLado(0),
                                           .data = deposito,
                                           .idConta = contas->contaAtual(),
                                           .fatura = {}};
    const finalizacao::Complemento extra = complemento();
    const QString codigo = Ordem->codigo().trimmed();
    const bool gravou = grava([&](db::Connection& c) {
        // Thrown before `GravaDeposito`, so an unreadable day stops the work with nothing written
        // or logged.
        if (!deposito.isValid()) throw core::Recusa(QStringLiteral("Data do depósito inválida."));
        pagamento::GravaDeposito(FinalizacaoOrdemServicos(), pedido, c, extra);
        GeraLog(tipo().forma(F::Deposito).log.arg(codigo));
    });
    if (!gravou) return;
    concluida(F::Deposito, QString());
}
