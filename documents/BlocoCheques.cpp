#include "documents/BlocoCheques.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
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
#include "documents/FinalizaDocumento.h"
#include "finance/cheques_cards/Cheques.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "registers/Bancos.h"

using db::Currency;
using db::Value;

namespace {

QString moeda(Currency v) {
    return zk::formataNumero(v.toString(4), zk::EstiloNumero::Moeda, 2)
        .value_or(QStringLiteral("R$ 0,00"));
}

QString hoje() {
    return QDate::currentDate().toString(zk::FormatoData);
}

TEditZk* edit(QWidget* dono, const char* nome) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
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

}  // namespace

TEditZk* BlocoCheques::campoEntrada(QWidget* dono) {
    return TfFinalizaDocumento::campoMoeda(dono, "edEntrada");
}

TEditZk* BlocoCheques::campoNumero(QWidget* dono) {
    TEditZk* e = edit(dono, "edNroCheques");
    e->setMaxLength(3);
    e->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), e));
    return e;
}

BlocoCheques::BlocoCheques(QWidget* dono)
    : QObject(dono),
      CdsCheques(new db::DataSet(this)),
      CdsBancos(new db::DataSet(this)),
      dono_(dono) {
    CdsCheques->setLogChanges(false);
    listaDeCheques(*CdsCheques);
    CdsBancos->setCommandText(QStringLiteral("SELECT * FROM BANCOS Order by nome"));

    edData = dataEdit(dono, "edData");
    edBomPara = dataEdit(dono, "edBomPara");
    edValorCheque = edit(dono, "edValorCheque");
    edValorCheque->setNumero(true);
    edValorCheque->setMoeda(true);
    edValorCheque->setCasaDecimal(2);
    edValorCheque->setAceitaNumeroNegativo(false);
    edValorCheque->setAlignment(Qt::AlignRight);
    cbBancos = new TComboBoxZk(dono);
    cbBancos->setObjectName(QStringLiteral("cbBancos"));
    cbBancos->setMinimumWidth(220);
    TfHintPadrao::aplica(cbBancos, QStringLiteral("Bancos|Selecione o banco ou\r\nF7 - Cadastra um "
                                                  "novo banco\r\n|0"));
    btnNBanco = new TBitBtnZk(QStringLiteral("..."), dono);
    btnNBanco->setObjectName(QStringLiteral("btnNBanco"));
    btnNBanco->setFixedWidth(30);
    for (TEditZk* e : {edData, edBomPara}) e->setMinimumWidth(100);
    edValorCheque->setMinimumWidth(120);
    TfHintPadrao::aplica(btnNBanco, QStringLiteral("Novo Banco|Cadastra um novo banco.|0"));
    edAgencia = texto(dono, "edAgencia", 15);
    edCC = texto(dono, "edCC", 15);
    edNumero = texto(dono, "edNumero", 10);
    edTitular = texto(dono, "edTitular", 50);
    edObservacoes = new TMemoZk(dono);
    edObservacoes->setObjectName(QStringLiteral("edObservacoes"));
    edObservacoes->setFixedHeight(50);
    btnIncluirCheque = new TBitBtnZk(QStringLiteral("Incluir Cheque"), dono);
    btnIncluirCheque->setObjectName(QStringLiteral("btnIncluirCheque"));

    dbgCheques = new ui::DbGrid(dono);
    dbgCheques->setObjectName(QStringLiteral("dbgCheques"));
    dbgCheques->setDataSet(
        CdsCheques, {QStringLiteral("DATA"), QStringLiteral("BOM_PARA"), QStringLiteral("VALOR"),
                     QStringLiteral("NOME_BANCO"), QStringLiteral("AGENCIA"), QStringLiteral("CC"),
                     QStringLiteral("NUMERO"), QStringLiteral("TITULAR")});
    dbgCheques->setTitleClickSorts(false);
    dbgCheques->fitColumnsToContents(QStringLiteral("TITULAR"));
    dbgCheques->setMinimumHeight(140);
    btnExcluirCheque = new TBitBtnZk(QStringLiteral("Excluir Cheque"), dono);
    btnExcluirCheque->setObjectName(QStringLiteral("btnExcluirCheque"));
    lbTotalChequesLancados = new TLabelZk(QString(), dono);
    lbTotalChequesLancados->setObjectName(QStringLiteral("lbTotalChequesLancados"));
    lbValorRestante = new TLabelZk(QString(), dono);
    lbValorRestante->setObjectName(QStringLiteral("lbValorRestante"));

    QWidget* ordem[] = {edData, edBomPara, edValorCheque, cbBancos,      edAgencia,
                        edCC,   edNumero,  edTitular,     edObservacoes, btnIncluirCheque};
    for (size_t i = 1; i < std::size(ordem); ++i) QWidget::setTabOrder(ordem[i - 1], ordem[i]);

    connect(cbBancos, &TComboBoxZk::entered, this, [this] {
        if (cbBancos->count() > 0 && dono_->isActiveWindow()) cbBancos->showPopup();
    });
    connect(btnNBanco, &QPushButton::clicked, this, [this] { btnNBancoClick(); });
    connect(btnIncluirCheque, &QPushButton::clicked, this, [this] { btnIncluirChequeClick(); });
    connect(btnExcluirCheque, &QPushButton::clicked, this, [this] { btnExcluirChequeClick(); });
}

void BlocoCheques::poe(QVBoxLayout* raiz, int posicao) {
    auto* inclusao = new QGroupBox(QStringLiteral("Inclusão dos Cheques"), dono_);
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
    raiz->insertWidget(posicao, inclusao);
    raiz->insertWidget(posicao + 1, dbgCheques, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(btnExcluirCheque);
    rodape->addStretch(1);
    auto* totais = new QVBoxLayout;
    totais->addWidget(lbTotalChequesLancados, 0, Qt::AlignRight);
    totais->addWidget(lbValorRestante, 0, Qt::AlignRight);
    rodape->addLayout(totais);
    raiz->insertLayout(posicao + 2, rodape);
}

bool BlocoCheques::filtra(QObject* watched, QEvent* e) {
    if (watched == cbBancos && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_F7) {
        if (btnNBanco->isEnabled()) btnNBanco->click();
        return true;
    }
    // The wheel anywhere on the form walks the bank list while it has the focus.
    if (e->type() == QEvent::Wheel && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == dono_ && cbBancos->hasFocus() &&
        cbBancos->isEnabled() && cbBancos->count() > 0) {
        const int passo = static_cast<QWheelEvent*>(e)->angleDelta().y() < 0 ? 1 : -1;
        cbBancos->setCurrentIndex(
            qBound(0, cbBancos->currentIndex() + passo, cbBancos->count() - 1));
        return true;
    }
    return false;
}

void BlocoCheques::carregaBancos() {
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

void BlocoCheques::reinicia() {
    edValorCheque->setText(QStringLiteral("R$ 0,00"));
    edData->setText(hoje());
    edBomPara->setText(hoje());
    for (TEditZk* e : {edAgencia, edCC, edNumero, edTitular}) e->clear();
    edObservacoes->clear();
    carregaBancos();
    if (cbBancos->count() > 0) cbBancos->setCurrentIndex(0);
    esvazia(*CdsCheques);
}

void BlocoCheques::somenteLeitura(bool sim) {
    for (QWidget* w : {static_cast<QWidget*>(cbBancos), static_cast<QWidget*>(btnNBanco),
                       static_cast<QWidget*>(btnIncluirCheque)})
        w->setEnabled(!sim);
    for (TEditZk* e : {edData, edBomPara, edValorCheque, edAgencia, edCC, edNumero, edTitular})
        e->setReadOnly(sim);
    edObservacoes->setReadOnly(sim);
    for (QWidget* w :
         {static_cast<QWidget*>(btnExcluirCheque), static_cast<QWidget*>(lbTotalChequesLancados),
          static_cast<QWidget*>(lbValorRestante)})
        w->setVisible(!sim);
}

Currency BlocoCheques::total() const {
    const Value soma = CdsCheques->aggregate(QStringLiteral("TOTAL"));
    return soma.isNull() ? Currency() : soma.toCurrency();
}

void BlocoCheques::calcula(Currency falta, int numero, bool editavel) {
    const Currency listado = total();
    const cheque::Falta f = cheque::Proposta(falta, listado, numero, CdsCheques->recordCount());
    btnIncluirCheque->setEnabled(f.incluir && editavel);
    if (f.incluir)
        edValorCheque->setText(f.proposta > Currency() ? moeda(f.proposta)
                                                       : QStringLiteral("R$ 0,00"));
    mostraSoma(lbTotalChequesLancados, lbValorRestante, listado, f.restante);
}

void BlocoCheques::mostraSoma(TLabelZk* soma, TLabelZk* falta, Currency listado,
                              Currency restante) {
    soma->setText(QStringLiteral("Valor Total dos Cheques já Cadastrados:") + moeda(listado));
    falta->setText(restante >= Currency()
                       ? QStringLiteral("Valor Restante:") + moeda(restante)
                       : QStringLiteral("Valor Lançado a mais:") + moeda(-restante));
}

bool BlocoCheques::datasValidas(TEditZk* data, TEditZk* bomPara) {
    // A cheque without its dates could never be cleared or listed by due date.
    for (TEditZk* e : {data, bomPara})
        if (!e->dataDigitada().isValid()) {
            ExibeMensagem(
                QStringLiteral("Data inválida, digite uma data válida no formato: dd/mm/aaaa"));
            e->setFocus();
            return false;
        }
    return true;
}

void BlocoCheques::btnIncluirChequeClick() {
    const Currency valorCheque = core::ConverteTextoReais(edValorCheque->text());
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
    if (!datasValidas(edData, edBomPara)) return;
    CdsCheques->appendRecord(
        {{QStringLiteral("DATA"), edData->dataDigitada()},
         {QStringLiteral("BOM_PARA"), edBomPara->dataDigitada()},
         {QStringLiteral("VALOR"), valorCheque},
         {QStringLiteral("ID_BANCO"), idBanco},
         {QStringLiteral("NOME_BANCO"), cbBancos->currentText()},
         {QStringLiteral("AGENCIA"), edAgencia->text().toUpper()},
         {QStringLiteral("CC"), edCC->text().toUpper()},
         {QStringLiteral("NUMERO"), edNumero->text().toUpper()},
         {QStringLiteral("TITULAR"), edTitular->text().toUpper()},
         {QStringLiteral("OBSERVACOES"), edObservacoes->toPlainText().toUpper()}});
    CdsCheques->mergeChangeLog();
    if (mudou) mudou();
    edNumero->clear();
    edData->setFocus();
}

void BlocoCheques::btnExcluirChequeClick() {
    if (CdsCheques->isEmpty()) return;
    CdsCheques->remove();
    CdsCheques->mergeChangeLog();
    if (mudou) mudou();
}

void BlocoCheques::btnNBancoClick() {
    static auto* entrada = new TfDadosBancos;
    entrada->novoFora(QString());
    const qint64 atual = cbBancos->currentIndex() < 0 ? 0 : cbBancos->currentData().toLongLong();
    carregaBancos();
    // The bank chosen before stays chosen; the new one is not picked for the user.
    cbBancos->setCurrentIndex(cbBancos->findData(atual));
}

std::vector<ChequeRecebido> BlocoCheques::cheques() const {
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

void BlocoCheques::esvazia(db::DataSet& ds) {
    ds.disableControls();
    while (!ds.isEmpty()) {
        ds.first();
        ds.remove();
    }
    ds.mergeChangeLog();
    ds.enableControls();
}

void BlocoCheques::Gravados(qint64 idModulo, const QString& modulo, db::DataSet& lista) {
    esvazia(lista);
    db::Query q(QStringLiteral(
        "SELECT c.data, c.bom_para, c.valor,c.agencia, c.cc, c.numero, c.titular, b.nome AS "
        "nome_banco FROM cheques_recebidos c LEFT OUTER JOIN bancos b ON (c.id_banco = "
        "b.id_banco) WHERE id_modulo = :id_modulo AND modulo = :modulo ORDER BY "
        "c.id_cheque_recebido"));
    q.bind(QStringLiteral("id_modulo"), idModulo);
    q.bind(QStringLiteral("modulo"), modulo);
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
