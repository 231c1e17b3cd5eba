/*
 * Lets the clerk list the cheques issued for a purchase order, one by one, until with the cash
 * down payment they match the invoice total. The dataset `CdsCheques` is the shared state: the
 * grid shows it, its sum feeds the proposal for the next cheque, and confirming reads its rows
 * into the request for `compras::GravaCheques`. A change to totals or down payment runs
 * `CalculaValorTotal`, which ends in `CalculaTotalCheques`; adding or removing a cheque runs the
 * latter alone. An order already invoiced opens read-only, with the list filled from the stored
 * cheques.
 */
#include "purchasing/invoicing/uFaturaPedidoCompraCheque.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/MemoZk.h"
#include "documents/BlocoCheques.h"
#include "finance/cash_bank/ContasBancarias.h"
#include "finance/cheques_cards/Cheques.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/LookupCombo.h"
#include "purchasing/orders/uDadosPedidosCompras.h"

using db::Currency;

namespace {

TEditZk* edit(QWidget* dono, const char* nome) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    return e;
}

// Ten characters hold a full dd/mm/yyyy date.
TEditZk* campoData(QWidget* dono, const char* nome) {
    TEditZk* e = edit(dono, nome);
    e->setData(true);
    e->setMaxLength(10);
    return e;
}

}  // namespace

// `cbContas` is taken from `contas`, so `contas` must stay declared before it in the class:
// members are initialised in declaration order, not in the order written here.
TfFaturaPedidoCompraCheque::TfFaturaPedidoCompraCheque(QWidget* parent)
    : TfFaturaPedidoCompra(
          parent,
          {.forma = dominio::FormaPagamentoVenda::Cheque,
           .fatura = QStringLiteral("Faturamento de Pedido de Compra com Cheque"),
           .consulta = QStringLiteral("Consulta de Faturamento de Pedido de Compra com Cheque"),
           .semItens = QStringLiteral(
               "Nenhum item cadastrado no pedido, para faturar um pedido é necessário ter pelo "
               "menos um produto no pedido."),
           .totalZero = QStringLiteral(
               "Esse pedido de compra não pode ser faturado, para pedido de compra só pode ser "
               "faturado se o valor total for maior que R$ 0,00"),
           .log = QStringLiteral("Pedido de compra %1 faturado com cheque."),
           .devolveDocumento = false},
          {.acrescimo = true,
           .descontoMaior = QStringLiteral(
               "O valor dos descontos deve ser menor que o valor total do pedido, corrija o valor "
               "total do desconto."),
           .rotuloResultado = QStringLiteral("Valor Total c/Descontos e Acréscimos"),
           .nomeResultado = "edValorTotalComDescontosAcrescimos",
           .descontoAteAcrescimo = true}),
      CdsCheques(new db::DataSet(this)),
      contas(new ContasBancarias(this)),
      cbContas(contas->combo) {
    setObjectName(QStringLiteral("fFaturaPedidoCompraCheque"));
    using T = db::Value::Type;
    db::DataSet& l = *CdsCheques;
    // The list is only a working copy. Its rows are read one by one into the request, so a log of
    // changes would serve nothing.
    l.setLogChanges(false);
    l.addField(QStringLiteral("DATA"), T::Date, QStringLiteral("D.Emissão")).displayFormat =
        QStringLiteral("dd/mm/yyyy");
    l.addField(QStringLiteral("BOM_PARA"), T::Date, QStringLiteral("Bom Para")).displayFormat =
        QStringLiteral("dd/mm/yyyy");
    l.addField(QStringLiteral("APELIDO"), T::Text, QStringLiteral("Apelido da Conta")).size = 20;
    l.addField(QStringLiteral("VALOR"), T::Currency, QStringLiteral("Valor")).currency = true;
    l.addField(QStringLiteral("NOME_BANCO"), T::Text, QStringLiteral("Banco")).size = 50;
    l.addField(QStringLiteral("AGENCIA"), T::Text, QStringLiteral("Agência")).size = 15;
    l.addField(QStringLiteral("CONTA"), T::Text, QStringLiteral("Nro.Conta")).size = 15;
    l.addField(QStringLiteral("NUMERO"), T::Text, QStringLiteral("Nro.Cheque")).size = 10;
    // The notes and the account's id are hidden from the grid but travel with the row, since the
    // writer needs both.
    l.addField(QStringLiteral("OBSERVACOES"), T::Text).visible = false;
    l.addField(QStringLiteral("ID_CONTA"), T::Int).visible = false;
    // `listado` reads this sum by its name.
    l.addSum(QStringLiteral("TOTAL"), QStringLiteral("VALOR"));
    l.createDataSet();

    edEntrada = campoMoeda(this, "edEntrada");
    edNroCheques = edit(this, "edNroCheques");
    // Whole numbers of up to three digits, so at most 999 cheques can be asked for.
    edNroCheques->setNumero(true);
    edNroCheques->setCasaDecimal(0);
    edNroCheques->setMaxLength(3);
    edNroCheques->setAlignment(Qt::AlignRight);
    edData = campoData(this, "edData");
    edBomPara = campoData(this, "edBomPara");
    edValorCheque = campoMoeda(this, "edValorCheque");
    edNumero = edit(this, "edNumero");
    edNumero->setMaxLength(10);
    // `setText` sends the cursor to the end, so its place is saved and put back to let the clerk
    // type in the middle of the number. `textEdited` is not emitted by `setText`, so the handler
    // does not call itself.
    connect(edNumero, &QLineEdit::textEdited, edNumero, [this](const QString& t) {
        const int cursor = edNumero->cursorPosition();
        edNumero->setText(t.toUpper());
        edNumero->setCursorPosition(cursor);
    });
    edObservacoes = new TMemoZk(this);
    edObservacoes->setObjectName(QStringLiteral("edObservacoes"));
    edObservacoes->setMaximumHeight(60);
    edObservacoes->setMinimumWidth(320);
    btnIncluirCheque = new TBitBtnZk(QStringLiteral("Incluir Cheque"), this);
    btnIncluirCheque->setObjectName(QStringLiteral("btnIncluirCheque"));
    btnExcluirCheque = new TBitBtnZk(QStringLiteral("Excluir Cheque"), this);
    btnExcluirCheque->setObjectName(QStringLiteral("btnExcluirCheque"));
    dbgCheques = new ui::DbGrid(this);
    dbgCheques->setObjectName(QStringLiteral("dbgCheques"));
    dbgCheques->setStriped(true);
    dbgCheques->setDataSet(CdsCheques);
    dbgCheques->setColumnWidthFor(QStringLiteral("APELIDO"), 110);
    dbgCheques->setColumnWidthFor(QStringLiteral("NOME_BANCO"), 110);
    dbgCheques->setMinimumSize(820, 120);
    lbTotalChequesLancados = new TLabelZk(this);
    lbTotalChequesLancados->setObjectName(QStringLiteral("lbTotalChequesLancados"));
    lbValorRestante = new TLabelZk(this);
    lbValorRestante->setObjectName(QStringLiteral("lbValorRestante"));

    adicionaCampo(QStringLiteral("Entrada em Dinheiro"), edEntrada);
    adicionaCampo(QStringLiteral("Número de Cheques"), edNroCheques);
    auto* grupo = new QGroupBox(QStringLiteral("Inclusão dos Cheques"), this);
    auto* g = new QGridLayout(grupo);
    int linha = 0;
    for (const auto& [rotulo, w] : std::initializer_list<std::pair<QString, QWidget*>>{
             {QStringLiteral("Data de Emissão"), edData},
             {QStringLiteral("Bom Para"), edBomPara},
             {QStringLiteral("Valor do Cheque"), edValorCheque},
             {QStringLiteral("Conta"), cbContas},
             {QStringLiteral("Número do Cheque"), edNumero},
             {QStringLiteral("Observações do Cheque"), edObservacoes}}) {
        g->addWidget(new TLabelZk(rotulo, grupo), linha, 0);
        // The row advances only here, after the label and its input have both used it.
        g->addWidget(w, linha++, 1);
    }
    g->addLayout(contas->linhaDetalhes(), linha++, 0, 1, 2);
    g->addWidget(btnIncluirCheque, linha++, 0, 1, 2, Qt::AlignLeft);
    g->setColumnStretch(2, 1);  // the inputs keep their own width
    // `linhaCampos_` is the running row of the window's shared layout; going on from it puts the
    // cheque widgets below the fields already placed.
    campos_->addWidget(grupo, linhaCampos_++, 0, 1, 4);
    campos_->addWidget(dbgCheques, linhaCampos_++, 0, 1, 4);
    campos_->addWidget(btnExcluirCheque, linhaCampos_++, 0, 1, 4, Qt::AlignLeft);
    campos_->addWidget(lbTotalChequesLancados, linhaCampos_++, 0, 1, 4);
    campos_->addWidget(lbValorRestante, linhaCampos_++, 0, 1, 4);
    campos_->setColumnStretch(3, 1);

    const auto recalcula = [this] { CalculaValorTotal(); };
    // Amounts are recalculated on leaving the field, not at each key, so a half-typed value raises
    // no message. The two combos react at once, and also when code changes their index.
    connect(edDesconto, &TEditZk::exited, this, recalcula);
    connect(cbDescRP, &QComboBox::currentIndexChanged, this, recalcula);
    connect(cbAcreRP, &QComboBox::currentIndexChanged, this, recalcula);
    connect(edAcrescimo, &TEditZk::exited, this, recalcula);
    connect(edEntrada, &TEditZk::exited, this, recalcula);
    // The number of cheques affects only the proposed value, so the totals need no new
    // calculation.
    connect(edNroCheques, &TEditZk::exited, this, [this] { CalculaTotalCheques(); });
    connect(btnIncluirCheque, &QPushButton::clicked, this, [this] { btnIncluirChequeClick(); });
    connect(btnExcluirCheque, &QPushButton::clicked, this, [this] { btnExcluirChequeClick(); });
}

TfFaturaPedidoCompraCheque& FaturaPedidoCompraCheque() {
    // One window, made on first use and kept until the program ends. As a pointer it has no
    // destructor run at exit, when the Qt application may already be gone.
    static auto* f = new TfFaturaPedidoCompraCheque;
    return *f;
}

// Row by row: the grid keeps its columns' widths.
void TfFaturaPedidoCompraCheque::esvazia() {
    // The controls are disabled so that the grid does not redraw for each row removed.
    CdsCheques->disableControls();
    while (!CdsCheques->isEmpty()) {
        // `remove` takes the current row, so the cursor is put on one before each removal.
        CdsCheques->first();
        CdsCheques->remove();
    }
    CdsCheques->enableControls();
}

Currency TfFaturaPedidoCompraCheque::listado() const {
    const db::Value soma = CdsCheques->aggregate(QStringLiteral("TOTAL"));
    // A null sum, as when there is nothing to add up, counts as zero, so callers can do arithmetic
    // with it directly.
    return soma.isNull() ? Currency() : soma.toCurrency();
}

// Switches between invoicing (false) and consulting (true). Text fields stay readable but leave
// the tab order, the combos and the include button are disabled, and the widgets that serve only
// an open invoicing are hidden.
void TfFaturaPedidoCompraCheque::ReadOnlyCampos(bool valor) {
    for (TEditZk* e : {edDocumento, edDataFaturamento, edDesconto, edAcrescimo, edEntrada,
                       edNroCheques, edData, edBomPara, edValorCheque, edNumero}) {
        e->setReadOnly(valor);
        e->setFocusPolicy(valor ? Qt::NoFocus : Qt::StrongFocus);
    }
    edObservacoes->setReadOnly(valor);
    edObservacoes->setFocusPolicy(valor ? Qt::NoFocus : Qt::StrongFocus);
    for (QWidget* w :
         std::initializer_list<QWidget*>{cbDescRP, cbAcreRP, cbContas, btnIncluirCheque})
        w->setEnabled(!valor);
    for (QWidget* w : std::initializer_list<QWidget*>{btnExcluirCheque, lbTotalChequesLancados,
                                                      lbValorRestante, btnConfirmar})
        w->setVisible(!valor);
}

void TfFaturaPedidoCompraCheque::formShow() {
    // The window is a single shared instance, so the cheques of the order shown before must go
    // first.
    esvazia();
    // The callback resets the cheque inputs to a fresh start: accounts read again, both dates
    // today, amounts zero and one cheque.
    const bool aberto = mostraPedido([this] {
        contas->recarrega();
        ReadOnlyCampos(false);
        const QString hoje = QDate::currentDate().toString(zk::FormatoData);
        edData->setText(hoje);
        edBomPara->setText(hoje);
        for (TEditZk* e : {edEntrada, edValorCheque}) e->setText(QStringLiteral("R$ 0,00"));
        edNroCheques->setText(QStringLiteral("1"));
        edNumero->clear();
        edObservacoes->clear();
        return true;
    });
    // When the order was not opened nothing below may run, neither the calculation nor the reading
    // of stored cheques.
    if (!aberto) return;
    if (!consultando()) {
        contas->detalha();
        // Must follow the reset above, as it reads the down payment and the number of cheques to
        // propose the first value.
        CalculaValorTotal();
        edDocumento->setFocus();
        return;
    }
    // From here on the order is already invoiced and the window only shows it. The callback left
    // the fields editable, so they are locked again.
    ReadOnlyCampos(true);
    contas->detalha();
    // The single-cheque inputs have no meaning for a stored invoice, so the defaults just set are
    // cleared.
    for (TEditZk* e : {edValorCheque, edData, edBomPara}) e->clear();
    db::Query q(QStringLiteral(
        "SELECT entrada FROM pedidos_compras WHERE id_pedido_compra = :id_pedido_compra"));
    q.bind(QStringLiteral("id_pedido_compra"), Pedido->IDPedidoCompra);
    edEntrada->setText(textoMoeda(q.scalar().toCurrency()));
    // The list must be filled before the next line, which takes the number of cheques from its
    // rows.
    AtualizaCdsCheques(Pedido->IDPedidoCompra);
    edNroCheques->setText(QString::number(CdsCheques->recordCount()));
    btnFechar->setFocus();
}

void TfFaturaPedidoCompraCheque::AtualizaCdsCheques(qint64 idPedidoCompra) {
    esvazia();
    // The outer joins keep a cheque in the list even when its account or bank row is not found.
    // The id is matched together with the module, because an id alone does not say which kind of
    // document the cheque belongs to.
    db::Query q(QStringLiteral(
        "SELECT che.data, che.bom_para, che.valor, ban.nome AS nome_banco, con.agencia, "
        "con.conta, con.apelido, che.numero, che.observacoes, che.id_conta FROM "
        "cheques_emitidos che LEFT OUTER JOIN contas con ON (che.id_conta = con.id_conta) LEFT "
        "OUTER JOIN bancos ban ON (con.id_banco = ban.id_banco) WHERE che.id_modulo = "
        ":id_modulo AND che.modulo = :modulo ORDER BY che.bom_para"));
    q.bind(QStringLiteral("id_modulo"), idPedidoCompra);
    q.bind(QStringLiteral("modulo"), dominio::texto(dominio::Modulo::PedidoCompraCheque));
    q.exec();
    // The grid stays still while the rows are added and is woken once the cursor is back on the
    // first of them.
    CdsCheques->disableControls();
    while (q.next())
        CdsCheques->appendRecord({{QStringLiteral("DATA"), q.value(0)},
                                  {QStringLiteral("BOM_PARA"), q.value(1)},
                                  {QStringLiteral("VALOR"), q.value(2).toCurrency()},
                                  {QStringLiteral("NOME_BANCO"), q.value(3)},
                                  {QStringLiteral("AGENCIA"), q.value(4)},
                                  {QStringLiteral("CONTA"), q.value(5)},
                                  {QStringLiteral("APELIDO"), q.value(6)},
                                  {QStringLiteral("NUMERO"), q.value(7)},
                                  {QStringLiteral("OBSERVACOES"), q.value(8).toString()},
                                  {QStringLiteral("ID_CONTA"), q.value(9)}});
    q.close();
    CdsCheques->first();
    CdsCheques->enableControls();
}

// Returns false when a message stopped the calculation, so that confirming can stop too. The
// shared totals come first because the check below reads the result they display.
bool TfFaturaPedidoCompraCheque::CalculaValorTotal() {
    if (!TfFaturaPedidoCompra::CalculaValorTotal()) return false;
    // A stored invoice is only displayed: its down payment is not judged again and no next cheque
    // is proposed.
    if (consultando()) return true;
    // Refuses a down payment that leaves a negative rest: with a total of R$ 500,00 and R$ 500,01
    // down, the rest is -0,01 and the cheque proposal is not reached.
    if (reais(edValorTotalComDescontos) - reais(edEntrada) < Currency()) {
        ExibeMensagem(
            QStringLiteral("O valor da entrada deve ser menor que o valor total do pedido com "
                           "acréscimos e descontos, corrija o valor da entrada."));
        edEntrada->setFocus();
        return false;
    }
    CalculaTotalCheques();
    return true;
}

void TfFaturaPedidoCompraCheque::CalculaTotalCheques() {
    // A blank count is taken as one cheque, so the proposal has a number to work with.
    if (edNroCheques->text().trimmed().isEmpty()) edNroCheques->setText(QStringLiteral("1"));
    const Currency total = listado();
    // Passes the amount the cheques must cover, the sum listed, the count wanted and the count
    // listed. With a total of 1.000,00, 100,00 down, three cheques wanted and one of 300,00
    // listed, these are 900,00, 300,00, 3 and 1.
    const cheque::Falta f = cheque::Proposta(
        reais(edValorTotalComDescontos) - reais(edEntrada), total,
        core::ConverteTextoInteiro(edNroCheques->text()), CdsCheques->recordCount());
    // This overrides the state set by `ReadOnlyCampos`: the button is enabled only if the proposal
    // admits another cheque and the order is not being consulted.
    btnIncluirCheque->setEnabled(f.incluir && !consultando());
    // When no further cheque is admitted, the field keeps its last value.
    if (f.incluir) edValorCheque->setText(textoMoeda(f.proposta));
    BlocoCheques::mostraSoma(lbTotalChequesLancados, lbValorRestante, total, f.restante);
}

// The checks run in the order value, account, dates, and the first that fails returns before the
// list is touched.
void TfFaturaPedidoCompraCheque::btnIncluirChequeClick() {
    const Currency valor = reais(edValorCheque);
    if (valor <= Currency()) {
        ExibeMensagem(QStringLiteral("O valor do cheque precisa ser preenchido."));
        edValorCheque->setFocus();
        return;
    }
    const ContasBancarias::Conta conta = contas->conta();
    // An id of zero stands for no account chosen.
    if (conta.id == 0) {
        ExibeMensagem(
            QStringLiteral("A conta precisa ser escolhida, escolha a conta do cheque emitido."));
        cbContas->setFocus();
        return;
    }
    if (!BlocoCheques::datasValidas(edData, edBomPara)) return;
    // The account's name, bank, branch and number are copied into the row for the grid; the
    // request to the writer carries only its id.
    CdsCheques->appendRecord(
        {{QStringLiteral("DATA"), edData->dataDigitada()},
         {QStringLiteral("BOM_PARA"), edBomPara->dataDigitada()},
         {QStringLiteral("APELIDO"), conta.apelido},
         {QStringLiteral("VALOR"), valor},
         {QStringLiteral("NOME_BANCO"), conta.banco},
         {QStringLiteral("AGENCIA"), conta.agencia},
         {QStringLiteral("CONTA"), conta.numero},
         {QStringLiteral("NUMERO"), edNumero->text().toUpper()},
         {QStringLiteral("OBSERVACOES"), edObservacoes->toPlainText().toUpper()},
         {QStringLiteral("ID_CONTA"), conta.id}});
    // Runs after the row is in the list, so that the next proposal counts it.
    CalculaTotalCheques();
    // The number belongs to one cheque and is cleared; account, dates and notes stay for the next
    // one.
    edNumero->clear();
    edData->setFocus();
}

void TfFaturaPedidoCompraCheque::btnExcluirChequeClick() {
    if (CdsCheques->isEmpty()) return;
    // Removes the row the grid's cursor is on; the recalculation then offers the freed amount
    // again if a cheque may still be included.
    CdsCheques->remove();
    CalculaTotalCheques();
}

void TfFaturaPedidoCompraCheque::btnConfirmarClick() {
    if (CdsCheques->isEmpty()) {
        ExibeMensagem(
            QStringLiteral("Nenhum cheque foi cadastrado, cadastre o(s) cheque(s) e tente "
                           "novamente."));
        return;
    }
    // Recalculated before the comparison, so that the sum is held against the present discount,
    // addition and down payment.
    if (!CalculaValorTotal()) return;
    // Compared as written: each cheque and the down payment to the cent.
    Currency soma = reais(edEntrada);
    // Rounding comes before adding, as it can change the sum: two cheques of 10,005 count as 10,01
    // each and give 20,02, where adding first would give 20,01.
    for (int i = 0; i < CdsCheques->recordCount(); ++i)
        soma += CdsCheques->rowAt(i)[QStringLiteral("VALOR")].toCurrency().rounded(
            2, db::Rounding::HalfAwayFromZero);
    // The match must be exact. For a total of 1.000,00 with 100,00 down, three cheques of 300,00
    // pass, while 899,99 in cheques is refused.
    if (soma != reais(edValorTotalComDescontos)) {
        ExibeMensagem(FaturamentoPedidoCompra().forma(dominio::FormaPagamentoVenda::Cheque).recusa);
        return;
    }
    // The list is emptied only after success; on failure the cheques stay, so the clerk can
    // correct them and try again.
    if (FaturarPedidoCompraCheque()) esvazia();
}

// Gathers the screen into one request and hands it to `confirma`, whose result tells whether the
// order was invoiced. `forma` is left at its declared default, the cheque form's.
bool TfFaturaPedidoCompraCheque::FaturarPedidoCompraCheque() {
    compras::Cheques p;
    p.idPedido = Pedido->IDPedidoCompra;
    p.total = total();
    p.desconto = desconto();
    p.acrescimo = acrescimo();
    p.data = dataFaturamento();
    p.documento = edDocumento->text().trimmed();
    p.entrada = reais(edEntrada);
    for (int i = 0; i < CdsCheques->recordCount(); ++i) {
        // The row's DATA is not carried over: the writer dates each cheque with the order's own
        // date.
        const db::RowRef r = CdsCheques->rowAt(i);
        p.cheques.push_back({.bomPara = r[QStringLiteral("BOM_PARA")].toDate(),
                             .idConta = r[QStringLiteral("ID_CONTA")].toInt(),
                             .valor = r[QStringLiteral("VALOR")].toCurrency(),
                             .numero = r[QStringLiteral("NUMERO")].toString(),
                             .observacoes = r[QStringLiteral("OBSERVACOES")].toString()});
    }
    // Both lambdas hold `p` by reference, so they must run before this method returns. The first
    // writes the cheques on the connection it is given; the second sets the down payment on the
    // dataset it receives.
    return confirma([&p](db::Connection& c) { compras::GravaCheques(p, c); },
                    [&p](db::DataSet& r) { r.setValue(QStringLiteral("ENTRADA"), p.entrada); });
}
