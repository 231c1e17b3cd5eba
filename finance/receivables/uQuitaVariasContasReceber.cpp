#include "finance/receivables/uQuitaVariasContasReceber.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "core/Identificadores.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Recusa.h"
#include "core/ambiente/Contas.h"
#include "core/cadastro/uManutCadastro.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/LabelZk.h"
#include "core/uHintPadrao.h"
#include "finance/Campos.h"
#include "finance/receivables/DataModuleContasReceber.h"
#include "finance/receivables/DataModuleRecibosClientes.h"
#include "finance/receivables/uDadosRecebimento.h"
#include "finance/receivables/uManutRecibosClientes.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "registers/Clientes.h"

using db::Currency;
using namespace campos;
namespace rec = recebimento;

namespace {

const QString kContexto = QStringLiteral("QuitaVariasContasReceber");
const QString kAcimaDoTotal = QStringLiteral(
    "O valor que será recebido deve ser menor ou igual ao Valor Total + Acrescimos  - "
    "Descontos.");

db::DataSet& lista() {
    return *DmContasReceber().CdsQuitaVarias;
}

Currency devidoNaLinha(int linha) {
    const db::DataSet& ds = lista();
    return ds.valueAt(linha, ds.indexOf(QStringLiteral("VALOR_A_RECEBER"))).toCurrency();
}

}  // namespace

TfQuitaVariasContasReceber::TfQuitaVariasContasReceber(QWidget* parent)
    : ui::FormBase(parent), pagamento(new PedidoPagamento(this)) {
    setObjectName(QStringLiteral("fQuitaVariasContasReceber"));
    setWindowTitle(QStringLiteral("Quita Várias Parcelas de Contas a Receber"));

    edCodCli = digitos(this, "edCodCli", 6);
    edNomeCli = texto(this, "edNomeCli", 60);
    edNomeCli->setReadOnly(true);
    edNomeCli->setFocusPolicy(Qt::ClickFocus);
    btnBCli = botao(this, "btnBCli", QStringLiteral("..."));
    btnBCli->setFixedWidth(30);
    edDocumento = texto(this, "edDocumento", 10, true);
    edValorTotal = moeda(this, "edValorTotal", true);
    edDescontos = moeda(this, "edDescontos");
    edAcrescimos = moeda(this, "edAcrescimos");
    edValorTotalComDescontosAcrescimos = moeda(this, "edValorTotalComDescontosAcrescimos", true);
    edValorAReceber = moeda(this, "edValorAReceber");
    edDataRecebimento = dataEdit(this, "edDataRecebimento");
    cbFormaPagamento = new TComboBoxZk(this);
    cbFormaPagamento->setObjectName(QStringLiteral("cbFormaPagamento"));
    cbFormaPagamento->addItems({QStringLiteral("Dinheiro"), QStringLiteral("Crédito em Conta"),
                                QStringLiteral("Cheque"), QStringLiteral("Cartão")});
    btnReceber = botao(this, "btnReceber", QStringLiteral("Receber"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    DBGParcelas = new ui::DbGrid(this);
    DBGParcelas->setObjectName(QStringLiteral("DBGParcelas"));
    DBGParcelas->setStriped(true);
    DBGParcelas->setDataSet(
        &lista(),
        {QStringLiteral("LANCAMENTO"), QStringLiteral("DATA_VENCIMENTO"), QStringLiteral("VALOR"),
         QStringLiteral("VALOR_RECEBIDO"), QStringLiteral("VALOR_A_RECEBER"),
         QStringLiteral("DOCUMENTO"), QStringLiteral("HISTORICO"), QStringLiteral("DATA_EMISSAO"),
         QStringLiteral("DESCONTO"), QStringLiteral("ACRESCIMO")});
    DBGParcelas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGParcelas->setSelectionBehavior(QAbstractItemView::SelectRows);

    const auto rotulado = [this](const char* rotulo, QWidget* w) {
        auto* c = new QWidget(this);
        auto* l = new QVBoxLayout(c);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(2);
        l->addWidget(new TLabelZk(QString::fromUtf8(rotulo), c));
        l->addWidget(w);
        return c;
    };
    auto* cliente = new QGroupBox(QStringLiteral("Cliente"), this);
    auto* cl = new QHBoxLayout(cliente);
    cl->addWidget(rotulado("Cód.Cliente", edCodCli));
    auto* nome = new QWidget(this);
    auto* nl = new QHBoxLayout(nome);
    nl->setContentsMargins(0, 0, 0, 0);
    nl->addWidget(edNomeCli, 1);
    nl->addWidget(btnBCli);
    cl->addWidget(rotulado("Nome/Razão Social do Cliente", nome), 1);
    cl->addWidget(rotulado("Documento", edDocumento));
    auto* pagamento = new QGroupBox(QStringLiteral("Dados do Pagamento"), this);
    auto* pg = new QGridLayout(pagamento);
    pg->addWidget(rotulado("Valor Total a Receber", edValorTotal), 0, 0);
    pg->addWidget(rotulado("Descontos(R$)", edDescontos), 0, 1);
    pg->addWidget(rotulado("Acréscimos(R$)", edAcrescimos), 0, 2);
    pg->addWidget(
        rotulado("V.Total A Receber com Desc. e Acrésc.", edValorTotalComDescontosAcrescimos), 0,
        3);
    pg->addWidget(rotulado("Valor que será pago", edValorAReceber), 1, 0);
    pg->addWidget(rotulado("Data do Recebimento", edDataRecebimento), 1, 1);
    pg->addWidget(rotulado("Forma de Pagamento", cbFormaPagamento), 1, 2);
    auto* aviso = new TLabelZk(
        QStringLiteral("Selecione as parcelas que deseja receber ou preencha o valor que o cliente "
                       "está pagando no campo valor que será pago, para selecionar as parcelas "
                       "mantenha pressionada a tecla CTRL e clique com o botão esquerdo do mouse "
                       "nas parcelas que deseja selecionar"),
        this);
    aviso->setWordWrap(true);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnReceber);
    botoes->addWidget(btnFechar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(cliente);
    v->addWidget(pagamento);
    v->addWidget(aviso);
    v->addWidget(DBGParcelas, 1);
    v->addLayout(botoes);
    resize(1120, 600);

    TfHintPadrao::aplica(edCodCli,
                         QStringLiteral("Código do Cliente|Digite o código do cliente ou \r\nF5 - "
                                        "Busca o cliente por nome, apelido, endereço, cpf/cnpj, "
                                        "rg/insc ou telefone\r\n|0"));
    for (QObject* o : std::initializer_list<QObject*>{edCodCli, edDocumento})
        o->installEventFilter(this);

    connect(edCodCli, &TEditZk::entered, this, [this] { auxCodigoCliente_ = edCodCli->text(); });
    connect(edCodCli, &TEditZk::exited, this, [this] { edCodCliExit(); });
    connect(edDocumento, &TEditZk::entered, this, [this] { auxDocumento_ = edDocumento->text(); });
    connect(edDocumento, &TEditZk::exited, this, [this] {
        if (edDocumento->text() == auxDocumento_) return;
        Filtrar();
        CalculaTotal();
    });
    connect(edDataRecebimento, &TEditZk::exited, this, [this] {
        const QList<qint64> antes = selecionadas();
        Filtrar();
        seleciona(antes);
        CalculaTotal();
    });
    for (TEditZk* e : {edDescontos, edAcrescimos})
        connect(e, &TEditZk::exited, this, [this] {
            CalculaTotal();
            if (parcelaSelecionada_)
                DBGParcelasCellClick();
            else if (edValorAReceber->numeroDigitado() > Currency())
                selecionaPorValor();
        });
    connect(edValorAReceber, &TEditZk::entered, this,
            [this] { valorAux_ = edValorAReceber->numeroDigitado(); });
    connect(edValorAReceber, &TEditZk::exited, this, [this] { selecionaPorValor(); });
    connect(DBGParcelas, &QAbstractItemView::clicked, this,
            &TfQuitaVariasContasReceber::DBGParcelasCellClick);
    connect(btnBCli, &QPushButton::clicked, this, [this] {
        edCodCli->setFocus();
        if (const auto c = cadastro::Janela<TfManutClientes>(this).busca(kContexto)) {
            edCodCli->setText(*c);
            edCodCliExit();
        }
    });
    connect(btnReceber, &QPushButton::clicked, this, &TfQuitaVariasContasReceber::btnReceberClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

bool TfQuitaVariasContasReceber::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F5 &&
        (watched == edCodCli || watched == edDocumento)) {
        if (btnBCli->isEnabled()) btnBCli->click();
        return true;
    }
    return ui::FormBase::eventFilter(watched, e);
}

void TfQuitaVariasContasReceber::formShow() {
    auxCodigoCliente_.clear();
    LimpaCampos();
    Filtrar();
    edCodCli->setFocus();
}

void TfQuitaVariasContasReceber::LimpaCampos() {
    for (TEditZk* e : {edCodCli, edNomeCli, edDocumento}) e->clear();
    for (TEditZk* e : {edValorTotal, edDescontos, edAcrescimos, edValorTotalComDescontosAcrescimos,
                       edValorAReceber})
        e->setText(textoMoeda({}));
    edDataRecebimento->setText(textoData(QDate::currentDate()));
    cbFormaPagamento->setCurrentIndex(
        int(rec::DaConfiguracao(AmbContas().AMB_ContasReceber_FormaRecebimento)));
    parcelaSelecionada_ = false;
}

void TfQuitaVariasContasReceber::Filtrar() {
    db::DataSet& ds = lista();
    const QString documento = edDocumento->text().trimmed();
    ds.close();
    ds.setCommandText(
        QStringLiteral(
            "SELECT id_conta_receber, lancamento, data_vencimento, valor, valor_recebido, "
            "data_ultimo_recebimento, documento, historico, data_emissao, desconto, acrescimo, "
            "multa, juros, juros_recebido, multa_recebida, valor_a_receber_juros, "
            "valor_a_receber_multa FROM contas_receber WHERE id_cliente = :id_cliente AND "
            "situacao = 'A' ") +
        (documento.isEmpty() ? QString() : QStringLiteral("AND documento = :documento ")) +
        QStringLiteral("ORDER BY data_vencimento, data_emissao"));
    const QString codigo = edCodCli->text().trimmed();
    ds.setParam(QStringLiteral("id_cliente"),
                codigo.isEmpty()
                    ? qint64(-1)
                    : core::RetornaIdPorCodigo("clientes", "id_cliente", codigo.toLongLong()));
    if (!documento.isEmpty()) ds.setParam(QStringLiteral("documento"), documento);
    DmContasReceber().DataQuitaVarias = edDataRecebimento->text().trimmed();
    ds.open();
    DBGParcelas->clearSelection();
    btnReceber->setEnabled(ds.recordCount() > 0);
    Currency total;
    for (int r = 0; r < ds.recordCount(); ++r) total += devidoNaLinha(r);
    edValorTotal->setText(textoMoeda(total));
    ds.first();
}

void TfQuitaVariasContasReceber::edCodCliExit() {
    if (edCodCli->text() == auxCodigoCliente_) return;
    auxCodigoCliente_ = edCodCli->text();
    edNomeCli->clear();
    for (TEditZk* e : {edDescontos, edAcrescimos, edValorAReceber}) e->setText(textoMoeda({}));
    const QString codigo = edCodCli->text().trimmed();
    if (codigo.isEmpty()) return;
    const QString nome = TDmClientes::RetornaNomeCliente(codigo.toLongLong());
    if (nome.isEmpty()) {
        ExibeMensagem(
            QStringLiteral("Nenhum cliente cadastrado com esse código, tente outro código."));
        edCodCli->setFocus();
        return;
    }
    edNomeCli->setText(nome);
    Filtrar();
    CalculaTotal();
}

Currency TfQuitaVariasContasReceber::totalCom() const {
    return edValorTotal->numeroDigitado() + edAcrescimos->numeroDigitado() -
           edDescontos->numeroDigitado();
}

void TfQuitaVariasContasReceber::CalculaTotal() {
    if (edDescontos->numeroDigitado().cents() >
        edValorTotal->numeroDigitado().cents() + edAcrescimos->numeroDigitado().cents()) {
        ExibeMensagem(
            QStringLiteral("O valor do desconto deve ser menor ou igual ao valor totala receber"));
        edDescontos->setText(textoMoeda({}));
    }
    edValorTotalComDescontosAcrescimos->setText(textoMoeda(totalCom()));
    btnReceber->setEnabled(totalCom() > Currency());
}

QList<qint64> TfQuitaVariasContasReceber::selecionadas() const {
    QList<int> linhas;
    if (auto* s = DBGParcelas->selectionModel())
        for (const QModelIndex& i : s->selectedRows()) linhas << i.row();
    std::sort(linhas.begin(), linhas.end());
    const db::DataSet& ds = lista();
    QList<qint64> chaves;
    const int coluna = ds.indexOf(QStringLiteral("ID_CONTA_RECEBER"));
    for (int r : linhas)
        if (r < ds.recordCount()) chaves << ds.valueAt(r, coluna).toInt();
    return chaves;
}

void TfQuitaVariasContasReceber::seleciona(const QList<qint64>& chaves) {
    DBGParcelas->clearSelection();
    const db::DataSet& ds = lista();
    const int coluna = ds.indexOf(QStringLiteral("ID_CONTA_RECEBER"));
    for (int r = 0; r < ds.recordCount(); ++r)
        if (chaves.contains(qint64(ds.valueAt(r, coluna).toInt())))
            DBGParcelas->selectionModel()->select(
                DBGParcelas->model()->index(r, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TfQuitaVariasContasReceber::DBGParcelasCellClick() {
    Currency soma;
    const db::DataSet& ds = lista();
    const QList<qint64> chaves = selecionadas();
    const int coluna = ds.indexOf(QStringLiteral("ID_CONTA_RECEBER"));
    for (int r = 0; r < ds.recordCount(); ++r)
        if (chaves.contains(qint64(ds.valueAt(r, coluna).toInt()))) soma += devidoNaLinha(r);
    edValorAReceber->setText(
        textoMoeda(soma + edAcrescimos->numeroDigitado() - edDescontos->numeroDigitado()));
    parcelaSelecionada_ = true;
}

void TfQuitaVariasContasReceber::selecionaPorValor() {
    const Currency valor = edValorAReceber->numeroDigitado();
    if (valor.cents() > totalCom().cents()) {
        ExibeMensagem(kAcimaDoTotal);
        edValorAReceber->setText(textoMoeda(totalCom()));
        return;
    }
    if (valor == valorAux_ && parcelaSelecionada_) return;
    valorAux_ = valor;
    std::vector<Currency> devidos;
    for (int r = 0; r < lista().recordCount(); ++r) devidos.push_back(devidoNaLinha(r));
    QList<qint64> chaves;
    const int coluna = lista().indexOf(QStringLiteral("ID_CONTA_RECEBER"));
    for (int r : quitacao::PorValor(
             devidos, valor + edDescontos->numeroDigitado() - edAcrescimos->numeroDigitado()))
        chaves << lista().valueAt(r, coluna).toInt();
    seleciona(chaves);
    parcelaSelecionada_ = false;
}

void TfQuitaVariasContasReceber::btnReceberClick() {
    if (edValorAReceber->numeroDigitado().isZero()) {
        ExibeMensagem(QStringLiteral("O valor que está sendo recebido deve ser maior que R$ 0,00"));
        edValorAReceber->setFocus();
        return;
    }
    if (!edDataRecebimento->dataDigitada().isValid()) {
        ExibeMensagem(QStringLiteral("A data do recebimento precisa ser preenchida."));
        edDataRecebimento->setFocus();
        return;
    }
    if (parcelaSelecionada_ && edValorAReceber->numeroDigitado() < Currency()) {
        ExibeMensagem(QStringLiteral(
            "O desconto não pode ser maior que o valor que será pago pelo cliente."));
        edDescontos->setFocus();
        return;
    }
    if (PerguntaSimNao(QStringLiteral("Confirma o recebimento das parcelas ?")) != ui::mrYes)
        return;
    // Fresh amounts as of the date; the choice follows the instalments, not their positions.
    const QList<qint64> escolhidas = selecionadas();
    Filtrar();
    seleciona(escolhidas);
    CalculaTotal();
    const Currency pago = edValorAReceber->numeroDigitado();
    if (totalCom().cents() < pago.cents()) {
        ExibeMensagem(kAcimaDoTotal);
        edValorAReceber->setFocus();
        return;
    }
    rec::Pagamento p;
    if (!pagamento->pede(rec::Forma(cbFormaPagamento->currentIndex()),
                         {.modulo = kContexto,
                          .data = edDataRecebimento->dataDigitada(),
                          .codigoCliente = edCodCli->text().trimmed(),
                          .nomeCliente = edNomeCli->text(),
                          .valor = pago},
                         p))
        return;
    rec::Varias v{.pago = pago,
                  .desconto = edDescontos->numeroDigitado(),
                  .acrescimo = edAcrescimos->numeroDigitado(),
                  .data = edDataRecebimento->dataDigitada(),
                  .pagamento = p};
    for (qint64 id : selecionadas()) v.parcelas.push_back(id);
    rec::ResultadoVarias r;
    try {
        db::Transaction t;
        r = rec::RecebeVarias(v, t.connection());
        t.commit();
    } catch (const std::exception& e) {
        if (!dynamic_cast<const core::Recusa*>(&e))
            core::RegistraFalha(lcFinanceiro(),
                                QStringLiteral("Não foi possível quitar os lançamentos."), e);
        ExibeAviso(QStringLiteral("Não foi possível quitar os lançamentos.") +
                   QString::fromUtf8(e.what()));
        return;
    }
    ExibeMensagem(QStringLiteral("Lançamentos recebidos com sucesso."));
    if (aoReceber) aoReceber();
    if (PerguntaSimNao(QStringLiteral("Deseja emitir um recibo ?")) == ui::mrYes) {
        qint64 idRecibo = 0;
        try {
            db::Transaction t;
            idRecibo = TdmRecibosClientes::Novo(
                {.codigo = TdmRecibosClientes::ProximoCodigo(t.connection()),
                 .data = v.data,
                 .idCliente = r.idCliente,
                 .descricao = r.texto,
                 .valor = pago,
                 .modulo = QStringLiteral("VCREC"),
                 .idModulo = 0},
                t.connection());
            rec::VinculaRecibo(idRecibo, r.recebimentos, t.connection());
            t.commit();
        } catch (const std::exception& e) {
            // The instalments stay received; the form keeps what was typed.
            core::RegistraFalha(lcFinanceiro(), QStringLiteral("Recibo não gravado."), e);
            ExibeAviso(QStringLiteral("As parcelas foram recebidas, mas não foi possível gerar o "
                                      "recibo: ") +
                       QString::fromUtf8(e.what()));
            return;
        }
        if (TfManutRecibosClientes::imprime()) TfManutRecibosClientes::imprime()(idRecibo);
    }
    LimpaCampos();
    auxCodigoCliente_.clear();
    Filtrar();
    edCodCli->setFocus();
}
