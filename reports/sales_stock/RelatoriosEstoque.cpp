// The stock-item, minimum-stock and price-list reports: one declaration each on the report road,
// all over one query of the active products with their group, subgroup and stock location.
#include "reports/sales_stock/RelatoriosEstoque.h"

#include "core/LimiteValor.h"
#include "core/Mensagens.h"
#include "core/ambiente/Decimais.h"
#include "platform/db/DataSet.h"
#include "platform/report/ListFrame.h"
#include "platform/ui/Dialogs.h"
#include "reports/road/Relatorio.h"
#include "shell/RegistroTelas.h"

using relatorio::Declaracao;
using relatorio::Fixo;
using relatorio::Fonte;
using relatorio::Linha;
using relatorio::Parametros;

namespace {

// The labels and messages hold accented Portuguese text stored as UTF-8, so they are decoded as
// UTF-8; reading them as Latin-1 would garble the accents.
QString S(const char* t) {
    return QString::fromUtf8(t);
}

// Only the columns the layouts print: the products' notes stay in the database.
#define CAMPOS                                                                                  \
    "SELECT p.id_produto, p.codigo, p.descricao, p.unidade, p.quantidade, p.pcusto, p.pvenda, " \
    "p.margem, p.referencia, p.estoque_minimo, p.estoque_maximo, p.id_grupo_produtos, "         \
    "p.id_subgrupo_produtos, p.id_localizacao, g.descricao AS descricao_grupo_produtos, "       \
    "s.descricao AS descricao_subgrupo_produtos, l.descricao AS descricao_localizacao"
// The outer joins keep a product that has no group, subgroup or location, with null descriptions.
// The text ends inside a WHERE clause, so whatever is appended must begin with " AND" or " ORDER
// BY".
#define ORIGEM                                                                        \
    " FROM produtos p"                                                                \
    " LEFT OUTER JOIN grupos_produtos g ON g.id_grupo_produtos = p.id_grupo_produtos" \
    " LEFT OUTER JOIN subgrupos_produtos s"                                           \
    " ON s.id_subgrupo_produtos = p.id_subgrupo_produtos"                             \
    " LEFT OUTER JOIN localizacoes l ON l.id_localizacao = p.id_localizacao"          \
    " WHERE p.ativo_inativo = 'A'"

// What a report lists and how its rows are valued.
enum class Base {
    Custo,   // stock items valued at cost price
    Venda,   // stock items valued at sale price
    Minimo,  // at or below the minimum stock (a null minimum never is)
    Precos,  // price lists
};

// The stock valued at a price; a product stored beyond what the database holds lists without it.
const char* valorado(const char* preco) {
    // The statement is assembled at run time, so its pointer comes from Guarda and not from a
    // local string, which would be gone after the return. The column must be called TOTAL, since
    // the summary and the "Valor Total" column look it up by that name.
    return relatorio::Guarda(S(CAMPOS ", ") + core::ProdutoSql(S(preco), S("p.quantidade")) +
                             S(" AS total" ORIGEM));
}

// Picks the statement up to its WHERE conditions; declaracao adds the filters and the order. The
// two valued statements sit in function statics, so each is built on the first request and then
// shared: eleven declarations ask for Base::Custo, but valorado runs once for it.
const char* consulta(Base b) {
    switch (b) {
        case Base::Custo: {
            static const char* const c = valorado("p.pcusto");
            return c;
        }
        case Base::Venda: {
            static const char* const v = valorado("p.pvenda");
            return v;
        }
        // MAX_QUANT is what is missing to reach the maximum stock: a maximum of 50 with 8 in stock
        // gives 42, and a null maximum gives null. A product with a null quantity fails the
        // comparison too and is not listed.
        case Base::Minimo:
            return CAMPOS ", p.estoque_maximo - p.quantidade AS max_quant" ORIGEM
                          " AND p.quantidade <= p.estoque_minimo";
        // Leaves the switch for the plain statement below, which has neither TOTAL nor MAX_QUANT;
        // a price list therefore cannot ask for a summary total.
        case Base::Precos: break;
    }
    return CAMPOS ORIGEM;
}

// Cost and sale valuations share one dataset name because their rows have the same columns; what
// differs is the price behind TOTAL.
const char* dataset(Base b) {
    switch (b) {
        case Base::Minimo: return "frxDBEstoqueMinimo";
        case Base::Precos: return "frxDBListaPrecos";
        default: return "frxDBItensEstoque";
    }
}

// The zero-stock choice: "Não" sets both parameters to 0, any other answer clears `param1`.
constexpr const char* kZero =
    " AND (CAST(:param1 AS DOUBLE PRECISION) IS NULL OR p.quantidade > :quantidade)";
// The parameter name here and in kSubgrupo must match the one declaracao adds beside the piece, or
// the statement would run with an unbound parameter.
constexpr const char* kGrupo = " AND p.id_grupo_produtos = :id_grupo_produtos";
constexpr const char* kSubgrupo = " AND p.id_subgrupo_produtos = :id_subgrupo_produtos";
constexpr const char* kPorDescricao = " ORDER BY p.descricao";
// The group's key follows its description so that two groups with the same description do not mix:
// with keys 3 and 9 both named "Diversos", all products of 3 come before those of 9. Ordering by
// description alone would interleave them and break the groups apart.
constexpr const char* kPorGrupo = " ORDER BY g.descricao, p.id_grupo_produtos, p.descricao";
// The same tie-break at two levels: each description is followed by its key, so a subgroup's
// products stay in one run inside their group.
constexpr const char* kPorGrupoSubgrupo =
    " ORDER BY g.descricao, p.id_grupo_produtos, s.descricao, p.id_subgrupo_produtos, "
    "p.descricao";
// Meant for lists already filtered to one group, so the group does not appear in the order.
constexpr const char* kPorSubgrupo = " ORDER BY s.descricao, p.id_subgrupo_produtos, p.descricao";

// Which of the prompt's choices filter the rows.
enum class Filtro { Nenhum, Grupo, Subgrupo, GrupoSubgrupo };

// One row of the table in relatorios(), which fills it by position: a field added or moved here
// shifts the values of the entries there. Fields with defaults come last so that short entries can
// stop early.
struct Relatorio {
    const char* rotina;
    const char* layout;
    Base base;
    Filtro filtro = Filtro::Nenhum;
    // Goes last in the statement, so it must start with a blank and hold the whole ORDER BY
    // clause.
    const char* ordem = kPorDescricao;
    std::vector<Linha> linhas = {};
    const char* vazio = nullptr;  // none: the preview opens even with no row
    const char* total = nullptr;  // the summary's label before the sum of TOTAL
    // Turns on three things together in declaracao: the kZero condition, the question to the user
    // and the two parameters that the condition names.
    bool perguntaZero = false;
};

// Turns a table row into a declaration for the report road. The pieces are joined in the order
// they are pushed: conditions first, then the ORDER BY, since SQL accepts no condition after it.
Declaracao declaracao(const Relatorio& r) {
    // A report without an empty message opens its preview with no rows; one with a message has
    // previaVazia false, and the text is set further down. No period is asked, because the stock
    // is listed as it stands now.
    Declaracao d{.rotina = r.rotina,
                 .layout = r.layout,
                 .dataset = dataset(r.base),
                 .consulta = consulta(r.base),
                 .periodo = false,
                 .linhas = r.linhas,
                 .previaVazia = !r.vazio,
                 .espera = "Gerando o relatório, aguarde..."};
    // Its parameters, param1 and quantidade, are not added to d.parametros as the keys below are;
    // the define step sets them after asking the user.
    if (r.perguntaZero) d.pecas.push_back(kZero);
    // GrupoSubgrupo passes this test and the next one, so its statement gets both conditions and
    // both keys, joined by AND.
    if (r.filtro == Filtro::Grupo || r.filtro == Filtro::GrupoSubgrupo) {
        d.pecas.push_back(kGrupo);
        d.parametros.push_back({"id_grupo_produtos", Fonte::ChaveCombo});
    }
    if (r.filtro == Filtro::Subgrupo || r.filtro == Filtro::GrupoSubgrupo) {
        d.pecas.push_back(kSubgrupo);
        d.parametros.push_back({"id_subgrupo_produtos", Fonte::ChaveSubgrupo});
    }
    // Must stay after the conditional pieces above.
    d.pecas.push_back(r.ordem);
    if (r.vazio) d.vazio = Fixo(r.vazio);
    // Sums the TOTAL column, which just the Custo and Venda statements select, so a label belongs
    // in entries with those two bases.
    if (r.total) d.totais.push_back({.memo = "lbTotal", .rotulo = Fixo(r.total), .campo = "TOTAL"});
    // Copies base and perguntaZero instead of keeping r: the entry belongs to the temporary list
    // walked at registration, and this function is still needed after that list is gone.
    d.define = [base = r.base, pergunta = r.perguntaZero](db::DataSet& ds) {
        const AmbienteDecimais& a = AmbDecimais();
        QStringList quantidades{QStringLiteral("QUANTIDADE")};
        // MAX_QUANT exists in the minimum-stock statement alone, so the other bases must not ask
        // for its definition.
        if (base == Base::Minimo)
            quantidades << QStringLiteral("ESTOQUE_MINIMO") << QStringLiteral("ESTOQUE_MAXIMO")
                        << QStringLiteral("MAX_QUANT");
        for (const QString& q : quantidades)
            ds.def(q).displayFormat = a.AMB_ProdutoQuantidadeDisplayFormat;
        // Cost prices take their decimals from the settings, and the PCUSTO columns in
        // registraColunas therefore carry no format of their own. Sale price columns do the
        // opposite and bring "%2.2m".
        ds.def(QStringLiteral("PCUSTO")).displayFormat = a.AMB_ProdutoPrecoCustoDisplayFormat;
        ds.def(QStringLiteral("MARGEM")).displayFormat = QStringLiteral("#0.00 %");
        // Without the question kZero is not in the statement, so there is no param1 or quantidade
        // to set.
        if (!pergunta) return;
        // Just mrYes keeps the products without stock; whatever else the dialog returns counts as
        // a refusal.
        const bool nao =
            PerguntaSimNao(S("Deseja mostrar os produtos que estão com quantidade em estoque "
                             "menor ou igual a 0.")) != ui::mrYes;
        // param1 works as a switch. Null makes the first half of kZero true, so all rows pass; 0
        // leaves the decision to the comparison. With stocks of -2, 0 and 5, Yes lists all three
        // and No lists the 5 alone. A null quantity is also dropped on No.
        ds.setParam(QStringLiteral("param1"), nao ? db::Value(0.0) : db::Value());
        // Set for both answers, because the statement names :quantidade even when param1 is null
        // and the comparison no longer matters.
        ds.setParam(QStringLiteral("quantidade"), 0.0);
    };
    return d;
}

// Builds a heading line that is filled in when the report runs, from the text chosen in the group
// or subgroup combo. The label is converted once and kept by value, so the function does not
// depend on the caller's pointer.
Linha linha(const char* memo, const char* rotulo, bool subgrupo = false) {
    return {memo, [t = S(rotulo), subgrupo](const Parametros& p) -> QString {
                return t + (subgrupo ? p.textoSubgrupo : p.textoCombo);
            }};
}

// The table of all reports here, in registration order. It is built to be called once: a second
// call would append all the names to the static vector again.
std::vector<Relatorio> relatorios() {
    const char* ie = "TfRelatoriosItensEstoque.";
    const char* ig = "TfRelatoriosItensEstoqueGruposProdutos.";
    const char* lp = "TfRelatoriosListasPrecos.";
    static std::vector<QByteArray> nomes;  // the declarations keep pointers to their names
    // Joins form and routine into the name the menu and the prompts use, such as
    // "TfRelatoriosListasPrecos.GeraListaPrecosI". Layout names are literals and need no such
    // storage.
    auto nome = [](const char* forma, const char* rotina) {
        nomes.push_back(QByteArray(forma) + rotina);
        return nomes.back().constData();
    };
    // The 31 names made below fit in 64, so the vector does not reallocate while the entries
    // collect pointers into it. The reservation must stay ahead of the first nome call, and a
    // longer table needs a larger number.
    nomes.reserve(64);

    const char* nenhumMinimo =
        "Nenhum produto com quantidade em estoque igual ou abaixo do estoque mínimo.";
    const char* nenhumMinimoGrupo =
        "Nenhum produto com quantidade em estoque igual ou abaixo do "
        "estoque mínimo nesse grupo de produtos.";
    const char* nenhumItemGrupo = "Nenhum item no estoque nesse grupo de produtos.";
    const char* nenhumPrecoGrupo = "Nenhum produto cadastrado nesse grupo de produtos.";
    const Linha grupoMinimo = linha("lbGrupoProdutos", "Grupo de Produtos:");
    const Linha grupo = linha("lbGrupo", "Grupo de Produtos: ");
    const Linha grupoPrecos = linha("lbGrupoProdutos", "Grupo de Produtos: ");
    const Linha subgrupoPrecos = linha("lbSubgrupoProdutos", "Subgrupo de Produtos: ", true);

    using F = Filtro;
    const auto N = F::Nenhum;
    const auto D = kPorDescricao;
    // rotina, layout, base, filter, order, heading lines, empty message, total, zero question
    std::vector<Relatorio> l = {
        // The two the menu prepares in place, then the form's own.
        {nome(ie, "ItensEstoqueI"),
         "frItensEstoqueI",
         Base::Custo,
         N,
         D,
         {},
         nullptr,
         nullptr,
         true},
        {nome(ie, "ItensEstoqueII"),
         "frItensEstoqueII",
         Base::Custo,
         N,
         D,
         {},
         nullptr,
         "Valor Total em Estoque: ",
         true},
        {nome(ie, "GeraItensEstoqueIII"),
         "frItensEstoqueIII",
         Base::Custo,
         N,
         D,
         {},
         nullptr,
         "Valor Total do Estoque: ",
         true},
        {nome(ie, "GeraItensEstoquePVenda"),
         "frItensEstoquePVenda",
         Base::Venda,
         N,
         D,
         {},
         nullptr,
         "Valor Total do Estoque: ",
         true},
        {nome(ie, "GeraEstoqueMinimoI"), "frEstoqueMinimoI", Base::Minimo, N, D, {}, nenhumMinimo},
        {nome(ie, "GeraEstoqueMinimoGruposI"),
         "frEstoqueMinimoGruposI",
         Base::Minimo,
         N,
         kPorGrupo,
         {},
         nenhumMinimo},
        {nome(ie, "GeraEstoqueMinimoGruposII"),
         "frEstoqueMinimoGruposII",
         Base::Minimo,
         N,
         kPorGrupoSubgrupo,
         {},
         nenhumMinimo},
        {nome(ie, "GeraEstoqueMinimoUmGrupoI"),
         "frEstoqueMinimoUmGrupoI",
         Base::Minimo,
         F::Grupo,
         D,
         {grupoMinimo},
         nenhumMinimoGrupo},
        {nome(ie, "GeraEstoqueMinimoUmGrupoII"),
         "frEstoqueMinimoUmGrupoII",
         Base::Minimo,
         F::Grupo,
         kPorSubgrupo,
         {grupoMinimo},
         nenhumMinimoGrupo},
        {nome(ie, "GeraEstoqueMinimoUmSubgrupoI"),
         "frEstoqueMinimoUmSubgrupoI",
         Base::Minimo,
         F::Subgrupo,
         D,
         {grupoMinimo, linha("lbSubgrupoProdutos", "Subgrupo de Produtos:", true)},
         "Nenhum produto com quantidade em estoque igual ou abaixo do estoque mínimo nesse "
         "subgrupo de produtos."},
    };
    for (bool ii : {false, true}) {
        auto v = [ii](const char* i, const char* dois) { return ii ? dois : i; };
        auto t = [ii](const char* texto) { return ii ? texto : nullptr; };
        // All groups, so nothing is filtered; the order by group brings each group's products
        // together for the layout's group bands.
        l.push_back(
            {nome(ig, v("GeraItensEstoqueGruposProdutosI", "GeraItensEstoqueGruposProdutosII")),
             v("frItensEstoqueGruposI", "frItensEstoqueGruposII"),
             Base::Custo,
             N,
             kPorGrupo,
             {},
             "Nenhum item no estoque.",
             t("Valor Total do Estoque: "),
             true});
        l.push_back(
            {nome(ig, v("GeraItensEstoqueUmGrupoProdutosI", "GeraItensEstoqueUmGrupoProdutosII")),
             v("frItensEstoqueUmGrupoI", "frItensEstoqueUmGrupoII"),
             Base::Custo,
             F::Grupo,
             D,
             {grupo},
             nenhumItemGrupo,
             t("Valor Total do Estoque desse Grupo de Produtos: "),
             true});
        // Same filter as the entry above, but ordered by subgroup so that the subgroups inside the
        // chosen group come in unbroken runs.
        l.push_back({nome(ig, v("GeraItensEstoqueUmGrupoSubgruposProdutosI",
                                "GeraItensEstoqueUmGrupoSubgruposProdutosII")),
                     v("frItensEstoqueUmGrupoSubgruposI", "frItensEstoqueUmGrupoSubgruposII"),
                     Base::Custo,
                     F::Grupo,
                     kPorSubgrupo,
                     {grupo},
                     nenhumItemGrupo,
                     t("Valor Total do Estoque desse Grupo de Produtos: "),
                     true});
        // Needs both combo choices: the two keys filter the rows and the two heading lines show
        // their texts.
        l.push_back({nome(ig, v("GeraItensEstoqueUmGrupoUmSubgrupoProdutosI",
                                "GeraItensEstoqueUmGrupoUmSubgrupoProdutosII")),
                     v("frItensEstoqueUmGrupoUmSubgrupoI", "frItensEstoqueUmGrupoUmSubgrupoII"),
                     Base::Custo,
                     F::GrupoSubgrupo,
                     D,
                     {grupo, linha("lbSubgrupo", "Subgrupo de Produtos: ", true)},
                     "Nenhum item no estoque nesse subgrupo de produtos.",
                     t("Valor Total do Estoque desse Subgrupo de Produtos: "),
                     true});

        // The fields left out fall back to no filter, order by description and no empty message,
        // so this list opens even when there are no products.
        l.push_back({nome(lp, v("GeraListaPrecosI", "GeraListaPrecosII")),
                     v("frListaPrecosI", "frListaPrecosII"), Base::Precos});
        l.push_back({nome(lp, v("GeraListaPrecosGruposI", "GeraListaPrecosGruposII")),
                     v("frListaPrecosGruposI", "frListaPrecosGruposII"), Base::Precos, N,
                     kPorGrupo});
        l.push_back(
            {nome(lp, v("GeraListaPrecosGruposSubgruposI", "GeraListaPrecosGruposSubgruposII")),
             v("frListaPrecosGruposSubgruposI", "frListaPrecosGruposSubgruposII"), Base::Precos, N,
             kPorGrupoSubgrupo});
        // Unlike the lists of all groups, a chosen group without products gives a message instead
        // of an empty preview.
        l.push_back({nome(lp, v("GeraListaPrecosUmGrupoI", "GeraListaPrecosUmGrupoII")),
                     v("frListaPrecosUmGrupoI", "frListaPrecosUmGrupoII"),
                     Base::Precos,
                     F::Grupo,
                     D,
                     {grupoPrecos},
                     nenhumPrecoGrupo});
        // List II groups by the subgroup's description (its layout's condition), so two
        // subgroups of one description print as one; the order is the same.
        l.push_back(
            {nome(lp, v("GeraListaPrecosUmGrupoSubGruposI", "GeraListaPrecosUmGrupoSubGruposII")),
             v("frListaPrecosUmGrupoSubGruposI", "frListaPrecosUmGrupoSubGruposII"),
             Base::Precos,
             F::Grupo,
             kPorSubgrupo,
             {grupoPrecos},
             nenhumPrecoGrupo});
        // Filters by the subgroup's key alone; the group appears just in the heading.
        l.push_back({nome(lp, v("GeraListaPrecosUmSubGrupoI", "GeraListaPrecosUmSubGrupoII")),
                     v("frListaPrecosUmSubgrupoI", "frListaPrecosUmSubgrupoII"),
                     Base::Precos,
                     F::Subgrupo,
                     D,
                     {grupoPrecos, subgrupoPrecos},
                     "Nenhum produto cadastrado nesse subgrupo de produtos."});
    }
    l.push_back({nome(lp, "GeraListaPrecosIII"), "frListaPrecosIII", Base::Precos});
    return l;
}

// Builds one column: campo is the dataset column the cell prints, and an empty formato gives the
// column no format of its own.
report::ListColumn coluna(const char* titulo, const char* campo, double largura,
                          bool direita = false, const char* formato = "") {
    report::ListColumn c;
    c.caption = S(titulo);
    c.expression = S(campo);
    c.width = largura;
    c.align = direita ? Qt::AlignRight : Qt::AlignLeft;
    c.format = S(formato);
    return c;
}

// Registers column sets by name for the layouts. The widths in a set add up to 190, or to 272 in
// the two wide ones, ItensEstoqueIII and ListaPrecosIII; a column made wider must take its space
// from another to keep the sum.
void registraColunas() {
    using report::registerColumnSet;
    // Codes are stored right-aligned in 15 characters and print so.
    const auto codigo = [](double w) { return coluna("Cód.Produto", "CODIGO", w, true); };
    const auto descricao = [](double w) { return coluna("Descrição do Produto", "DESCRICAO", w); };
    const auto unidade = [](double w) { return coluna("Unid.", "UNIDADE", w); };
    const auto quantidade = [](double w) { return coluna("Quantidade", "QUANTIDADE", w, true); };
    const auto total = [](double w) { return coluna("Valor Total", "TOTAL", w, true, "%2.2m"); };
    registerColumnSet(QStringLiteral("ItensEstoqueI"),
                      {codigo(30), descricao(110), unidade(15), quantidade(35)});
    registerColumnSet(QStringLiteral("ItensEstoqueII"),
                      {codigo(27), descricao(75), unidade(12), quantidade(24),
                       coluna("V.Unitário", "PCUSTO", 25, true), total(27)});
    // A wide set: 27 + 78 + 12 + 55 + 29 + 32 + 39 = 272, which leaves room for the stock
    // location.
    registerColumnSet(QStringLiteral("ItensEstoqueIII"),
                      {codigo(27), descricao(78), unidade(12),
                       coluna("Localização no Estoque", "DESCRICAO_LOCALIZACAO", 55),
                       quantidade(29), coluna("Valor Unitário", "PCUSTO", 32, true), total(39)});
    registerColumnSet(QStringLiteral("ItensEstoquePVenda"),
                      {codigo(27), descricao(75), unidade(12), quantidade(24),
                       coluna("V.Unitário", "PVENDA", 25, true, "%2.2m"), total(27)});
    // The half units balance out: 22 + 72.5 + 10.5 + 21 + 17 + 17 + 30 = 190. MAX_QUANT is the
    // difference computed by the minimum-stock statement, not a stored column.
    registerColumnSet(QStringLiteral("EstoqueMinimo"),
                      {codigo(22), descricao(72.5), unidade(10.5), quantidade(21),
                       coluna("Est.Min.", "ESTOQUE_MINIMO", 17, true),
                       coluna("Est.Max.", "ESTOQUE_MAXIMO", 17, true),
                       coluna("Est.Max. - Quant.", "MAX_QUANT", 30, true)});
    // The sale price has a different title and width in the price lists, but the same column and
    // money format.
    const auto venda = [](const char* t, double w) {
        return coluna(t, "PVENDA", w, true, "%2.2m");
    };
    registerColumnSet(QStringLiteral("ListaPrecosI"),
                      {codigo(30), descricao(110), unidade(15), venda("Preço de Venda", 35)});
    registerColumnSet(
        QStringLiteral("ListaPrecosII"),
        {codigo(27), descricao(83), unidade(12), coluna("Preço Custo", "PCUSTO", 25, true),
         coluna("Margem", "MARGEM", 18, true), venda("Preço Venda", 25)});
    registerColumnSet(
        QStringLiteral("ListaPrecosIII"),
        {codigo(30), descricao(95), unidade(14), coluna("Referência", "REFERENCIA", 40),
         coluna("Localização no Estoque / ", "DESCRICAO_LOCALIZACAO", 60),
         venda("Preço Venda", 33)});
}

}  // namespace

// Registers the column sets before the reports whose layouts share them, then gives each report to
// the report road and its name to the menu.
void RegistraRelatoriosEstoque() {
    registraColunas();
    for (const Relatorio& r : relatorios()) {
        relatorio::Registra(declaracao(r));
        // Makes an owned copy of the name for the menu function, which outlives r. The function
        // runs the report by that name, so it must equal the one in the declaration just
        // registered.
        const QString rotina = QLatin1String(r.rotina);
        RegistraRotinaMenu(rotina, [rotina] { relatorio::ExecutaRotina(rotina); });
    }
}
