/*
 * Finishes a sale paid with cheques, or shows one already finished that way. The form takes the
 * discount fields and totals from TfFinalizaVenda, adds a down payment and a number of cheques,
 * and leaves the cheque list to a BlocoCheques. A change in the discount or the down payment
 * recomputes the net amount, and what remains after the down payment goes to the block to be
 * split. Confirming checks the amounts, the customer's limit and the maximum discount before
 * saving, and only then updates the loaded sale and empties the list.
 */
#include "sales/UFinalizaVendaCheque.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/MemoZk.h"
#include "platform/db/DataSet.h"
#include "registers/Clientes.h"
#include "sales/DataModuleVendas.h"
#include "sales/PagamentosVenda.h"

using db::Currency;
using db::Value;

// The block is created before the body runs, because the body copies its widgets and datasets.
TfFinalizaVendaCheque::TfFinalizaVendaCheque(QWidget* parent)
    : TfFinalizaVenda(parent), cheques_(new BlocoCheques(this)) {
    setObjectName(QStringLiteral("fFinalizaVendaCheque"));
    setWindowTitle(QStringLiteral("Finalização da Venda com Cheque"));
    // These members are second names for objects of the block, not copies: a change through either
    // name reaches the same widget or dataset.
    CdsCheques = cheques_->CdsCheques;
    CdsBancos = cheques_->CdsBancos;
    edData = cheques_->edData;
    edBomPara = cheques_->edBomPara;
    edValorCheque = cheques_->edValorCheque;
    cbBancos = cheques_->cbBancos;
    btnNBanco = cheques_->btnNBanco;
    edAgencia = cheques_->edAgencia;
    edCC = cheques_->edCC;
    edNumero = cheques_->edNumero;
    edTitular = cheques_->edTitular;
    edObservacoes = cheques_->edObservacoes;
    btnIncluirCheque = cheques_->btnIncluirCheque;
    btnExcluirCheque = cheques_->btnExcluirCheque;
    dbgCheques = cheques_->dbgCheques;
    lbTotalChequesLancados = cheques_->lbTotalChequesLancados;
    lbValorRestante = cheques_->lbValorRestante;
    // The block reports a change in its list here, so the totals are worked out again from the
    // form's net amount and down payment.
    cheques_->mudou = [this] { CalculaTotalCheques(); };

    // Dados da Venda: the discount rows of every finishing form, then the down payment and the
    // number of cheques.
    if (QLayoutItem* rotulo = campos_->itemAtPosition(3, 0))
        if (auto* l = qobject_cast<QLabel*>(rotulo->widget()))
            l->setText(QStringLiteral("Valor Total C/Descontos"));
    edEntrada = BlocoCheques::campoEntrada(this);
    edNroCheques = BlocoCheques::campoNumero(this);
    adicionaCampo(QStringLiteral("Entrada em Dinheiro"), edEntrada);
    adicionaCampo(QStringLiteral("Número de Cheques"), edNroCheques);

    // The inherited fields move from the body into a group box.
    QVBoxLayout* raiz = corpo_;
    raiz->removeItem(campos_);
    // Qt refuses to add a layout that still has a parent, so it is detached before addLayout()
    // below.
    campos_->setParent(nullptr);
    auto* dadosVenda = new QGroupBox(QStringLiteral("Dados da Venda"), this);
    auto* dv = new QVBoxLayout(dadosVenda);
    dv->addLayout(campos_);
    auto* titulo = new TLabelZk(QStringLiteral("Forma de Pagamento: Cheque"), this);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 2);
    titulo->setFont(negrito);
    // The positions count from the top: title at 0, sale data at 1, the cheque block from 2 on.
    raiz->insertWidget(0, titulo);
    raiz->insertWidget(1, dadosVenda);
    cheques_->poe(raiz, 2);

    // Each call places the second field after the first, so the chain has to be built from the
    // front.
    setTabOrder(edDesconto, edEntrada);
    setTabOrder(edEntrada, edNroCheques);
    setTabOrder(edNroCheques, edData);

    // The discount's own handlers (recompute, maximum) run first; the down payment and the
    // cheque proposals follow them.
    connect(cbDescRP, &QComboBox::currentIndexChanged, this, [this] { CalculaValorTotal(); });
    connect(edDesconto, &TEditZk::exited, this, [this] { CalculaValorTotal(); });
    connect(edEntrada, &TEditZk::exited, this, [this] { CalculaValorTotal(); });
    // The number of cheques does not alter the net amount, so only the split is done again.
    connect(edNroCheques, &TEditZk::exited, this, [this] { CalculaTotalCheques(); });
}

// One form serves the whole run, created on the first call. Its fields keep their last values,
// which is why formShow() resets them.
TfFinalizaVendaCheque& FinalizaVendaCheque() {
    static auto* f = new TfFinalizaVendaCheque;
    return *f;
}

// The block sees each event first; one it takes does not reach the base form.
bool TfFinalizaVendaCheque::eventFilter(QObject* watched, QEvent* e) {
    if (cheques_->filtra(watched, e)) return true;
    return TfFinalizaVenda::eventFilter(watched, e);
}

// Used in both directions: true for consulting a finished sale, false to undo that when the same
// form is opened again for another sale.
void TfFinalizaVendaCheque::ReadOnlyCampos(bool ReadOnly) {
    cbDescRP->setEnabled(!ReadOnly);
    for (TEditZk* e : {edDesconto, edEntrada, edNroCheques}) e->setReadOnly(ReadOnly);
    cheques_->somenteLeitura(ReadOnly);
    btnConfirmar->setVisible(!ReadOnly);
}

// Clears what the last use left, then loads the sale. A new finishing gets proposals; a
// consultation is filled from stored data and locked.
void TfFinalizaVendaCheque::formShow() {
    ReadOnlyCampos(false);
    reinicia();
    edEntrada->setText(QStringLiteral("R$ 0,00"));
    edNroCheques->setText(QStringLiteral("1"));
    cheques_->reinicia();
    if (!consultando()) {
        edTitular->setText(Venda->nomeCliente().toUpper().left(50));
        // This form words the refusal of a zero total its own way.
        Venda->atualizaLinhas();
        // Summed after the lines are refreshed. A null sum is not refused here and goes on to
        // mostraVenda(). The test compares the formatted text, so what counts is whether the user
        // would see R$ 0,00.
        const Value itens = DmVendas().CDSItensVendas->aggregate(QStringLiteral("TOTAL"));
        if (!itens.isNull() && textoMoeda(itens.toCurrency()) == QLatin1String("R$ 0,00")) {
            ExibeMensagem(
                QStringLiteral("Essa venda não pode ser finalizada, para finalizar uma "
                               "venda ela deve ter valor total maior que R$ 0,00"));
            fecharAoMostrar();
            return;
        }
    }
    if (!mostraVenda()) return;
    CalculaValorTotal();
    if (consultando()) {
        ReadOnlyCampos(true);
        // The stored rows come after the computation above, and the number of cheques is then
        // counted from them instead of the initial 1.
        RetornaCdsCheques(Venda->idDocumento(), *CdsCheques);
        db::DataSet& v = *DmVendas().CdsVendas;
        if (v.isActive() && !v.isEmpty())
            edEntrada->setText(textoMoeda(v.field(QStringLiteral("ENTRADA")).asCurrency()));
        edNroCheques->setText(QString::number(CdsCheques->recordCount()));
        CdsCheques->first();
    }
    btnFechar->setFocus();
}

// Asks for the stored cheques by key and module text together, the text telling the sale's cheques
// apart from those of other modules.
void TfFinalizaVendaCheque::RetornaCdsCheques(qint64 IdVenda, db::DataSet& lista) {
    BlocoCheques::Gravados(IdVenda, dominio::texto(dominio::Modulo::VendaCheque), lista);
}

Currency TfFinalizaVendaCheque::entrada() const {
    return reais(edEntrada);
}

// Read back from the text on screen, so it is as recent as the last recompute. btnConfirmarClick()
// works the amount out again for this reason.
Currency TfFinalizaVendaCheque::liquido() const {
    return core::ConverteTextoMoeda(edValorTotalComDescontos->text());
}

// With a net of 300,00 and a down payment of 60,00, the cheques must cover 240,00 and are
// recomputed. With 320,00 the difference is -20,00: the user is told, the focus goes back to the
// down payment and the split stays as it was.
bool TfFinalizaVendaCheque::CalculaValorTotal() {
    if (!TfFinalizaVenda::CalculaValorTotal()) return false;
    if (liquido() - entrada() >= Currency()) {
        CalculaTotalCheques();
        return true;
    }
    ExibeMensagem(
        QStringLiteral("O valor da entrada deve ser menor que o valor total da venda com "
                       "descontos, corrija o valor da entrada."));
    edEntrada->setFocus();
    return false;
}

// An empty number becomes 1 before it is read. For 300,00 less 60,00 in 3 cheques the block
// receives 240,00 and 3; the last argument is false while consulting.
void TfFinalizaVendaCheque::CalculaTotalCheques() {
    if (edNroCheques->text().trimmed().isEmpty()) edNroCheques->setText(QStringLiteral("1"));
    cheques_->calcula(liquido() - entrada(), edNroCheques->text().trimmed().toInt(),
                      !consultando());
}

void TfFinalizaVendaCheque::btnIncluirChequeClick() {
    cheques_->btnIncluirChequeClick();
}

void TfFinalizaVendaCheque::btnExcluirChequeClick() {
    cheques_->btnExcluirChequeClick();
}

void TfFinalizaVendaCheque::btnNBancoClick() {
    cheques_->btnNBancoClick();
}

// Each refusal returns before anything is saved and leaves the typed cheques in the list.
void TfFinalizaVendaCheque::btnConfirmarClick() {
    if (CdsCheques->isEmpty()) {
        ExibeMensagem(
            QStringLiteral("Nenhum cheque foi cadastrado, cadastre o(s) cheque(s) e tente "
                           "novamente."));
        return;
    }
    // A discount typed and confirmed with Alt+C was never left: compare with what the inputs
    // say now, not with the net amount last shown.
    if (!TfFinalizaVenda::CalculaValorTotal()) return;
    // Discount and net amount are taken from the same inputs, and the same `d` is used in the
    // request below.
    const finalizacao::Desconto d = desconto();
    const Currency liq = finalizacao::Liquido(total(), d);
    const Currency totalCheques = cheques_->total();
    // Cheques and down payment must match the net to the cent: 240,00 + 60,00 passes for 300,00,
    // while 239,99 + 60,00 is refused.
    if ((totalCheques + entrada()).cents() != liq.cents()) {
        ExibeMensagem(
            QStringLiteral("A venda não pode ser finalizada, pois o valor total do(s) "
                           "cheque(s) é diferente do valor total da venda."));
        return;
    }
    db::DataSet& v = *DmVendas().CdsVendas;
    // With no sale loaded the customer key is 0.
    const qint64 idCliente =
        v.isActive() && !v.isEmpty() ? v.field(QStringLiteral("ID_CLIENTE")).asInteger() : 0;
    // Only the part left to the cheques counts against the limit: 240,00 in the example, not
    // 300,00. An empty text means no refusal.
    const QString limite = TDmClientes::RecusaLimite(idCliente, liq - entrada(),
                                                     QStringLiteral("fFinalizaVendaCheque"));
    if (!limite.isEmpty()) {
        ExibeMensagem(limite);
        return;
    }
    if (!ChecaDescontoMaximo()) return;
    // Kept once, so the saved request and the ENTRADA shown afterwards carry the same amount.
    const Currency ent = entrada();
    const pagamento::ChequePedido pedido{Venda->idDocumento(), total(), d, ent,
                                         cheques_->cheques()};
    // `pedido` is a local captured by reference, so the writer has to run before this method
    // returns. On false the form stays as it is.
    if (!grava([&pedido](db::Connection& c) { pagamento::GravaCheque(pedido, c); })) return;
    // The loaded sale is updated only after the save succeeded.
    Venda->espelha([&](db::DataSet& ds) { ds.setValue(QStringLiteral("ENTRADA"), ent); });
    concluida(dominio::FormaPagamentoVenda::Cheque,
              QStringLiteral("Venda %1 finalizada com cheque."));
    // Emptied last, since the form is shared and the next sale must not find these cheques.
    BlocoCheques::esvazia(*CdsCheques);
}
