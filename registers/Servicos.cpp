#include "registers/Servicos.h"

#include <stdexcept>

#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/ambiente/Cadastros.h"
#include "core/controls/BitBtnZk.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "registers/GruposServicos.h"
#include "registers/ReajustePrecosServicos.h"

using namespace cadastro;

namespace {

const QString kComissaoAcima =
    QStringLiteral("O valor da comissão deve ser de no máximo 100%. Corrija o valor da comissão.");

// Returns the error text, or an empty string when the value is accepted. The limit itself is
// allowed: 100,0000 passes and 100,0001, the next value a Currency can hold, is refused. The
// second argument is not used; it is there to fit the signature of confere.
QString confereComissao(const db::Value& valor, qint64) {
    return valor.toCurrency() > db::Currency::fromUnits(100) ? kComissaoAcima : QString();
}

// Shortens the entry of a plain text field that has just a column, a label and a length, with no
// required or repeated check of its own.
Campo texto(core::NomeSql coluna, const QString& rotulo, int tamanho) {
    return Campo{.coluna = coluna, .rotulo = rotulo, .tamanho = tamanho};
}

// The picker hides every service that is not active when the settings ask for it.
QString soAtivosNaBusca(const TfManutCadastro& lista) {
    // Both conditions must hold: the list is open as a picker and the setting doesn't ask for
    // inactive services. Blocked services are then left out too, since only 'A' passes. The
    // maintenance list isn't narrowed, so inactive and blocked services can still be found and
    // edited there.
    if (lista.modo == ModoLista::Busca && !AmbCadastros().AMB_BuscaServicos_MostrarInativos)
        return QStringLiteral("ativo_inativo_bloqueado = 'A' ");
    // An empty text adds no condition.
    return {};
}

}  // namespace

const Definicao& DefinicaoServicos() {
    // Built once, on the first call; the forms and the module share this single object by
    // reference.
    static const Definicao d{
        .tabela = "servicos",
        .chave = "id_servico",
        .codigo = Codigo{.tamanho = 6,
                         .obrigatorio = QStringLiteral(
                             "O campo do código precisa ser preenchido, preencha o campo do "
                             "código e tente novamente."),
                         .emUso = QStringLiteral("O código digitado pertence a outro serviço já "
                                                 "cadastrado, tente outro código."),
                         .trocaEmAlterar = false},
        .campos =
            {{.coluna = "descricao",
              .rotulo = QStringLiteral("Descrição"),
              .obrigatorio = QStringLiteral(
                  "O campo descrição precisa ser preenchido, preencha o campo e tente novamente."),
              .perguntaRepetido = QStringLiteral(
                  "Já existe um serviço com essa descrição, deseja cadastrar outro com a mesma "
                  "descrição ?")},
             texto("unidade", QStringLiteral("Unidade"), 3),
             {.coluna = "valor", .rotulo = QStringLiteral("Valor"), .tipo = Campo::Tipo::Moeda},
             {.coluna = "comissao",
              .rotulo = QStringLiteral("Comissão"),
              .tipo = Campo::Tipo::Porcentagem,
              .casas = 4,
              .confere = confereComissao},
             {.coluna = "id_grupo_servicos",
              .rotulo = QStringLiteral("Grupo de Serviços"),
              .lista = Lista{.tabela = "grupos_servicos",
                             .chave = "id_grupo_servicos",
                             .exibe = "descricao",
                             .novo = NovoGrupoServicos,
                             .botaoNovo = QStringLiteral("btnNGrupoServicos"),
                             .dicaNovo = QStringLiteral(
                                 "Novo Grupo de Serviços|Faz o cadastramento de um novo grupo de "
                                 "serviços."),
                             .novoDiz = QStringLiteral(
                                 "Pressione %1 para cadastrar um novo grupo de serviços.")}},
             {.coluna = "id_subgrupo_servicos",
              .rotulo = QStringLiteral("Subgrupo de Serviços"),
              .lista = Lista{.tabela = "subgrupos_servicos",
                             .chave = "id_subgrupo_servicos",
                             .exibe = "descricao",
                             .novo = NovoSubgrupoServicos,
                             .botaoNovo = QStringLiteral("btnNSubgrupoServicos"),
                             .dicaNovo = QStringLiteral(
                                 "Novo Subgrupo de Serviços|Faz o cadastramento de um novo "
                                 "subgrupo de serviços."),
                             .dependeDe = core::NomeSql("id_grupo_servicos"),
                             .novoDiz = QStringLiteral(
                                 "Pressione %1 para cadastrar um novo subgrupo de serviços.")}},
             {.coluna = "ativo_inativo_bloqueado",
              .rotulo = QStringLiteral("Situação"),
              .tipo = Campo::Tipo::Opcoes,
              .opcoes = {{"ATIVO", "A"}, {"INATIVO", "I"}, {"BLOQUEADO", "B"}},
              .opcaoPadrao = 2},
             {.coluna = "motivo_inatividade",
              .rotulo = QStringLiteral("Motivo da Inatividade"),
              .visivelSe =
                  Condicao{QStringLiteral("ativo_inativo_bloqueado"), {QStringLiteral("I")}}},
             {.coluna = "motivo_bloqueado",
              .rotulo = QStringLiteral("Motivo do Bloqueio"),
              .visivelSe =
                  Condicao{QStringLiteral("ativo_inativo_bloqueado"), {QStringLiteral("B")}}},
             {.coluna = "observacoes",
              .rotulo = QStringLiteral("Observações"),
              .tipo = Campo::Tipo::Memo}},
        .consulta = QStringLiteral(
            "SELECT id_servico, codigo, descricao, unidade, valor, ativo_inativo_bloqueado FROM "
            "servicos  "),
        .filtros = {{QStringLiteral("Código"), QStringLiteral("WHERE codigo = :codigo"),
                     QStringLiteral("codigo"), Parametro::Inteiro},
                    {QStringLiteral("Descrição"), QStringLiteral("WHERE descricao LIKE :descricao"),
                     QStringLiteral("descricao"), Parametro::Contem}},
        .filtroPadrao = 1,
        .colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código"), 80},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 360},
                    {QStringLiteral("UNIDADE"), QStringLiteral("Unidade"), 70},
                    {QStringLiteral("VALOR"), QStringLiteral("Valor"), 110, true}},
        .colunaOrdemInicial = QStringLiteral("DESCRICAO"),
        .colunaSituacao = QStringLiteral("ATIVO_INATIVO_BLOQUEADO"),
        .permissoes = {.novo = QStringLiteral("01.06.01"),
                       .alterar = QStringLiteral("01.06.02"),
                       .consultar = QStringLiteral("01.06.03"),
                       .excluir = QStringLiteral("01.06.04")},
        .vinculos = {{"servicos_ordens_servicos",
                      QStringLiteral(" lançamentos em uma ordem de serviços"),
                      QStringLiteral(" lançamentos em ordens de serviços")},
                     {"servicos_orcamentos_os",
                      QStringLiteral(" lançamentos em um orçamento de ordem de serviços"),
                      QStringLiteral(" lançamentos em orçamentos de ordens de serviços")},
                     {"servicos_kits", QStringLiteral(" kit"), QStringLiteral(" kits")}},
        .aposGravar = AposGravar::Espelha,
        .intervaloStatus = 5000,
        .chavesBusca = {QStringLiteral("OrdensServicos"), QStringLiteral("OrcamentosOS"),
                        QStringLiteral("DatasServico"), QStringLiteral("Kits")},
        .chavesNovoFora = {QStringLiteral("ServicosOrdemServicos"),
                           QStringLiteral("ServicosOrcamentoOS"), QStringLiteral("ServicosKits")},
        .substantivo =
            Substantivo{QStringLiteral("serviço"), QStringLiteral("serviços"), Estilo::Principal},
        .textos =
            {.falhaCadastrar = QStringLiteral(
                 "Não foi possível cadastrar o serviço. Tente novamente, caso o problema "
                 "persista entre em contato com o suporte técnico, mensagem de erro:{erro}"),
             .falhaAlterar = QStringLiteral(
                 "Não foi possível alterar o serviço. Tente novamente, caso o problema persista "
                 "entre em contato com o suporte técnico, mensagem de erro:{erro}"),
             .logNovo = QStringLiteral(
                 "Novo serviço cadastrado, código:{CODIGO},  descrição:{DESCRICAO}."),
             .logAlterado = QStringLiteral(
                 "Serviço alterado, código antigo:{CODIGO:antigo}, novo código:{CODIGO}."),
             .logAlteradoIgual = QStringLiteral("Serviço código {CODIGO} alterado."),
             .campoLogAlterado = QStringLiteral("CODIGO"),
             .logExcluido =
                 QStringLiteral("Serviço excluído, código:{CODIGO}, Descrição:{DESCRICAO}")},
        .ganchos = {.valoresIniciais =
                        [](Registro& r) {
                            // A new service starts active, so neither reason field applies until
                            // the status is changed. The key is the column name in capitals, as in
                            // the grid columns and log texts.
                            r[QStringLiteral("ATIVO_INATIVO_BLOQUEADO")] = QStringLiteral("A");
                        },
                    .condicaoLista = soAtivosNaBusca},
        .lista = {.temConsultar = true,
                  .temSelecionar = true,
                  .mantemTextoFiltro = true,
                  .mantemFiltroEscolhido = true},
    };
    return d;
}

// Takes the connection from the caller, so the commission can be read inside a transaction the
// caller has open there. A missing service throws instead of returning zero, because zero is a
// valid commission and would hide a wrong id.
db::Currency TDmServicos::RetornaComissao(int IdServico, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT comissao FROM servicos WHERE id_servico = :id_servico"), c);
    q.bind(QStringLiteral("id_servico"), IdServico);
    q.exec();
    if (!q.next())
        throw std::runtime_error(
            "Não foi possível encontrar o serviço. Modulo:DmServicos.RetornaComissao");
    const db::Currency comissao = q.value(0).toCurrency();
    q.close();
    return comissao;
}

// True only for status A; an inactive and a blocked service both give false. The status is read
// from the table on each call, so a change already saved counts even when a loaded list still
// shows the old one.
bool TDmServicos::IsServicoAtivo(int IdServico) {
    db::Query q(QStringLiteral(
        "SELECT ativo_inativo_bloqueado FROM servicos WHERE id_servico = :id_servico"));
    q.bind(QStringLiteral("id_servico"), IdServico);
    return q.scalar().toString() == QLatin1String("A");
}

// Goes to the table because the list's query doesn't select observacoes.
QString TDmServicos::GetObservacoesServico(int IdServico) {
    db::Query q(QStringLiteral("SELECT observacoes FROM servicos WHERE id_servico = :id_servico"));
    q.bind(QStringLiteral("id_servico"), IdServico);
    return q.scalar().toString();
}

// Searches by codigo, the code users type, and not by the key id_servico, which comes back in the
// result for use with the other lookups. No row gives nullopt, so an unknown code is an ordinary
// answer here, unlike in RetornaComissao. The status isn't checked: an inactive or blocked service
// is found too, and a caller that must refuse it can pass IdServico to IsServicoAtivo.
std::optional<ServicoPorCodigo> TDmServicos::ServicoDoCodigo(qint64 Codigo) {
    db::Query q(
        QStringLiteral("SELECT id_servico, codigo, descricao, valor, unidade, comissao "
                       "FROM servicos WHERE codigo = :codigo"));
    q.bind(QStringLiteral("codigo"), Codigo);
    q.exec();
    if (!q.next()) return std::nullopt;
    // The numbers are positions in the SELECT above, and they don't run in order: valor is 3 and
    // unidade is 4, while Unidade comes before Valor here. Designated initializers have to follow
    // the order in which the members are declared, so a column added in the middle of the SELECT
    // means renumbering those after it.
    ServicoPorCodigo s{.IdServico = q.value(0).toInt(),
                       .Codigo = q.value(1).toInt(),
                       .Descricao = q.value(2).toString(),
                       .Unidade = q.value(4).toString(),
                       .Valor = q.value(3).toCurrency(),
                       .Comissao = q.value(5).toCurrency()};
    q.close();
    return s;
}

// Joins the definition, the module's shared dataset and a new entry form, then adds the one button
// the shared list doesn't have. The button is there for every user; the permission is asked for
// only on the click.
TfManutServicos::TfManutServicos(QWidget* parent)
    : TfManutCadastro(DefinicaoServicos(), DmServicos().CdsServicos, new TfDadosServicos, parent) {
    btnReajustar = adicionaBotao("btnReajustar", QStringLiteral("Reajustar Valores"));
    connect(btnReajustar, &QAbstractButton::clicked, this, [this] { btnReajustarClick(); });
}

// Leads to the adjustment through the permission and a backup warning; the form then asks two more
// questions before it touches a price. A refusal at either step here leaves before the form is
// created.
void TfManutServicos::btnReajustarClick() {
    // This permission is separate from the four in the definition, so a user who may edit single
    // services doesn't gain the mass adjustment by that.
    if (!TemPermissao(QStringLiteral("01.06.05"), true)) return;
    if (PerguntaSimNao(QStringLiteral(
            "Antes de fazer o reajuste de preços sugerimos que faça um backup dos dados por "
            "segurança, depois de feito o reajuste não tem como cancelar, caso faça alguma "
            "coisa errada somente é possível voltar os preços anteriores restaurando o backup, "
            "deseja continuar para a tela de reajuste de preços ?")) != ui::mrYes)
        return;
    // Lives on the stack for this one visit. showModal holds the function here until the form
    // closes, so the callback can't run after the form or its captures are gone.
    TfReajustePrecosServicos reajuste(this);
    // Has to come before the form is shown, because Qt hides a widget whose window flags change.
    reajuste.setWindowFlags(reajuste.windowFlags() | Qt::Window);
    // Pressing the filter button runs the current search again. Without it the grid would go on
    // showing the old prices, since the adjustment writes to the table and not to the list's rows.
    reajuste.aoReajustar = [this] { btnFiltrar->click(); };
    reajuste.showModal();
}
