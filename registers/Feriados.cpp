#include "registers/Feriados.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/Identificadores.h"
#include "core/JurosMulta.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "core/usuarios/Log.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
constexpr int kMaximoAnos = 50;
const QString kNaoCadastrado = QStringLiteral(
    "O feriado não pode ser cadastrado, tente novamente, caso o problema persista "
    "entre em contato com o suporte técnico.");

QString textoData(const QDate& d) {
    return d.toString(kFormatoData);
}

TBitBtnZk* botao(QWidget* dono, const char* nome, const QString& texto) {
    auto* b = new TBitBtnZk(texto, dono);
    b->setObjectName(QLatin1String(nome));
    return b;
}

TEditZk* editData(QWidget* dono, const char* nome) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    e->setData(true);
    e->setMaximumWidth(110);
    return e;
}

// Edits the list's rows without marking them as changes to write: the database already has them.
template <class F>
void semRegistrar(db::DataSet& ds, F f) {
    const bool registrava = ds.logChanges();
    ds.setLogChanges(false);
    f();
    ds.setLogChanges(registrava);
}

}  // namespace

TDmFeriados::TDmFeriados(QObject* parent) : QObject(parent), CdsFeriados(new db::DataSet(this)) {
    CdsFeriados->setKeyFields({QStringLiteral("ID_FERIADO")});
    CdsFeriados->setLabels({{QStringLiteral("NOME"), QStringLiteral("Nome do Feriado")},
                            {QStringLiteral("DATA"), QStringLiteral("Data")}});
    CdsFeriados->setBeforeOpen([](db::DataSet& ds) { ds.setIndex(db::DataSet::DefaultOrder); });
}

TDmFeriados& DmFeriados() {
    static auto* dm = new TDmFeriados;
    return *dm;
}

bool TDmFeriados::NovoFeriado(const QString& nome, const QDate& data, int anos) {
    try {
        db::Transaction t;
        QDate dia = data;
        for (int i = 0; i <= anos; ++i) {
            const qint64 id = core::RetornaProximoId("feriados", "id_feriado", t.connection());
            db::Query::execute(QStringLiteral("INSERT INTO feriados (id_feriado, nome, data) "
                                              "VALUES (:id_feriado, :nome, :data)"),
                               {{QStringLiteral("id_feriado"), id},
                                {QStringLiteral("nome"), nome},
                                {QStringLiteral("data"), dia}},
                               t.connection());
            GeraLog(QStringLiteral("Novo feriado cadastrado, data:") + textoData(dia) +
                    QStringLiteral(", Nome:") + nome + QLatin1Char('.'));
            dia = dia.addMonths(12);  // 29/02 becomes 28/02 in a common year
        }
        t.commit();
        return true;
    } catch (const std::exception& e) {
        core::RegistraFalha(lcCadastros(), kNaoCadastrado, e);
        return false;
    }
}

void TDmFeriados::RecarregaDatasFeriados() {
    core::FechaConsultaDataFeriados();
    core::AbreConsultaDataFeriados();
}

TfDadosFeriados::TfDadosFeriados(TfManutFeriados* lista, QWidget* parent)
    : ui::FormBase(parent), lista_(lista) {
    setObjectName(QStringLiteral("fDadosFeriados"));
    edNome = new TEditZk(this);
    edNome->setObjectName(QStringLiteral("edNome"));
    edNome->setMaxLength(30);
    ForcaCaixaAlta(edNome);
    edData = editData(this, "edData");
    edAnos = new TEditZk(this);
    edAnos->setObjectName(QStringLiteral("edAnos"));
    edAnos->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), edAnos));
    edAnos->setMaximumWidth(50);
    edAnos->setToolTip(QStringLiteral(
        "Digite o número de anos que deseja que seja replicado o feriado, deixe como 0 caso não "
        "queira que o feriado seja replicado para os próximos anos."));
    btnGravar = botao(this, "btnGravar", QStringLiteral("Gravar"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Nome do Feriado")), 0, 0);
    g->addWidget(edNome, 1, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Data do Feriado")), 2, 0);
    g->addWidget(edData, 3, 0);
    lbReplicar = new QLabel(QStringLiteral("Replicar para os próximos"));
    lbAnos = new QLabel(QStringLiteral("anos"));
    g->addWidget(lbReplicar, 3, 1, Qt::AlignRight);
    g->addWidget(edAnos, 3, 2);
    g->addWidget(lbAnos, 3, 3);
    g->setColumnStretch(3, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lbStatus(), 1);
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnFechar);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(g);
    lay->addStretch();
    lay->addLayout(botoes);
    resize(420, sizeHint().height());

    connect(edAnos, &TEditZk::exited, this, [this] { edAnosExit(); });
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });
}

void TfDadosFeriados::formShow() {
    edNome->clear();
    edAnos->setText(QStringLiteral("0"));
    edData->setText(textoData(QDate::currentDate()));
    const bool novo = Operacao != u"Alterar";
    setWindowTitle(novo ? QStringLiteral("Cadstramento de Feriados")
                        : QStringLiteral("Alteração de Feriados"));
    for (QWidget* w : std::initializer_list<QWidget*>{lbReplicar, edAnos, lbAnos})
        w->setVisible(novo);
    if (!novo) {
        db::DataSet& ds = *DmFeriados().CdsFeriados;
        edNome->setText(ds.field(QStringLiteral("NOME")).asString());
        edData->setText(textoData(ds.field(QStringLiteral("DATA")).asDate()));
    }
    lbStatus()->clear();
    edNome->setFocus();
}

void TfDadosFeriados::edAnosExit() {
    if (edAnos->text().trimmed().isEmpty()) edAnos->setText(QStringLiteral("0"));
    if (edAnos->text().toInt() > kMaximoAnos) {
        ExibeAviso(
            QStringLiteral("É possível replicar no máximo para 50 anos, deixe como valor 0 "
                           "caso não queira que o feriado seja replicado."));
        edAnos->setText(QStringLiteral("0"));
    }
}

void TfDadosFeriados::btnGravarClick() {
    if (edNome->text().trimmed().isEmpty()) {
        ExibeMensagem(QStringLiteral("O campo do nome do feriado precisa ser preenchido."));
        edNome->setFocus();
        return;
    }
    const QDate data = QDate::fromString(edData->text().trimmed(), kFormatoData);
    if (!data.isValid()) {
        ExibeMensagem(QStringLiteral("Data inválida."));
        edData->setFocus();
        return;
    }
    const QString nome = edNome->text();
    if (Operacao != u"Alterar") {
        edAnosExit();  // the count is checked even when the field was never left
        if (!TDmFeriados::NovoFeriado(nome, data, edAnos->text().toInt())) {
            ExibeAviso(kNaoCadastrado);
            return;
        }
        mostraStatus(QStringLiteral("Feriado cadastrado com sucesso."), 2500);
        edNome->clear();
        edAnos->setText(QStringLiteral("0"));
        edNome->setFocus();
        return;
    }
    db::DataSet& ds = *DmFeriados().CdsFeriados;
    const qint64 id = ds.field(QStringLiteral("ID_FERIADO")).asInteger();
    const QString nomeAntigo = ds.field(QStringLiteral("NOME")).asString();
    const QDate dataAntiga = ds.field(QStringLiteral("DATA")).asDate();
    try {
        db::Transaction t;
        db::Query::execute(
            QStringLiteral("UPDATE feriados SET nome = :nome, data = :data WHERE id_feriado = :id"),
            {{QStringLiteral("nome"), nome},
             {QStringLiteral("data"), data},
             {QStringLiteral("id"), id}},
            t.connection());
        if (nome != nomeAntigo || data != dataAntiga)
            GeraLog(QStringLiteral("Feriado alterado, data e nome antigo:") +
                    textoData(dataAntiga) + QLatin1Char('-') + nomeAntigo +
                    QStringLiteral(", data e nome novo:") + textoData(data) + QLatin1Char('-') +
                    nome + QLatin1Char('.'));
        t.commit();
    } catch (const std::exception& e) {
        const QString falha = QStringLiteral(
            "Não foi possível alterar o feriado. Tente novamente, caso o "
            "problema persista entre em contato com o suporte técnico.");
        core::RegistraFalha(lcCadastros(), falha, e);
        ExibeAviso(falha);
        return;
    }
    semRegistrar(ds, [&] {
        ds.editRecord({{QStringLiteral("NOME"), nome}, {QStringLiteral("DATA"), data}});
    });
    ExibeMensagem(QStringLiteral("Feriado alterado com sucesso."));
    close();
}

void TfDadosFeriados::btnFecharClick() {
    if (Operacao != u"Alterar") lista_->Filtrar(false);
    close();
}

TfManutFeriados::TfManutFeriados(QWidget* parent) : ui::FormBase(parent) {
    setObjectName(QStringLiteral("fManutFeriados"));
    setWindowTitle(QStringLiteral("Manutenção de Feriados"));
    edDataInicial = editData(this, "edDataInicial");
    edDataFinal = editData(this, "edDataFinal");
    btnFiltrar = botao(this, "btnFiltrar", QStringLiteral("Filtrar"));
    btnMostrarTodos = botao(this, "btnMostrarTodos", QStringLiteral("Mostrar Todos"));
    auto* filtro = new QGroupBox(QStringLiteral("Filtro"), this);
    auto* fl = new QHBoxLayout(filtro);
    fl->addWidget(new QLabel(QStringLiteral("Data Inicial")));
    fl->addWidget(edDataInicial);
    fl->addWidget(new QLabel(QStringLiteral("Data Final")));
    fl->addWidget(edDataFinal);
    fl->addWidget(btnFiltrar);
    fl->addWidget(btnMostrarTodos);
    fl->addStretch();

    db::DataSet* ds = DmFeriados().CdsFeriados;
    DBGFeriados = new ui::DbGrid(this);
    DBGFeriados->setObjectName(QStringLiteral("DBGFeriados"));
    DBGFeriados->setDataSet(ds, {QStringLiteral("NOME"), QStringLiteral("DATA")});
    DBGFeriados->setColumnTitle(QStringLiteral("NOME"), QStringLiteral("Nome do Feriado"));
    DBGFeriados->setColumnTitle(QStringLiteral("DATA"), QStringLiteral("Data"));
    DBGFeriados->setColumnWidthFor(QStringLiteral("NOME"), 360);
    DBGFeriados->setColumnWidthFor(QStringLiteral("DATA"), 100);

    btnNovo = botao(this, "btnNovo", QStringLiteral("Novo"));
    btnAlterar = botao(this, "btnAlterar", QStringLiteral("Alterar"));
    btnExcluir = botao(this, "btnExcluir", QStringLiteral("Excluir"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    auto* botoes = new QHBoxLayout;
    for (TBitBtnZk* b : {btnNovo, btnAlterar, btnExcluir}) botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(filtro);
    lay->addWidget(DBGFeriados, 1);
    lay->addLayout(botoes);
    resize(620, 480);

    dados_ = new TfDadosFeriados(this);
    dados_->setParent(this, dados_->windowFlags() | Qt::Window);

    connect(btnFiltrar, &QPushButton::clicked, this, [this] {
        Todos = false;
        Filtrar(false);
    });
    connect(btnMostrarTodos, &QPushButton::clicked, this, [this] {
        Todos = true;
        Filtrar(true);
    });
    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnAlterar, &QPushButton::clicked, this, [this] { btnAlterarClick(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { btnExcluirClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

void TfManutFeriados::formShow() {
    const QString ano = QString::number(QDate::currentDate().year());
    edDataInicial->setText(QStringLiteral("01/01/") + ano);
    edDataFinal->setText(QStringLiteral("31/12/") + ano);
    Todos = false;
    Filtrar(false);
    DBGFeriados->sortByColumn(1, false);
    DmFeriados().CdsFeriados->first();
}

// `todos` false re-runs the period typed; the "Novo" form's closing re-runs what was chosen last.
void TfManutFeriados::Filtrar(bool todos) {
    todos = todos || Todos;
    QString sql = QStringLiteral("SELECT id_feriado, nome, data FROM feriados ");
    QDate inicio, fim;
    if (!todos) {
        inicio = QDate::fromString(edDataInicial->text().trimmed(), kFormatoData);
        fim = QDate::fromString(edDataFinal->text().trimmed(), kFormatoData);
        if (!inicio.isValid() || !fim.isValid()) {
            ExibeMensagem(QStringLiteral("Data inválida."));
            return;
        }
        sql += QStringLiteral("WHERE data BETWEEN :datainicial AND :datafinal");
    }
    db::DataSet* ds = DmFeriados().CdsFeriados;
    DBGFeriados->keepSortAcross([&] {
        ds->close();
        ds->setCommandText(sql);
        if (!todos) {
            ds->setParam(QStringLiteral("datainicial"), inicio);
            ds->setParam(QStringLiteral("datafinal"), fim);
        }
        ds->open();
    });
    ds->first();
}

void TfManutFeriados::btnNovoClick() {
    if (!TemPermissao(QStringLiteral("01.11.01"), true)) return;
    dados_->Operacao = QStringLiteral("Novo");
    dados_->showModal();
}

void TfManutFeriados::btnAlterarClick() {
    if (!TemPermissao(QStringLiteral("01.11.02"), true)) return;
    if (DmFeriados().CdsFeriados->isEmpty()) {
        ExibeMensagem(QStringLiteral("É necessário escolher o feriado que deseja alterar."));
        return;
    }
    dados_->Operacao = QStringLiteral("Alterar");
    dados_->showModal();
}

void TfManutFeriados::btnExcluirClick() {
    if (!TemPermissao(QStringLiteral("01.11.03"), true)) return;
    db::DataSet& ds = *DmFeriados().CdsFeriados;
    if (ds.isEmpty()) {
        ExibeMensagem(QStringLiteral("É necessário escolher o feriado que deseja excluir."));
        return;
    }
    if (PerguntaSimNao(QStringLiteral("Confirma a exclusão desse feriado ?")) != ui::mrYes) return;
    const qint64 id = ds.field(QStringLiteral("ID_FERIADO")).asInteger();
    const QString nome = ds.field(QStringLiteral("NOME")).asString();
    const QDate data = ds.field(QStringLiteral("DATA")).asDate();
    try {
        db::Transaction t;
        db::Query::execute(QStringLiteral("DELETE FROM feriados WHERE id_feriado = :id"),
                           {{QStringLiteral("id"), id}}, t.connection());
        GeraLog(QStringLiteral("Feriado excluído, data:") + textoData(data) +
                QStringLiteral(", nome:") + nome + QLatin1Char('.'));
        t.commit();
    } catch (const std::exception& e) {
        const QString falha = QStringLiteral(
            "Não foi possível excluir o feriado, tente novamente caso o "
            "problema persista entre em contato com o suporte técnico.");
        core::RegistraFalha(lcCadastros(), falha, e);
        ExibeAviso(falha);
        return;
    }
    semRegistrar(ds, [&] { ds.remove(); });
    ExibeMensagem(QStringLiteral("Feriado excluído com sucesso."));
}
