/*
 * Records and deletes the advances of the service order held by an entry form. Saving checks the
 * order, the value and the date, asks the dialog of the chosen form of payment for its details,
 * and then writes the advance in one transaction; a receipt may follow in a second one. The
 * details travel from pedeDetalhes to btnGravarClick through the members Cheque, IdCartao and
 * IdConta. After a successful write or deletion both the grid here and the totals of the entry
 * form are refreshed. The order needs a stored id before this dialog can be used.
 */
#include "service_orders/uAdiantamentoOrdemServicos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Recusa.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/LabelZk.h"
#include "finance/Campos.h"
#include "finance/cash_bank/uSelecionaContaBancaria.h"
#include "finance/receivables/uDadosRecebimento.h"
#include "finance/receivables/uManutRecibosClientes.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Application.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Teclas.h"
#include "service_orders/DmAdiantamentos.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/uDadosOrdensServicos.h"

using db::Currency;
using namespace campos;

namespace {

// The same tag goes to the cheque, card and account dialogs, so they all see one calling module.
const QString kModulo = QStringLiteral("AdiantamentoOrdemServicos");

// Expects a query whose first value is a count, and tells whether it is above zero. The text is
// read as Latin-1, so accented letters saved as UTF-8 would not survive in it.
bool existe(const char* sql) {
    return db::Query(QString::fromLatin1(sql)).scalar().toInt() > 0;
}

}  // namespace

// The entry form is kept by reference and read on each action, so it must outlive this dialog. The
// constructor loads no advances; formShow does that once the order is known.
TfAdiantamentoOrdemServicos::TfAdiantamentoOrdemServicos(TfDadosOrdensServicos& dados)
    : ui::FormBase(&dados),
      CdsAdiantamentos(new db::DataSet(this)),
      dadosCheque(new TfQuitarChequeRecebido(this)),
      dadosCartao(new TfQuitarCartao(this)),
      seletorConta(new TfSelecionaContaBancaria(this)),
      dados_(dados) {
    setObjectName(QStringLiteral("fAdiantamentoOrdemServicos"));
    setWindowTitle(QStringLiteral("Adiantamento de Ordem de Serviços"));
    setTabFollowsLayout();
    // A Qt widget with a parent is drawn inside it unless it has a window flag; this keeps the
    // three dialogs as windows of their own.
    for (QWidget* w : std::initializer_list<QWidget*>{dadosCheque, dadosCartao, seletorConta})
        w->setWindowFlags(w->windowFlags() | Qt::Window);

    edData = dataEdit(this, "edData");
    edData->setMaximumWidth(110);
    edValor = moeda(this, "edValor");
    edValor->setMaximumWidth(140);
    cbFormaRecebimento = new TComboBoxZk(this);
    cbFormaRecebimento->setObjectName(QStringLiteral("cbFormaRecebimento"));
    // The label is what the user sees and the code is the item's data. btnGravarClick reads the
    // code back, and pedeDetalhes compares it with CHE, CAR and DEP, so the codes in kFormas must
    // match those.
    for (const adiantamentos::Forma& f : adiantamentos::kFormas)
        cbFormaRecebimento->addItem(QString::fromUtf8(f.rotulo), QString::fromLatin1(f.codigo));
    btnGravar = botao(this, "btnGravar", QStringLiteral("Gravar"));
    btnExcluir = botao(this, "btnExcluir", QStringLiteral("Excluir"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    ui::teclaEsc(*btnFechar);

    db::DataSet& a = *CdsAdiantamentos;
    // The CASE turns the stored code into a label, so CHE is listed as Cheque, and a code it does
    // not know is shown as stored. Ordering by id after the date keeps advances of the same day in
    // a fixed order.
    a.setCommandText(QStringLiteral(
        "SELECT id_adiantamento_ordem_servicos, data, CAST(CASE forma_recebimento WHEN 'DIN' "
        "THEN 'Dinheiro' WHEN 'CHE' THEN 'Cheque' WHEN 'CAR' THEN 'Cartão' WHEN 'DEP' THEN "
        "'Pix/Depósito/Transf.' ELSE forma_recebimento END AS VARCHAR(20)) AS forma, valor FROM "
        "adiantamentos_ordens_servicos WHERE id_ordem_servicos = :id_ordem_servicos ORDER BY "
        "data, id_adiantamento_ordem_servicos"));
    // The key is not among the grid's columns, but btnExcluirClick reads it from the current row
    // to know what to delete.
    a.setKeyFields({QStringLiteral("ID_ADIANTAMENTO_ORDEM_SERVICOS")});
    a.setLabels({{QStringLiteral("DATA"), QStringLiteral("Data")},
                 {QStringLiteral("FORMA"), QStringLiteral("Forma de Recebimento")},
                 {QStringLiteral("VALOR"), QStringLiteral("Valor")}});
    a.def(QStringLiteral("VALOR")).currency = true;
    dbgAdiantamentos = new ui::DbGrid(this);
    dbgAdiantamentos->setObjectName(QStringLiteral("dbgAdiantamentos"));
    dbgAdiantamentos->setDataSet(CdsAdiantamentos, {QStringLiteral("DATA"), QStringLiteral("FORMA"),
                                                    QStringLiteral("VALOR")});
    dbgAdiantamentos->setAlternatingRowColors(true);

    auto* campos = new QGridLayout;
    // Puts a label in row 0 and its field in row 1 of the same column.
    const auto campo = [&](int coluna, const QString& rotulo, QWidget* w) {
        auto* l = new TLabelZk(rotulo, this);
        l->setBuddy(w);  // names the field in its refusals
        campos->addWidget(l, 0, coluna);
        campos->addWidget(w, 1, coluna);
    };
    campo(0, QStringLiteral("Data"), edData);
    campo(1, QStringLiteral("Valor"), edValor);
    campo(2, QStringLiteral("Forma de Recebimento"), cbFormaRecebimento);
    // Column 3 is empty and takes the spare width, which keeps the three fields together on the
    // left.
    campos->setColumnStretch(3, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnExcluir);
    botoes->addStretch(1);
    botoes->addWidget(btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(campos);
    v->addWidget(dbgAdiantamentos, 1);
    v->addLayout(botoes);
    resize(560, 380);

    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { btnExcluirClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

// Resets the entry fields on each showing, then either closes at once or loads the advances and
// sets what may be edited.
void TfAdiantamentoOrdemServicos::formShow() {
    edData->setText(textoData(QDate::currentDate()));
    edValor->setText(textoMoeda(Currency()));
    cbFormaRecebimento->setCurrentIndex(0);
    // An id of 0 means the order has not been written, so an advance would have no order to refer
    // to. Returning here also skips the query.
    if (dados_.IdOrdemServicos == 0) {
        ExibeMensagem(QStringLiteral(
            "A ordem de serviços ainda não possui nenhum dado gravado, antes de registrar um "
            "adiantamento inclua pelo menos um produto ou um serviço."));
        fecharAoMostrar();
        return;
    }
    recarrega();
    // The fields are locked and the two writing buttons hidden together, so a consulted order can
    // be looked at but not changed from here.
    const bool edita = !dados_.consultando();
    for (TEditZk* e : {edData, edValor}) e->setReadOnly(!edita);
    cbFormaRecebimento->setEnabled(edita);
    btnGravar->setVisible(edita);
    btnExcluir->setVisible(edita);
    edData->setFocus();
}

// Closes the dataset before changing the parameter and opens it again, so the query runs with the
// current order id and picks up rows just written or deleted.
void TfAdiantamentoOrdemServicos::recarrega() {
    CdsAdiantamentos->close();
    CdsAdiantamentos->setParam(QStringLiteral("id_ordem_servicos"), dados_.IdOrdemServicos);
    CdsAdiantamentos->open();
    CdsAdiantamentos->first();
}

// Fills the member that belongs to the chosen form and returns true when the advance can be
// written. It runs before the transaction starts, so no transaction stays open while the user is
// typing.
bool TfAdiantamentoOrdemServicos::pedeDetalhes(const QString& forma, const QDate& data,
                                               Currency valor) {
    const QString codCli = dados_.edCodCli->text().trimmed();
    if (forma == QLatin1String("CHE")) {
        // Emptied first, so that a refusal for lack of a customer does not leave the cheque of an
        // earlier attempt in the member.
        Cheque.reset();
        if (codCli.isEmpty()) {
            ExibeMensagem(QStringLiteral(
                "Para receber um adiantamento via cheque primeiro cadastre ou selecione o "
                "cliente na ordem de serviços."));
            return false;
        }
        dadosCheque->Modulo = kModulo;
        dadosCheque->IdModulo = dados_.IdOrdemServicos;
        dadosCheque->Data = data;
        dadosCheque->CodigoCliente = codCli;
        dadosCheque->NomeCliente = dados_.edNomeCli->text();
        dadosCheque->Documento = dados_.edCodigo->text().trimmed();
        dadosCheque->Valor = valor;
        dadosCheque->Titular = dados_.edNomeCli->text();
        // The cheque dialog takes its data from the members set above, so they must be filled
        // before it is shown. An empty optional afterwards means no cheque was given, and the save
        // stops.
        dadosCheque->showModal();
        Cheque = dadosCheque->Cheque;
        if (Cheque) return true;
        ExibeMensagem(QStringLiteral("Os dados do cheque não foram preenchidos. Tente novamente."));
        return false;
    }
    if (forma == QLatin1String("CAR")) {
        IdCartao = 0;
        // Only cards marked 'A' count. With none, the card dialog is not opened, IdCartao stays 0,
        // and the refusal below also applies.
        if (!existe("SELECT COUNT(*) FROM cartoes WHERE ai = 'A'")) {
            ExibeMensagem(QStringLiteral(
                "Nenhum cartão/convênio cadastrado, antes de registrar o adiantamento com "
                "cartão/convênio é necessário ter pelo menos 1 cartão/convênio cadastrado no "
                "sistema."));
        } else {
            dadosCartao->Modulo = kModulo;
            dadosCartao->Data = data;
            dadosCartao->Documento = dados_.edCodigo->text().trimmed();
            dadosCartao->edValorTotal->setText(textoMoeda(valor));
            dadosCartao->showModal();
            if (dadosCartao->Cartao) IdCartao = dadosCartao->Cartao->idCartao;
        }
        if (IdCartao > 0) return true;
        ExibeMensagem(QStringLiteral("Nenhum cartão foi selecionado."));
        return false;
    }
    if (forma == QLatin1String("DEP")) {
        IdConta = 0;
        // Without a registered account the selector is skipped and IdConta keeps the 0 set above,
        // which ends in the same refusal as choosing none.
        if (!existe("SELECT COUNT(*) FROM contas"))
            ExibeMensagem(QStringLiteral(
                "Nenhuma conta cadastrada, antes de registrar o adiantamento é necessário ter "
                "pelo menos 1 conta bancária cadastrada no sistema."));
        else
            IdConta = seletorConta->Seleciona(kModulo);
        if (IdConta > 0) return true;
        ExibeMensagem(QStringLiteral("Nenhuma conta bancária foi selecionada."));
        return false;
    }
    // Any other code, such as DIN for cash, needs no further details.
    return true;
}

// Validates from the cheapest check to the dialogs and writes last. A refusal returns before
// anything is stored and leaves the typed values in place for correction.
void TfAdiantamentoOrdemServicos::btnGravarClick() {
    // The order may have left the open state since this dialog was shown. In that case nothing
    // here applies any more, so the dialog closes.
    if (!dados_.aindaAberta(QStringLiteral("Não é possível lançar um adiantamente nessa ordem de "
                                           "serviços, ela não está em aberto."))) {
        close();
        return;
    }
    const Currency valor = core::ConverteTextoMoeda(edValor->text());
    // Also catches the zero that formShow and a finished save put in the field, so pressing the
    // button twice does not store a second advance.
    if (valor <= Currency()) {
        zk::recusaCampo(edValor, QStringLiteral("O valor deve ser maior que 0."));
        edValor->setFocus();
        return;
    }
    const QDate data = edData->dataDigitada();
    if (!data.isValid()) {
        zk::recusaCampo(edData, QStringLiteral("A data do adiantamento precisa ser preenchida."));
        edData->setFocus();
        return;
    }
    const QString forma = cbFormaRecebimento->currentData().toString();
    if (!pedeDetalhes(forma, data, valor)) return;
    const QString codCli = dados_.edCodCli->text().trimmed();
    // A blank code gives 0 without a lookup, and a negative lookup result is raised to 0. Both
    // then count as no customer for the receipt below.
    const qint64 idCliente =
        codCli.isEmpty() ? 0
                         : std::max<qint64>(0, core::RetornaIdPorCodigo("clientes", "id_cliente",
                                                                        codCli.toLongLong()));
    // Declared outside the transaction because the id of the new advance is needed later to make
    // the receipt.
    adiantamentos::Registrado r;
    try {
        db::transact(db::Connection::instance(), [&] {
            r = adiantamentos::Registra({.idOrdemServicos = dados_.IdOrdemServicos,
                                         .data = data,
                                         .forma = forma,
                                         .valor = valor,
                                         .idCliente = idCliente,
                                         .cheque = Cheque,
                                         .idCartao = IdCartao,
                                         .idConta = IdConta});
        });
    } catch (const std::exception& e) {
        core::ExibeFalha(lcOrdensServicos(), onde(),
                         QStringLiteral("Erro ao incluir o adiantamento, mensagem:"), e);
        return;
    }
    // Done after the transaction has ended, so the grid and the entry form's totals include the
    // new advance.
    recarrega();
    dados_.AtualizaTotalItens();
    edData->setText(textoData(QDate::currentDate()));
    edValor->setText(textoMoeda(Currency()));
    // Asked only of an advance written: a refused one has nothing to acknowledge. Without a
    // customer no receipt can be made, so none is offered.
    qint64 idRecibo = 0;
    if (idCliente > 0 && PerguntaSimNao(QStringLiteral("Deseja emitir um recibo ?")) == 6) {
        try {
            // The receipt has a transaction of its own. If it fails, only the receipt is undone
            // and the advance already written remains.
            idRecibo = db::transact(db::Connection::instance(), [&](db::Transaction& t) {
                return adiantamentos::GeraRecibo(r.idAdiantamento, idCliente, t.connection());
            });
        } catch (const std::exception& e) {
            idRecibo = 0;
            const QString sentenca = QStringLiteral(
                "O adiantamento foi registrado, mas não foi possível gerar o recibo.");
            // std::current_exception works only while the exception is being handled, so this test
            // has to stay inside the catch block.
            if (core::ServidorPerdido(std::current_exception())) {
                // The advance stays written: "nada foi gravado" would say otherwise.
                core::RegistraFalha(lcOrdensServicos(), onde() + QStringLiteral(" - ") + sentenca,
                                    e);
                ExibeAviso(core::Frases({sentenca, ui::lostServerText()}));
            } else {
                core::ExibeFalha(lcOrdensServicos(), onde(), sentenca, e, core::Caixa::Aviso);
            }
        }
    }
    ExibeMensagem(QStringLiteral("Adiantamento registrado com sucesso !"));
    // Printing needs both a receipt that was made and a printing function that was set; calling an
    // empty std::function would throw.
    if (idRecibo > 0 && TfManutRecibosClientes::imprime())
        TfManutRecibosClientes::imprime()(idRecibo);
}

// Joins this dialog and the order code shown in the entry form, so a logged failure can be traced
// to its order.
QString TfAdiantamentoOrdemServicos::onde() const {
    return core::Onde(
        this, QStringLiteral("ordem de serviços %1").arg(dados_.edCodigo->text().trimmed()));
}

void TfAdiantamentoOrdemServicos::btnExcluirClick() {
    if (!CdsAdiantamentos->isActive() || CdsAdiantamentos->isEmpty()) {
        ExibeMensagem(
            QStringLiteral("Nenhum adiantamento selecionado. Selecione o adiantamento "
                           "que deseja excluire tente novamente."));
        return;
    }
    if (PerguntaSimNao(QStringLiteral("Confirma a exclusão do adiantamento ?")) == 7) return;
    // The id is taken from the current row before the deletion, since recarrega reopens the
    // dataset and moves to the first row.
    const qint64 id =
        CdsAdiantamentos->field(QStringLiteral("ID_ADIANTAMENTO_ORDEM_SERVICOS")).asInteger();
    try {
        // On an exception the handler reports and returns, so totals and grid are refreshed only
        // after a deletion that went through.
        db::transact(db::Connection::instance(), [&] { adiantamentos::Exclui(id); });
    } catch (const std::exception& e) {
        core::ExibeFalha(lcOrdensServicos(), onde(),
                         QStringLiteral("Erro ao excluir o adiantamento, mensagem:"), e);
        return;
    }
    dados_.AtualizaTotalItens();
    recarrega();
}
