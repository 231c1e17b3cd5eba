/*
 * Finishes a sale by Pix, deposit or transfer, asking for a date and a bank account on top of the
 * base's amounts. Each showing reads the accounts again and starts from today and the first
 * account; a finished sale then has both replaced by what its own record holds. Confirming
 * recomputes the total, checks the discount and the account, and writes the payment and its log
 * line inside grava.
 */
#include "sales/uFinalizaVendaDeposito.h"

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "core/usuarios/Log.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "sales/DataModuleVendas.h"
#include "sales/PagamentosVenda.h"

using db::Currency;

TfFinalizaVendaDeposito::TfFinalizaVendaDeposito(QWidget* parent)
    : TfFinalizaVenda(parent), CdsContas(new db::DataSet(this)) {
    setObjectName(QStringLiteral("fFinalizaVendaDeposito"));
    setWindowTitle(QStringLiteral("Finalização da Venda com Pix/Depósito/Transferência"));
    falhas_ = {.sentenca = QStringLiteral(
                   "Não foi possível finalizar a venda, tente novamente, mensagem de erro:"),
               .causa = true};
    // The outer join keeps an account without a bank in the list, with the bank's columns null.
    CdsContas->setCommandText(QStringLiteral(
        "SELECT c.id_conta, c.codigo, c.apelido, c.id_banco, c.agencia, c.conta, c.saldo, "
        "b.codigo AS codigo_banco, b.nome AS nome_banco FROM contas c LEFT OUTER JOIN bancos b ON "
        "(c.id_banco = b.id_banco) ORDER BY c.apelido"));
    edDataDeposito = new TEditZk(this);
    edDataDeposito->setObjectName(QStringLiteral("edDataDeposito"));
    edDataDeposito->setData(true);
    edDataDeposito->setDataRequerida(true);
    cbContas = new TComboBoxZk(this);
    cbContas->setObjectName(QStringLiteral("cbContas"));
    adicionaCampo(QStringLiteral("Data do Pix/Depósito/Transf."), edDataDeposito);
    adicionaCampo(QStringLiteral("Conta Bancária"), cbContas);
    setTabOrder(edDesconto, edDataDeposito);
    setTabOrder(edDataDeposito, cbContas);
    setTabOrder(cbContas, btnConfirmar);
}

TfFinalizaVendaDeposito& FinalizaVendaDeposito() {
    static auto* f = new TfFinalizaVendaDeposito;
    return *f;
}

void TfFinalizaVendaDeposito::formShow() {
    reinicia();
    edDataDeposito->setText(QDate::currentDate().toString(zk::FormatoData));
    // The window outlives each sale, so the query is run again to pick up accounts registered or
    // renamed since the last showing.
    CdsContas->close();
    CdsContas->open();
    cbContas->clear();
    for (int i = 0; i < CdsContas->recordCount(); ++i)
        cbContas->addItem(
            CdsContas->valueAt(i, CdsContas->indexOf(QStringLiteral("APELIDO"))).toString(),
            CdsContas->valueAt(i, CdsContas->indexOf(QStringLiteral("ID_CONTA"))).toInt());
    // Without an account there is nothing to credit, so the window closes before the sale is
    // shown.
    if (cbContas->count() == 0) {
        ExibeMensagem(
            QStringLiteral("Nenhuma conta bancária cadastrada no sistema, faça o "
                           "cadastramento das contas bancárias em Cadastros->Contas "
                           "Bancárias."));
        fecharAoMostrar();
        return;
    }
    // An account is thus chosen from the start, the first by nickname.
    cbContas->setCurrentIndex(0);
    const bool editavel = !consultando();
    edDataDeposito->setReadOnly(!editavel);
    cbContas->setEnabled(editavel);
    if (!mostraVenda()) return;
    if (consultando()) {
        // This comes after the defaults above, because it overwrites them with the sale's own date
        // and account.
        db::Query q(QStringLiteral(
            " SELECT id_conta,  data_deposito FROM vendas WHERE id_venda = :id_venda"));
        q.bind(QStringLiteral("id_venda"), Venda->idDocumento());
        q.exec();
        if (q.next()) {
            edDataDeposito->setText(q.value(1).toDate().toString(zk::FormatoData));
            // The id is compared as the int stored with each item. An account that is not in the
            // list gives -1, which leaves the combo with no selection.
            cbContas->setCurrentIndex(cbContas->findData(q.value(0).toInt()));
        }
        q.close();
    }
}

void TfFinalizaVendaDeposito::btnConfirmarClick() {
    if (!CalculaValorTotal() || !ChecaDescontoMaximo()) return;
    if (cbContas->currentIndex() < 0) {
        ExibeMensagem(
            QStringLiteral("Conta bancária não selecionada, selecione a conta bancária."));
        return;
    }
    const finalizacao::Desconto d = desconto();
    const bool gravou = grava([&](db::Connection& c) {
        const QDate data = edDataDeposito->dataDigitada();
        // Thrown inside the callback, an invalid date leaves it before GravaDeposito is called and
        // before the log line is written.
        if (!data.isValid()) throw std::runtime_error("Data do depósito inválida.");
        pagamento::GravaDeposito({.idDocumento = Venda->idDocumento(),
                                  .total = total(),
                                  .desconto = d,
                                  .data = data,
                                  .idConta = cbContas->currentData().toLongLong()},
                                 c);
        GeraLog(QStringLiteral("Venda ") +
                QString::number(TDmVendas::RetornaCodigo(Venda->idDocumento())) +
                QStringLiteral(" finalizada com pix/depósito/transferência."));
    });
    if (!gravou) return;
    // The closing text is empty here, unlike in the other payment forms; the log line was written
    // in the callback above.
    concluida(dominio::FormaPagamentoVenda::Deposito, {});
}
