/*
 * Covers service groups and their subgroups: a definition for each, lookups by key, and functions
 * that open either entry form from elsewhere. The subgroup definition refers to the groups through
 * a combo whose new-entry action opens the group form. A subgroup's group is also stored in the
 * rows of servicos, so changing a subgroup rewrites the group of its services. Repeated subgroup
 * descriptions are checked by the form when the description field is left, because the check
 * depends on the chosen group.
 */
#include "registers/GruposServicos.h"

#include "core/Mensagens.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/controls/EditZk.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"

using namespace cadastro;

namespace {

// Shared by the combo's required and nonexistent texts and by the description check, so the user
// reads the same explanation in each case.
const QString kSemGrupo = QStringLiteral(
    "o campo da descrição do grupo de serviços precisa ser preenchido, caso não tenha nenhum "
    "grupo de serviços cadastrado faça o cadastro clicando no botão de cadastro de novos grupos "
    "de serviços.");

// Here arg fills %1 and leaves {erro} as it is, for the error text to be put in later. With
// "subgrupo" the text reads "cadastrar o subgrupo de serviços". The word passed must be masculine
// singular to agree with the article before it.
const QString kFalhaCadastrar = QStringLiteral(
    "Não foi possível cadastrar o %1 de serviços. Tente novamente, caso o problema persista "
    "entre em contato com o suporte técnico.Mensagem de erro:{erro}");
const QString kFalhaAlterar = QStringLiteral(
    "Não foi possível alterar o %1 de serviços. Tente novamente, caso o problema persista entre "
    "em contato com o suporte técnico.Mensagem de erro:{erro}");

}  // namespace

// Given by address to the group combo of the subgroup definition, so the form is not built until
// the action is used. The one instance is then kept for later calls.
void NovoGrupoServicos() {
    static auto* entrada = new TfDadosGruposServicos;
    entrada->novoFora(QString());
}

// Building the form calls DefinicaoSubgruposServicos, which stores only the address of
// NovoGrupoServicos; no group form is created along the way.
void NovoSubgrupoServicos() {
    static auto* entrada = new TfDadosSubGruposServicos;
    entrada->novoFora(QString());
}

// Services and subgroups are both listed in vinculos because each table carries id_grupo_servicos
// itself. The failure texts are filled with "grupo" once, when the object is built on the first
// call.
const Definicao& DefinicaoGruposServicos() {
    static const Definicao d{
        .tabela = "grupos_servicos",
        .chave = "id_grupo_servicos",
        .campos = {{.coluna = "descricao",
                    .rotulo = QStringLiteral("Descriçao do Grupo de Serviços"),
                    .tamanho = 30,
                    .obrigatorio = QStringLiteral(
                        "O campo da descrição do grupo de serviços precisa ser preenchido."),
                    .perguntaRepetido = QStringLiteral(
                        "Já existe um grupo de serviços com essa descrição, deseja cadastrar "
                        "outro com a mesma descrição ?")}},
        .consulta = QStringLiteral("SELECT * FROM grupos_servicos "),
        .filtros = {{.condicao = QStringLiteral("WHERE descricao LIKE :descricao"),
                     .parametro = QStringLiteral("descricao")}},
        .colunas = {{QStringLiteral("DESCRICAO"),
                     QStringLiteral("Descrição do Grupo de Serviços")}},
        .colunaOrdemInicial = QStringLiteral("DESCRICAO"),
        .permissoes = {.novo = QStringLiteral("01.19.01"),
                       .alterar = QStringLiteral("01.19.02"),
                       .excluir = QStringLiteral("01.19.03")},
        .vinculos = {{"servicos", QStringLiteral(" serviço"), QStringLiteral(" serviços")},
                     {"subgrupos_servicos", QStringLiteral(" subgrupo de serviços"),
                      QStringLiteral(" subgrupos de serviços")}},
        .substantivo =
            Substantivo{QStringLiteral("grupo de serviços"), QStringLiteral("grupos de serviços")},
        .textos =
            {.confirmaExclusao = QStringLiteral("Confirma a exclusão desse grupo de servicos ?"),
             .falhaCadastrar = kFalhaCadastrar.arg(QStringLiteral("grupo")),
             .falhaAlterar = kFalhaAlterar.arg(QStringLiteral("grupo")),
             .falhaExcluir = QStringLiteral(
                 "Não foi possível excluir o grupo de serviços, mensagem de erro:{erro}"),
             .logNovo = QStringLiteral("Novo grupo de serviços cadastrado, descriçao:{DESCRICAO}."),
             .logAlterado = QStringLiteral(
                 "Grupo de serviços alterado, descrição antiga:{DESCRICAO:antigo}, nova "
                 "descrição:{DESCRICAO}."),
             .campoLogAlterado = QStringLiteral("DESCRICAO"),
             .logExcluido = QStringLiteral("Grupo de serviços excluído, descrição:{DESCRICAO}")},
    };
    return d;
}

// The outer join keeps a subgroup in the list even when its group row is missing; it then shows no
// group description. Both tables have a descricao column, so the filter must say sub.descricao, or
// the name would be ambiguous. The alias descricao_grupo_servicos has to match the upper-case name
// used by campoTexto and by the second list column.
const Definicao& DefinicaoSubgruposServicos() {
    static const Definicao d{
        .tabela = "subgrupos_servicos",
        .chave = "id_subgrupo_servicos",
        .campos = {{.coluna = "id_grupo_servicos",
                    .rotulo = QStringLiteral("Descriçao do Grupo de Serviços"),
                    .obrigatorio = kSemGrupo,
                    .lista = Lista{.tabela = "grupos_servicos",
                                   .chave = "id_grupo_servicos",
                                   .exibe = "descricao",
                                   .novo = NovoGrupoServicos,
                                   .semNenhum = true,
                                   .campoTexto = QStringLiteral("DESCRICAO_GRUPO_SERVICOS"),
                                   .inexistente = kSemGrupo,
                                   .novoDiz = QStringLiteral(
                                       "Pressione %1 para cadastrar um novo grupo de serviços.")}},
                   // The repeated-description question is the form's own: within one group.
                   {.coluna = "descricao",
                    .rotulo = QStringLiteral("Descriçao do Subgrupo de Serviços"),
                    .tamanho = 30,
                    .obrigatorio = QStringLiteral(
                        "O campo da descrição do subgrupo de serviços precisa ser preenchido.")}},
        .consulta = QStringLiteral(
            "SELECT sub.*, gru.descricao AS descricao_grupo_servicos FROM subgrupos_servicos sub "
            "LEFT OUTER JOIN grupos_servicos gru ON (sub.id_grupo_servicos = "
            "gru.id_grupo_servicos) "),
        .filtros = {{.condicao = QStringLiteral("WHERE sub.descricao LIKE :descricao"),
                     .parametro = QStringLiteral("descricao")}},
        .colunas = {{QStringLiteral("DESCRICAO"),
                     QStringLiteral("Descrição do Subgrupo de Serviços")},
                    {QStringLiteral("DESCRICAO_GRUPO_SERVICOS"),
                     QStringLiteral("Descrição do Grupo de Serviços")}},
        .colunaOrdemInicial = QStringLiteral("DESCRICAO"),
        .permissoes = {.novo = QStringLiteral("01.20.01"),
                       .alterar = QStringLiteral("01.20.02"),
                       .excluir = QStringLiteral("01.20.03")},
        .vinculos = {{"servicos", QStringLiteral(" serviço"), QStringLiteral(" serviços")}},
        .substantivo = Substantivo{QStringLiteral("subgrupo de serviços"),
                                   QStringLiteral("subgrupos de serviços")},
        .textos = {.selecioneAlterar = QStringLiteral(
                       "É necessário escolher o subgrupo de serviços deseja alterar."),
                   .falhaCadastrar = kFalhaCadastrar.arg(QStringLiteral("subgrupo")),
                   .falhaAlterar = kFalhaAlterar.arg(QStringLiteral("subgrupo")),
                   .falhaExcluir = QStringLiteral(
                       "Não foi possível excluir o subgrupo de serviços, mensagem de erro:{erro}"),
                   .logNovo = QStringLiteral(
                       "Novo subgrupo de serviços cadastrado, descriçao:{DESCRICAO}."),
                   .logAlterado = QStringLiteral(
                       "Subgrupo de serviços alterado, descrição antiga:{DESCRICAO:antigo}, nova "
                       "descrição:{DESCRICAO}."),
                   .logExcluido =
                       QStringLiteral("Subgrupo de serviços excluído, descrição:{DESCRICAO}")},
        .ganchos = {.aposEscrever =
                        [](const Registro& r, ModoEntrada modo, qint64 id, db::Connection& c) {
                            // The subgroup's services follow it into its (new) group.
                            if (modo != ModoEntrada::Alterar) return;
                            // A new subgroup has no services yet, so only a change gets here. If
                            // subgroup 4 moves from group 1 to group 2, each service of subgroup 4
                            // gets group 2; otherwise those services would hold a pair that
                            // Existe(4, 1) rejects. The query runs on the connection given to the
                            // hook, so it belongs to any transaction open there. When only the
                            // description changed, it writes the same group again.
                            db::Query q(
                                QStringLiteral("UPDATE servicos SET id_grupo_servicos = "
                                               ":id_grupo_servicos WHERE id_subgrupo_servicos = "
                                               ":id_subgrupo_servicos"),
                                c);
                            // The record is read by the upper-case column name, although the
                            // definition names the field in lower case.
                            q.bind(QStringLiteral("id_grupo_servicos"),
                                   r.value(QStringLiteral("ID_GRUPO_SERVICOS")));
                            q.bind(QStringLiteral("id_subgrupo_servicos"), id);
                            q.exec();
                        }},
    };
    return d;
}

// An empty result can mean an unknown code or an empty description.
QString TDmGruposServicos::RetornaDescricaoGrupoServicos(int IdGrupoServicos) {
    db::Query q(
        QStringLiteral("SELECT descricao FROM grupos_servicos WHERE id_grupo_servicos = "
                       ":id_grupo_servicos "));
    q.bind(QStringLiteral("id_grupo_servicos"), IdGrupoServicos);
    return q.scalar().toString();
}

// Looks only at the key, so the answer does not depend on what the description holds.
bool TDmGruposServicos::Existe(int IdGrupoServicos) {
    db::Query q(
        QStringLiteral("SELECT id_grupo_servicos FROM grupos_servicos WHERE "
                       "id_grupo_servicos = :id_grupo_servicos"));
    q.bind(QStringLiteral("id_grupo_servicos"), IdGrupoServicos);
    return !q.scalar().isNull();
}

// Needs the subgroup code alone, since that is the table's key; it does not check which group the
// subgroup belongs to.
QString TDmSubgruposServicos::RetornaDescricaoSubGrupoServicos(int IdSubGrupoServicos) {
    db::Query q(
        QStringLiteral("SELECT descricao FROM subgrupos_servicos WHERE "
                       "id_subgrupo_servicos = :id_subgrupo_servicos "));
    q.bind(QStringLiteral("id_subgrupo_servicos"), IdSubGrupoServicos);
    return q.scalar().toString();
}

// True only when the subgroup exists and belongs to the given group. For subgroup 4 stored under
// group 2, the pair (4, 2) gives true and (4, 1) gives false.
bool TDmSubgruposServicos::Existe(int IdSubgrupoServicos, int IdGrupoServicos) {
    db::Query q(QStringLiteral(
        "SELECT id_subgrupo_servicos FROM subgrupos_servicos WHERE id_subgrupo_servicos = "
        ":id_subgrupo_servicos AND id_grupo_servicos = :id_grupo_servicos"));
    q.bind(QStringLiteral("id_subgrupo_servicos"), IdSubgrupoServicos);
    q.bind(QStringLiteral("id_grupo_servicos"), IdGrupoServicos);
    return !q.scalar().isNull();
}

TfDadosSubGruposServicos::TfDadosSubGruposServicos(QWidget* parent)
    : TfDadosCadastro(DefinicaoSubgruposServicos(), parent) {
    // The base constructor has to run first, since edit() finds the field by the column name in
    // the definition it received. With this as the context object, the connection ends together
    // with the form.
    connect(edit(QStringLiteral("descricao")), &TEditZk::exited, this,
            [this] { edDescricaoExit(); });
}

// Asks about a description already used within the chosen group. The same description in another
// group raises no question.
void TfDadosSubGruposServicos::edDescricaoExit() {
    // Focus can also leave the field while the form is being hidden, and no message should appear
    // then.
    if (!isVisible()) return;
    ComboCadastro* grupo = combo(QStringLiteral("id_grupo_servicos"));
    TEditZk* e = edit(QStringLiteral("descricao"));
    // Without a group the check has no meaning: in SQL a comparison with null matches no row, so a
    // repeated description would go unnoticed. The user is sent to the combo instead.
    if (grupo->keyValue().isNull()) {
        ExibeMensagem(kSemGrupo);
        grupo->setFocus();
        return;
    }
    db::Query q(
        QStringLiteral("SELECT descricao FROM subgrupos_servicos WHERE descricao = :descricao AND "
                       "id_grupo_servicos = :id_grupo_servicos AND id_subgrupo_servicos <> "
                       ":id_subgrupo_servicos "));
    q.bind(QStringLiteral("descricao"), e->text());
    q.bind(QStringLiteral("id_grupo_servicos"), grupo->keyValue());
    // When changing, the record's own key is left out, or an unchanged description would be
    // reported as a repeat of itself. A new record has no key yet, so -1 is used to exclude
    // nothing, which relies on stored keys not being negative. Changing subgroup 4 in group 2 thus
    // ignores row 4 but finds row 7 with the same description and group.
    q.bind(QStringLiteral("id_subgrupo_servicos"), modo == ModoEntrada::Alterar ? Id : -1);
    q.exec();
    const bool repetido = q.next();
    // The answer is already kept in repetido, so the query is closed before the question makes the
    // program wait for the user.
    q.close();
    // The question is asked only for a repeat, and any answer other than yes counts as a refusal.
    // A yes keeps the text but is not remembered, so leaving the field again repeats the question.
    if (repetido && PerguntaSimNao(QStringLiteral(
                        "Já existe um subgrupo de serviços com essa descrição, deseja cadastrar "
                        "outro com a mesma descrição ?")) != ui::mrYes) {
        // Clearing the refused text leaves the required field empty, so a new description has to
        // be typed.
        e->clear();
        e->setFocus();
    }
}
