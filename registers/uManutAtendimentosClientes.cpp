#include "registers/uManutAtendimentosClientes.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QTime>
#include <QVBoxLayout>

#include "core/Identificadores.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/usuarios/Log.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "registers/Clientes.h"
#include "registers/DataModuleAtendimentosClientes.h"
#include "registers/uDadosAtendimentosClientes.h"

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// ORDER BY of each sortable column; the direction is spliced from a bool, never from text.
QString ordem(TfManutAtendimentosClientes::Coluna c, bool descendente) {
    const QString d = descendente ? QStringLiteral("DESC") : QStringLiteral("ASC");
    switch (c) {
        case TfManutAtendimentosClientes::Coluna::Data:
            return QStringLiteral("a.data ") + d + QStringLiteral(",a.hora ") + d;
        case TfManutAtendimentosClientes::Coluna::Hora: return QStringLiteral("a.hora ") + d;
        case TfManutAtendimentosClientes::Coluna::CodigoCliente:
            return QStringLiteral("codigo_cliente ") + d + QStringLiteral(", a.data , a.hora");
        case TfManutAtendimentosClientes::Coluna::NomeCliente:
            return QStringLiteral("nome_cliente ") + d + QStringLiteral(", a.data , a.hora");
    }
    return {};
}

TBitBtnZk* botao(QWidget* dono, const char* nome, const QString& texto) {
    auto* b = new TBitBtnZk(texto, dono);
    b->setObjectName(QLatin1String(nome));
    return b;
}

}  // namespace

std::function<void(qint64)>& TfManutAtendimentosClientes::GeraAtendimentoCliente() {
    static std::function<void(qint64)> f;
    return f;
}

TfManutAtendimentosClientes::TfManutAtendimentosClientes(QWidget* parent) : ui::FormBase(parent) {
    setObjectName(QStringLiteral("fManutAtendimentosClientes"));
    setWindowTitle(QStringLiteral("Registros de Atendimentos aos Clientes"));
    auto* filtro = new QGroupBox(QStringLiteral("Filtro"), this);
    edDataInicial = new TEditZk(filtro);
    edDataFinal = new TEditZk(filtro);
    for (TEditZk* e : {edDataInicial, edDataFinal}) {
        e->setData(true);
        e->setMaximumWidth(100);
    }
    edCodCli = new TEditZk(filtro);
    edCodCli->setFixedWidth(80);
    edCodCli->setMaxLength(6);
    edCodCli->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edCodCli));
    edNomeCli = new TEditZk(filtro);
    edNomeCli->setReadOnly(true);
    edNomeCli->setFocusPolicy(Qt::ClickFocus);
    btnBCli = botao(filtro, "btnBCli", QStringLiteral("..."));
    btnBCli->setFixedWidth(28);
    btnFiltrar = botao(filtro, "btnFiltrar", QStringLiteral("Filtrar"));
    auto* lf = new QGridLayout(filtro);
    lf->addWidget(new QLabel(QStringLiteral("Data Inicial"), filtro), 0, 0);
    lf->addWidget(new QLabel(QStringLiteral("Data Final"), filtro), 0, 1);
    lf->addWidget(new QLabel(QStringLiteral("Cliente"), filtro), 0, 2);
    int c = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{edDataInicial, edDataFinal, edCodCli,
                                                      edNomeCli, btnBCli, btnFiltrar})
        lf->addWidget(w, 1, c++);
    lf->setColumnStretch(3, 1);

    dbgAtendimentosClientes = new ui::DbGrid(this);
    dbgAtendimentosClientes->setObjectName(QStringLiteral("dbgAtendimentosClientes"));
    dbgAtendimentosClientes->setDataSet(
        DmAtendimentosClientes().CdsAtendimentosClientes,
        {QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("CODIGO_CLIENTE"),
         QStringLiteral("NOME_CLIENTE"), QStringLiteral("DESCRICAO_LISTA")});
    dbgAtendimentosClientes->setStriped(true);
    dbgAtendimentosClientes->setTitleClickSorts(false);
    dbgAtendimentosClientes->setColumnWidthFor(QStringLiteral("NOME_CLIENTE"), 250);
    dbgAtendimentosClientes->setColumnWidthFor(QStringLiteral("DESCRICAO_LISTA"), 420);

    btnNovo = botao(this, "btnNovo", QStringLiteral("Novo"));
    btnAlterar = botao(this, "btnAlterar", QStringLiteral("Alterar"));
    btnConsultar = botao(this, "btnConsultar", QStringLiteral("Consultar"));
    btnExcluir = botao(this, "btnExcluir", QStringLiteral("Excluir"));
    btImprimir = botao(this, "btImprimir", QStringLiteral("Imprimir"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    auto* botoes = new QHBoxLayout;
    for (auto* b : {btnNovo, btnAlterar, btnConsultar, btnExcluir, btImprimir})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filtro);
    layout->addWidget(dbgAtendimentosClientes, 1);
    layout->addLayout(botoes);
    resize(1000, 560);

    connect(dbgAtendimentosClientes, &ui::DbGrid::titleClicked, this,
            [this](int coluna) { OrdenaPor(coluna); });
    connect(btnFiltrar, &QAbstractButton::clicked, this, [this] { Filtrar(); });
    connect(edCodCli, &TEditZk::exited, this, [this] {
        edNomeCli->setText(TDmClientes::RetornaNomeCliente(edCodCli->text().toLongLong()));
    });
    connect(btnBCli, &QAbstractButton::clicked, this, [this] {
        if (!clientes_) {
            clientes_ = new TfManutClientes(this);
            clientes_->setWindowFlags(clientes_->windowFlags() | Qt::Window);
        }
        if (const auto codigo = clientes_->busca(QStringLiteral("ManutAtendimentosClientes")))
            edCodCli->setText(*codigo);
        edCodCli->setFocus();
    });
    connect(btnNovo, &QAbstractButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnAlterar, &QAbstractButton::clicked, this, [this] { btnAlterarClick(); });
    connect(btnConsultar, &QAbstractButton::clicked, this, [this] { btnConsultarClick(); });
    connect(btnExcluir, &QAbstractButton::clicked, this, [this] { btnExcluirClick(); });
    connect(btImprimir, &QAbstractButton::clicked, this, [this] { btImprimirClick(); });
    connect(btnFechar, &QAbstractButton::clicked, this, &QDialog::close);
}

bool TfManutAtendimentosClientes::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && watched == edCodCli &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_F5) {
        if (btnBCli->isEnabled()) btnBCli->click();
        return true;
    }
    return ui::FormBase::eventFilter(watched, e);
}

TfDadosAtendimentosClientes& TfManutAtendimentosClientes::entrada() {
    if (!entrada_) {
        entrada_ = new TfDadosAtendimentosClientes(this);
        entrada_->setWindowFlags(entrada_->windowFlags() | Qt::Window);
        entrada_->aoFechar = [this] { Filtrar(); };
    }
    return *entrada_;
}

void TfManutAtendimentosClientes::formShow() {
    const QString hoje = QDate::currentDate().toString(kFormatoData);
    edDataInicial->setText(hoje);
    edDataFinal->setText(hoje);
    edCodCli->clear();
    edNomeCli->clear();
    coluna_ = Coluna::Data;
    descendente_ = false;
    dbgAtendimentosClientes->dataModel()->setBoldColumn(0);
    btImprimir->setEnabled(bool(GeraAtendimentoCliente()));
    Filtrar();
}

void TfManutAtendimentosClientes::Filtrar() {
    db::DataSet& ds = *DmAtendimentosClientes().CdsAtendimentosClientes;
    QString sql = QStringLiteral(
        "SELECT a.id_atendimento_cliente, a.data, a.hora,a.id_cliente, a.descricao, c.codigo AS "
        "codigo_cliente, c.nome AS nome_cliente FROM atendimentos_clientes a LEFT OUTER JOIN "
        "clientes c ON (a.id_cliente = c.id_cliente) WHERE a.data BETWEEN :data_inicial AND "
        ":data_final ");
    const bool porCliente = !edCodCli->text().trimmed().isEmpty();
    if (porCliente) sql += QStringLiteral("AND c.id_cliente = :id_cliente ");
    sql += QStringLiteral("ORDER BY ") + ordem(coluna_, descendente_);
    ds.close();
    ds.setCommandText(sql);
    ds.setParam(QStringLiteral("data_inicial"),
                QDate::fromString(edDataInicial->text(), kFormatoData));
    ds.setParam(QStringLiteral("data_final"), QDate::fromString(edDataFinal->text(), kFormatoData));
    if (porCliente)
        ds.setParam(
            QStringLiteral("id_cliente"),
            core::RetornaIdPorCodigo("clientes", "id_cliente", edCodCli->text().toLongLong()));
    ds.open();
    ds.first();
}

void TfManutAtendimentosClientes::OrdenaPor(int coluna) {
    if (coluna < 0 || coluna > int(Coluna::NomeCliente)) return;  // the description
    const auto escolhida = Coluna(coluna);
    if (escolhida == coluna_) descendente_ = !descendente_;
    coluna_ = escolhida;
    dbgAtendimentosClientes->dataModel()->setBoldColumn(coluna);
    const qint64 atual = chaveAtual();
    Filtrar();
    if (atual != 0)
        DmAtendimentosClientes().CdsAtendimentosClientes->locate(
            QStringLiteral("ID_ATENDIMENTO_CLIENTE"), atual);
}

qint64 TfManutAtendimentosClientes::chaveAtual() const {
    db::DataSet& ds = *DmAtendimentosClientes().CdsAtendimentosClientes;
    if (!ds.isActive() || ds.isEmpty()) return 0;
    return ds.field(QStringLiteral("ID_ATENDIMENTO_CLIENTE")).asInteger();
}

void TfManutAtendimentosClientes::abreEntrada(const QString& operacao, qint64 id) {
    TfDadosAtendimentosClientes& e = entrada();
    e.Operacao = operacao;
    e.IdAtendimentoCliente = id;
    e.showModal();
}

void TfManutAtendimentosClientes::btnNovoClick() {
    if (!TemPermissao(QStringLiteral("01.21.01"), true)) return;
    abreEntrada(QStringLiteral("Novo"), 0);
}

void TfManutAtendimentosClientes::btnAlterarClick() {
    if (!TemPermissao(QStringLiteral("01.21.02"), true)) return;
    const qint64 id = chaveAtual();
    if (id == 0) {
        ExibeMensagem(QStringLiteral("É necessário selecionar o registro que deseja alterar."));
        return;
    }
    abreEntrada(QStringLiteral("Alterar"), id);
    DmAtendimentosClientes().CdsAtendimentosClientes->locate(
        QStringLiteral("ID_ATENDIMENTO_CLIENTE"), id);
}

void TfManutAtendimentosClientes::btnConsultarClick() {
    if (!TemPermissao(QStringLiteral("01.21.03"), true)) return;
    const qint64 id = chaveAtual();
    if (id == 0) {
        ExibeMensagem(QStringLiteral("É necessário selecionar o registro que deseja consultar."));
        return;
    }
    abreEntrada(QStringLiteral("Consultar"), id);
}

void TfManutAtendimentosClientes::btnExcluirClick() {
    if (!TemPermissao(QStringLiteral("01.21.04"), true)) return;
    const qint64 id = chaveAtual();
    if (id == 0) {
        ExibeMensagem(
            QStringLiteral("Nenhum registro foi selecionado. Selecione o registro que "
                           "deseja excluir e clique no botão \"Excluir\"."));
        return;
    }
    if (PerguntaSimNao(QStringLiteral("Confirma a exclusão deste atendimento ?")) != ui::mrYes)
        return;
    db::DataSet& ds = *DmAtendimentosClientes().CdsAtendimentosClientes;
    const QString log =
        QStringLiteral("Atendimento ao cliente ") +
        ds.field(QStringLiteral("CODIGO_CLIENTE")).asString() + QLatin1Char('/') +
        ds.field(QStringLiteral("NOME_CLIENTE")).asString() + QStringLiteral("feito em ") +
        ds.field(QStringLiteral("DATA")).asDate().toString(kFormatoData) + QLatin1Char('-') +
        ds.field(QStringLiteral("HORA")).asTime().toString(QStringLiteral("hh:mm:ss")) +
        QStringLiteral(" excluído");
    try {
        db::Transaction t;
        db::Query q(
            QStringLiteral("DELETE FROM atendimentos_clientes WHERE id_atendimento_cliente = "
                           ":id_atendimento_cliente"),
            t.connection());
        q.bind(QStringLiteral("id_atendimento_cliente"), id);
        q.exec();
        GeraLog(log);
        t.commit();
    } catch (const std::exception& e) {
        ExibeAviso(
            QStringLiteral("Não foi possível excluir o atendimento, tente novamente. Mensagem:") +
            QString::fromUtf8(e.what()));
        return;
    }
    ExibeMensagem(QStringLiteral("Atendimento excluído com sucesso."));
    btnFiltrar->click();
}

void TfManutAtendimentosClientes::btImprimirClick() {
    if (!TemPermissao(QStringLiteral("01.21.05"), true)) return;
    const qint64 id = chaveAtual();
    if (id == 0) {
        ExibeMensagem(QStringLiteral(
            "É necessário selecionar o atendimento ao cliente que deseja imprimir."));
        return;
    }
    if (GeraAtendimentoCliente()) GeraAtendimentoCliente()(id);
}
