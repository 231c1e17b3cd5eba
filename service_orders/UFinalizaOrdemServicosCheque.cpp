/*
 * Finishes a service order paid with cheques, and shows one already finished that way. The
 * inherited screen supplies the order, the totals and the discounts, while a cheque block holds
 * the cheque fields, their rows and their sum. A change in a discount or in the down payment
 * recalculates the totals and then what is left for the cheques. Confirming runs every check
 * before the write, and the cheque rows are cleared only after it succeeds. One instance is
 * reused, so each showing resets the fields first.
 */
#include "service_orders/UFinalizaOrdemServicosCheque.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "documents/Pagamentos.h"
#include "platform/db/DataSet.h"
#include "registers/Clientes.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/FinalizaOrdemServicos.h"
#include "service_orders/uDadosOrdensServicos.h"

using db::Currency;

namespace {

// Gives 0 when the orders' dataset is closed or empty, so callers need no check of their own.
qint64 idCliente() {
    db::DataSet& o = *DmOrdensServicos().CdsOrdensServicos;
    return o.isActive() && !o.isEmpty() ? o.field(QStringLiteral("ID_CLIENTE")).asInteger() : 0;
}

}  // namespace

TfFinalizaOrdemServicosCheque::TfFinalizaOrdemServicosCheque(QWidget* parent)
    : TfFinalizaOrdemServicos(
          parent,
          totais(true, QStringLiteral("Valor Total(Produtos + Serviços)"),
                 QStringLiteral("Valor Total com Descontos"), "edValorTotalProdutosComDescontos",
                 "edValorTotalServicosComDescontos",
                 QStringLiteral("Valor Total dos Produtos c/ Desconto"),
                 QStringLiteral("Valor Total dos Serviços c/ Desconto")),
          true),
      cheques_(new BlocoCheques(this)) {
    setObjectName(QStringLiteral("fFinalizaOrdemServicosCheque"));
    setWindowTitle(QStringLiteral("Finalização da Ordem de Serviços com Cheque"));
    // These members are shortcuts to the cheque block's own dataset and controls; nothing is
    // created here, and they are valid only as long as the block is.
    CdsCheques = cheques_->CdsCheques;
    edData = cheques_->edData;
    edBomPara = cheques_->edBomPara;
    edValorCheque = cheques_->edValorCheque;
    edTitular = cheques_->edTitular;
    cbBancos = cheques_->cbBancos;
    btnIncluirCheque = cheques_->btnIncluirCheque;
    btnExcluirCheque = cheques_->btnExcluirCheque;
    lbTotalChequesLancados = cheques_->lbTotalChequesLancados;
    lbValorRestante = cheques_->lbValorRestante;
    // The block calls this when its cheques change, so the amount remaining is worked out again
    // from this screen's totals.
    cheques_->mudou = [this] { CalculaTotalCheques(); };

    edValorTotalDescontos = campoMoeda(this, "edValorTotalDescontos", true);
    adicionaAntesDoResultado(QStringLiteral("Valor Total dos Descontos"), edValorTotalDescontos);
    edEntrada = BlocoCheques::campoEntrada(this);
    edNroCheques = BlocoCheques::campoNumero(this);
    adicionaCampo(QStringLiteral("Entrada em Dinheiro"), edEntrada);
    adicionaCampo(QStringLiteral("Adiantamento(R$)"), edAdiantamento);
    adicionaCampo(QStringLiteral("Número de Cheques"), edNroCheques);
    // Comes after all the fields have been added, so that the arrangement takes in every one of
    // them.
    camposEmDuasColunas();

    // "Dados da Ordem de Serviço": the date and hour and the totals, in two columns beside each
    // other so the cheques fit below; then the cheques.
    QVBoxLayout* raiz = corpo_;
    // Relies on the first item of the body being the layout with the date and hour; with a widget
    // there, layout() would give null. Qt accepts a layout into another only while it has no
    // parent, hence both are detached from the body before entering the group box.
    QLayoutItem* quando = raiz->takeAt(0);
    raiz->removeItem(campos_);
    auto* dados = new QGroupBox(QStringLiteral("Dados da Ordem de Serviço"), this);
    auto* dv = new QVBoxLayout(dados);
    quando->layout()->setParent(nullptr);
    dv->addLayout(quando->layout());
    dv->addLayout(campos_);
    raiz->insertWidget(0, dados);
    cheques_->poe(raiz, 1);

    // Qt builds the tab sequence pair by pair, so the calls must follow the order of the chain:
    // services discount, down payment, number of cheques, cheque date.
    setTabOrder(edDescontoS, edEntrada);
    setTabOrder(edEntrada, edNroCheques);
    setTabOrder(edNroCheques, edData);

    recalculaAoMudar([this] { CalculaValorTotal(); }, {edDescontoP, edDescontoS, edEntrada});
    // The number of cheques does not alter the order's totals, so leaving the field recalculates
    // the cheques alone.
    connect(edNroCheques, &TEditZk::exited, this, [this] { CalculaTotalCheques(); });
}

TfFinalizaOrdemServicosCheque& FinalizaOrdemServicosCheque() {
    // Created at the first call and never deleted, so no widget is destroyed during static
    // destruction, after the application object is gone.
    static auto* f = new TfFinalizaOrdemServicosCheque;
    return *f;
}

bool TfFinalizaOrdemServicosCheque::eventFilter(QObject* watched, QEvent* e) {
    // The cheque block sees each event first; one it handles goes no further.
    if (cheques_->filtra(watched, e)) return true;
    return TfFinalizaOrdemServicos::eventFilter(watched, e);
}

Currency TfFinalizaOrdemServicosCheque::entrada() const {
    return reais(edEntrada);
}

void TfFinalizaOrdemServicosCheque::ReadOnlyCampos(bool ReadOnly) {
    totaisEditaveis(!ReadOnly);
    for (TEditZk* e : {edEntrada, edNroCheques}) e->setReadOnly(ReadOnly);
    cheques_->somenteLeitura(ReadOnly);
}

bool TfFinalizaOrdemServicosCheque::CalculaValorTotal() {
    // The inherited step validates the discounts and updates the net total used below; when it
    // refuses, nothing here is recalculated.
    if (!TfFinalizaOrdemServicos::CalculaValorTotal()) return false;
    // The discounts are shown as one sum for both sides: a total of 1.100,00 and a net of 1.000,00
    // give 100,00.
    edValorTotalDescontos->setText(textoMoeda(total() - liquido()));
    if (liquido() - entrada() - adiantamento() >= Currency()) {
        CalculaTotalCheques();
        return true;
    }
    ExibeMensagem(
        QStringLiteral("O valor da entrada + adiantamento deve ser menor que o valor total da "
                       "ordem de serviços com descontos, corrija os valores."));
    return false;
}

void TfFinalizaOrdemServicosCheque::CalculaTotalCheques() {
    // A blank number counts as one cheque; otherwise the conversion below would give 0.
    if (edNroCheques->text().trimmed().isEmpty()) edNroCheques->setText(QStringLiteral("1"));
    // The cheques cover what the down payment and the advances leave: 1.000,00 net, 300,00 down
    // and 200,00 advanced leave 500,00. The last argument is false when a finished order is being
    // viewed.
    cheques_->calcula(liquido() - entrada() - adiantamento(),
                      edNroCheques->text().trimmed().toInt(), !consultando());
}

void TfFinalizaOrdemServicosCheque::formShow() {
    // An earlier showing may have left this same instance read-only, so the fields are released
    // before anything else.
    ReadOnlyCampos(false);
    mostraOrdem();
    edEntrada->setText(QStringLiteral("R$ 0,00"));
    edNroCheques->setText(QStringLiteral("1"));
    cheques_->reinicia();
    if (!consultando()) {
        if (recusaSemValor()) return;
        // The holder is suggested from the client's name, in capitals and cut to 50 characters.
        edTitular->setText(Ordem->nomeCliente().toUpper().left(50));
        CalculaValorTotal();
        return;
    }
    ReadOnlyCampos(true);
    // The stored cheques are found by the order's key together with the module tag of cheque
    // payments. They are loaded before their number is shown and before the totals are calculated,
    // since both depend on them.
    BlocoCheques::Gravados(Ordem->idDocumento(),
                           dominio::texto(dominio::Modulo::OrdemServicoCheque), *CdsCheques);
    db::DataSet& o = *DmOrdensServicos().CdsOrdensServicos;
    if (o.isActive() && !o.isEmpty())
        edEntrada->setText(textoMoeda(o.field(QStringLiteral("ENTRADA")).asCurrency()));
    edNroCheques->setText(QString::number(CdsCheques->recordCount()));
    CdsCheques->first();
    mostraFinalizada();
    CalculaValorTotal();
}

void TfFinalizaOrdemServicosCheque::btnConfirmarClick() {
    if (!TfFinalizaOrdemServicos::CalculaValorTotal()) return;
    // The credit limit is checked against the part left to the cheques, not the whole order: in
    // the 1.000,00 example above, 500,00.
    const QString limite =
        TDmClientes::RecusaLimite(idCliente(), liquido() - entrada() - adiantamento(),
                                  QStringLiteral("fFinalizaOrdemServicoCheque"));
    if (!limite.isEmpty()) return ExibeMensagem(limite);
    if (CdsCheques->isEmpty())
        return ExibeMensagem(
            QStringLiteral("Nenhum cheque foi cadastrado, cadastre o(s) cheque(s) e tente "
                           "novamente."));
    // Compared in whole cents, so the match must be exact: with 300,00 down, 200,00 advanced and a
    // net of 1.000,00, cheques adding up to 499,99 are refused.
    if ((cheques_->total() + entrada() + adiantamento()).cents() != liquido().cents())
        return ExibeMensagem(
            FinalizacaoOrdemServicos().forma(dominio::FormaPagamentoVenda::Cheque).recusa);
    if (!confereHoraELimites()) return;
    // Read once, so the down payment written to the database and the one placed in the dataset
    // afterwards are the same value.
    const Currency ent = entrada();
    const pagamento::ChequePedido pedido{Ordem->idDocumento(), totalLado(0), descontoLado(0), ent,
                                         cheques_->cheques()};
    const finalizacao::Complemento extra = complemento();
    // When the write does not succeed the method ends here with the cheques still listed, and the
    // user can try again without typing them anew.
    if (!grava([&](db::Connection& c) {
            pagamento::GravaCheque(FinalizacaoOrdemServicos(), pedido, c, extra);
        }))
        return;
    // The callback puts the down payment into the open dataset, which formShow reads when the
    // finished order is viewed.
    concluida(dominio::FormaPagamentoVenda::Cheque,
              QStringLiteral("Ordem de serviços %1 finalizada com cheque."),
              [ent](db::DataSet& ds) { ds.setValue(QStringLiteral("ENTRADA"), ent); });
    BlocoCheques::esvazia(*CdsCheques);
}
