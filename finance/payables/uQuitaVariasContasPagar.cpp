#include "finance/payables/uQuitaVariasContasPagar.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/ambiente/Contas.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "finance/Campos.h"
#include "finance/Quitacao.h"
#include "finance/cash_bank/uSelecionaContaBancaria.h"
#include "finance/payables/DataModuleContasPagar.h"
#include "finance/payables/PagamentoContasPagar.h"
#include "finance/payables/uQuitarChequeEmitido.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/report/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyboardFlow.h"
#include "registers/Fornecedores.h"

using db::Currency;

namespace {

const QString kContexto = QStringLiteral("QuitaVariasContasPagar");
const QString kAcima = QStringLiteral(
    "O valor que será pago deve ser menor ou igual ao Valor Total + Acrescimos  - Descontos.");

const char* const kCampos[] = {"LANCAMENTO",    "DATA_VENCIMENTO", "VALOR",     "VALOR_PAGO",
                               "VALOR_A_PAGAR", "DOCUMENTO",       "HISTORICO", "DATA_EMISSAO",
                               "DESCONTO",      "ACRESCIMO"};

}  // namespace

TfQuitaVariasContasPagar::TfQuitaVariasContasPagar(QWidget* parent)
    : ui::FormBase(parent),
      seletorConta(new TfSelecionaContaBancaria(this)),
      dadosCheque(new TfQuitarChequeEmitido(this)) {
    setObjectName(QStringLiteral("fQuitaVariasContasPagar"));
    setWindowTitle(QStringLiteral("Quita Várias Parcelas de Contas a Pagar"));
    auto* instrucao = new TLabelZk(
        QStringLiteral("Selecione as parcelas que deseja pagar ou preencha o valor que deseja "
                       "pagar no campo valor que será pago, para selecionar as parcelas mantenha "
                       "pressionada a tecla CTRL e clique com o botão esquerdo do mouse nas "
                       "parcelas que deseja selecionar"),
        this);
    instrucao->setWordWrap(true);
    edCodFor = campos::texto(this, "edCodFor", 6);
    edCodFor->setCodigo(true);
    edCodFor->setToolTip(QStringLiteral("Código do Fornecedor\nF5 - Busca o fornecedor"));
    edRazao = campos::texto(this, "edRazao", 50);
    edRazao->setReadOnly(true);
    btnBFor = new TBitBtnZk(QStringLiteral("..."), this);
    btnBFor->setObjectName(QStringLiteral("btnBFor"));
    btnBFor->setFixedWidth(32);
    edDocumento = campos::texto(this, "edDocumento", 10);
    ForcaCaixaAlta(edDocumento);
    edValorTotal = campos::moeda(this, "edValorTotal", true);
    edDescontos = campos::moeda(this, "edDescontos");
    edAcrescimos = campos::moeda(this, "edAcrescimos");
    edValorTotalComDescontosAcrescimos =
        campos::moeda(this, "edValorTotalComDescontosAcrescimos", true);
    edValorAPagar = campos::moeda(this, "edValorAPagar");
    edDataPagamento = campos::texto(this, "edDataPagamento", 10);
    edDataPagamento->setData(true);
    cbFormaPagamento = new TComboBoxZk(this);
    cbFormaPagamento->setObjectName(QStringLiteral("cbFormaPagamento"));
    cbFormaPagamento->addItems(
        {QStringLiteral("Dinheiro"), QStringLiteral("Débito em Conta"), QStringLiteral("Cheque")});
    DBGParcelas = new QTableWidget(0, int(std::size(kCampos)), this);
    DBGParcelas->setObjectName(QStringLiteral("DBGParcelas"));
    ui::leavesOnTab(*DBGParcelas);
    QStringList titulos;
    db::DataSet& q = *DmContasPagar().CdsQuitaVarias;
    for (const char* c : kCampos) titulos << q.def(QLatin1String(c)).label;
    DBGParcelas->setHorizontalHeaderLabels(titulos);
    DBGParcelas->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGParcelas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGParcelas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGParcelas->setAlternatingRowColors(true);
    DBGParcelas->verticalHeader()->hide();
    DBGParcelas->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The history takes the room left.
    DBGParcelas->horizontalHeader()->setSectionResizeMode(6, QHeaderView::Stretch);
    btnPagar = new TBitBtnZk(QStringLiteral("Pagar"), this);
    btnPagar->setObjectName(QStringLiteral("btnPagar"));
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    const auto rotulado = [this](QGridLayout* g, int coluna, const char* rotulo, QWidget* w,
                                 int largura = 1) {
        g->addWidget(new TLabelZk(QString::fromUtf8(rotulo), this), 0, coluna, 1, largura);
        g->addWidget(w, 1, coluna, 1, largura);
    };
    auto* fornecedor = new QGroupBox(QStringLiteral("Fornecedor"), this);
    auto* gf = new QGridLayout(fornecedor);
    rotulado(gf, 0, "Cód.Fornec.", edCodFor);
    rotulado(gf, 1, "Razão Social/Nome do Fornecedor", edRazao);
    gf->addWidget(btnBFor, 1, 2);
    rotulado(gf, 3, "Documento", edDocumento);
    gf->setColumnStretch(1, 1);
    auto* dados = new QGroupBox(QStringLiteral("Dados do Pagamento"), this);
    auto* gd = new QGridLayout(dados);
    rotulado(gd, 0, "Valor Total a Pagar", edValorTotal);
    rotulado(gd, 1, "Descontos(R$)", edDescontos);
    rotulado(gd, 2, "Acréscimos(R$)", edAcrescimos);
    rotulado(gd, 3, "V.Total A Pagar com Desc. e Acréscimos", edValorTotalComDescontosAcrescimos);
    rotulado(gd, 4, "Valor que será pago", edValorAPagar);
    rotulado(gd, 5, "Data do Pagamento", edDataPagamento);
    rotulado(gd, 6, "Forma de Pagamento", cbFormaPagamento);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnPagar);
    botoes->addWidget(btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(instrucao);
    v->addWidget(fornecedor);
    v->addWidget(dados);
    v->addWidget(DBGParcelas, 1);
    v->addLayout(botoes);
    resize(1100, 600);

    connect(edCodFor, &TEditZk::entered, this, [this] { codigoAntes_ = edCodFor->text(); });
    connect(edCodFor, &TEditZk::exited, this, [this] { edCodForExit(); });
    connect(new QShortcut(QKeySequence(Qt::Key_F5), edCodFor, nullptr, nullptr, Qt::WidgetShortcut),
            &QShortcut::activated, btnBFor, &QAbstractButton::click);
    connect(btnBFor, &QPushButton::clicked, this, [this] {
        edCodFor->setFocus();
        codigoAntes_ = edCodFor->text();
        if (auto codigo = EscolheFornecedor(this, kContexto)) edCodFor->setText(*codigo);
        edCodForExit();
    });
    connect(edDocumento, &TEditZk::entered, this,
            [this] { documentoAntes_ = edDocumento->text(); });
    connect(edDocumento, &TEditZk::exited, this, [this] {
        if (edDocumento->text() == documentoAntes_) return;
        Filtrar();
        CalculaValorTotalComDescontosAcrescimos();
    });
    for (TEditZk* e : {edDescontos, edAcrescimos})
        connect(e, &TEditZk::exited, this, [this] {
            CalculaValorTotalComDescontosAcrescimos();
            if (ParcelaSelecionada)
                CalculaValorAPagar();
            else if (edValorAPagar->numeroDigitado() > Currency())
                SelecionaParcelasPeloValor();
        });
    connect(edValorAPagar, &TEditZk::entered, this,
            [this] { valorAntes_ = edValorAPagar->numeroDigitado(); });
    connect(edValorAPagar, &TEditZk::exited, this, [this] { edValorAPagarExit(); });
    connect(DBGParcelas, &QTableWidget::itemSelectionChanged, this, [this] {
        if (selecionando_) return;
        ParcelaSelecionada = true;
        CalculaValorAPagar();
    });
    connect(btnPagar, &QPushButton::clicked, this, [this] { btnPagarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

void TfQuitaVariasContasPagar::LimpaCampos() {
    for (TEditZk* e : {edCodFor, edRazao, edDocumento}) e->clear();
    for (TEditZk* e : {edValorTotal, edDescontos, edAcrescimos, edValorTotalComDescontosAcrescimos,
                       edValorAPagar})
        e->setText(QStringLiteral("R$ 0,00"));
    edDataPagamento->setText(QDate::currentDate().toString(zk::FormatoData));
    cbFormaPagamento->setCurrentIndex(
        int(pagar::DaConfiguracao(AmbContas().AMB_ContasPagar_FormaPagamento)));
    codigoAntes_.clear();
    documentoAntes_.clear();
    valorAntes_ = Currency();
    ParcelaSelecionada = false;
}

void TfQuitaVariasContasPagar::formShow() {
    LimpaCampos();
    DBGParcelas->clearSelection();
    Filtrar();
    edCodFor->setFocus();
}

QSet<qint64> TfQuitaVariasContasPagar::selecionadas() const {
    QSet<qint64> s;
    for (const QModelIndex& i : DBGParcelas->selectionModel()->selectedRows())
        s.insert(linhas_[size_t(i.row())].id);
    return s;
}

void TfQuitaVariasContasPagar::selecionaParcelas(const QSet<qint64>& ids) {
    selecionando_ = true;
    DBGParcelas->clearSelection();
    auto* sm = DBGParcelas->selectionModel();
    for (int r = 0; r < int(linhas_.size()); ++r)
        if (ids.contains(linhas_[size_t(r)].id))
            sm->select(DBGParcelas->model()->index(r, 0),
                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selecionando_ = false;
}

void TfQuitaVariasContasPagar::Filtrar() {
    const QSet<qint64> manter = selecionadas();
    db::DataSet& q = *DmContasPagar().CdsQuitaVarias;
    const QString codigo = edCodFor->text().trimmed();
    const qint64 idFornecedor =
        codigo.isEmpty()
            ? -1
            : core::RetornaIdPorCodigo("fornecedores", "id_fornecedor", codigo.toLongLong());
    const QString documento = edDocumento->text().trimmed();
    q.close();
    q.setCommandText(
        QStringLiteral("SELECT id_conta_pagar, lancamento, data_vencimento, valor, valor_pago, "
                       "documento, historico, data_emissao, desconto, acrescimo FROM "
                       "contas_pagar WHERE id_fornecedor = :id_fornecedor AND situacao = 'A' ") +
        (documento.isEmpty() ? QString() : QStringLiteral("AND documento = :documento ")) +
        QStringLiteral("ORDER BY data_vencimento, data_emissao"));
    q.setParam(QStringLiteral("id_fornecedor"), idFornecedor);
    if (!documento.isEmpty()) q.setParam(QStringLiteral("documento"), documento);
    q.open();
    q.fetchAll();
    linhas_.clear();
    Currency total;
    selecionando_ = true;
    DBGParcelas->setRowCount(q.recordCount());
    for (int r = 0; r < q.recordCount(); ++r) {
        const Currency devido =
            q.valueAt(r, q.indexOf(QStringLiteral("VALOR_A_PAGAR"))).toCurrency();
        linhas_.push_back(
            {q.valueAt(r, q.indexOf(QStringLiteral("ID_CONTA_PAGAR"))).toInt(), devido});
        total += devido;
        for (int c = 0; c < int(std::size(kCampos)); ++c) {
            const QString campo = QLatin1String(kCampos[c]);
            const db::Value v = q.valueAt(r, q.indexOf(campo));
            QString texto = v.toString();
            if (q.def(campo).currency)
                texto = report::currencyText(v.isNull() ? Currency() : v.toCurrency());
            else if (campo.startsWith(u"DATA_"))
                texto = v.toDate().toString(zk::FormatoData);
            auto* item = new QTableWidgetItem(texto);
            if (q.def(campo).currency) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            DBGParcelas->setItem(r, c, item);
        }
    }
    selecionando_ = false;
    q.close();
    selecionaParcelas(manter);
    edValorTotal->setText(report::currencyText(total));
    btnPagar->setEnabled(!linhas_.empty());
}

void TfQuitaVariasContasPagar::CalculaValorTotalComDescontosAcrescimos() {
    const Currency total = edValorTotal->numeroDigitado(),
                   acrescimos = edAcrescimos->numeroDigitado();
    if (edDescontos->numeroDigitado().cents() > (total + acrescimos).cents()) {
        ExibeMensagem(
            QStringLiteral("O valor do desconto deve ser menor ou igual ao valor totala pagar"));
        edDescontos->setText(QStringLiteral("R$ 0,00"));
    }
    const Currency comDescontos = total + acrescimos - edDescontos->numeroDigitado();
    edValorTotalComDescontosAcrescimos->setText(report::currencyText(comDescontos));
    btnPagar->setEnabled(!linhas_.empty() && comDescontos > Currency());
}

void TfQuitaVariasContasPagar::CalculaValorAPagar() {
    Currency soma;
    const QSet<qint64> s = selecionadas();
    for (const Linha& l : linhas_)
        if (s.contains(l.id)) soma += l.devido;
    edValorAPagar->setText(report::currencyText(soma + edAcrescimos->numeroDigitado() -
                                                edDescontos->numeroDigitado()));
}

void TfQuitaVariasContasPagar::SelecionaParcelasPeloValor() {
    std::vector<Currency> devidos;
    for (const Linha& l : linhas_) devidos.push_back(l.devido);
    QSet<qint64> ids;
    for (int i : quitacao::PorValor(devidos, edValorAPagar->numeroDigitado() +
                                                 edDescontos->numeroDigitado() -
                                                 edAcrescimos->numeroDigitado()))
        ids.insert(linhas_[size_t(i)].id);
    selecionaParcelas(ids);
}

void TfQuitaVariasContasPagar::edCodForExit() {
    if (edCodFor->text() == codigoAntes_) return;
    codigoAntes_ = edCodFor->text();
    edRazao->clear();
    for (TEditZk* e : {edDescontos, edAcrescimos, edValorAPagar})
        e->setText(QStringLiteral("R$ 0,00"));
    const QString codigo = edCodFor->text().trimmed();
    if (!codigo.isEmpty()) {
        edRazao->setText(core::RetornaRazaoFornecedor(codigo.toLongLong()));
        if (edRazao->text().isEmpty()) {
            ExibeMensagem(QStringLiteral(
                "Nenhum fornecedor cadastrado com esse código, tente outro código."));
            edCodFor->setFocus();
            return;
        }
    }
    DBGParcelas->clearSelection();
    ParcelaSelecionada = false;
    Filtrar();
    CalculaValorTotalComDescontosAcrescimos();
}

void TfQuitaVariasContasPagar::edValorAPagarExit() {
    const Currency maximo = edValorTotal->numeroDigitado() + edAcrescimos->numeroDigitado() -
                            edDescontos->numeroDigitado();
    if (edValorAPagar->numeroDigitado().cents() > maximo.cents()) {
        ExibeMensagem(kAcima);
        edValorAPagar->setText(report::currencyText(maximo));
    } else if (edValorAPagar->numeroDigitado() == valorAntes_) {
        return;
    }
    ParcelaSelecionada = false;
    SelecionaParcelasPeloValor();
}

void TfQuitaVariasContasPagar::btnPagarClick() {
    if (edValorAPagar->text().trimmed() == u"R$ 0,00" || edValorAPagar->numeroDigitado().isZero()) {
        ExibeMensagem(QStringLiteral("O valor que está sendo pago deve ser maior que R$ 0,00"));
        edValorAPagar->setFocus();
        return;
    }
    const QDate data = edDataPagamento->dataDigitada();
    if (!data.isValid()) {
        ExibeMensagem(QStringLiteral("A data do pagamento precisa ser preenchida."));
        edDataPagamento->setFocus();
        return;
    }
    if (ParcelaSelecionada && edValorAPagar->numeroDigitado() < Currency()) {
        ExibeMensagem(QStringLiteral("O desconto não pode ser maior que o valor que será pago."));
        edDescontos->setFocus();
        return;
    }
    // What another workstation paid meanwhile leaves the list; the choice stays by key.
    Filtrar();
    const Currency pago = edValorAPagar->numeroDigitado();
    if (pago.cents() > (edValorTotal->numeroDigitado() + edAcrescimos->numeroDigitado() -
                        edDescontos->numeroDigitado())
                           .cents()) {
        ExibeMensagem(kAcima);
        edValorAPagar->setFocus();
        return;
    }
    if (PerguntaSimNao(QStringLiteral("Confirma o pagamento das parcelas ?")) != ui::mrYes) return;
    pagar::Pagamento p{.forma = pagar::Forma(cbFormaPagamento->currentIndex())};
    if (p.forma == pagar::Forma::Conta) {
        p.idConta = seletorConta->Seleciona(kContexto);
        if (p.idConta <= 0) {
            ExibeMensagem(
                QStringLiteral("Nenhuma conta de bancária foi selecionada para debitar "
                               "o valor. Tente novamente."));
            return;
        }
    } else if (p.forma == pagar::Forma::Cheque) {
        dadosCheque->Data = data;
        dadosCheque->CodigoFornecedor = edCodFor->text().trimmed();
        dadosCheque->RazaoFornecedor = edRazao->text();
        dadosCheque->Documento.clear();
        dadosCheque->Valor = pago;
        dadosCheque->showModal();
        p.cheque = dadosCheque->Cheque;
        if (!p.cheque) {
            ExibeMensagem(QStringLiteral(
                "Os dados do cheque emitido não foram preenchidos. Para quitar um lançamento "
                "com cheque emitido é necessário que os dados do cheque emitido sejam "
                "preenchidos."));
            return;
        }
    }
    pagar::Varias v{.pago = pago,
                    .desconto = edDescontos->numeroDigitado(),
                    .acrescimo = edAcrescimos->numeroDigitado(),
                    .data = data,
                    .pagamento = p};
    const QSet<qint64> s = selecionadas();
    for (const Linha& l : linhas_)
        if (s.contains(l.id)) v.parcelas.push_back(l.id);
    try {
        db::Transaction t;
        pagar::PagaVarias(v, t.connection());
        t.commit();
    } catch (const std::exception& e) {
        const QString texto = QStringLiteral("Não foi possível quitar os lançamentos.");
        core::RegistraFalha(lcFinanceiro(), texto, e);
        ExibeMensagem(texto + QString::fromUtf8(e.what()));
        return;
    }
    ExibeMensagem(QStringLiteral("Lançamentos pagos com sucesso."));
    LimpaCampos();
    DBGParcelas->clearSelection();
    Filtrar();
    edCodFor->setFocus();
}
