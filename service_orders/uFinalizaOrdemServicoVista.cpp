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

using db::Currency;
using F = dominio::FormaPagamentoVenda;

TfFinalizaOrdemServicoVista::TfFinalizaOrdemServicoVista(QWidget* parent)
    : TfFinalizaOrdemServicoVista(parent, false) {
    setObjectName(QStringLiteral("fFinalizaOrdemServicoVista"));
    setWindowTitle(QStringLiteral("Finalização da Ordem de Serviço a Vista"));
}

TfFinalizaOrdemServicoVista::TfFinalizaOrdemServicoVista(QWidget* parent, bool)
    : TfFinalizaOrdemServicos(
          parent,
          totais(false, QStringLiteral("Valor Total dos Produtos + Serviços"),
                 QStringLiteral("Valor Total a Pagar"), "edValorTotalComDescontosProdutos",
                 "edValorTotalComDescontosServicos",
                 QStringLiteral("Valor Total com Descontos dos Produtos"),
                 QStringLiteral("Valor Total com Descontos dos Serviços")),
          false) {
    adicionaAntesDoResultado(QStringLiteral("Adiantamento"), edAdiantamento);
}

TfFinalizaOrdemServicoVista& FinalizaOrdemServicoVista() {
    static auto* f = new TfFinalizaOrdemServicoVista;
    return *f;
}

void TfFinalizaOrdemServicoVista::formShow() {
    mostraOrdem();
    if (consultando()) mostraFinalizada();
}

bool TfFinalizaOrdemServicoVista::confereVista() {
    if (!CalculaValorTotal()) return false;
    if (liquido() - adiantamento() < Currency()) {
        ExibeMensagem(FinalizacaoOrdemServicos().adiantamentos->maiorQueLiquido);
        return false;
    }
    return confereHoraELimites();
}

void TfFinalizaOrdemServicoVista::btnConfirmarClick() {
    if (!confereVista()) return;
    const pagamento::VistaPedido pedido{Ordem->idDocumento(), totalLado(0), descontoLado(0), {}};
    const finalizacao::Complemento extra = complemento();
    if (!grava([&](db::Connection& c) {
            pagamento::GravaVista(FinalizacaoOrdemServicos(), pedido, c, extra);
        }))
        return;
    concluida(F::AVista, QStringLiteral(" finalizada a vista."));
}

TfFinalizaOrdemServicosDeposito::TfFinalizaOrdemServicosDeposito(QWidget* parent)
    : TfFinalizaOrdemServicoVista(parent, true),
      contas(new ContasBancarias(this)),
      cbContas(contas->combo) {
    setObjectName(QStringLiteral("fFinalizaOrdemServicosDeposito"));
    setWindowTitle(
        QStringLiteral("Finalização da Ordem de Serviço com Pix/Depósito/Transferência"));
    falhas_ = {
        .sentenca = QStringLiteral("Erro ao finalizar a ordem de serviços, mensagem de erro:"),
        .causa = true,
        .alterado = true};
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
    static auto* f = new TfFinalizaOrdemServicosDeposito;
    return *f;
}

void TfFinalizaOrdemServicosDeposito::formShow() {
    edDataDeposito->setText(QDate::currentDate().toString(zk::FormatoData));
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
    contas->detalha();
}

void TfFinalizaOrdemServicosDeposito::btnConfirmarClick() {
    if (!confereVista()) return;
    const QDate deposito = edDataDeposito->dataDigitada();
    const pagamento::DepositoPedido pedido{.idDocumento = Ordem->idDocumento(),
                                           .total = totalLado(0),
                                           .desconto = descontoLado(0),
                                           .data = deposito,
                                           .idConta = contas->contaAtual(),
                                           .fatura = {}};
    const finalizacao::Complemento extra = complemento();
    const QString codigo = Ordem->codigo().trimmed();
    const bool gravou = grava([&](db::Connection& c) {
        if (!deposito.isValid()) throw core::Recusa(QStringLiteral("Data do depósito inválida."));
        pagamento::GravaDeposito(FinalizacaoOrdemServicos(), pedido, c, extra);
        GeraLog(QStringLiteral("Ordem de serviços ") + codigo +
                QStringLiteral(" finalizada com pix/depósito/transferência."));
    });
    if (!gravou) return;
    concluida(F::Deposito, QString());
}
