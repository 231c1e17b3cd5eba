#include "sales/UFinalizaVendaCheque.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "core/controls/MemoZk.h"
#include "core/uHintPadrao.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "registers/Bancos.h"
#include "registers/Clientes.h"
#include "sales/DataModuleVendas.h"
#include "sales/PagamentosVenda.h"

using db::Currency;
using db::Rounding;
using db::Value;

namespace {

QString moeda(Currency v) {
    return zk::formataNumero(v.toString(4), zk::EstiloNumero::Moeda, 2)
        .value_or(QStringLiteral("R$ 0,00"));
}

QString hoje() {
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

QDate dataDe(const TEditZk* e) {
    return QDate::fromString(e->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
}

TEditZk* edit(QWidget* dono, const char* nome) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    return e;
}

TEditZk* valor(QWidget* dono, const char* nome) {
    TEditZk* e = edit(dono, nome);
    e->setNumero(true);
    e->setMoeda(true);
    e->setCasaDecimal(2);
    e->setAceitaNumeroNegativo(false);
    e->setAlignment(Qt::AlignRight);
    return e;
}

TEditZk* dataEdit(QWidget* dono, const char* nome) {
    TEditZk* e = edit(dono, nome);
    e->setData(true);
    e->setDataRequerida(true);
    return e;
}

// Agency, account, number and holder are typed in upper case.
TEditZk* texto(QWidget* dono, const char* nome, int tamanho) {
    TEditZk* e = edit(dono, nome);
    e->setMaxLength(tamanho);
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        if (t == t.toUpper()) return;
        const int cursor = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(cursor);
    });
    return e;
}

void listaDeCheques(db::DataSet& ds) {
    using T = Value::Type;
    ds.addField(QStringLiteral("DATA"), T::Date, QStringLiteral("D.Emissão")).displayFormat =
        QStringLiteral("dd/mm/yyyy");
    ds.addField(QStringLiteral("BOM_PARA"), T::Date, QStringLiteral("Bom Para")).displayFormat =
        QStringLiteral("dd/mm/yyyy");
    ds.addField(QStringLiteral("VALOR"), T::Currency, QStringLiteral("Valor")).currency = true;
    ds.addField(QStringLiteral("ID_BANCO"), T::Int).visible = false;
    ds.addField(QStringLiteral("NOME_BANCO"), T::Text, QStringLiteral("Banco")).size = 50;
    ds.addField(QStringLiteral("AGENCIA"), T::Text, QStringLiteral("Agência")).size = 15;
    ds.addField(QStringLiteral("CC"), T::Text, QStringLiteral("Conta")).size = 15;
    ds.addField(QStringLiteral("NUMERO"), T::Text, QStringLiteral("Nro.Cheque")).size = 10;
    ds.addField(QStringLiteral("TITULAR"), T::Text, QStringLiteral("Titular do Cheque")).size = 50;
    ds.addField(QStringLiteral("OBSERVACOES"), T::Text, QStringLiteral("Observações")).visible =
        false;
    ds.addSum(QStringLiteral("TOTAL"), QStringLiteral("VALOR"));
    ds.createDataSet();
}

void esvazia(db::DataSet& ds) {
    ds.disableControls();
    while (!ds.isEmpty()) {
        ds.first();
        ds.remove();
    }
    ds.mergeChangeLog();
    ds.enableControls();
}

}  // namespace

TfFinalizaVendaCheque::TfFinalizaVendaCheque(QWidget* parent)
    : TfFinalizaVenda(parent), CdsCheques(new db::DataSet(this)), CdsBancos(new db::DataSet(this)) {
    setObjectName(QStringLiteral("fFinalizaVendaCheque"));
    setWindowTitle(QStringLiteral("Finalização da Venda com Cheque"));
    CdsCheques->setLogChanges(false);
    listaDeCheques(*CdsCheques);
    CdsBancos->setCommandText(QStringLiteral("SELECT * FROM BANCOS Order by nome"));

    // Dados da Venda: the discount rows of every finishing form, then the down payment and the
    // number of cheques.
    if (QLayoutItem* rotulo = campos_->itemAtPosition(3, 0))
        if (auto* l = qobject_cast<QLabel*>(rotulo->widget()))
            l->setText(QStringLiteral("Valor Total C/Descontos"));
    edEntrada = valor(this, "edEntrada");
    edNroCheques = edit(this, "edNroCheques");
    edNroCheques->setMaxLength(3);
    edNroCheques->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,3}")), edNroCheques));
    adicionaCampo(QStringLiteral("Entrada em Dinheiro"), edEntrada);
    adicionaCampo(QStringLiteral("Número de Cheques"), edNroCheques);

    auto* raiz = static_cast<QVBoxLayout*>(layout());
    raiz->removeItem(campos_);
    campos_->setParent(nullptr);
    auto* dadosVenda = new QGroupBox(QStringLiteral("Dados da Venda"), this);
    auto* dv = new QVBoxLayout(dadosVenda);
    dv->addLayout(campos_);
    auto* titulo = new TLabelZk(QStringLiteral("Forma de Pagamento: Cheque"), this);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 2);
    titulo->setFont(negrito);
    raiz->insertWidget(0, titulo);
    raiz->insertWidget(1, dadosVenda);

    // Inclusão dos Cheques.
    edData = dataEdit(this, "edData");
    edBomPara = dataEdit(this, "edBomPara");
    edValorCheque = valor(this, "edValorCheque");
    cbBancos = new TComboBoxZk(this);
    cbBancos->setObjectName(QStringLiteral("cbBancos"));
    cbBancos->setMinimumWidth(220);
    TfHintPadrao::aplica(cbBancos, QStringLiteral("Bancos|Selecione o banco ou\r\nF7 - Cadastra um "
                                                  "novo banco\r\n|0"));
    btnNBanco = new TBitBtnZk(QStringLiteral("..."), this);
    btnNBanco->setObjectName(QStringLiteral("btnNBanco"));
    btnNBanco->setFixedWidth(30);
    for (TEditZk* e : {edData, edBomPara}) e->setMinimumWidth(100);
    edValorCheque->setMinimumWidth(120);
    TfHintPadrao::aplica(btnNBanco, QStringLiteral("Novo Banco|Cadastra um novo banco.|0"));
    edAgencia = texto(this, "edAgencia", 15);
    edCC = texto(this, "edCC", 15);
    edNumero = texto(this, "edNumero", 10);
    edTitular = texto(this, "edTitular", 50);
    edObservacoes = new TMemoZk(this);
    edObservacoes->setObjectName(QStringLiteral("edObservacoes"));
    edObservacoes->setFixedHeight(50);
    btnIncluirCheque = new TBitBtnZk(QStringLiteral("Incluir Cheque"), this);
    btnIncluirCheque->setObjectName(QStringLiteral("btnIncluirCheque"));

    auto* inclusao = new QGroupBox(QStringLiteral("Inclusão dos Cheques"), this);
    auto* g = new QGridLayout(inclusao);
    auto rotulo = [&](const QString& t, int linha, int coluna) {
        g->addWidget(new TLabelZk(t, inclusao), linha, coluna);
    };
    rotulo(QStringLiteral("Data de Emissão"), 0, 0);
    rotulo(QStringLiteral("Bom Para"), 0, 1);
    rotulo(QStringLiteral("Valor do Cheque"), 0, 2);
    rotulo(QStringLiteral("Banco"), 0, 3);
    g->addWidget(edData, 1, 0);
    g->addWidget(edBomPara, 1, 1);
    g->addWidget(edValorCheque, 1, 2);
    auto* banco = new QHBoxLayout;
    banco->addWidget(cbBancos, 1);
    banco->addWidget(btnNBanco);
    g->addLayout(banco, 1, 3);
    rotulo(QStringLiteral("Agência"), 2, 0);
    rotulo(QStringLiteral("Conta"), 2, 1);
    rotulo(QStringLiteral("Número do Cheque"), 2, 2);
    rotulo(QStringLiteral("Titular do Cheque"), 2, 3);
    g->addWidget(edAgencia, 3, 0);
    g->addWidget(edCC, 3, 1);
    g->addWidget(edNumero, 3, 2);
    g->addWidget(edTitular, 3, 3);
    rotulo(QStringLiteral("Observações do Cheque"), 4, 0);
    g->addWidget(edObservacoes, 5, 0, 1, 3);
    g->addWidget(btnIncluirCheque, 5, 3, Qt::AlignBottom | Qt::AlignRight);
    g->setColumnStretch(3, 1);
    raiz->insertWidget(2, inclusao);

    dbgCheques = new ui::DbGrid(this);
    dbgCheques->setObjectName(QStringLiteral("dbgCheques"));
    dbgCheques->setDataSet(
        CdsCheques, {QStringLiteral("DATA"), QStringLiteral("BOM_PARA"), QStringLiteral("VALOR"),
                     QStringLiteral("NOME_BANCO"), QStringLiteral("AGENCIA"), QStringLiteral("CC"),
                     QStringLiteral("NUMERO"), QStringLiteral("TITULAR")});
    dbgCheques->setTitleClickSorts(false);
    dbgCheques->fitColumnsToContents(QStringLiteral("TITULAR"));
    dbgCheques->setMinimumHeight(140);
    raiz->insertWidget(3, dbgCheques, 1);

    btnExcluirCheque = new TBitBtnZk(QStringLiteral("Excluir Cheque"), this);
    btnExcluirCheque->setObjectName(QStringLiteral("btnExcluirCheque"));
    lbTotalChequesLancados = new TLabelZk(QString(), this);
    lbTotalChequesLancados->setObjectName(QStringLiteral("lbTotalChequesLancados"));
    lbValorRestante = new TLabelZk(QString(), this);
    lbValorRestante->setObjectName(QStringLiteral("lbValorRestante"));
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(btnExcluirCheque);
    rodape->addStretch(1);
    auto* totais = new QVBoxLayout;
    totais->addWidget(lbTotalChequesLancados, 0, Qt::AlignRight);
    totais->addWidget(lbValorRestante, 0, Qt::AlignRight);
    rodape->addLayout(totais);
    raiz->insertLayout(4, rodape);

    setTabOrder(edDesconto, edEntrada);
    setTabOrder(edEntrada, edNroCheques);
    setTabOrder(edNroCheques, edData);
    setTabOrder(edData, edBomPara);
    setTabOrder(edBomPara, edValorCheque);
    setTabOrder(edValorCheque, cbBancos);
    setTabOrder(cbBancos, edAgencia);
    setTabOrder(edAgencia, edCC);
    setTabOrder(edCC, edNumero);
    setTabOrder(edNumero, edTitular);
    setTabOrder(edTitular, edObservacoes);
    setTabOrder(edObservacoes, btnIncluirCheque);

    // The discount's own handlers (recompute, maximum) run first; the down payment and the
    // cheque proposals follow them.
    connect(cbDescRP, &QComboBox::currentIndexChanged, this, [this] { CalculaValorTotal(); });
    connect(edDesconto, &TEditZk::exited, this, [this] { CalculaValorTotal(); });
    connect(edEntrada, &TEditZk::exited, this, [this] { CalculaValorTotal(); });
    connect(edNroCheques, &TEditZk::exited, this, [this] { CalculaTotalCheques(); });
    connect(cbBancos, &TComboBoxZk::entered, this, [this] {
        if (cbBancos->count() > 0 && isActiveWindow()) cbBancos->showPopup();
    });
    connect(btnNBanco, &QPushButton::clicked, this, [this] { btnNBancoClick(); });
    connect(btnIncluirCheque, &QPushButton::clicked, this, [this] { btnIncluirChequeClick(); });
    connect(btnExcluirCheque, &QPushButton::clicked, this, [this] { btnExcluirChequeClick(); });
}

TfFinalizaVendaCheque& FinalizaVendaCheque() {
    static auto* f = new TfFinalizaVendaCheque;
    return *f;
}

bool TfFinalizaVendaCheque::eventFilter(QObject* watched, QEvent* e) {
    if (watched == cbBancos && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_F7) {
        if (btnNBanco->isEnabled()) btnNBanco->click();
        return true;
    }
    // The wheel anywhere on the form walks the bank list while it has the focus.
    if (e->type() == QEvent::Wheel && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this && cbBancos->hasFocus() &&
        cbBancos->isEnabled() && cbBancos->count() > 0) {
        const int passo = static_cast<QWheelEvent*>(e)->angleDelta().y() < 0 ? 1 : -1;
        cbBancos->setCurrentIndex(
            qBound(0, cbBancos->currentIndex() + passo, cbBancos->count() - 1));
        return true;
    }
    return TfFinalizaVenda::eventFilter(watched, e);
}

void TfFinalizaVendaCheque::carregaBancos() {
    CdsBancos->close();
    CdsBancos->open();
    const QSignalBlocker b(cbBancos);
    cbBancos->clear();
    const int nome = CdsBancos->indexOf(QStringLiteral("NOME"));
    const int id = CdsBancos->indexOf(QStringLiteral("ID_BANCO"));
    for (int i = 0; i < CdsBancos->recordCount(); ++i)
        cbBancos->addItem(CdsBancos->valueAt(i, nome).toString(),
                          CdsBancos->valueAt(i, id).toInt());
}

void TfFinalizaVendaCheque::ReadOnlyCampos(bool ReadOnly) {
    for (QWidget* w : {static_cast<QWidget*>(cbDescRP), static_cast<QWidget*>(cbBancos),
                       static_cast<QWidget*>(btnNBanco), static_cast<QWidget*>(btnIncluirCheque)})
        w->setEnabled(!ReadOnly);
    for (TEditZk* e : {edDesconto, edEntrada, edNroCheques, edData, edBomPara, edValorCheque,
                       edAgencia, edCC, edNumero, edTitular})
        e->setReadOnly(ReadOnly);
    edObservacoes->setReadOnly(ReadOnly);
    for (QWidget* w :
         {static_cast<QWidget*>(btnExcluirCheque), static_cast<QWidget*>(lbTotalChequesLancados),
          static_cast<QWidget*>(lbValorRestante), static_cast<QWidget*>(btnConfirmar)})
        w->setVisible(!ReadOnly);
}

void TfFinalizaVendaCheque::formShow() {
    ReadOnlyCampos(false);
    reinicia();
    edEntrada->setText(QStringLiteral("R$ 0,00"));
    edValorCheque->setText(QStringLiteral("R$ 0,00"));
    edNroCheques->setText(QStringLiteral("1"));
    edData->setText(hoje());
    edBomPara->setText(hoje());
    for (TEditZk* e : {edAgencia, edCC, edNumero, edTitular}) e->clear();
    edObservacoes->clear();
    carregaBancos();
    if (cbBancos->count() > 0) cbBancos->setCurrentIndex(0);
    esvazia(*CdsCheques);
    if (!consultando()) {
        edTitular->setText(Venda->nomeCliente().toUpper().left(50));
        // This form words the refusal of a zero total its own way.
        Venda->atualizaLinhas();
        const Value itens = DmVendas().CDSItensVendas->aggregate(QStringLiteral("TOTAL"));
        if (!itens.isNull() && moeda(itens.toCurrency()) == QLatin1String("R$ 0,00")) {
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
        RetornaCdsCheques(Venda->idDocumento(), *CdsCheques);
        db::DataSet& v = *DmVendas().CdsVendas;
        if (v.isActive() && !v.isEmpty())
            edEntrada->setText(moeda(v.field(QStringLiteral("ENTRADA")).asCurrency()));
        edNroCheques->setText(QString::number(CdsCheques->recordCount()));
        CdsCheques->first();
    }
    btnFechar->setFocus();
}

void TfFinalizaVendaCheque::RetornaCdsCheques(qint64 IdVenda, db::DataSet& lista) {
    esvazia(lista);
    db::Query q(QStringLiteral(
        "SELECT c.data, c.bom_para, c.valor,c.agencia, c.cc, c.numero, c.titular, b.nome AS "
        "nome_banco FROM cheques_recebidos c LEFT OUTER JOIN bancos b ON (c.id_banco = "
        "b.id_banco) WHERE id_modulo = :id_modulo AND modulo = 'VCHEQ' ORDER BY "
        "c.id_cheque_recebido"));
    q.bind(QStringLiteral("id_modulo"), IdVenda);
    q.exec();
    lista.disableControls();
    while (q.next())
        lista.appendRecord({{QStringLiteral("DATA"), q.value(0)},
                            {QStringLiteral("BOM_PARA"), q.value(1)},
                            {QStringLiteral("VALOR"), q.value(2)},
                            {QStringLiteral("AGENCIA"), q.value(3)},
                            {QStringLiteral("CC"), q.value(4)},
                            {QStringLiteral("NUMERO"), q.value(5)},
                            {QStringLiteral("TITULAR"), q.value(6)},
                            {QStringLiteral("NOME_BANCO"), q.value(7)}});
    lista.mergeChangeLog();
    lista.enableControls();
}

Currency TfFinalizaVendaCheque::entrada() const {
    return reais(edEntrada);
}

Currency TfFinalizaVendaCheque::liquido() const {
    return core::ConverteTextoMoeda(edValorTotalComDescontos->text());
}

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

void TfFinalizaVendaCheque::CalculaTotalCheques() {
    if (edNroCheques->text().trimmed().isEmpty()) edNroCheques->setText(QStringLiteral("1"));
    const int numero = edNroCheques->text().trimmed().toInt();
    const Value soma = CdsCheques->aggregate(QStringLiteral("TOTAL"));
    const Currency total = soma.isNull() ? Currency() : soma.toCurrency();
    const cheque::Falta f =
        cheque::Proposta(liquido() - entrada(), total, numero, CdsCheques->recordCount());
    btnIncluirCheque->setEnabled(f.incluir && !consultando());
    if (f.incluir)
        edValorCheque->setText(f.proposta > Currency() ? moeda(f.proposta)
                                                       : QStringLiteral("R$ 0,00"));
    lbTotalChequesLancados->setText(QStringLiteral("Valor Total dos Cheques já Cadastrados:") +
                                    moeda(total));
    lbValorRestante->setText(f.restante >= Currency()
                                 ? QStringLiteral("Valor Restante:") + moeda(f.restante)
                                 : QStringLiteral("Valor Lançado a mais:") + moeda(-f.restante));
}

void TfFinalizaVendaCheque::btnIncluirChequeClick() {
    const Currency valorCheque = reais(edValorCheque);
    if (valorCheque <= Currency()) {
        ExibeMensagem(QStringLiteral("O valor do cheque precisa ser preenchido."));
        edValorCheque->setFocus();
        return;
    }
    const qint64 idBanco = cbBancos->currentIndex() < 0 ? 0 : cbBancos->currentData().toLongLong();
    if (idBanco == 0) {
        ExibeMensagem(
            QStringLiteral("O banco precisa ser escolhido, escolha um banco já cadastrado "
                           "ou faça o cadastramento de um novo banco."));
        cbBancos->setFocus();
        return;
    }
    // A cheque without its dates could never be cleared or listed by due date.
    for (TEditZk* e : {edData, edBomPara})
        if (!dataDe(e).isValid()) {
            ExibeMensagem(
                QStringLiteral("Data inválida, digite uma data válida no formato: dd/mm/aaaa"));
            e->setFocus();
            return;
        }
    CdsCheques->appendRecord(
        {{QStringLiteral("DATA"), dataDe(edData)},
         {QStringLiteral("BOM_PARA"), dataDe(edBomPara)},
         {QStringLiteral("VALOR"), valorCheque},
         {QStringLiteral("ID_BANCO"), idBanco},
         {QStringLiteral("NOME_BANCO"), cbBancos->currentText()},
         {QStringLiteral("AGENCIA"), edAgencia->text().toUpper()},
         {QStringLiteral("CC"), edCC->text().toUpper()},
         {QStringLiteral("NUMERO"), edNumero->text().toUpper()},
         {QStringLiteral("TITULAR"), edTitular->text().toUpper()},
         {QStringLiteral("OBSERVACOES"), edObservacoes->toPlainText().toUpper()}});
    CdsCheques->mergeChangeLog();
    CalculaTotalCheques();
    edNumero->clear();
    edData->setFocus();
}

void TfFinalizaVendaCheque::btnExcluirChequeClick() {
    if (CdsCheques->isEmpty()) return;
    CdsCheques->remove();
    CdsCheques->mergeChangeLog();
    CalculaTotalCheques();
}

void TfFinalizaVendaCheque::btnNBancoClick() {
    static auto* entrada = new TfDadosBancos;
    entrada->novoFora(QString());
    const qint64 atual = cbBancos->currentIndex() < 0 ? 0 : cbBancos->currentData().toLongLong();
    carregaBancos();
    // The bank chosen before stays chosen; the new one is not picked for the user.
    cbBancos->setCurrentIndex(cbBancos->findData(atual));
}

std::vector<ChequeRecebido> TfFinalizaVendaCheque::cheques() const {
    std::vector<ChequeRecebido> lista;
    db::DataSet& ds = *CdsCheques;
    auto col = [&](const char* nome) { return ds.indexOf(QLatin1String(nome)); };
    for (int i = 0; i < ds.recordCount(); ++i) {
        ChequeRecebido ch;
        ch.data = ds.valueAt(i, col("DATA")).toDate();
        ch.bomPara = ds.valueAt(i, col("BOM_PARA")).toDate();
        ch.valor = ds.valueAt(i, col("VALOR")).toCurrency();
        ch.idBanco = ds.valueAt(i, col("ID_BANCO")).toInt();
        ch.agencia = ds.valueAt(i, col("AGENCIA")).toString();
        ch.cc = ds.valueAt(i, col("CC")).toString();
        ch.numero = ds.valueAt(i, col("NUMERO")).toString();
        ch.titular = ds.valueAt(i, col("TITULAR")).toString();
        ch.observacoes = ds.valueAt(i, col("OBSERVACOES")).toString();
        lista.push_back(ch);
    }
    return lista;
}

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
    const finalizacao::Desconto d = desconto();
    const Currency liq = finalizacao::Liquido(total(), d);
    const Value soma = CdsCheques->aggregate(QStringLiteral("TOTAL"));
    const Currency totalCheques = soma.isNull() ? Currency() : soma.toCurrency();
    if ((totalCheques + entrada()).rounded(2, Rounding::HalfEven) !=
        liq.rounded(2, Rounding::HalfEven)) {
        ExibeMensagem(
            QStringLiteral("A venda não pode ser finalizada, pois o valor total do(s) "
                           "cheque(s) é diferente do valor total da venda."));
        return;
    }
    db::DataSet& v = *DmVendas().CdsVendas;
    const qint64 idCliente =
        v.isActive() && !v.isEmpty() ? v.field(QStringLiteral("ID_CLIENTE")).asInteger() : 0;
    const QString limite = TDmClientes::RecusaLimite(idCliente, liq - entrada(),
                                                     QStringLiteral("fFinalizaVendaCheque"));
    if (!limite.isEmpty()) {
        ExibeMensagem(limite);
        return;
    }
    if (!ChecaDescontoMaximo()) return;
    const Currency ent = entrada();
    const pagamento::ChequePedido pedido{Venda->idDocumento(), total(), d, ent, cheques()};
    if (!grava([&pedido](db::Connection& c) { pagamento::GravaCheque(pedido, c); })) {
        ExibeMensagem(kNaoFinalizada);
        return;
    }
    Venda->espelha([&](db::DataSet& ds) { ds.setValue(QStringLiteral("ENTRADA"), ent); });
    concluida(dominio::FormaPagamentoVenda::Cheque,
              QStringLiteral("Venda %1 finalizada com cheque."));
    esvazia(*CdsCheques);
}
