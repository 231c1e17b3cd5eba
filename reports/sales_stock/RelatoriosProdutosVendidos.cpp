// The item lines of finished sales with the sales' discounts: all lines, one customer, one
// seller, one sale, the wide version, and the lists by or of one customer or product group.

#include "core/LimiteValor.h"
#include "platform/db/DataSet.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"
#include "reports/road/LinhasDescontos.h"
#include "reports/road/Relatorio.h"
#include "reports/sales_stock/Descontos.h"
#include "reports/sales_stock/uRelatoriosVendas.h"
#include "sales/FinalizaVenda.h"

using db::Currency;
using relatorio::Argumentos;
using relatorio::Declaracao;
using relatorio::Fixo;
using relatorio::Fonte;
using relatorio::Parametros;

namespace {

// Decodes literals as UTF-8 for their accents; the filters and SQL pieces that pass through it are
// plain ASCII and come out unchanged.
QString S(const char* t) {
    return QString::fromUtf8(t);
}

// How a list turns the discounts into its totals.
enum class Tipo {
    Lista,   // the discount total of the scope's sales under the sum of the lines
    Larga,   // the same, its first line saying "sem Descontos"
    Grupos,  // each line's share; footers per group
    UmGrupo  // each line's share; no groups
};

// Describes one list; consulta, Totais and declaracao all read it. The entries name their fields,
// and C++ requires them in the order declared here, so moving a field means reordering the
// entries. vazio has no default: each list must give its message.
struct Lista {
    const char* rotina;
    const char* layout;
    Tipo tipo = Tipo::Lista;
    // Adds the cost and profit lines to the footers and nothing to the statement, which selects
    // the cost columns for all lists.
    bool custo = false;
    // Also decides the ORDER BY in consulta, so a new group column needs its own branch there;
    // without one the rows would not come grouped.
    const char* campoGrupo = nullptr;  // the column whose change starts a group
    // Words put into the group's footer labels. They start with a blank, because textos appends
    // them directly to the label.
    const char* palavrasGrupo = nullptr;
    const char* filtro = "";  // on vendas v (and clientes c, produtos p), after the period
    std::vector<relatorio::Parametro> parametros;
    std::vector<relatorio::Linha> linhas;
    const char* vazio;
    // The list of a single sale: the sale's code replaces the period, the finished situation and
    // filtro.
    bool umaVenda = false;
};

// Keeps finished sales within the period, both ends included. Since the conditions are on the
// sale, an item line without one is left out despite the outer join in consulta.
constexpr const char* kPeriodoF =
    " WHERE v.data BETWEEN :datainicial AND :datafinal AND v.situacao = 'F'";

using relatorio::Figuras;

// The lists with line shares write the discount label without a blank before the amount.
QStringList textos(const Figuras& f, bool custo, const QString& palavras, bool larga, bool subgrupo,
                   bool porLinha) {
    // The lines come in a fixed order: products, discounts, then the difference. A total of 500
    // with discounts of 50 prints 500, 50 and 450. larga changes the first label alone.
    QStringList t{S(larga ? "Valor Total dos Produtos Vendidos sem Descontos"
                          : "Valor Total dos Produtos Vendidos") +
                      palavras + S(": ") + report::currencyText(f.total, 2),
                  S("Valor Total dos Descontos") + palavras + S(porLinha ? ":" : ": ") +
                      report::currencyText(f.descontos, 2),
                  S("Valor Total dos Produtos Vendidos com Descontos") + palavras + S(": ") +
                      report::currencyText(f.total - f.descontos, 2)};
    // With cost the list has five lines instead of three, so the layout needs room for the two
    // extra ones.
    if (custo) {
        t << S("Valor Total dos Produtos Vendidos com Preço de Custo") + palavras + S(": ") +
                 report::currencyText(f.custo, 2);
        // The profit takes the discounts into account as well as the cost, so all three figures go
        // in and LucroMargem writes the text after the label.
        t << descontos::LucroMargem(
            S(subgrupo ? "Lucro/Margem de Lucro desse Subgrupo de Produtos: "
                       : "Lucro/Margem de Lucro: "),
            f.total, f.descontos, f.custo);
    }
    return t;
}

// The scope's discounted sales read once, then the lines walked once.
void Totais(const Lista& l, relatorio::Execucao& e) {
    // True for the lists that may show just part of a sale, or group the lines, and so charge each
    // line its own share of the discount.
    const bool porLinha = l.tipo == Tipo::Grupos || l.tipo == Tipo::UmGrupo;
    descontos::Parametros pars;
    // Lists with line shares read the discounts of all finished sales in the period and leave
    // l.filtro out: it may name produtos p, which the sales statement does not join. The others
    // append it, so the discount total covers exactly the scope's sales. The + binds tighter than
    // the ?:, so nothing is appended to the single sale's condition.
    QString filtro = l.umaVenda ? S("v.codigo = :codigo")
                                : S("v.data BETWEEN :datainicial AND :datafinal AND "
                                    "v.situacao = 'F'") +
                                      (porLinha ? QString() : QString::fromUtf8(l.filtro));
    // Binds what the filter above names: with line shares the scope's key is skipped, because its
    // condition was left out and just the two dates remain. The single sale has type Lista, so its
    // codigo passes.
    for (const relatorio::Parametro& p : l.parametros)
        if (!porLinha || p.fonte == Fonte::DataInicial || p.fonte == Fonte::DataFinal)
            pars.emplace_back(QLatin1String(p.nome),
                              relatorio::Valor(p, e.parametros, e.argumentos));
    // Holds discounted sales alone, by key; a line whose sale is missing here belongs to a sale
    // without a discount.
    const QHash<qint64, descontos::Venda> vendas = descontos::LeVendas(filtro, pars);
    const QString palavras = l.palavrasGrupo ? S(l.palavrasGrupo) : QString();
    // Derived from the footer words: " desse Subgrupo de Produtos" contains it, while " para esse
    // Grupo de Produtos" does not. Changing that wording can therefore change the profit label
    // too.
    const bool subgrupo = palavras.contains(S("Subgrupo"));
    // Walks the opened rows and asks the function below for the texts of each footer. The function
    // refers to l, palavras and subgrupo in this call, so it must not be kept after Totais
    // returns.
    relatorio::TotalizaLinhas(
        e, vendas,
        {.documento = "ID_VENDA",
         .grupo = l.campoGrupo,
         .porLinha = porLinha,
         .textos = [&](const Figuras& f, bool grupo) {
             // A group footer carries the group's words; the grand total carries none, and it
             // alone can say "sem Descontos" or use the general profit label in a list by
             // subgroup.
             return grupo ? textos(f, l.custo, palavras, false, subgrupo, true)
                          : textos(f, l.custo, {}, l.tipo == Tipo::Larga, false, porLinha);
         }});
}

// One SELECT serves all seventeen lists; the condition and the order are what vary. The sale's
// code keeps the plain name CODIGO, and the product's and customer's codes get aliases so that the
// three do not collide.
QString consulta(const Lista& l) {
    QString sql =
        S("SELECT i.id_item_venda, i.id_venda, i.id_produto, i.quantidade, i.valor_unitario, "
          "i.pcusto, ") +
        core::ProdutoSql(S("i.quantidade"), S("i.valor_unitario")) + S(" AS valor_total, ") +
        core::ProdutoSql(S("i.quantidade"), S("i.pcusto")) +
        S(" AS valor_total_pcusto, p.codigo AS codigo_produto, "
          "p.descricao, p.unidade, v.codigo, v.data, v.situacao, v.id_cliente, "
          "c.codigo AS codigo_cliente, c.nome AS nome_cliente, c.id_grupo_clientes, "
          "gc.descricao AS descricao_grupo_clientes, p.id_grupo_produtos, "
          "gp.descricao AS descricao_grupo_produtos, p.id_subgrupo_produtos, "
          "sp.descricao AS descricao_subgrupo_produtos, CAST(") +
        FinalizacaoVenda().casoExtenso(S("v.forma_pagamento")) +
        S(" AS CHAR(16)) AS forma_pagamento_extenso "
          "FROM itens_vendas i LEFT OUTER JOIN vendas v ON v.id_venda = i.id_venda "
          "LEFT OUTER JOIN produtos p ON p.id_produto = i.id_produto "
          "LEFT OUTER JOIN clientes c ON c.id_cliente = v.id_cliente "
          "LEFT OUTER JOIN grupos_clientes gc ON gc.id_grupo_clientes = c.id_grupo_clientes "
          "LEFT OUTER JOIN grupos_produtos gp ON gp.id_grupo_produtos = p.id_grupo_produtos "
          "LEFT OUTER JOIN subgrupos_produtos sp "
          "ON sp.id_subgrupo_produtos = p.id_subgrupo_produtos");
    // Returns before the period is added, so the sale is found whatever its date or situation. Its
    // items are ordered by their key.
    if (l.umaVenda) return sql + S(" WHERE v.codigo = :codigo ORDER BY i.id_item_venda");
    // The scope's condition must follow the period's WHERE and precede the ORDER BY, which is why
    // filtro starts with " AND".
    sql += QLatin1String(kPeriodoF) + QString::fromUtf8(l.filtro);
    // A string_view makes the tests below compare the characters; comparing the char pointers
    // would compare addresses. A list without groups becomes an empty text and falls through to
    // the last order.
    const std::string_view grupo = l.campoGrupo ? l.campoGrupo : "";
    // A group ends where its column changes, so its rows must be adjacent. The description puts
    // the groups in reading order and the key keeps two groups of the same name apart; the sale's
    // date and code then order the lines inside.
    if (grupo == std::string_view("ID_GRUPO_CLIENTES"))
        return sql + S(" ORDER BY gc.descricao, c.id_grupo_clientes, v.data, v.codigo, "
                       "i.id_item_venda");
    if (grupo == std::string_view("ID_GRUPO_PRODUTOS"))
        return sql + S(" ORDER BY gp.descricao, p.id_grupo_produtos, v.data, v.codigo, "
                       "i.id_item_venda");
    if (grupo == std::string_view("ID_SUBGRUPO_PRODUTOS"))
        return sql + S(" ORDER BY sp.descricao, p.id_subgrupo_produtos, v.data, v.codigo, "
                       "i.id_item_venda");
    // Date, code and item key keep the lines of a sale together, in the order of their keys.
    return sql + S(" ORDER BY v.data, v.codigo, i.id_item_venda");
}

Declaracao declaracao(const Lista& l) {
    // The vector may grow and move its QByteArray objects, but their characters stay in place on
    // the heap, so the pointers handed out earlier remain valid. Each call adds a text, so a list
    // should be declared once.
    static std::vector<QByteArray> consultas;  // the declarations keep pointers to their text
    consultas.push_back(consulta(l).toUtf8());
    // The two functions run at different moments: define prepares the columns, and aposAbrir works
    // out the totals once the rows are there. aposAbrir keeps its own copy of l, because the list
    // it came from is a temporary of the registration loop.
    Declaracao d{
        .rotina = l.rotina,
        .layout = l.layout,
        .dataset = "frxDBProdutosVendidos",
        .consulta = consultas.back().constData(),
        .parametros = l.parametros,
        .periodo = !l.umaVenda,
        .linhas = l.linhas,
        .vazio = Fixo(l.vazio),
        .define = relatorio::DefineLinhasDescontos,
        .aposAbrir = [l](relatorio::Execucao& e) { Totais(l, e); },
    };
    return d;
}

// Builds eight lists in two versions, without and with cost, and then the single sale, which
// exists with cost alone: seventeen in all.
std::vector<Lista> listas() {
    const auto periodo = relatorio::Periodo();
    // The period's two dates plus the scope's key; the key's name must be the one used in the
    // entry's filtro.
    const auto com = [](relatorio::Parametro p) { return relatorio::Periodo(p); };
    const relatorio::Linha cliente = relatorio::LinhaPessoa("lbCliente", "Cliente: ");
    const relatorio::Linha vendedor = relatorio::LinhaPessoa("lbVendedor", "Vendedor: ");
    const relatorio::Linha grupoClientes =
        relatorio::LinhaCombo("lbGrupoClientes", "Grupo de Clientes: ");
    const relatorio::Linha grupoProdutos =
        relatorio::LinhaCombo("lbGrupoProdutos", "Grupo de Produtos: ");
    const char* nenhum = "Nenhum produto vendido nesse período.";
    const char* gc = " para esse Grupo de Clientes";
    const char* gp = " para esse Grupo de Produtos";
    const char* sg = " desse Subgrupo de Produtos";
    // The two versions word this message differently: the first text is for the list without cost,
    // the second for the one with cost.
    const std::pair<const char*, const char*> umCliente{
        "Nenhum produto vendido em vendas nesse período para esse cliente.",
        "Nenhum produto vendido para esse cliente nesse período."};
    const char* umVendedor = "Nenhum produto vendido em vendas nesse período por esse vendedor.";
    const char* umGrupoC = "Nenhum produto vendido nesse período para esse grupo de clientes.";
    const char* umGrupoP = "Nenhum produto vendido nesse período nesse grupo de produtos.";
    std::vector<Lista> l;
    // The first pass makes the lists without cost, the second their PCusto twins; nome picks the
    // routine and layout names for the pass, and custo switches the footer lines.
    for (bool custo : {false, true}) {
        auto nome = [custo](const char* semCusto, const char* comCusto) {
            return custo ? comCusto : semCusto;
        };
        l.push_back({.rotina = nome("TfRelatoriosVendas.GeraProdutosVendidosI",
                                    "TfRelatoriosVendas.GeraProdutosVendidosPCustoI"),
                     .layout = nome("frProdutosVendidosI", "frProdutosVendidosPCustoI"),
                     .custo = custo,
                     .parametros = relatorio::Periodo(),
                     .vazio = nenhum});
        // The filter is on the sale itself, so each sale is in the list whole or not at all, and
        // its full discount can be subtracted from the sum.
        l.push_back(
            {.rotina = nome("TfRelatoriosVendas.GeraProdutosVendidosUmClienteI",
                            "TfRelatoriosVendas.GeraProdutosVendidosPCustoUmClienteI"),
             .layout = nome("frProdutosVendidosUmClienteI", "frProdutosVendidosPCustoUmClienteI"),
             .custo = custo,
             .filtro = " AND v.id_cliente = :id_cliente",
             .parametros = com({"id_cliente", Fonte::IdCliente}),
             .linhas = {cliente},
             .vazio = custo ? umCliente.second : umCliente.first});
        l.push_back(
            {.rotina = nome("TfRelatoriosVendas.GeraProdutosVendidosUmVendedorI",
                            "TfRelatoriosVendas.GeraProdutosVendidosPCustoUmVendedorI"),
             .layout = nome("frProdutosVendidosUmVendedorI", "frProdutosVendidosPCustoUmVendedorI"),
             .custo = custo,
             .filtro = " AND v.id_vendedor = :id_vendedor",
             .parametros = com({"id_vendedor", Fonte::IdVendedor}),
             .linhas = {vendedor},
             .vazio = umVendedor});
        // Same rows and order as list I; the type changes the first total's label, and the layout
        // is the wide one.
        l.push_back({.rotina = nome("TfRelatoriosVendas.GeraProdutosVendidosII",
                                    "TfRelatoriosVendas.GeraProdutosVendidosPCustoII"),
                     .layout = nome("frProdutosVendidosII", "frProdutosVendidosPCustoII"),
                     .tipo = Tipo::Larga,
                     .custo = custo,
                     .parametros = relatorio::Periodo(),
                     .vazio = nenhum});
        // The group column drives both the order of the rows and the point where a footer is
        // written, while the words complete that footer's labels.
        l.push_back({.rotina = nome("TfRelatoriosVendas.GeraProdutosVendidosGruposClientesI",
                                    "TfRelatoriosVendas.GeraProdutosVendidosPCustoGruposClientesI"),
                     .layout = nome("frProdutosVendidosGruposClientesI",
                                    "frProdutosVendidosPCustoGruposClientesI"),
                     .tipo = Tipo::Grupos,
                     .custo = custo,
                     .campoGrupo = "ID_GRUPO_CLIENTES",
                     .palavrasGrupo = gc,
                     .parametros = relatorio::Periodo(),
                     .vazio = nenhum});
        // Limited to one customer group, so there are no group footers and no group words; the
        // discounts still come from the lines' shares.
        l.push_back(
            {.rotina = nome("TfRelatoriosVendas.GeraProdutosVendidosUmGrupoClientesI",
                            "TfRelatoriosVendas.GeraProdutosVendidosPCustoUmGrupoClientesI"),
             .layout = nome("frProdutosVendidosUmGrupoClientesI",
                            "frProdutosVendidosPCustoUmGrupoClientesI"),
             .tipo = Tipo::UmGrupo,
             .custo = custo,
             .filtro = " AND c.id_grupo_clientes = :id_grupo_clientes",
             .parametros = com({"id_grupo_clientes", Fonte::ChaveCombo}),
             .linhas = {grupoClientes},
             .vazio = umGrupoC});
        l.push_back({.rotina = nome("TfRelatoriosVendas.GeraProdutosVendidosGruposProdutosI",
                                    "TfRelatoriosVendas.GeraProdutosVendidosPCustoGruposProdutosI"),
                     .layout = nome("frProdutosVendidosGruposProdutosI",
                                    "frProdutosVendidosPCustoGruposProdutosI"),
                     .tipo = Tipo::Grupos,
                     .custo = custo,
                     .campoGrupo = "ID_GRUPO_PRODUTOS",
                     .palavrasGrupo = gp,
                     .parametros = relatorio::Periodo(),
                     .vazio = nenhum});
        // Although filtered to one product group, it is a grouped list, broken by subgroup. A sale
        // can also hold items of other product groups, so its whole discount cannot be charged
        // here; the line shares take in just the part that belongs to the listed items.
        l.push_back(
            {.rotina = nome("TfRelatoriosVendas.GeraProdutosVendidosUmGrupoProdutosI",
                            "TfRelatoriosVendas.GeraProdutosVendidosPCustoUmGrupoProdutosI"),
             .layout = nome("frProdutosVendidosUmGrupoProdutosI",
                            "frProdutosVendidosPCustoUmGrupoProdutosI"),
             .tipo = Tipo::Grupos,
             .custo = custo,
             .campoGrupo = "ID_SUBGRUPO_PRODUTOS",
             .palavrasGrupo = sg,
             .filtro = " AND p.id_grupo_produtos = :id_grupo_produtos",
             .parametros = com({"id_grupo_produtos", Fonte::ChaveCombo}),
             .linhas = {grupoProdutos},
             .vazio = umGrupoP});
    }
    // Keeps the default type Lista: all items of the sale are listed, so its discount counts in
    // full. The customer line is missing here because RegistraProdutosVendidos writes it from the
    // rows.
    l.push_back({.rotina = "TfRelatoriosVendas.GeraProdutosVendidosPCustoUmaVenda",
                 .layout = "frProdutosVendidosPCustoUmaVenda",
                 .custo = true,
                 .parametros = {{"codigo", Fonte::CodigoDocumento}},
                 .linhas = {{"lbVenda",
                             [](const Parametros& p) -> QString {
                                 // Trimmed so that blanks padding the code do not print between
                                 // the label and the number.
                                 return S("Venda: ") + p.codigo.trimmed();
                             }}},
                 .vazio = "Venda não localizada.",
                 .umaVenda = true});
    return l;
}

}  // namespace

// Declares and registers each list. declaracao stores the statement's text for good, so this
// should run once per program.
void RegistraProdutosVendidos() {
    for (const Lista& l : listas()) {
        Declaracao d = declaracao(l);
        // The new function replaces the one set by declaracao, so it has to call Totais itself or
        // the sale would print without its totals. It holds a copy of l, which ends with the loop.
        if (l.umaVenda) {
            // The customer line comes from the sale itself, whatever its situation.
            d.aposAbrir = [l](relatorio::Execucao& e) {
                Totais(l, e);
                // The statement is limited to one sale, whose customer is repeated on each item
                // line, so the first row is enough.
                const QString codigo =
                    e.dados.valueAt(0, e.dados.indexOf(QStringLiteral("CODIGO_CLIENTE")))
                        .toString();
                const QString nome =
                    e.dados.valueAt(0, e.dados.indexOf(QStringLiteral("NOME_CLIENTE"))).toString();
                // A sale without a customer prints the label alone, not a bare "/".
                e.relatorio.setText(QStringLiteral("lbCliente"),
                                    codigo.isEmpty() && nome.isEmpty()
                                        ? S("Cliente:")
                                        : S("Cliente: ") + codigo + S("/") + nome);
            };
        }
        // Comes after the replacement above, so that the single sale is registered with its own
        // function.
        relatorio::Registra(d);
    }
}
