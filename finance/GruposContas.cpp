/*
 * Builds the registers of groups and subgroups for receivables and payables. What differs between
 * the two sides sits in two constant `Lado` objects, and MontaGrupos and MontaSubgrupos turn one
 * of them into a cadastro::Definicao with its fields, query, permissions and texts. Each Definicao
 * is made once, at its first use, and then handed to the data module, the entry form and the
 * listing form of its register. The listing forms also take the list of the shared data module.
 * Saving a changed subgroup moves the accounts filed under it too, through a hook that runs after
 * the write.
 */
#include "finance/GruposContas.h"

#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

using namespace cadastro;

namespace {

// What tells the receivable side from the payable one: its tables, its word in every text, its
// permission groups and the few texts that differ beyond the word.
struct Lado {
    // These names are pasted into SQL text with arg(), not bound as parameters, so they must stay
    // constants of the program. chaveGrupo is a column of the groups, the subgroups and the
    // accounts alike, which is why one name serves the joins, the checks and the update of the
    // accounts.
    core::NomeSql grupos, chaveGrupo, subgrupos, chaveSubgrupo, contas;
    // Kept in lower case: P() puts it into running text as it is, and PalavraMaiuscula makes the
    // capitalised form for titles.
    QString palavra;  // "receber"
    // Only the prefix of each permission: the definitions add ".01" for new, ".02" for change and
    // ".03" for delete, so "01.12" gives "01.12.01" to "01.12.03".
    QString permissaoGrupos, permissaoSubgrupos;
    // Opens the entry of a new group of the same side. The subgroup's group field gets it as its
    // `novo` action, so a side pointing at the other's function would register the group in the
    // wrong table.
    void (*novoGrupo)();
    // Shared by the group and the subgroup register of the side; the two sides use different
    // values.
    AposGravar aposGravar;
    // Whole sentences, as the sides don't share their exact wording. P() is not run over them, so
    // a %p written here would reach the reader as it is; marks such as {DESCRICAO} are left in the
    // text too.
    QString logNovoGrupo, logExcluidoGrupo, logExcluidoSubgrupo, tituloSubgrupoLista;
    // Empty means the sentence ends with a full stop. Otherwise the text follows the sentence
    // directly, so it has to bring its own comma and space.
    QString erroCadastrar, erroAlterar;  // appended to the save failures ({erro} where shown)
    QString erroAlterarSubgrupo;         // the whole failure of a subgroup change
    // Used as they stand, without FalhaGravar, so each must be a complete message.
    QString erroExcluirGrupo, erroExcluirSubgrupo;
};

// The replacement is case-sensitive: "contas a %p" becomes "contas a pagar", while a %P stays for
// the caller to replace with the capitalised word. Marks such as %1 also stay, so arg() can still
// be used on the result.
QString P(const Lado& l, const char* texto) {
    return QString::fromUtf8(texto).replace(QStringLiteral("%p"), l.palavra);
}

// "receber" gives "Receber". An empty word gives an empty text, as left() and mid() accept one.
QString PalavraMaiuscula(const Lado& l) {
    return l.palavra.left(1).toUpper() + l.palavra.mid(1);
}

// The object is static and must remain so: the hook that MontaSubgrupos installs keeps a reference
// to it for as long as the definition lives. The initialisers have to follow the order of the
// members in Lado, so a new member goes to the same place here and in Pagar().
const Lado& Receber() {
    static const Lado l{
        .grupos = "grupos_contas_receber",
        .chaveGrupo = "id_grupo_contas_receber",
        .subgrupos = "subgrupos_contas_receber",
        .chaveSubgrupo = "id_subgrupo_contas_receber",
        .contas = "contas_receber",
        .palavra = QStringLiteral("receber"),
        .permissaoGrupos = QStringLiteral("01.12"),
        .permissaoSubgrupos = QStringLiteral("01.13"),
        .novoGrupo = NovoGrupoContasReceber,
        .aposGravar = AposGravar::Espelha,
        .logNovoGrupo =
            QStringLiteral("Novo grupo de contas a receber cadastrado, descrição:{DESCRICAO}."),
        .logExcluidoGrupo =
            QStringLiteral("Grupo de contas a receber excluído, descrição:{DESCRICAO}."),
        .logExcluidoSubgrupo =
            QStringLiteral("Subgrupo de contas a receber excluído, descrição:{DESCRICAO}."),
        .tituloSubgrupoLista = QStringLiteral("Descrição do Subgrupo e Contas a Receber"),
        .erroCadastrar = QString(),
        .erroAlterar = QString(),
        .erroAlterarSubgrupo = QStringLiteral(
            "Não foi possível alterar o subgrupo de contas a receber. Mensagem de erro:{erro}"),
        .erroExcluirGrupo = QStringLiteral(
            "Não foi possível excluir o grupo de contas a receber, tente novamente caso o "
            "problema persista entre em contato com o suporte técnico."),
        .erroExcluirSubgrupo = QStringLiteral(
            "Não foi possível excluir o subgrupo de contas a receber, tente novamente caso o "
            "problema persista entre em contato com o suporte técnico."),
    };
    return l;
}

// The payable counterpart of Receber(), with the same lifetime rule. Its two save failures carry
// an ending with {erro}, so FalhaGravar leaves out the full stop for them.
const Lado& Pagar() {
    static const Lado l{
        .grupos = "grupos_contas_pagar",
        .chaveGrupo = "id_grupo_contas_pagar",
        .subgrupos = "subgrupos_contas_pagar",
        .chaveSubgrupo = "id_subgrupo_contas_pagar",
        .contas = "contas_pagar",
        .palavra = QStringLiteral("pagar"),
        .permissaoGrupos = QStringLiteral("01.09"),
        .permissaoSubgrupos = QStringLiteral("01.10"),
        .novoGrupo = NovoGrupoContasPagar,
        .aposGravar = AposGravar::Refiltra,
        .logNovoGrupo =
            QStringLiteral("Novo grupo de contas a pagar cadastrado, descriçao:{DESCRICAO}."),
        .logExcluidoGrupo =
            QStringLiteral("Grupo de contas a pagar excluído, descrição:{DESCRICAO}"),
        .logExcluidoSubgrupo =
            QStringLiteral("Subgrupo de contas a pagar excluido, descrição:{DESCRICAO}."),
        .tituloSubgrupoLista = QStringLiteral("Descrição do Subgrupo de Contas a Pagar"),
        .erroCadastrar = QStringLiteral(", mesangem de erro:{erro}"),
        .erroAlterar = QStringLiteral(", mensagem de erro:{erro}"),
        .erroAlterarSubgrupo = QStringLiteral(
            "Não foi possível alterar o subgrupo de contas a pagar. Tente novamente, caso o "
            "problema persista entre em contato com o suporte técnico, mensagem de erro:{erro}"),
        .erroExcluirGrupo = QStringLiteral(
            "Não foi possível excluir o grupo de contas a pagar, tente novamente caso o problema "
            "persista entre em contato com o suporte técnico, mensagem de erro:{erro}"),
        .erroExcluirSubgrupo = QStringLiteral(
            "Não foi possível excluir o subgrupo de contas a pagar, tente novamente caso o "
            "problema persista entre em contato com o suporte técnico, mesangem de erro:{erro}"),
    };
    return l;
}

// Joins the common sentence of a failed save with the ending of the side. `acao` is the verb and
// `quem` the noun: "alterar" and "grupo" on the receivable side give "Não foi possível alterar o
// grupo de contas a receber. Tente novamente, …". P() fills only %p, so %1 and %2 are still there
// for arg().
QString FalhaGravar(const Lado& l, const char* acao, const char* quem, const QString& fim) {
    // The receivable side ends its sentence; the payable side goes on with the error.
    const QString base = P(l,
                           "Não foi possível %1 o %2 de contas a %p. Tente novamente, caso o "
                           "problema persista entre em contato com o suporte técnico")
                             .arg(QString::fromUtf8(acao), QString::fromUtf8(quem));
    // With ", mensagem de erro:{erro}" the text ends in "…suporte técnico, mensagem de
    // erro:{erro}"; with an empty `fim` it ends in "…suporte técnico.".
    return fim.isEmpty() ? QString(base + QLatin1Char('.')) : QString(base + fim);
}

// The register has a single field, the description, of up to 30 characters. The filter brings its
// own WHERE, so the query must be written without one. `vinculos` names the two tables whose rows
// point to a group, its accounts and its subgroups, each with a singular and a plural text.
Definicao MontaGrupos(const Lado& l) {
    // Needed apart from P(), which knows only the lower-case word.
    const QString G = PalavraMaiuscula(l);
    // The initialisers must keep the order in which Definicao declares its members. Texts with %P
    // are incomplete until the loop after this block has run.
    Definicao d{
        .tabela = l.grupos,
        .chave = l.chaveGrupo,
        .campos = {{.coluna = "descricao",
                    .rotulo = P(l, "Descriçao do Grupo de Contas a %P"),
                    .tamanho = 30,
                    .obrigatorio = P(
                        l, "O campo da descrição do grupo de contas a %p precisa ser preenchido."),
                    .perguntaRepetido =
                        P(l,
                          "Já existe um grupo de contas a %p com essa descrição, deseja "
                          "cadastrar outro com a mesma descrição ?")}},
        .consulta = QStringLiteral("SELECT * FROM %1  ").arg(l.grupos.texto()),
        .filtros = {{.condicao = QStringLiteral("WHERE descricao LIKE :descricao"),
                     .parametro = QStringLiteral("descricao")}},
        .colunas = {{QStringLiteral("DESCRICAO"), P(l, "Descrição do Grupo de Contas a %P"), 300}},
        .colunaOrdemInicial = QStringLiteral("DESCRICAO"),
        .permissoes = {.novo = l.permissaoGrupos + QStringLiteral(".01"),
                       .alterar = l.permissaoGrupos + QStringLiteral(".02"),
                       .excluir = l.permissaoGrupos + QStringLiteral(".03")},
        .vinculos = {{l.contas, P(l, " lançamento de contas a %p"),
                      P(l, " lançamentos de contas a %p")},
                     {l.subgrupos, P(l, " subgrupo de contas a %p"),
                      P(l, " subgrupos de contas a %p")}},
        .aposGravar = l.aposGravar,
        .substantivo = Substantivo{P(l, "grupo de contas a %p"), P(l, "grupos de contas a %p")},
        .textos = {.falhaCadastrar = FalhaGravar(l, "cadastrar", "grupo", l.erroCadastrar),
                   .falhaAlterar = FalhaGravar(l, "alterar", "grupo", l.erroAlterar),
                   .falhaExcluir = l.erroExcluirGrupo,
                   .logNovo = l.logNovoGrupo,
                   .logAlterado =
                       P(l,
                         "Grupo de contas a %p alterado, descrição antiga:{DESCRICAO:antigo}, "
                         "nova descrição:{DESCRICAO}."),
                   .campoLogAlterado = QStringLiteral("DESCRICAO"),
                   .logExcluido = l.logExcluidoGrupo},
    };
    // Only the texts listed here have their %P replaced. A %P added to another text of the
    // definition would be shown to the user unless that text joins this list. Both are found by
    // position, so the description must remain the first field and the first column.
    for (QString* t : {&d.campos[0].rotulo, &d.colunas[0].titulo})
        t->replace(QStringLiteral("%P"), G);
    return d;
}

// `l` must outlive the returned definition, because the hook captures it by reference; Receber()
// and Pagar() meet this with their static objects. The group comes before the description among
// the fields, and the replacements at the end rely on that order.
Definicao MontaSubgrupos(const Lado& l) {
    // Completes the titles and also the name of the new-group button: "btnNGrupoContas" becomes
    // "btnNGrupoContasReceber" or "btnNGrupoContasPagar".
    const QString G = PalavraMaiuscula(l);
    // One sentence for two cases, a group left empty and a group that doesn't exist, as both
    // `obrigatorio` and `inexistente` take it.
    const QString semGrupo =
        P(l,
          "o campo da descrição do grupo de contas a %p precisa ser preenchido, caso não tenha "
          "nenhum grupo de contas a %p cadastrado faça o cadastro clicando no botão de "
          "cadastro de novos grupos de contas a %p.");
    // The upper-case form of the alias the query gives to the group's description: for receivables
    // the alias is descricao_grupos_contas_receber and this is DESCRICAO_GRUPOS_CONTAS_RECEBER.
    // The field's `campoTexto` and the second column of the list use it, so a change to the alias
    // has to be made here too.
    const QString grupoTexto = QStringLiteral("DESCRICAO_") + l.grupos.texto().toUpper();
    // The outer join keeps a subgroup in the list even when its group isn't found, with an empty
    // group description. Both tables have a `descricao`, so the filter has to write sub.descricao;
    // without the prefix the name would be ambiguous. Repeats of a description are looked for by
    // group through `repetidoDentroDe`, which holds the group's key.
    Definicao d{
        .tabela = l.subgrupos,
        .chave = l.chaveSubgrupo,
        .campos = {{.coluna = l.chaveGrupo,
                    .rotulo = P(l, "Descriçao do Grupo de Contas a %P"),
                    .obrigatorio = semGrupo,
                    .lista = Lista{.tabela = l.grupos,
                                   .chave = l.chaveGrupo,
                                   .exibe = "descricao",
                                   .novo = l.novoGrupo,
                                   .semNenhum = true,
                                   .campoTexto = grupoTexto,
                                   .inexistente = semGrupo,
                                   .botaoNovo = QStringLiteral("btnNGrupoContas") + G,
                                   // Subgroups are typed in a row under one group.
                                   .mantemEscolha = true,
                                   .novoDiz = P(l, "Cadastra um novo grupo de contas a %p")},
                    .dica = P(l, "Grupos de Contas a %P|Selecione o grupo de contas a %p ou ")},
                   {.coluna = "descricao",
                    .rotulo = P(l, "Descriçao do subgrupo de Contas a %P"),
                    .tamanho = 30,
                    .obrigatorio = P(
                        l,
                        "O campo da descrição do subgrupo de contas a %p precisa ser preenchido."),
                    .perguntaRepetido =
                        P(l,
                          "Já existe um subgrupo de contas a %p com essa descrição, deseja "
                          "cadastrar outro com a mesma descrição ?"),
                    .repetidoDentroDe = l.chaveGrupo}},
        .consulta = QStringLiteral("SELECT sub.*, gru.descricao AS descricao_%1 FROM %2 sub LEFT "
                                   "OUTER JOIN %1 gru ON (sub.%3 = gru.%3) ")
                        .arg(l.grupos.texto(), l.subgrupos.texto(), l.chaveGrupo.texto()),
        .filtros = {{.condicao = QStringLiteral("WHERE sub.descricao LIKE :descricao"),
                     .parametro = QStringLiteral("descricao")}},
        .colunas = {{QStringLiteral("DESCRICAO"), l.tituloSubgrupoLista, 300},
                    {grupoTexto, P(l, "Descrição do Grupo de Contas a %P"), 300}},
        .colunaOrdemInicial = QStringLiteral("DESCRICAO"),
        .permissoes = {.novo = l.permissaoSubgrupos + QStringLiteral(".01"),
                       .alterar = l.permissaoSubgrupos + QStringLiteral(".02"),
                       .excluir = l.permissaoSubgrupos + QStringLiteral(".03")},
        .vinculos = {{l.contas, P(l, " lançamento de contas a %p"),
                      P(l, " lançamentos de contas a %p"), l.chaveSubgrupo}},
        .aposGravar = l.aposGravar,
        .substantivo =
            Substantivo{P(l, "subgrupo de contas a %p"), P(l, "subgrupos de contas a %p")},
        .textos = {.falhaCadastrar = FalhaGravar(l, "cadastrar", "subgrupo", l.erroCadastrar),
                   .falhaAlterar = l.erroAlterarSubgrupo,
                   .falhaExcluir = l.erroExcluirSubgrupo,
                   .logNovo =
                       P(l, "Novo subgrupo de contas a %p cadastrado, descrição:{DESCRICAO}."),
                   .logAlterado = P(l,
                                    "Subgrupo de contas a %p alterado, descrição antiga:"
                                    "{DESCRICAO:antigo}, nova descrição:{DESCRICAO}."),
                   .campoLogAlterado = QStringLiteral("DESCRICAO"),
                   .logExcluido = l.logExcluidoSubgrupo},
    };
    // Every row of the subgroup follows it into its group, on every change, in the save's
    // transaction, also rows stored earlier with another group.
    d.ganchos.aposEscrever = [&l](const Registro& r, ModoEntrada modo, qint64 id,
                                  db::Connection& c) {
        // A subgroup that has just been inserted has no accounts filed under it yet, so there is
        // nothing to move.
        if (modo != ModoEntrada::Alterar) return;
        // For receivables this reads UPDATE contas_receber SET id_grupo_contas_receber = :grupo
        // WHERE id_subgrupo_contas_receber = :subgrupo. Running it on `c` ties it to the save: if
        // the save is rolled back, the accounts return to their former group as well.
        db::Query q(QStringLiteral("UPDATE %1 SET %2 = :grupo WHERE %3 = :subgrupo")
                        .arg(l.contas.texto(), l.chaveGrupo.texto(), l.chaveSubgrupo.texto()),
                    c);
        // The record is asked for the column in upper case, while the SQL names are kept in lower
        // case.
        q.bind(QStringLiteral("grupo"), r.value(l.chaveGrupo.texto().toUpper()));
        // `id` is the key of the subgroup being saved, not that of its group.
        q.bind(QStringLiteral("subgrupo"), id);
        q.exec();
    };
    // Four texts carry %P here, and the hint carries both marks: P() has already put the
    // lower-case word into it. The title of the first column is missing from the list because
    // tituloSubgrupoLista comes complete from the side. Moving a field or a column means adjusting
    // these positions.
    for (QString* t :
         {&d.campos[0].rotulo, &d.campos[0].dica, &d.campos[1].rotulo, &d.colunas[1].titulo})
        t->replace(QStringLiteral("%P"), G);
    return d;
}

// Selects the key itself, so a null scalar can only mean that no row matched: a row found by `=
// :id` has a key. No connection is passed, so the query doesn't join a transaction the caller may
// have open on a connection of its own.
bool ExisteGrupo(const Lado& l, int id) {
    db::Query q(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = :id")
                    .arg(l.chaveGrupo.texto(), l.grupos.texto()));
    q.bind(QStringLiteral("id"), id);
    return !q.scalar().isNull();
}

// Both keys must match the same row. If subgroup 7 belongs to group 2, asking for 7 under group 3
// gives false although the subgroup exists.
bool ExisteSubgrupo(const Lado& l, int id, int grupo) {
    db::Query q(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = :id AND %3 = :grupo")
                    .arg(l.chaveSubgrupo.texto(), l.subgrupos.texto(), l.chaveGrupo.texto()));
    q.bind(QStringLiteral("id"), id);
    q.bind(QStringLiteral("grupo"), grupo);
    return !q.scalar().isNull();
}

}  // namespace

// Made at the first call, which also creates the side's Lado, so nothing depends on the order in
// which static objects of different sources are initialised. Later calls return the same object,
// and its address stays valid until the program ends.
const Definicao& DefinicaoGruposContasReceber() {
    static const Definicao d = MontaGrupos(Receber());
    return d;
}
// Refers to NovoGrupoContasReceber only by its address, so building this definition opens no form.
const Definicao& DefinicaoSubgruposContasReceber() {
    static const Definicao d = MontaSubgrupos(Receber());
    return d;
}
// Same construction as the receivable register, fed with Pagar(); a change to MontaGrupos
// therefore reaches both sides.
const Definicao& DefinicaoGruposContasPagar() {
    static const Definicao d = MontaGrupos(Pagar());
    return d;
}
// Its hook keeps a reference to the static Lado of Pagar(), which lives as long as this definition
// does.
const Definicao& DefinicaoSubgruposContasPagar() {
    static const Definicao d = MontaSubgrupos(Pagar());
    return d;
}

TDmGruposContasReceber::TDmGruposContasReceber() : TDmCadastro(DefinicaoGruposContasReceber()) {}
// Goes straight to the database and doesn't look at the list the shared module holds, so filters
// on that list don't affect the answer.
bool TDmGruposContasReceber::Existe(int IdGrupoContasReceber) {
    return ExisteGrupo(Receber(), IdGrupoContasReceber);
}
// Created at the first call and not deleted by this code, so callers share one module and one
// `lista`. What one of them does to that list is seen by the others.
TDmGruposContasReceber& DmGruposContasReceber() {
    static auto* dm = new TDmGruposContasReceber;
    return *dm;
}

TDmSubgruposContasReceber::TDmSubgruposContasReceber()
    : TDmCadastro(DefinicaoSubgruposContasReceber()) {}
// The subgroup comes first and the group second. Both are plain integers, so swapped arguments
// would compile and look up the wrong pair.
bool TDmSubgruposContasReceber::Existe(int IdSubgrupoContasReceber, int IdGrupoContasReceber) {
    return ExisteSubgrupo(Receber(), IdSubgrupoContasReceber, IdGrupoContasReceber);
}
// One shared module, as with the groups; it is created apart from them, so opening subgroups
// doesn't create the group module here.
TDmSubgruposContasReceber& DmSubgruposContasReceber() {
    static auto* dm = new TDmSubgruposContasReceber;
    return *dm;
}

TDmGruposContasPagar::TDmGruposContasPagar() : TDmCadastro(DefinicaoGruposContasPagar()) {}
bool TDmGruposContasPagar::Existe(int IdGrupoContasPagar) {
    return ExisteGrupo(Pagar(), IdGrupoContasPagar);
}
TDmGruposContasPagar& DmGruposContasPagar() {
    static auto* dm = new TDmGruposContasPagar;
    return *dm;
}

TDmSubgruposContasPagar::TDmSubgruposContasPagar() : TDmCadastro(DefinicaoSubgruposContasPagar()) {}
bool TDmSubgruposContasPagar::Existe(int IdSubgrupoContasPagar, int IdGrupoContasPagar) {
    return ExisteSubgrupo(Pagar(), IdSubgrupoContasPagar, IdGrupoContasPagar);
}
TDmSubgruposContasPagar& DmSubgruposContasPagar() {
    static auto* dm = new TDmSubgruposContasPagar;
    return *dm;
}

// The entry forms give the base nothing but their definition and parent. Captions, lengths,
// required fields and messages are therefore changed in MontaGrupos or MontaSubgrupos, not here.
TfDadosGruposContasReceber::TfDadosGruposContasReceber(QWidget* parent)
    : TfDadosCadastro(DefinicaoGruposContasReceber(), parent) {}
TfDadosSubGruposContasReceber::TfDadosSubGruposContasReceber(QWidget* parent)
    : TfDadosCadastro(DefinicaoSubgruposContasReceber(), parent) {}
TfDadosGruposContasPagar::TfDadosGruposContasPagar(QWidget* parent)
    : TfDadosCadastro(DefinicaoGruposContasPagar(), parent) {}
TfDadosSubGruposContasPagar::TfDadosSubGruposContasPagar(QWidget* parent)
    : TfDadosCadastro(DefinicaoSubgruposContasPagar(), parent) {}

// Each listing form gets an entry form of its own, created without a parent, but the list comes
// from the shared module. Two listings of the same register open together would thus work on the
// same list. The definition, the list and the entry form must belong to the same register, as the
// types don't tell a wrong mix apart.
TfManutGruposContasReceber::TfManutGruposContasReceber(QWidget* parent)
    : TfManutCadastro(DefinicaoGruposContasReceber(), DmGruposContasReceber().lista,
                      new TfDadosGruposContasReceber, parent) {}
TfManutSubGruposContasReceber::TfManutSubGruposContasReceber(QWidget* parent)
    : TfManutCadastro(DefinicaoSubgruposContasReceber(), DmSubgruposContasReceber().lista,
                      new TfDadosSubGruposContasReceber, parent) {}
TfManutGruposContasPagar::TfManutGruposContasPagar(QWidget* parent)
    : TfManutCadastro(DefinicaoGruposContasPagar(), DmGruposContasPagar().lista,
                      new TfDadosGruposContasPagar, parent) {}
TfManutSubGruposContasPagar::TfManutSubGruposContasPagar(QWidget* parent)
    : TfManutCadastro(DefinicaoSubgruposContasPagar(), DmSubgruposContasPagar().lista,
                      new TfDadosSubGruposContasPagar, parent) {}

// Keeps one entry form for calls from outside, separate from those the listings create. It is made
// at the first call, which has to come after the QApplication exists because it is a widget, and
// it is reused from then on. Lado::novoGrupo of the receivable side points here.
void NovoGrupoContasReceber() {
    static auto* entrada = new TfDadosGruposContasReceber;
    entrada->novoFora(QString());
}
void NovoSubgrupoContasReceber() {
    static auto* entrada = new TfDadosSubGruposContasReceber;
    entrada->novoFora(QString());
}
// Reached from the payable subgroup's group field through Lado::novoGrupo, besides direct calls.
void NovoGrupoContasPagar() {
    static auto* entrada = new TfDadosGruposContasPagar;
    entrada->novoFora(QString());
}
void NovoSubgrupoContasPagar() {
    static auto* entrada = new TfDadosSubGruposContasPagar;
    entrada->novoFora(QString());
}
