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
#include "core/controls/FormatoZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "core/usuarios/Log.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"

namespace {

constexpr int kMaximoAnos = 50;
const QString kNaoCadastrado = QStringLiteral(
    "O feriado não pode ser cadastrado, tente novamente, caso o problema persista "
    "entre em contato com o suporte técnico.");

QString textoData(const QDate& d) {
    return d.toString(zk::FormatoData);
}

}  // namespace

TDmFeriados::TDmFeriados(QObject* parent) : QObject(parent), CdsFeriados(new db::DataSet(this)) {
    CdsFeriados->setKeyFields({QStringLiteral("ID_FERIADO")});
    CdsFeriados->setLabels({{QStringLiteral("NOME"), QStringLiteral("Nome do Feriado")},
                            {QStringLiteral("DATA"), QStringLiteral("Data")}});
    CdsFeriados->setBeforeOpen([](db::DataSet& ds) { ds.setIndex(db::DataSet::DefaultOrder); });
}

void TDmFeriados::GravaSerie(const QString& nome, const QDate& data, int desde, int anos,
                             db::Connection& c) {
    for (int i = desde; i <= anos; ++i) {
        const QDate dia = data.addMonths(12 * i);  // 29/02 becomes 28/02 in a common year
        if (i > 0)
            db::Query::execute(QStringLiteral("INSERT INTO feriados (id_feriado, nome, data) "
                                              "VALUES (:id_feriado, :nome, :data)"),
                               {{QStringLiteral("id_feriado"),
                                 core::RetornaProximoId("feriados", "id_feriado", c)},
                                {QStringLiteral("nome"), nome},
                                {QStringLiteral("data"), dia}},
                               c);
        GeraLog(QStringLiteral("Novo feriado cadastrado, data:") + textoData(dia) +
                QStringLiteral(", Nome:") + nome + QLatin1Char('.'));
    }
}

bool TDmFeriados::NovoFeriado(const QString& nome, const QDate& data, int anos) {
    try {
        db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            db::Query::execute(QStringLiteral("INSERT INTO feriados (id_feriado, nome, data) "
                                              "VALUES (:id_feriado, :nome, :data)"),
                               {{QStringLiteral("id_feriado"),
                                 core::RetornaProximoId("feriados", "id_feriado", t.connection())},
                                {QStringLiteral("nome"), nome},
                                {QStringLiteral("data"), data}},
                               t.connection());
            GravaSerie(nome, data, 0, anos, t.connection());
        });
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
    : cadastro::TfDadosCadastro(DefinicaoFeriados(), parent),
      edNome(edit(QStringLiteral("NOME"))),
      edData(edit(QStringLiteral("DATA"))),
      lista_(lista) {
    setObjectName(QStringLiteral("fDadosFeriados"));
    edAnos = new TEditZk(this);
    edAnos->setObjectName(QStringLiteral("edAnos"));
    edAnos->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), edAnos));
    edAnos->setFixedWidth(50);
    edAnos->setToolTip(QStringLiteral(
        "Digite o número de anos que deseja que seja replicado o feriado, deixe como 0 caso não "
        "queira que o feriado seja replicado para os próximos anos."));
    lbReplicar = new QLabel(QStringLiteral("Replicar para os próximos"), this);
    lbAnos = new QLabel(QStringLiteral("anos"), this);
    // Named in its refusals by the sentence around it.
    edAnos->setProperty("NomeCampo", QStringLiteral("Replicar para os próximos anos"));
    // Beside the date, level with its edit.
    auto* replicar = new QWidget(this);
    auto* h = new QHBoxLayout(replicar);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(lbReplicar);
    h->addWidget(edAnos);
    h->addWidget(lbAnos);
    poeNaLinha(linhaDaPagina({}, 1), QStringLiteral(" "), replicar);
    setTabOrder(edData, edAnos);
    resize(420, sizeHint().height());

    connect(edAnos, &TEditZk::exited, this, [this] { edAnosExit(); });
    // The count is checked even when the field was never left.
    ganchosTela.confereAoGravar = [this] {
        if (modo != cadastro::ModoEntrada::Alterar) edAnosExit();
        dataGravada_ = edData->text();
        return true;
    };
    connect(this, &cadastro::TfDadosCadastro::gravou, this, [this](cadastro::ModoEntrada m) {
        if (m == cadastro::ModoEntrada::Alterar) return;
        edData->setText(dataGravada_);
        edAnos->setText(QStringLiteral("0"));
    });
    ganchosTela.aposMostrar = [this] {
        edAnos->setText(QStringLiteral("0"));
        for (QWidget* w : std::initializer_list<QWidget*>{lbReplicar, edAnos, lbAnos})
            w->setVisible(modo != cadastro::ModoEntrada::Alterar);
    };
    // With the years to copy the holiday to.
    ganchosTela.aposLer = [this](cadastro::Registro& r) {
        r[QStringLiteral("ANOS")] = qint64(edAnos->text().toInt());
    };
    ganchosTela.aoFechar = [this](int) {
        if (modo != cadastro::ModoEntrada::Alterar) lista_->Filtrar(false);
    };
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

const cadastro::Definicao& DefinicaoFeriados() {
    static const cadastro::Definicao d{
        .tabela = "feriados",
        .chave = "id_feriado",
        .campos = {{.coluna = "nome",
                    .rotulo = QStringLiteral("Nome do Feriado"),
                    .tamanho = 30,
                    .obrigatorio =
                        QStringLiteral("O campo do nome do feriado precisa ser preenchido."),
                    .lugar = {.linha = 0}},
                   {.coluna = "data",
                    .rotulo = QStringLiteral("Data do Feriado"),
                    .tipo = cadastro::Campo::Tipo::DataRequerida,
                    .obrigatorio = QStringLiteral("Data inválida."),
                    .dataInvalida = QStringLiteral("Data inválida."),
                    .lugar = {.linha = 1}}},
        .consulta = QStringLiteral("SELECT id_feriado, nome, data FROM feriados "),
        .colunas = {{QStringLiteral("NOME"), QStringLiteral("Nome do Feriado"), 360},
                    {QStringLiteral("DATA"), QStringLiteral("Data"), 100}},
        .colunaOrdemInicial = QStringLiteral("DATA"),
        .permissoes = {.novo = QStringLiteral("01.11.01"),
                       .alterar = QStringLiteral("01.11.02"),
                       .excluir = QStringLiteral("01.11.03")},
        .aposGravar = cadastro::AposGravar::Espelha,
        .substantivo = cadastro::Substantivo{QStringLiteral("feriado"), QStringLiteral("feriados")},
        .textos =
            {
                .tituloLista = QStringLiteral("Manutenção de Feriados"),
                .tituloNovo = QStringLiteral("Cadstramento de Feriados"),
                .tituloAlterar = QStringLiteral("Alteração de Feriados"),
                .falhaCadastrar = kNaoCadastrado,
                // A new holiday's lines are written with its copies', by year.
                .logAlterado = QStringLiteral(
                    "Feriado alterado, data e nome antigo:{DATA:antigo}-{NOME:antigo}, data e "
                    "nome novo:{DATA}-{NOME}."),
                .campoLogAlterado = QStringLiteral("NOME,DATA"),
                .logExcluido = QStringLiteral("Feriado excluído, data:{DATA}, nome:{NOME}."),
            },
        .ganchos = {
            .aposEscrever =
                [](const cadastro::Registro& r, cadastro::ModoEntrada modo, qint64,
                   db::Connection& c) {
                    if (modo == cadastro::ModoEntrada::Alterar) return;
                    TDmFeriados::GravaSerie(r.value(QStringLiteral("NOME")).toString(),
                                            r.value(QStringLiteral("DATA")).toDate(), 0,
                                            int(r.value(QStringLiteral("ANOS")).toInt()), c);
                },
            .valoresIniciais =
                [](cadastro::Registro& r) { r[QStringLiteral("DATA")] = QDate::currentDate(); }},
        .periodo = cadastro::Periodo{.coluna = QStringLiteral("data"),
                                     .inicio = cadastro::Periodo::Inicio::Ano,
                                     .dataInvalida = QStringLiteral("Data inválida."),
                                     .rotulosAoLado = true,
                                     .mostrarTodos = true},
    };
    return d;
}

TfManutFeriados::TfManutFeriados(QWidget* parent)
    : cadastro::TfManutCadastro(DefinicaoFeriados(), DmFeriados().CdsFeriados,
                                new TfDadosFeriados(this), parent),
      edDataInicial(periodo->linhas.front().inicial),
      edDataFinal(periodo->linhas.front().final),
      DBGFeriados(grid),
      dados_(static_cast<TfDadosFeriados*>(entrada())) {
    setObjectName(QStringLiteral("fManutFeriados"));
    DBGFeriados->setObjectName(QStringLiteral("DBGFeriados"));
    resize(620, 480);
}
