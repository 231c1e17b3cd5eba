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
#include "core/cadastro/PainelPeriodo.h"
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

const cadastro::Definicao& DefinicaoFeriados() {
    static const cadastro::Definicao d{
        .tabela = "feriados",
        .chave = "id_feriado",
        .consulta = QStringLiteral("SELECT id_feriado, nome, data FROM feriados "),
        .colunas = {{QStringLiteral("NOME"), QStringLiteral("Nome do Feriado"), 360},
                    {QStringLiteral("DATA"), QStringLiteral("Data"), 100}},
        .colunaOrdemInicial = QStringLiteral("DATA"),
        .permissoes = {.novo = QStringLiteral("01.11.01"),
                       .alterar = QStringLiteral("01.11.02"),
                       .excluir = QStringLiteral("01.11.03")},
        .aposGravar = cadastro::AposGravar::Espelha,
        .textos =
            {
                .tituloLista = QStringLiteral("Manutenção de Feriados"),
                .selecioneAlterar =
                    QStringLiteral("É necessário escolher o feriado que deseja alterar."),
                .selecioneExcluir =
                    QStringLiteral("É necessário escolher o feriado que deseja excluir."),
                .confirmaExclusao = QStringLiteral("Confirma a exclusão desse feriado ?"),
                .excluido = QStringLiteral("Feriado excluído com sucesso."),
                .falhaExcluir =
                    QStringLiteral("Não foi possível excluir o feriado, tente novamente caso o "
                                   "problema persista entre em contato com o suporte técnico."),
                .logExcluido = QStringLiteral("Feriado excluído, data:{DATA}, nome:{NOME}."),
            },
        .periodo = cadastro::Periodo{.coluna = QStringLiteral("data"),
                                     .inicio = cadastro::Periodo::Inicio::Ano,
                                     .dataInvalida = QStringLiteral("Data inválida."),
                                     .rotulosAoLado = true,
                                     .mostrarTodos = true},
    };
    return d;
}

TfManutFeriados::TfManutFeriados(QWidget* parent)
    : cadastro::TfManutCadastro(DefinicaoFeriados(), DmFeriados().CdsFeriados, nullptr, parent),
      edDataInicial(periodo->linhas.front().inicial),
      edDataFinal(periodo->linhas.front().final),
      DBGFeriados(grid),
      dados_(new TfDadosFeriados(this)) {
    setObjectName(QStringLiteral("fManutFeriados"));
    DBGFeriados->setObjectName(QStringLiteral("DBGFeriados"));
    resize(620, 480);
    dados_->setParent(this, dados_->windowFlags() | Qt::Window);
}

void TfManutFeriados::mostraEntrada(cadastro::ModoEntrada modoEntrada, qint64) {
    dados_->Operacao = modoEntrada == cadastro::ModoEntrada::Alterar ? QStringLiteral("Alterar")
                                                                     : QStringLiteral("Novo");
    dados_->showModal();
}
