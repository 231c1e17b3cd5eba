#include "registers/uManutAgendamentosVisitas.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/Identificadores.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/usuarios/Log.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "registers/Clientes.h"
#include "registers/DataModuleAgendamentosVisitas.h"
#include "registers/Vendedores.h"
#include "registers/uDadosAgendamentosVisitas.h"

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
const QString kInicializacao = QStringLiteral("Inicializacao");

const QString kSelect = QStringLiteral(
    "SELECT a.id_agendamento_visita,a.codigo, a.data, a.hora, a.id_vendedor, a.id_cliente, "
    "a.observacoes, a.situacao, c.codigo AS codigo_cliente, c.nome AS nome_cliente, v.codigo AS "
    "codigo_vendedor, v.nome AS nome_vendedor, CASE a.situacao WHEN 'P' THEN 'Pendente ' WHEN "
    "'V' THEN 'Visitado ' WHEN 'C' THEN 'Cancelado'END AS situacao_extenso FROM "
    "agendamentos_visitas a LEFT JOIN clientes c ON (a.id_cliente = c.id_cliente) LEFT JOIN "
    "vendedores v ON (a.id_vendedor = v.id_vendedor) ");

TEditZk* edit(QWidget* dono, const char* nome, int tamanho, bool data = false) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    if (data) {
        e->setData(true);
        e->setMaximumWidth(100);
    } else {
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
    }
    return e;
}

TBitBtnZk* botao(QWidget* dono, const char* nome, const QString& texto) {
    auto* b = new TBitBtnZk(texto, dono);
    b->setObjectName(QLatin1String(nome));
    return b;
}

QDate dataDe(const TEditZk* e) {
    return QDate::fromString(e->text(), kFormatoData);
}

}  // namespace

std::function<void(qint64)>& TfManutAgendamentosVisitas::GeraAgendamentoVisita() {
    static std::function<void(qint64)> f;
    return f;
}

TfManutAgendamentosVisitas::TfManutAgendamentosVisitas(QWidget* parent) : ui::FormBase(parent) {
    setObjectName(QStringLiteral("fManutAgendamentosVisitas"));
    setWindowTitle(QStringLiteral("Agendamentos de Visitas"));

    auto* mostrar = new QGroupBox(QStringLiteral("Mostrar"), this);
    cbPendentes = new TCheckBoxZk(QStringLiteral("Pendentes"), mostrar);
    cbCancelados = new TCheckBoxZk(QStringLiteral("Cancelados"), mostrar);
    cbVisitados = new TCheckBoxZk(QStringLiteral("Visitados"), mostrar);
    auto* lm = new QVBoxLayout(mostrar);
    for (auto* cb : {cbPendentes, cbCancelados, cbVisitados}) lm->addWidget(cb);

    auto* filtro = new QGroupBox(QStringLiteral("Filtro"), this);
    edDataInicialV = edit(filtro, "edDataInicialV", 10, true);
    edDataFinalV = edit(filtro, "edDataFinalV", 10, true);
    edCodVen = edit(filtro, "edCodVen", 6);
    edNomeVen = new TEditZk(filtro);
    btnBVen = botao(filtro, "btnBVen", QStringLiteral("..."));
    btnFiltrarV = botao(filtro, "btnFiltrarV", QStringLiteral("Filtrar"));
    edDataInicialC = edit(filtro, "edDataInicialC", 10, true);
    edDataFinalC = edit(filtro, "edDataFinalC", 10, true);
    edCodCli = edit(filtro, "edCodCli", 6);
    edNomeCli = new TEditZk(filtro);
    btnBCli = botao(filtro, "btnBCli", QStringLiteral("..."));
    btnFiltrarC = botao(filtro, "btnFiltrarC", QStringLiteral("Filtrar"));
    for (TEditZk* e : {edNomeVen, edNomeCli}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
    }
    for (TEditZk* e : {edCodVen, edCodCli}) e->setFixedWidth(70);
    for (TBitBtnZk* b : {btnBVen, btnBCli}) b->setFixedWidth(28);
    auto* lf = new QGridLayout(filtro);
    const QString rotulos[] = {QStringLiteral("Data Inicial"), QStringLiteral("Data Final"),
                               QStringLiteral("Vendedor/Funcionário"), QStringLiteral("Cliente")};
    for (int l : {0, 2}) {
        lf->addWidget(new QLabel(rotulos[0], filtro), l, 0);
        lf->addWidget(new QLabel(rotulos[1], filtro), l, 1);
        lf->addWidget(new QLabel(rotulos[l == 0 ? 2 : 3], filtro), l, 2);
    }
    const std::initializer_list<QWidget*> linhas[] = {
        {edDataInicialV, edDataFinalV, edCodVen, edNomeVen, btnBVen, btnFiltrarV},
        {edDataInicialC, edDataFinalC, edCodCli, edNomeCli, btnBCli, btnFiltrarC}};
    for (int l = 0; l < 2; ++l) {
        int c = 0;
        for (QWidget* w : linhas[l]) lf->addWidget(w, l * 2 + 1, c++);
    }
    lf->setColumnStretch(3, 1);

    auto* rapida = new QGroupBox(QStringLiteral("Busca Rápida"), this);
    edBuscaCodigo = edit(rapida, "edBuscaCodigo", 9);
    btnBCodigo = botao(rapida, "btnBCodigo", QStringLiteral("Buscar"));
    auto* lr = new QVBoxLayout(rapida);
    lr->addWidget(new QLabel(QStringLiteral("Código"), rapida));
    lr->addWidget(edBuscaCodigo);
    lr->addWidget(btnBCodigo);

    dbgAgendamentosVisitas = new ui::DbGrid(this);
    dbgAgendamentosVisitas->setObjectName(QStringLiteral("dbgAgendamentosVisitas"));
    dbgAgendamentosVisitas->setDataSet(
        DmAgendamentosVisitas().CdsAgendamentosVisitas,
        {QStringLiteral("CODIGO"), QStringLiteral("SITUACAO_EXTENSO"), QStringLiteral("DATA"),
         QStringLiteral("HORA"), QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("NOME_CLIENTE"),
         QStringLiteral("CODIGO_VENDEDOR"), QStringLiteral("NOME_VENDEDOR")});
    dbgAgendamentosVisitas->setStriped(true);
    dbgAgendamentosVisitas->setRowForeground([](const db::RowRef& r) {
        const QString s = r[QStringLiteral("SITUACAO")].toString().trimmed();
        if (s == QLatin1String("C")) return QColor(Qt::red);
        if (s == QLatin1String("V")) return QColor(0, 128, 0);  // clGreen
        return QColor();
    });
    dbgAgendamentosVisitas->setColumnWidthFor(QStringLiteral("NOME_CLIENTE"), 260);
    dbgAgendamentosVisitas->setColumnWidthFor(QStringLiteral("NOME_VENDEDOR"), 200);

    btnNovo = botao(this, "btnNovo", QStringLiteral("Novo"));
    btnAlterar = botao(this, "btnAlterar", QStringLiteral("Alterar"));
    btnCancelar = botao(this, "btnCancelar", QStringLiteral("Cancelar"));
    btnExcluir = botao(this, "btnExcluir", QStringLiteral("Excluir"));
    btnVisitado = botao(this, "btnVisitado", QStringLiteral("Visitado"));
    btnConsultar = botao(this, "btnConsultar", QStringLiteral("Consultar"));
    btnImprimir = botao(this, "btnImprimir", QStringLiteral("Imprimir"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    auto* botoes = new QHBoxLayout;
    for (auto* b :
         {btnNovo, btnAlterar, btnCancelar, btnExcluir, btnVisitado, btnConsultar, btnImprimir})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btnFechar);

    auto* topo = new QHBoxLayout;
    topo->addWidget(mostrar);
    topo->addWidget(filtro, 1);
    topo->addWidget(rapida);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(dbgAgendamentosVisitas, 1);
    layout->addLayout(botoes);
    resize(1100, 600);

    for (auto* cb : {cbPendentes, cbCancelados, cbVisitados})
        connect(cb, &QAbstractButton::clicked, this, [this] { Filtrar(); });
    connect(btnFiltrarV, &QAbstractButton::clicked, this, [this] {
        TipoFiltro = QStringLiteral("vendedor");
        Filtrar();
    });
    connect(btnFiltrarC, &QAbstractButton::clicked, this, [this] {
        TipoFiltro = QStringLiteral("cliente");
        Filtrar();
    });
    connect(btnBCodigo, &QAbstractButton::clicked, this, [this] { btnBCodigoClick(); });
    connect(edCodVen, &TEditZk::exited, this, [this] {
        edNomeVen->clear();
        if (edCodVen->text().trimmed().isEmpty()) return;
        edNomeVen->setText(TdmVendedores::RetornaNomeVendedor(edCodVen->text().toLongLong()));
        if (edNomeVen->text().isEmpty()) {
            ExibeMensagem(
                QStringLiteral("Nenhum vendedor/funcionário cadastrado com esse código, "
                               "tente outro código."));
            edCodVen->setFocus();
        }
    });
    connect(edCodCli, &TEditZk::exited, this, [this] {
        edNomeCli->clear();
        if (edCodCli->text().trimmed().isEmpty()) return;
        edNomeCli->setText(TDmClientes::RetornaNomeCliente(edCodCli->text().toLongLong()));
        if (edNomeCli->text().isEmpty()) {
            ExibeMensagem(
                QStringLiteral("Nenhum cliente cadastrado com esse código, tente outro "
                               "código."));
            edCodCli->setFocus();
        }
    });
    connect(btnBVen, &QAbstractButton::clicked, this, [this] {
        if (!vendedores_) {
            vendedores_ = new TfManutVendedores(this);
            vendedores_->setWindowFlags(vendedores_->windowFlags() | Qt::Window);
        }
        if (const auto c = vendedores_->busca(QStringLiteral("ManutAgendamentosVisitas")))
            edCodVen->setText(*c);
        edCodVen->setFocus();
    });
    connect(btnBCli, &QAbstractButton::clicked, this, [this] {
        if (!clientes_) {
            clientes_ = new TfManutClientes(this);
            clientes_->setWindowFlags(clientes_->windowFlags() | Qt::Window);
        }
        if (const auto c = clientes_->busca(QStringLiteral("ManutAgendamentosVisitas")))
            edCodCli->setText(*c);
        edCodCli->setFocus();
    });
    connect(btnNovo, &QAbstractButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnAlterar, &QAbstractButton::clicked, this, [this] { btnAlterarClick(); });
    connect(btnCancelar, &QAbstractButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnExcluir, &QAbstractButton::clicked, this, [this] { btnExcluirClick(); });
    connect(btnVisitado, &QAbstractButton::clicked, this, [this] { btnVisitadoClick(); });
    connect(btnConsultar, &QAbstractButton::clicked, this, [this] { btnConsultarClick(); });
    connect(btnImprimir, &QAbstractButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnFechar, &QAbstractButton::clicked, this, &QDialog::close);
}

bool TfManutAgendamentosVisitas::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F5 &&
        (watched == edCodCli || watched == edCodVen)) {
        TBitBtnZk* b = watched == edCodCli ? btnBCli : btnBVen;
        if (b->isEnabled()) b->click();
        return true;
    }
    return ui::FormBase::eventFilter(watched, e);
}

TfDadosAgendamentosVisitas& TfManutAgendamentosVisitas::entrada() {
    if (!entrada_) {
        entrada_ = new TfDadosAgendamentosVisitas(this);
        entrada_->setWindowFlags(entrada_->windowFlags() | Qt::Window);
        entrada_->aoAlterar = [this] { Filtrar(); };
    }
    return *entrada_;
}

void TfManutAgendamentosVisitas::formShow() {
    const QString hoje = QDate::currentDate().toString(kFormatoData);
    for (TEditZk* e : {edDataInicialV, edDataFinalV, edDataInicialC, edDataFinalC})
        e->setText(hoje);
    for (TEditZk* e : {edCodCli, edNomeCli, edCodVen, edNomeVen, edBuscaCodigo}) e->clear();
    for (auto* cb : {cbPendentes, cbCancelados, cbVisitados}) cb->setChecked(true);
    const bool lembrete = Modulo == kInicializacao;
    for (auto* b : {btnNovo, btnAlterar, btnCancelar, btnExcluir, btnVisitado, btnConsultar})
        b->setVisible(!lembrete);
    btnImprimir->setEnabled(bool(GeraAgendamentoVisita()));
    edDataInicialV->setFocus();
    TipoFiltro = QStringLiteral("vendedor");
    if (lembrete) {
        cbVisitados->setChecked(false);
        cbCancelados->setChecked(false);
    }
    Filtrar();
    ui::DbGrid& g = *dbgAgendamentosVisitas;
    g.sortByColumn(g.columnOf(lembrete ? QStringLiteral("HORA") : QStringLiteral("DATA")), false);
    if (lembrete) Modulo.clear();
    DmAgendamentosVisitas().CdsAgendamentosVisitas->first();
}

void TfManutAgendamentosVisitas::Filtrar() {
    db::DataSet& ds = *DmAgendamentosVisitas().CdsAgendamentosVisitas;
    QString sql = kSelect;
    std::vector<std::pair<QString, db::Value>> parametros;
    if (TipoFiltro == QLatin1String("codigo")) {
        sql += QStringLiteral("WHERE a.codigo = :codigo ");
        parametros.emplace_back(QStringLiteral("codigo"), edBuscaCodigo->text().toLongLong());
    } else {
        const bool vendedor = TipoFiltro == QLatin1String("vendedor");
        sql += QStringLiteral("WHERE a.data BETWEEN :data_inicial AND :data_final ");
        parametros.emplace_back(QStringLiteral("data_inicial"),
                                dataDe(vendedor ? edDataInicialV : edDataInicialC));
        parametros.emplace_back(QStringLiteral("data_final"),
                                dataDe(vendedor ? edDataFinalV : edDataFinalC));
        TEditZk* codigo = vendedor ? edCodVen : edCodCli;
        if (!codigo->text().trimmed().isEmpty()) {
            if (vendedor) {
                sql += QStringLiteral("AND a.id_vendedor = :id_vendedor ");
                parametros.emplace_back(QStringLiteral("id_vendedor"),
                                        core::RetornaIdPorCodigo("vendedores", "id_vendedor",
                                                                 codigo->text().toLongLong()));
            } else {
                sql += QStringLiteral("AND a.id_cliente = :id_cliente ");
                parametros.emplace_back(QStringLiteral("id_cliente"),
                                        core::RetornaIdPorCodigo("clientes", "id_cliente",
                                                                 codigo->text().toLongLong()));
            }
        }
        // An unticked box asks for a letter no visit has.
        sql += QStringLiteral("AND a.situacao IN (:pendentes, :cancelados, :visitados) ");
        parametros.emplace_back(QStringLiteral("pendentes"), cbPendentes->isChecked() ? "P" : "Z");
        parametros.emplace_back(QStringLiteral("cancelados"),
                                cbCancelados->isChecked() ? "C" : "Z");
        parametros.emplace_back(QStringLiteral("visitados"), cbVisitados->isChecked() ? "V" : "Z");
    }
    dbgAgendamentosVisitas->keepSortAcross([&] {
        ds.close();
        ds.setCommandText(sql);
        for (const auto& [nome, valor] : parametros) ds.setParam(nome, valor);
        ds.open();
    });
    ds.first();
}

void TfManutAgendamentosVisitas::btnBCodigoClick() {
    if (edBuscaCodigo->text().trimmed().isEmpty()) return;
    TipoFiltro = QStringLiteral("codigo");
    Filtrar();
    if (DmAgendamentosVisitas().CdsAgendamentosVisitas->isEmpty())
        ExibeMensagem(QStringLiteral("Nenhum agendamento de visitas com esse código."));
}

qint64 TfManutAgendamentosVisitas::chaveAtual() const {
    db::DataSet& ds = *DmAgendamentosVisitas().CdsAgendamentosVisitas;
    if (!ds.isActive() || ds.isEmpty()) return 0;
    return ds.field(QStringLiteral("ID_AGENDAMENTO_VISITA")).asInteger();
}

QString TfManutAgendamentosVisitas::campoAtual(const char* campo) const {
    return DmAgendamentosVisitas()
        .CdsAgendamentosVisitas->field(QString::fromLatin1(campo))
        .asString()
        .trimmed();
}

void TfManutAgendamentosVisitas::abreEntrada(const QString& operacao, qint64 id) {
    TfDadosAgendamentosVisitas& e = entrada();
    e.Operacao = operacao;
    e.IdAgendamentoVisita = id;
    e.showModal();
}

void TfManutAgendamentosVisitas::btnNovoClick() {
    if (!TemPermissao(QStringLiteral("01.18.01"), true)) return;
    abreEntrada(QStringLiteral("Novo"), 0);
}

void TfManutAgendamentosVisitas::btnAlterarClick() {
    if (!TemPermissao(QStringLiteral("01.18.02"), true)) return;
    const qint64 id = chaveAtual();
    if (id == 0) {
        ExibeMensagem(
            QStringLiteral("É necessário selecionar o agendamento de visita que deseja alterar."));
        return;
    }
    const QString s = campoAtual("SITUACAO");
    if (s == QLatin1String("C")) {
        ExibeMensagem(QStringLiteral(
            "Agendamento cancelado, um agendamento cancelado não pode ser alterado"));
        return;
    }
    if (s == QLatin1String("V")) {
        ExibeMensagem(QStringLiteral("Agendamento já visitado, não pode ser alterado."));
        return;
    }
    abreEntrada(QStringLiteral("Alterar"), id);
    DmAgendamentosVisitas().CdsAgendamentosVisitas->locate(QStringLiteral("ID_AGENDAMENTO_VISITA"),
                                                           id);
}

void TfManutAgendamentosVisitas::btnCancelarClick() {
    if (!TemPermissao(QStringLiteral("01.18.03"), true)) return;
    const qint64 id = chaveAtual();
    if (id == 0) {
        ExibeMensagem(
            QStringLiteral("É necessário selecionar o agendamento de visita que deseja cancelar."));
        return;
    }
    if (PerguntaSimNao(QStringLiteral("Deseja realmente cancelar esse agendamento de visita ?")) !=
        ui::mrYes)
        return;
    try {
        db::Transaction t;
        TdmAgendamentosVisitas::Cancela(id, t.connection());
        GeraLog(QStringLiteral("Agendamento de visita cancelado, código:") + campoAtual("CODIGO"));
        t.commit();
    } catch (const std::exception& e) {
        ExibeMensagem(QStringLiteral("Não foi possível cancelar o agendamento, mensagem:") +
                      QString::fromUtf8(e.what()));
        return;
    }
    Filtrar();
    DmAgendamentosVisitas().CdsAgendamentosVisitas->locate(QStringLiteral("ID_AGENDAMENTO_VISITA"),
                                                           id);
    ExibeMensagem(QStringLiteral("Agendamento de visita cancelado com sucesso."));
}

void TfManutAgendamentosVisitas::btnVisitadoClick() {
    if (!TemPermissao(QStringLiteral("01.18.04"), true)) return;
    const qint64 id = chaveAtual();
    if (id == 0) {
        ExibeMensagem(
            QStringLiteral("É necessário selecionar o agendamento de visita que deseja "
                           "alterar para visitado."));
        return;
    }
    const QString s = campoAtual("SITUACAO");
    if (s == QLatin1String("C")) {
        ExibeMensagem(
            QStringLiteral("Agendamento cancelado, um agendamento cancelado não pode ser "
                           "alterado para visitado."));
        return;
    }
    if (s == QLatin1String("V")) {
        ExibeMensagem(QStringLiteral("Agendamento já visitado."));
        return;
    }
    try {
        db::Transaction t;
        TdmAgendamentosVisitas::Visitado(id, t.connection());
        GeraLog(QStringLiteral("Agendamento de visita alterado para visitado, código:") +
                campoAtual("CODIGO"));
        t.commit();
    } catch (const std::exception& e) {
        ExibeMensagem(
            QStringLiteral("Não foi possível alterar a situação do agendamento, mensagem:") +
            QString::fromUtf8(e.what()));
        return;
    }
    Filtrar();
    DmAgendamentosVisitas().CdsAgendamentosVisitas->locate(QStringLiteral("ID_AGENDAMENTO_VISITA"),
                                                           id);
    ExibeMensagem(QStringLiteral("Alterado para visitado com sucesso."));
}

void TfManutAgendamentosVisitas::btnConsultarClick() {
    if (!TemPermissao(QStringLiteral("01.18.05"), true)) return;
    const qint64 id = chaveAtual();
    if (id == 0) {
        ExibeMensagem(QStringLiteral(
            "É necessário selecionar o agendamento de visita que deseja consultar."));
        return;
    }
    abreEntrada(QStringLiteral("Consultar"), id);
}

void TfManutAgendamentosVisitas::btnExcluirClick() {
    if (!TemPermissao(QStringLiteral("01.18.06"), true)) return;
    const qint64 id = chaveAtual();
    if (id == 0) {
        ExibeMensagem(
            QStringLiteral("É necessário selecionar o agendamento de visita que deseja excluir."));
        return;
    }
    if (PerguntaSimNao(QStringLiteral("Deseja realmente excluir esse agendamento de visita ?")) !=
        ui::mrYes)
        return;
    try {
        db::Transaction t;
        TdmAgendamentosVisitas::Exclui(id, t.connection());
        GeraLog(QStringLiteral("Agendamento de visita excluído, código:") + campoAtual("CODIGO"));
        t.commit();
    } catch (const std::exception& e) {
        ExibeMensagem(QStringLiteral("Não foi possível excluir o agendamento, mensagem:") +
                      QString::fromUtf8(e.what()));
        return;
    }
    Filtrar();
    ExibeMensagem(QStringLiteral("Agendamento de visita excluído com sucesso."));
}

void TfManutAgendamentosVisitas::btnImprimirClick() {
    if (!TemPermissao(QStringLiteral("01.18.07"), true)) return;
    const qint64 id = chaveAtual();
    if (id == 0) {
        ExibeMensagem(QStringLiteral("É necessário selecionar o agendamento que deseja imprimir."));
        return;
    }
    if (GeraAgendamentoVisita()) GeraAgendamentoVisita()(id);
}
