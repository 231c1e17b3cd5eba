/*
 * Builds and registers sales summaries that list products sold in a period, with quantity and
 * total per product, for closed sales as a whole or narrowed to one customer, seller, product
 * group or customer group. A table of Resumo entries drives everything: declaracao turns each
 * entry into SQL plus hooks, and once the dataset is open Totais works out discounts and fills the
 * total texts. Discounts belong to sales, not to items, so the product-group summary apportions
 * them per product while the others add up whole sales. The form object is created and released
 * through a separate registration.
 */
#include "reports/sales_stock/uRelatoriosResumoProdutosVendidos.h"

#include "core/LimiteValor.h"
#include "core/RelatoriosCabecalho.h"
#include "core/ambiente/Decimais.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"
#include "reports/road/Relatorio.h"
#include "reports/sales_stock/Descontos.h"

using db::Currency;
using relatorio::Fixo;
using relatorio::Fonte;
using relatorio::Parametros;

// Null until criaFormulario runs and again after liberaFormulario, so code using it depends on the
// form being registered and created first.
TfRelatoriosResumoProdutosVendidos* fRelatoriosResumoProdutosVendidos = nullptr;

namespace {

// Decodes as UTF-8 because the texts carry accents, as in "Preço de Custo"; QLatin1String is kept
// for plain ASCII names of fields, parameters and memos.
QString S(const char* t) {
    return QString::fromUtf8(t);
}

// One summary as data. The entries are filled by position in resumos(), so a new member in the
// middle shifts the values after it; porSubgrupo stays last because its default lets the other
// entries leave it out.
struct Resumo {
    const char* rotina;
    const char* layout;
    const char* titulo;
    // Adds the cost and profit lines to the texts. The SQL sums the cost in both cases, so false
    // only leaves it unprinted.
    bool custo;
    // Appended straight after the period conditions, so it must be empty or start with " AND".
    // Except for the product group it also goes into the LeVendas condition, where it may not rely
    // on the products table.
    const char* filtro;  // after the period, on vendas v, clientes c, produtos p
    std::vector<relatorio::Parametro> parametros;
    std::vector<relatorio::Linha> linhas;
    const char* vazio;
    bool porSubgrupo = false;  // the product group: each product's share, footers per subgroup
};

// Memory fields for the subgroup footers, matched by position with the lines textos returns;
// reordering either one puts texts in the wrong footer.
const char* kSubgrupo[] = {"G_TOTAL", "G_DESCONTOS", "G_COM_DESCONTOS", "G_PCUSTO",
                           "G_LUCRO_MARGEM"};

// Makes the total lines in a fixed order: total, discounts, total less discounts and, with custo,
// cost and profit. `palavras` goes between label and colon, so it needs its own leading space.
// With t = 100 and d = 10 the third line shows 90.
QStringList textos(Currency t, Currency d, Currency c, bool custo, const char* palavras,
                   const char* lucro) {
    const QString g = S(palavras);
    QStringList l{S("Valor Total dos Produtos Vendidos") + g + S(": ") + report::currencyText(t, 2),
                  S("Valor Total dos Descontos") + g + S(": ") + report::currencyText(d, 2),
                  S("Valor Total dos Produtos Vendidos com Descontos") + g + S(": ") +
                      report::currencyText(t - d, 2)};
    // Without cost the list ends at three lines. The callers loop over its size, so the cost and
    // profit fields or memos are then left untouched.
    if (custo) {
        l << S("Valor Total dos Produtos Vendidos com Preço de Custo") + g + S(": ") +
                 report::currencyText(c, 2);
        l << descontos::LucroMargem(S(lucro), t, d, c);
    }
    return l;
}

// The shares of the period's discounted sales, per product of the group, in one query.
QHash<qint64, Currency> DescontosPorProduto(const relatorio::Execucao& e) {
    // Used for both queries, so the sales read by LeVendas and the items read below cover the same
    // period.
    const descontos::Parametros periodo{{QStringLiteral("datainicial"), e.parametros.inicio()},
                                        {QStringLiteral("datafinal"), e.parametros.fim()}};
    const auto vendas = descontos::LeVendas(
        S("v.data BETWEEN :datainicial AND :datafinal AND v.situacao = 'F'"), periodo);
    // Reads one row per item instead of summing by product, because each item's share depends on
    // the discount of its own sale. Sales without a discount are left out, as they would add
    // nothing.
    db::Query q(S("SELECT i.id_produto, i.id_venda, ") +
                core::ProdutoSql(S("i.quantidade"), S("i.valor_unitario")) +
                S(" FROM itens_vendas i JOIN vendas v ON v.id_venda = i.id_venda "
                  "JOIN produtos p ON p.id_produto = i.id_produto "
                  "WHERE v.data BETWEEN :datainicial AND :datafinal AND v.situacao = 'F' "
                  "AND v.desconto > 0 AND p.id_grupo_produtos = :grupo"));
    for (const auto& [n, v] : periodo) q.bind(n, v);
    q.bind(QStringLiteral("grupo"), e.parametros.chave);
    q.exec();
    QHash<qint64, Currency> porProduto;
    while (q.next()) {
        // The map is keyed by sale id; an item whose sale is not in it adds no discount. A product
        // found in several sales, or twice in one, accumulates its shares.
        const auto v = vendas.constFind(q.value(1).toInt());
        if (v != vendas.constEnd())
            porProduto[q.value(0).toInt()] += descontos::Parcela(q.value(2).toCurrency(), *v);
    }
    return porProduto;
}

// Runs after the dataset opens. It computes total, cost and discount, writes the subgroup fields
// when needed and sets the report's total memos. The memory fields it fills are the ones
// declaracao's define hook adds.
void Totais(const Resumo& r, relatorio::Execucao& e) {
    db::DataSet& ds = e.dados;
    const int cTotal = ds.indexOf(QStringLiteral("TOTAL"));
    const int cCusto = ds.indexOf(QStringLiteral("TOTAL_PCUSTO"));
    Currency t, c, d;
    if (r.porSubgrupo) {
        const QHash<qint64, Currency> porProduto = DescontosPorProduto(e);
        const int cProduto = ds.indexOf(QStringLiteral("ID_PRODUTO"));
        const int cDesconto = ds.indexOf(QStringLiteral("VALOR_DESCONTO"));
        const int cSub = ds.indexOf(QStringLiteral("ID_SUBGRUPO_PRODUTOS"));
        Currency gt, gc, gd;
        int inicio = 0;
        // Closes the subgroup covering rows `inicio` to `fim` - 1: writes its texts on each of
        // those rows, so a footer can read them from any one, then clears the sums and starts the
        // next subgroup at `fim`.
        auto fecha = [&](int fim) {
            const QStringList l = textos(gt, gd, gc, r.custo, " desse Subgrupo de Produtos",
                                         "Lucro/Margem de Lucro desse Subgrupo de Produtos: ");
            for (int row = inicio; row < fim; ++row)
                for (int i = 0; i < l.size(); ++i)
                    ds.setMemoryValue(row, ds.indexOf(QLatin1String(kSubgrupo[i])), l[i]);
            gt = gc = gd = {};
            inicio = fim;
        };
        for (int row = 0, n = ds.recordCount(); row < n; ++row) {
            // Closes the previous subgroup before this row is added, since closing resets the
            // sums. It relies on the SQL keeping a subgroup's rows together. With subgroups 3, 3,
            // 5, row 2 closes rows 0 and 1, and the call after the loop closes row 2.
            if (row > 0 && ds.valueAt(row, cSub) != ds.valueAt(row - 1, cSub)) fecha(row);
            // A product with no discounted sale is missing from the hash and gets a default
            // Currency.
            const Currency parcela = porProduto.value(ds.valueAt(row, cProduto).toInt());
            ds.setMemoryValue(row, cDesconto, parcela);
            gd += parcela, d += parcela;
            gt += ds.valueAt(row, cTotal).toCurrency();
            gc += ds.valueAt(row, cCusto).toCurrency();
        }
        // The last subgroup has no following row to trigger its closing. On an empty dataset this
        // writes nothing.
        fecha(ds.recordCount());
    }
    for (int row = 0, n = ds.recordCount(); row < n; ++row) {
        t += ds.valueAt(row, cTotal).toCurrency();
        c += ds.valueAt(row, cCusto).toCurrency();
    }
    // These filters pick whole sales, by period, customer, seller or customer group, so each
    // sale's full discount counts. A product group can cover only part of a sale, which is why
    // that case summed the shares above instead.
    if (!r.porSubgrupo) {
        descontos::Parametros pars;
        // Passes on the report's own parameters by name, so the placeholders in the condition,
        // including those of the filter, must be among r.parametros.
        for (const relatorio::Parametro& p : r.parametros)
            pars.emplace_back(QLatin1String(p.nome),
                              relatorio::Valor(p, e.parametros, e.argumentos));
        d = descontos::Total(descontos::LeVendas(
            S("v.data BETWEEN :datainicial AND :datafinal AND v.situacao = 'F'") +
                QString::fromUtf8(r.filtro),
            pars));
    }
    const QStringList l = textos(t, d, c, r.custo, "", "Lucro/Margem de Lucro: ");
    // Same order as the lines of textos, like kSubgrupo.
    const char* memos[] = {"lbTotalVendasFinalizadas", "lbTotalDescontos", "lbTotalComDescontos",
                           "lbTotalPCusto", "lbLucroMargem"};
    for (int i = 0; i < l.size(); ++i) e.relatorio.setText(QLatin1String(memos[i]), l[i]);
}

// Turns a Resumo into the registered report: composes the SQL, then attaches one hook that
// prepares the fields and one that calculates the totals.
relatorio::Declaracao declaracao(const Resumo& r) {
    // Keeps the SQL text alive for the whole run, since the declaration holds only a pointer to
    // it. Growing the vector moves the QByteArray objects but not their character buffers, so
    // earlier pointers stay valid.
    static std::vector<QByteArray> consultas;
    QString sql = S("SELECT ") + core::SomaProdutosSql(S("i.quantidade"), S("i.valor_unitario")) +
                  S(" AS total, ") + core::SomaProdutosSql(S("i.quantidade"), S("i.pcusto")) +
                  S(" AS total_pcusto, SUM(i.quantidade) AS quantidade, "
                    "p.codigo AS codigo_produto, p.descricao, p.unidade");
    if (r.porSubgrupo)
        sql +=
            S(", p.id_subgrupo_produtos, p.id_produto, subg.descricao AS "
              "descricao_subgrupo_produtos");
    sql +=
        S(" FROM itens_vendas i LEFT OUTER JOIN vendas v ON i.id_venda = v.id_venda "
          "LEFT OUTER JOIN produtos p ON i.id_produto = p.id_produto "
          "LEFT OUTER JOIN clientes c ON v.id_cliente = c.id_cliente ");
    if (r.porSubgrupo)
        sql +=
            S("LEFT OUTER JOIN subgrupos_produtos subg "
              "ON p.id_subgrupo_produtos = subg.id_subgrupo_produtos ");
    // The conditions on v discard items without a matching sale, despite the outer join. Grouping
    // by id_produto keeps two products apart even if code and description are equal.
    sql += S("WHERE v.data BETWEEN :datainicial AND :datafinal AND v.situacao = 'F'") +
           QString::fromUtf8(r.filtro) +
           S(" GROUP BY p.id_produto, p.codigo, p.descricao, p.unidade");
    // Totais detects a new subgroup by comparing neighbouring rows, so this order is required. The
    // id after the description keeps two subgroups with the same description from interleaving.
    sql += r.porSubgrupo ? S(", p.id_subgrupo_produtos, subg.descricao ORDER BY subg.descricao, "
                             "p.id_subgrupo_produtos, p.descricao")
                         : S(" ORDER BY p.descricao");
    consultas.push_back(sql.toUtf8());
    return {
        .rotina = r.rotina,
        .layout = r.layout,
        .dataset = "frxDBResumoProdutosVendidos",
        .consulta = consultas.back().constData(),
        .parametros = r.parametros,
        .linhas = r.linhas,
        .vazio = Fixo(r.vazio),
        .define =
            [sub = r.porSubgrupo](db::DataSet& ds) {
                // Read inside the hook, so the quantity format is the one in force when the hook
                // runs, not at registration.
                ds.def(QStringLiteral("QUANTIDADE")).displayFormat =
                    AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat;
                if (!sub) return;
                ds.addField(QStringLiteral("VALOR_DESCONTO"), db::Value::Type::Currency);
                for (const char* g : kSubgrupo)
                    ds.addField(QLatin1String(g), db::Value::Type::Text);
            },
        .aposAbrir = [r](relatorio::Execucao& e) { Totais(r, e); },
    };
}

// Five selections, each without and with cost, give ten summaries. Only the product-group one sets
// porSubgrupo.
std::vector<Resumo> resumos() {
    const auto periodo = relatorio::Periodo();
    const auto com = [](relatorio::Parametro p) { return relatorio::Periodo(p); };
    const relatorio::Linha cliente = relatorio::LinhaPessoa("lbCliente", "Cliente: ");
    const relatorio::Linha vendedor = relatorio::LinhaPessoa("lbVendedor", "Vendedor: ");
    const relatorio::Linha grupoClientes =
        relatorio::LinhaCombo("lbGrupoClientes", "Grupo de Clientes: ");
    const relatorio::Linha grupoProdutos =
        relatorio::LinhaCombo("lbGrupoProdutos", "Grupo de Produtos: ");
    std::vector<Resumo> l;
    for (bool custo : {false, true}) {
        // Picks the plain name on the first pass and the cost name on the second.
        auto n = [custo](const char* a, const char* b) { return custo ? b : a; };
        l.push_back({n("TfRelatoriosResumoProdutosVendidos.GeraResumoProdutosVendidosI",
                       "TfRelatoriosResumoProdutosVendidos.GeraResumoProdutosVendidosPCustoI"),
                     n("frResumoProdutosVendidosI", "frResumoProdutosVendidosPCustoI"),
                     "",
                     custo,
                     "",
                     relatorio::Periodo(),
                     {},
                     "Nenhum produto vendido nesse período."});
        l.push_back(
            {n("TfRelatoriosResumoProdutosVendidos.GeraResumoProdutosVendidosUmClienteI",
               "TfRelatoriosResumoProdutosVendidos.GeraResumoProdutosVendidosPCustoUmClienteI"),
             n("frResumoProdutosVendidosUmClienteI", "frResumoProdutosVendidosUmClientePCustoI"),
             "",
             custo,
             " AND v.id_cliente = :id_cliente",
             com({"id_cliente", Fonte::IdCliente}),
             {cliente},
             "Nenhum produto vendido nesse período para esse cliente."});
        l.push_back(
            {n("TfRelatoriosResumoProdutosVendidos.GeraResumoProdutosVendidosUmVendedorI",
               "TfRelatoriosResumoProdutosVendidos.GeraResumoProdutosVendidosPCustoUmVendedorI"),
             n("frResumoProdutosVendidosUmVendedorI", "frResumoProdutosVendidosUmVendedorPCustoI"),
             "",
             custo,
             " AND v.id_vendedor = :id_vendedor",
             com({"id_vendedor", Fonte::IdVendedor}),
             {vendedor},
             "Nenhum produto vendido nesse período por esse vendedor."});
        l.push_back(
            {n("TfRelatoriosResumoProdutosVendidos.GeraResumoProdutosVendidosUmGrupoProdutosI",
               "TfRelatoriosResumoProdutosVendidos."
               "GeraResumoProdutosVendidosPCustoUmGrupoProdutosI"),
             n("frResumoProdutosVendidosUmGrupoProdutosI",
               "frResumoProdutosVendidosUmGrupoProdutosPCustoI"),
             "",
             custo,
             " AND p.id_grupo_produtos = :id_grupo_produtos",
             com({"id_grupo_produtos", Fonte::ChaveCombo}),
             {grupoProdutos},
             "Nenhum produto vendido nesse período desse grupo de produtos.",
             true});
        l.push_back(
            {n("TfRelatoriosResumoProdutosVendidos.GeraResumoProdutosVendidosUmGrupoClientesI",
               "TfRelatoriosResumoProdutosVendidos."
               "GeraResumoProdutosVendidosPCustoUmGrupoClientesI"),
             n("frResumoProdutosVendidosUmGrupoClientesI",
               "frResumoProdutosVendidosUmGrupoClientesPCustoI"),
             "",
             custo,
             " AND c.id_grupo_clientes = :id_grupo_clientes",
             com({"id_grupo_clientes", Fonte::ChaveCombo}),
             {grupoClientes},
             "Nenhum produto vendido nesse período para esse grupo de clientes."});
    }
    return l;
}

}  // namespace

TfRelatoriosResumoProdutosVendidos::TfRelatoriosResumoProdutosVendidos(QObject* parent)
    : QObject(parent) {}

TfRelatoriosResumoProdutosVendidos::~TfRelatoriosResumoProdutosVendidos() = default;

// Registers how to create and release the form. Creating twice keeps the existing object, and
// releasing resets the pointer so that a later creation works.
void RegistraFormularioResumoProdutosVendidos() {
    FormularioTransitorio f;
    f.criaFormulario = [] {
        if (!fRelatoriosResumoProdutosVendidos)
            fRelatoriosResumoProdutosVendidos = new TfRelatoriosResumoProdutosVendidos;
    };
    f.liberaFormulario = [] {
        delete fRelatoriosResumoProdutosVendidos;
        fRelatoriosResumoProdutosVendidos = nullptr;
    };
    RegistraFormularioTransitorio(QStringLiteral("RelatoriosResumoProdutosVendidos"), f);
}

// Registers every summary. Each call appends its queries to the static list in declaracao, so one
// call per run is enough.
void RegistraResumoProdutosVendidos() {
    for (const Resumo& r : resumos()) relatorio::Registra(declaracao(r));
}
