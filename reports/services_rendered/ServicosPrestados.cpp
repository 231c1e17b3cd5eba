/*
 * Registers the reports on products sold and services rendered in finished service orders. Each
 * entry of the member tables becomes a declaration: an SQL text, its parameters, its heading lines
 * and hooks that add in-memory fields and fill them once the rows are open. Discounts belong to
 * whole orders, so each report either takes the orders' discounts as they are or splits them over
 * the lines and adds the shares up. Queries and discount lookups share one period condition, so
 * both cover the same orders. Declarations keep raw pointers to built texts, which function-level
 * static vectors hold for the life of the program.
 */
#include "reports/services_rendered/ServicosPrestados.h"

#include <optional>

#include "core/LimiteValor.h"
#include "core/RelatoriosCabecalho.h"
#include "core/ambiente/Decimais.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"
#include "reports/road/Chaves.h"
#include "reports/road/LinhasDescontos.h"
#include "reports/road/Relatorio.h"
#include "service_orders/DmOrdensServicos.h"

using db::Currency;
using relatorio::Fonte;
using relatorio::Parametros;

namespace {

// Every literal with Portuguese accents goes through here, because the source text is UTF-8 and
// must be decoded as such before it reaches a label or the SQL.
QString S(const char* t) {
    return QString::fromUtf8(t);
}

// A line's quantity x unit value, and their sum; a line stored beyond what the database holds
// reads as nothing instead of failing the report.
QString Produto(const char* apelido) {
    // Takes a table alias and works on its quantity and unit value: Produto("sos") multiplies
    // sos.quantidade by sos.valor_unitario. The alias must be one the surrounding query declares.
    return core::ProdutoSql(S(apelido) + S(".quantidade"), S(apelido) + S(".valor_unitario"));
}
// The second argument picks the money column, so Soma("pos", "pcusto") adds up quantity x cost
// where the default adds up quantity x sale price. It is an aggregate, so a query using it must
// group by its other columns.
QString Soma(const char* apelido, const char* valor = "valor_unitario") {
    return core::SomaProdutosSql(S(apelido) + S(".quantidade"), S(apelido) + S(".") + S(valor));
}

// Turns the margin ratio into a percentage; it multiplies before the division, so the quotient
// keeps its decimals at the percentage's scale.
const Currency kCem = Currency::fromUnits(100);

// What the report lists: every service line, or one row per product or per service.
enum class Tipo { Linhas, Produtos, Servicos };

// The orders a member reads, after the period and the finished status.
struct Escopo {
    // Appended as it stands behind the period condition, so it is either empty or begins with "
    // AND ". The service-group members also name the alias ser, which only queries joining
    // servicos can resolve.
    const char* filtro;  // on ordens_servicos o, clientes c, produtos pro
    // The value behind the filter's placeholder. Its name must be the one the filter uses, as Pars
    // binds by that name; empty when the filter is empty.
    std::optional<relatorio::Parametro> chave;
    // The heading line that names the chosen customer, seller or group; empty when there is
    // nothing to name, or when Totais writes the heading itself.
    std::optional<relatorio::Linha> linha;
};

// Must follow the join of servicos as ser, whose keys it uses. The outer joins keep a service that
// has no group or subgroup in the report.
const char* const kGruposServicos =
    " LEFT OUTER JOIN grupos_servicos g ON ser.id_grupo_servicos = g.id_grupo_servicos"
    " LEFT OUTER JOIN subgrupos_servicos sub ON ser.id_subgrupo_servicos = "
    "sub.id_subgrupo_servicos";
// The condition shared by the report queries and the discount lookups; a change here moves both
// together, which keeps discounts and lines on the same orders. It goes by the finishing date, not
// the order's own date, takes both end days, and starts without AND because it comes right after
// WHERE.
const char* const kPeriodo =
    "o.data_finalizacao BETWEEN :datainicial AND :datafinal AND o.situacao = 'F'";

// One report of the fixed list. Declara turns it into a declaration and the hooks capture it by
// copy, so its char pointers must be literals or texts held in a static vector.
struct Membro {
    const char* rotina;
    const char* layout;
    Tipo tipo;
    // Adds the two cost lines to the summaries. Only the product query selects a cost column, so
    // it is set for product members alone.
    bool custo;
    Escopo escopo;
    const char* vazio;
    // Breaks the rows by subgroup. It changes the query, adds the memory fields and makes Totais
    // compute discounts line by line instead of order by order; the members that set it are those
    // filtered by a product or service group.
    bool porSubgrupo = false;
};

// The service group's lines print their texts as they always read, a missing blank and
// cedilla included.
const char* const kLinhasGrupo[] = {
    "Valor Total dos Serviços Prestados%1: ", "Valor Total dos Descontos%1:",
    "Valor Total dos Servicos Prestados com Descontos%1: "};

// The summary lines of the rows or of one subgroup (`de`: " desse Subgrupo de Produtos").
QStringList Textos(Tipo tipo, bool custo, const char* de, Currency t, Currency d, Currency c,
                   const QString& lucro, bool margemSoDoLiquido) {
    // Only service lines with a group suffix take these wordings; the plain line reports pass an
    // empty suffix and use the general texts below. The three values stand in the order of
    // kLinhasGrupo: total, discounts, net.
    if (tipo == Tipo::Linhas && *de) {
        QStringList l;
        const Currency v[] = {t, d, t - d};
        for (int i = 0; i < 3; ++i)
            l << S(kLinhasGrupo[i]).arg(S(de)) + report::currencyText(v[i], 2);
        return l;
    }
    // A service summary and a plain list of lines share the services wording; only the product
    // summaries differ.
    const bool produtos = tipo == Tipo::Produtos;
    const QString o = produtos ? S("Produtos Vendidos") : S("Serviços Prestados");
    const QString g = S(de);
    // The order of this list is a contract: Totais writes entry i into field kGrupo[i] or label
    // kMemos[i]. The first three entries are there for every report, the two cost entries only
    // with custo.
    QStringList l{S("Valor Total dos ") + o + g + S(": ") + report::currencyText(t, 2),
                  S("Valor Total dos Descontos") + g + S(": ") + report::currencyText(d, 2),
                  S("Valor Total dos ") + o + S(" com Descontos") + g + S(": ") +
                      report::currencyText(t - d, 2)};
    if (!custo) return l;
    l << S("Valor Total dos Produtos Vendidos com Preço de Custo") + g + S(": ") +
             report::currencyText(c, 2);
    // The coded summaries print no margin without a cost; the subgroup sums only without a net.
    const Currency liquido = t - d;
    // Stays zero when the net is zero, which also avoids a division by zero. With total 200,
    // discounts 20 and cost 135, the net is 180, the profit 45 and the margin 45 x 100 / 180 = 25.
    // With cost 0 the profit reads 180, and the margin is 100 if margemSoDoLiquido is set and 0 if
    // not.
    Currency m;
    if (liquido != Currency() && (margemSoDoLiquido || c != Currency()))
        m = Currency::div(Currency::mul(liquido - c, kCem), liquido);
    l << lucro + report::currencyText(liquido - c, 2) + S(" / ") +
             report::formatFixed(m.scaled(), 4, 4, true) + S(" %");
    return l;
}

// The values for the period and for the member's own filter, under the placeholder names used in
// the SQL. The key is added only when the member has one, so a query bound with this must contain
// the member's filter as well as the period.
descontos::Parametros Pars(const Membro& m, const relatorio::Execucao& e) {
    descontos::Parametros v{{S("datainicial"), e.parametros.inicio()},
                            {S("datafinal"), e.parametros.fim()}};
    if (m.escopo.chave)
        v.emplace_back(QLatin1String(m.escopo.chave->nome),
                       relatorio::Valor(*m.escopo.chave, e.parametros, e.argumentos));
    return v;
}

// The discounts of the orders the member's filter selects, keyed by order. Only members without
// subgroups come here, and their filters choose whole orders by customer, seller, customer group
// or field value, so an order's full discount belongs to the report.
QHash<qint64, descontos::Desconto> Descontos(const Membro& m, const relatorio::Execucao& e) {
    const QString filtro = S(kPeriodo) + S(m.escopo.filtro);
    return m.tipo == Tipo::Produtos ? TDmOrdensServicos::DescontosProdutos(filtro, Pars(m, e))
                                    : TDmOrdensServicos::DescontosServicos(filtro, Pars(m, e));
}

// Every discounted order of the period: a group filters the lines, not the orders.
QHash<qint64, descontos::Desconto> OrdensDoPeriodo(Tipo tipo, const relatorio::Execucao& e) {
    // Leaves the member's key out, because the condition passed on is the bare period and has no
    // placeholder for it.
    const descontos::Parametros p{{S("datainicial"), e.parametros.inicio()},
                                  {S("datafinal"), e.parametros.fim()}};
    return tipo == Tipo::Produtos ? TDmOrdensServicos::DescontosProdutos(S(kPeriodo), p)
                                  : TDmOrdensServicos::DescontosServicos(S(kPeriodo), p);
}

// Each product's (or service's) share of the discounts of the orders that sold it, read once
// for the report.
QHash<qint64, Currency> PorItem(const Membro& m, const relatorio::Execucao& e) {
    // Read without the group filter, since an order's discount is spread over all its lines while
    // the report shows only some of them.
    const auto ordens = OrdensDoPeriodo(m.tipo, e);
    // Reads single lines rather than sums per item: a share depends on the order the line belongs
    // to, and one item may be sold in several orders with different discounts. The last condition
    // drops orders without a discount of this kind, whose lines would add nothing.
    db::Query q(m.tipo == Tipo::Produtos
                    ? S("SELECT pos.id_produto, pos.id_ordem_servicos, ") + Produto("pos") +
                          S(" FROM produtos_ordens_servicos pos "
                            "JOIN ordens_servicos o ON o.id_ordem_servicos = pos.id_ordem_servicos "
                            "JOIN produtos pro ON pro.id_produto = pos.id_produto "
                            "LEFT OUTER JOIN clientes c ON c.id_cliente = o.id_cliente WHERE ") +
                          S(kPeriodo) + S(m.escopo.filtro) + S(" AND o.descontop > 0")
                    : S("SELECT sos.id_servico, sos.id_ordem_servicos, ") + Produto("sos") +
                          S(" FROM servicos_ordens_servicos sos "
                            "JOIN ordens_servicos o ON o.id_ordem_servicos = sos.id_ordem_servicos "
                            "JOIN servicos ser ON ser.id_servico = sos.id_servico "
                            "LEFT OUTER JOIN clientes c ON c.id_cliente = o.id_cliente WHERE ") +
                          S(kPeriodo) + S(m.escopo.filtro) + S(" AND o.descontos > 0"));
    for (const auto& [n, v] : Pars(m, e)) q.bind(n, v);
    q.exec();
    QHash<qint64, Currency> l;
    while (q.next()) {
        // A line whose order has no entry in the map adds nothing, so its item may be missing from
        // the result; the caller then reads a zero amount.
        const auto o = ordens.constFind(q.value(1).toInt());
        if (o != ordens.constEnd())
            l[q.value(0).toInt()] += descontos::Parcela(q.value(2).toCurrency(), *o);
    }
    return l;
}

// Parallel to kMemos and to the list Textos returns: total, discounts, net, cost, profit with
// margin. Adding or moving an entry in one means doing the same in the others. These are the
// memory fields each row carries for the footer of its subgroup.
const char* const kGrupo[] = {"G_TOTAL", "G_DESCONTOS", "G_COM_DESCONTOS", "G_PCUSTO",
                              "G_LUCRO_MARGEM"};
// The labels of the report's final summary, in the same order as kGrupo.
const char* const kMemos[] = {"lbTotal", "lbTotalDescontos", "lbTotalComDescontos", "lbTotalPCusto",
                              "lbLucroMargem"};

// Runs after the rows are open. With subgroups it walks the rows once, gives each its discount
// share and writes each subgroup's footer texts into the subgroup's own rows; without them it
// takes the orders' discounts whole. Either way it ends by adding up the rows and filling the
// summary labels.
void Totais(const Membro& m, relatorio::Execucao& e) {
    db::DataSet& ds = e.dados;
    const int cTotal = ds.indexOf(QStringLiteral("VALOR_TOTAL"));
    // Only the product queries select this column; for the others the index is negative and valor
    // answers zero, so one loop serves all kinds of report.
    const int cCusto = ds.indexOf(QStringLiteral("TOTAL_PCUSTO"));
    auto valor = [&](int row, int c) {
        return c < 0 ? Currency() : ds.valueAt(row, c).toCurrency();
    };
    Currency t, c, d;
    if (m.porSubgrupo) {
        // The two maps below are alternatives: lines look up their own order, summary rows their
        // product or service. Only the one needed is read from the database, the other stays
        // empty.
        const bool produtos = m.tipo == Tipo::Produtos, linhas = m.tipo == Tipo::Linhas;
        // Lines take their share of their own order; summary rows the sum of their lines'.
        const QHash<qint64, Currency> parcelas = linhas ? QHash<qint64, Currency>() : PorItem(m, e);
        const auto ordens =
            linhas ? OrdensDoPeriodo(m.tipo, e) : QHash<qint64, descontos::Desconto>();
        // The key used with the map just chosen: the order for lines, the item for summary rows.
        // The subgroup queries select these ids for this lookup.
        const int cItem = ds.indexOf(S(linhas     ? "ID_ORDEM_SERVICOS"
                                       : produtos ? "ID_PRODUTO"
                                                  : "ID_SERVICO"));
        const int cDesconto = ds.indexOf(QStringLiteral("VALOR_DESCONTO"));
        const int cSub = ds.indexOf(S(produtos ? "ID_SUBGRUPO_PRODUTOS" : "ID_SUBGRUPO_SERVICOS"));
        const char* const de =
            produtos ? " desse Subgrupo de Produtos" : " desse Subgrupo de Serviços";
        // The service-group members declare no heading line, so the name comes from the data. The
        // filter admits one group only, so the first row speaks for all; the check keeps an empty
        // result from being read at row 0.
        if (!produtos && !ds.isEmpty())
            e.relatorio.setText(
                QStringLiteral("lbGrupoServicos"),
                S("Grupo de Serviços: ") +
                    ds.valueAt(0, ds.indexOf(QStringLiteral("DESCRICAO_GRUPO_SERVICOS")))
                        .toString());
        Currency gt, gc, gd;
        int inicio = 0;
        // Closes the subgroup that covers the rows from inicio up to, but not including, fim. The
        // texts are known only after its last row, so they are written back into all its rows, and
        // any of them can feed the footer. Clearing the sums and moving inicio makes the next
        // subgroup start clean.
        auto fecha = [&](int fim) {
            const QStringList l =
                Textos(m.tipo, m.custo, de, gt, gd, gc,
                       S("Lucro/Margem de Lucro desse Subgrupo de Produtos: "), true);
            // The list has three entries without cost, so G_PCUSTO and G_LUCRO_MARGEM are then
            // left unfilled.
            for (int row = inicio; row < fim; ++row)
                for (int i = 0; i < l.size(); ++i)
                    ds.setMemoryValue(row, ds.indexOf(QLatin1String(kGrupo[i])), l[i]);
            gt = gc = gd = {};
            inicio = fim;
        };
        for (int row = 0, n = ds.recordCount(); row < n; ++row) {
            // Compares with the row before, so it relies on the query's ordering to keep a
            // subgroup's rows together. The id is compared and not the name, as two subgroups may
            // share a description. With subgroups 3, 3, 5 it closes rows 0 and 1 on reaching row
            // 2. It must run before the row is added to the sums.
            if (row > 0 && ds.valueAt(row, cSub) != ds.valueAt(row - 1, cSub)) fecha(row);
            Currency p;
            if (linhas) {
                const auto o = ordens.constFind(ds.valueAt(row, cItem).toInt());
                if (o != ordens.constEnd()) p = descontos::Parcela(valor(row, cTotal), *o);
            } else {
                // The map already holds the item's shares added over its orders; an item without
                // discounted lines gives zero.
                p = parcelas.value(ds.valueAt(row, cItem).toInt());
            }
            // Kept in memory only; the field was added in the define hook and has no column behind
            // it.
            ds.setMemoryValue(row, cDesconto, p);
            // The same share goes into the subgroup and into the report, so the final discount is
            // exactly the sum of the subgroup discounts.
            gd += p, d += p;
            gt += valor(row, cTotal), gc += valor(row, cCusto);
        }
        // The last subgroup has no following row to close it. With no rows the range is empty and
        // nothing is written.
        fecha(ds.recordCount());
    } else {
        // Here the orders' discounts are added as wholes, without splitting them over lines.
        d = descontos::Total(Descontos(m, e));
    }
    // Sums over the rows already read, so the totals match what is listed and need no second
    // query.
    for (int row = 0, n = ds.recordCount(); row < n; ++row)
        t += valor(row, cTotal), c += valor(row, cCusto);
    // Only the service reports by group name the group in their summary; the product ones keep the
    // plain wording even when broken by subgroup.
    const char* resumo =
        m.porSubgrupo && m.tipo != Tipo::Produtos ? " desse Grupo de Serviços" : "";
    const QStringList l = Textos(
        m.tipo, m.custo, resumo, t, d, c,
        S(m.porSubgrupo ? "Lucro/Margem de Lucro:" : "Lucro/Margem de Lucro: "), m.porSubgrupo);
    // Sets as many labels as there are texts, so the cost labels are touched only in the reports
    // with cost.
    for (int i = 0; i < l.size(); ++i) e.relatorio.setText(QLatin1String(kMemos[i]), l[i]);
}

// Builds the statement for a member; the column names it gives are the ones Totais looks up, so
// renaming an alias here breaks the sums there.
QString Consulta(const Membro& m) {
    // Ends in the WHERE clause, so each branch must place its joins before it and its grouping and
    // ordering after it. Customers are always joined because the customer-group filter needs c.
    // The order is outer joined too, yet the status condition rejects a line whose order is
    // missing, since NULL never equals 'F'.
    const QString escopo = S(" LEFT OUTER JOIN clientes c ON o.id_cliente = c.id_cliente WHERE ") +
                           S(kPeriodo) + S(m.escopo.filtro);
    switch (m.tipo) {
        case Tipo::Linhas:
            return S("SELECT sos.id_ordem_servicos, sos.quantidade, sos.valor_unitario, ") +
                   Produto("sos") +
                   S(" AS valor_total, o.codigo, o.data, "
                     "o.data_finalizacao, ser.codigo AS codigo_servico, ser.descricao") +
                   (m.porSubgrupo ? S(", ser.unidade, ser.id_grupo_servicos, "
                                      "ser.id_subgrupo_servicos, g.descricao AS "
                                      "descricao_grupo_servicos, sub.descricao AS "
                                      "descricao_subgrupo_servicos")
                                  : QString()) +
                   S(" FROM servicos_ordens_servicos sos "
                     "LEFT OUTER JOIN ordens_servicos o ON sos.id_ordem_servicos = "
                     "o.id_ordem_servicos "
                     "LEFT OUTER JOIN servicos ser ON sos.id_servico = ser.id_servico") +
                   (m.porSubgrupo ? S(kGruposServicos) : QString()) + escopo +
                   (m.porSubgrupo ? S(" ORDER BY descricao_grupo_servicos, ser.id_grupo_servicos, "
                                      "descricao_subgrupo_servicos, ser.id_subgrupo_servicos, "
                                      "o.data_finalizacao, o.codigo")
                                  : S(" ORDER BY o.data_finalizacao, o.codigo"));
        case Tipo::Servicos:
            // Selects sos.id_servico and the subgroup id, which Totais needs for the discount
            // shares and the breaks. The subgroup id follows its description in the ordering so
            // that equal names do not mix.
            if (m.porSubgrupo)
                return S("SELECT ") + Soma("sos") +
                       S(" AS valor_total, "
                         "SUM(sos.quantidade) AS quantidade, ser.codigo, ser.descricao, "
                         "ser.unidade, sos.id_servico, ser.id_grupo_servicos, "
                         "ser.id_subgrupo_servicos, g.descricao AS descricao_grupo_servicos, "
                         "sub.descricao AS descricao_subgrupo_servicos "
                         "FROM servicos_ordens_servicos sos "
                         "LEFT OUTER JOIN servicos ser ON sos.id_servico = ser.id_servico "
                         "LEFT OUTER JOIN ordens_servicos o ON sos.id_ordem_servicos = "
                         "o.id_ordem_servicos") +
                       S(kGruposServicos) + escopo +
                       S(" GROUP BY g.descricao, sub.descricao, ser.id_grupo_servicos, "
                         "ser.id_subgrupo_servicos, ser.codigo, sos.id_servico, ser.descricao, "
                         "ser.unidade ORDER BY descricao_subgrupo_servicos, "
                         "ser.id_subgrupo_servicos, ser.descricao");
            // Without subgroups the discounts come from whole orders, so no id is selected;
            // grouping by it still keeps two services with the same code and description apart.
            return S("SELECT ") + Soma("sos") +
                   S(" AS valor_total, "
                     "SUM(sos.quantidade) AS quantidade, ser.codigo, ser.descricao, ser.unidade "
                     "FROM servicos_ordens_servicos sos "
                     "LEFT OUTER JOIN servicos ser ON sos.id_servico = ser.id_servico "
                     "LEFT OUTER JOIN ordens_servicos o ON sos.id_ordem_servicos = "
                     "o.id_ordem_servicos") +
                   escopo +
                   S(" GROUP BY sos.id_servico, ser.codigo, ser.descricao, ser.unidade "
                     "ORDER BY ser.descricao");
        // Products leave the switch and are built below, where the plain and subgroup forms share
        // most of their text.
        case Tipo::Produtos: break;
    }
    QString sql = S("SELECT ") + Soma("pos") + S(" AS valor_total, ") + Soma("pos", "pcusto") +
                  S(" AS total_pcusto, SUM(pos.quantidade) AS quantidade, "
                    "pro.codigo, pro.descricao, pro.unidade");
    // These columns must also appear in the longer GROUP BY further down; the two conditions go
    // together.
    if (m.porSubgrupo)
        sql +=
            S(", pos.id_produto, pro.id_subgrupo_produtos, "
              "subg.descricao AS descricao_subgrupo_produtos");
    sql +=
        S(" FROM produtos_ordens_servicos pos "
          "LEFT OUTER JOIN produtos pro ON pos.id_produto = pro.id_produto "
          "LEFT OUTER JOIN ordens_servicos o ON pos.id_ordem_servicos = o.id_ordem_servicos");
    if (m.porSubgrupo)
        sql +=
            S(" LEFT OUTER JOIN subgrupos_produtos subg ON "
              "pro.id_subgrupo_produtos = subg.id_subgrupo_produtos");
    sql += escopo + S(" GROUP BY pos.id_produto, pro.codigo, pro.descricao, pro.unidade");
    // Continues the GROUP BY list, hence the leading comma, and then sets the order. The subgroup
    // id comes right after its description so the rows of a subgroup stand together for Totais.
    sql += m.porSubgrupo ? S(", pro.id_subgrupo_produtos, subg.descricao ORDER BY "
                             "subg.descricao, pro.id_subgrupo_produtos, pro.descricao, "
                             "pos.id_produto")
                         : S(" ORDER BY pro.descricao");
    return sql;
}

relatorio::Declaracao Declara(const Membro& m) {
    // The declaration keeps a plain char pointer to its query, so the text must outlive this call.
    // A growing vector moves its QByteArray handles but not the heap bytes they point to, so
    // pointers handed out earlier stay valid.
    static std::vector<QByteArray> consultas;
    consultas.push_back(Consulta(m).toUtf8());
    std::vector<relatorio::Parametro> pars = relatorio::Periodo();
    if (m.escopo.chave) pars.push_back(*m.escopo.chave);
    std::vector<relatorio::Linha> linhas;
    if (m.escopo.linha) linhas.push_back(*m.escopo.linha);
    return {
        .rotina = m.rotina,
        .layout = m.layout,
        .dataset = "frxDBServicosPrestados",
        .consulta = consultas.back().constData(),
        .parametros = pars,
        .linhas = linhas,
        .vazio = relatorio::Fixo(m.vazio),
        .espera = "Gerando Relatório...",
        .define =
            [m](db::DataSet& ds) {
                // Products and services have separate settings for quantity decimals; the format
                // is read when the hook runs, not when the report is registered.
                ds.def(QStringLiteral("QUANTIDADE")).displayFormat =
                    m.tipo == Tipo::Produtos ? AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat
                                             : AmbDecimais().AMB_ServicoQuantidadeDisplayFormat;
                // The other reports have no footers per subgroup and no discount per row, and
                // Totais writes these fields only when porSubgrupo is set.
                if (!m.porSubgrupo) return;
                ds.addField(QStringLiteral("VALOR_DESCONTO"), db::Value::Type::Currency);
                // Text fields, since a footer line carries its wording and its formatted amount
                // together.
                for (const char* g : kGrupo) ds.addField(QLatin1String(g), db::Value::Type::Text);
            },
        .aposAbrir = [m](relatorio::Execucao& e) { Totais(m, e); },
    };
}

// The fixed list of reports. Each entry ties a routine name to a layout, a kind, a filter with its
// key and heading, and the message for an empty result; the filter, its key and the kind's query
// must agree on names and aliases.
std::vector<Membro> Membros() {
    const relatorio::Parametro cliente{"id_cliente", Fonte::IdCliente};
    const relatorio::Parametro vendedor{"id_vendedor", Fonte::IdVendedor};
    const relatorio::Parametro grupoClientes{"id_grupo_clientes", Fonte::ChaveCombo};
    const auto linhaGrupo = relatorio::LinhaCombo("lbGrupoClientes", "Grupo de Clientes: ");
    const char* const R = "TfRelatoriosResumoProdutosServicosOS.";
    const char* const L = "TfRelatoriosServicosPrestados.";
    static std::vector<QByteArray> nomes;
    // Joins up to three pieces into a text that stays alive in the static vector, because Membro
    // stores only pointers. Plain literals can go into an entry without it.
    auto n = [](const char* a, const char* b, const char* c = "") {
        nomes.push_back(QByteArray(a) + b + c);
        return nomes.back().constData();
    };
    std::vector<Membro> l;
    // The service lines.
    l.push_back({n(L, "GeraServicosPrestadosI"),
                 "frServicosPrestadosI",
                 Tipo::Linhas,
                 false,
                 {"", {}, {}},
                 "Nenhum serviço prestado nesse período."});
    l.push_back({n(L, "GeraServicosPrestadosUmClienteI"),
                 "frServicosPrestadosUmClienteI",
                 Tipo::Linhas,
                 false,
                 {" AND o.id_cliente = :id_cliente", cliente,
                  relatorio::LinhaPessoa("lbCliente", "Cliente: ", " / ")},
                 "Nenhum serviço prestado para esse cliente nesse período."});
    l.push_back({n(L, "GeraServicosPrestadosUmVendedorI"),
                 "frServicosPrestadosUmVendedorI",
                 Tipo::Linhas,
                 false,
                 {" AND o.id_vendedor = :id_vendedor", vendedor,
                  relatorio::LinhaPessoa("lbVendedor", "Vendedor: ", " / ")},
                 "Nenhum serviço prestado por esse vendedor/funcionário nesse período."});
    l.push_back({n(L, "GeraServicosPrestadosUmGrupoClientesI"),
                 "frServicosPrestadosUmGrupoClientesI",
                 Tipo::Linhas,
                 false,
                 {" AND c.id_grupo_clientes = :id_grupo_clientes", grupoClientes, linhaGrupo},
                 "Nenhum serviço prestado para esse grupo de clientes nesse período."});
    // The heading line is left empty in both members that use this key, as Totais writes the
    // group's name from the first row.
    const relatorio::Parametro grupoServicos{"id_grupo_servicos", Fonte::ChaveCombo};
    l.push_back({n(L, "GeraServicosPrestadosUmGrupoServicosI"),
                 "frServicosPrestadosUmGrupoServicosI",
                 Tipo::Linhas,
                 false,
                 {" AND ser.id_grupo_servicos = :id_grupo_servicos", grupoServicos, {}},
                 "Nenhum serviço prestado nesse período nesse grupo de serviços.",
                 true});

    // The summaries per product, plain and with cost.
    const char* const kProd = "Nenhum produto vendido em ordens de serviços nesse período";
    // Registers the same five product summaries twice, without and with cost. With custo set, the
    // customer's summary becomes GeraResumoProdutosOSPCustoUmClienteI with the layout
    // frResumoProdutosOSPCustoUmClienteI, so names and layouts have to keep this pattern.
    for (bool custo : {false, true}) {
        const char* pc = custo ? "PCusto" : "";
        l.push_back({n(R, "GeraResumoProdutosOS", custo ? "PCustoI" : "I"),
                     custo ? "frResumoProdutosOSPCustoI" : "frResumoProdutosOSI",
                     Tipo::Produtos,
                     custo,
                     {"", {}, {}},
                     n(kProd, ".")});
        l.push_back({n(R, "GeraResumoProdutosOS", custo ? "PCustoUmClienteI" : "UmClienteI"),
                     n("frResumoProdutosOS", pc, "UmClienteI"),
                     Tipo::Produtos,
                     custo,
                     {" AND o.id_cliente = :id_cliente", cliente,
                      relatorio::LinhaPessoa("lbCliente", "Cliente: ", "/")},
                     n(kProd, " para esse cliente.")});
        l.push_back({n(R, "GeraResumoProdutosOS", custo ? "PCustoUmVendedorI" : "UmVendedorI"),
                     n("frResumoProdutosOS", pc, "UmVendedorI"),
                     Tipo::Produtos,
                     custo,
                     {" AND o.id_vendedor = :id_vendedor", vendedor,
                      relatorio::LinhaPessoa("lbVendedor", "Vendedor: ", "/")},
                     n(kProd, " por esse vendedor.")});
        l.push_back(
            {n(R, "GeraResumoProdutosOS", custo ? "PCustoUmGrupoClientesI" : "UmGrupoClientesI"),
             n("frResumoProdutosOS", pc, "UmGrupoClientesI"),
             Tipo::Produtos,
             custo,
             {" AND c.id_grupo_clientes = :id_grupo_clientes", grupoClientes, linhaGrupo},
             n(kProd, " para esse grupo de clientes.")});
        l.push_back(
            {n(R, "GeraResumoProdutosOS", custo ? "PCustoUmGrupoProdutosI" : "UmGrupoProdutosI"),
             n("frResumoProdutosOS", pc, "UmGrupoProdutosI"),
             Tipo::Produtos,
             custo,
             {" AND pro.id_grupo_produtos = :id_grupo_produtos",
              relatorio::Parametro{"id_grupo_produtos", Fonte::ChaveCombo},
              relatorio::LinhaCombo("lbGrupoProdutos", "Grupo de Produtos: ")},
             custo ? n(kProd, " desse grupo de produtos.")
                   : n(kProd, " para esse grupo de produtos."),
             true});
    }

    // The summaries per service.
    l.push_back({n(R, "GeraResumoServicosOSI"),
                 "frResumoServicosOSI",
                 Tipo::Servicos,
                 false,
                 {"", {}, {}},
                 "Nenhum serviço prestado em ordens de serviços nesse período."});
    l.push_back({n(R, "GeraResumoServicosOSUmClienteI"),
                 "frResumoServicosOSUmClienteI",
                 Tipo::Servicos,
                 false,
                 {" AND o.id_cliente = :id_cliente", cliente,
                  relatorio::LinhaPessoa("lbCliente", "Cliente: ", "/")},
                 "Nenhum serviço prestado para esse cliente nesse período."});
    l.push_back({n(R, "GeraResumoServicosOSUmVendedorI"),
                 "frResumoServicosOSUmVendedorI",
                 Tipo::Servicos,
                 false,
                 {" AND o.id_vendedor = :id_vendedor", vendedor,
                  relatorio::LinhaPessoa("lbVendedor", "Vendedor/Funcionário: ", "/")},
                 "Nenhum serviço prestado por esse vendedor/funcionário nesse período."});
    l.push_back({n(R, "GeraResumoServicosOSUmGrupoClientesI"),
                 "frResumoServicosOSUmGrupoClientesI",
                 Tipo::Servicos,
                 false,
                 {" AND c.id_grupo_clientes = :id_grupo_clientes", grupoClientes, linhaGrupo},
                 "Nenhum serviço prestado para esse grupo de clientes nesse período."});
    l.push_back({n(R, "GeraResumoServicosOSUmGrupoServicosI"),
                 "frResumoServicosOSUmGrupoServicosI",
                 Tipo::Servicos,
                 false,
                 {" AND ser.id_grupo_servicos = :id_grupo_servicos", grupoServicos, {}},
                 "Nenhum serviço prestado desse grupo de serviços nesse período.",
                 true});
    return l;
}

// The lines and summaries of one value of a user-labelled field: the column comes from the
// dialog's position as one of these literals, the typed value only as :campo.
const char* const kFiltroCampo[] = {" AND o.campo1 = :campo", " AND o.campo2 = :campo",
                                    " AND o.campo3 = :campo", " AND o.campo4 = :campo",
                                    " AND o.campo5 = :campo"};

// One report filtered by a field value. The lambda registered for it copies the struct, since the
// list itself ends with the registering function; its members point to literals, so the copy stays
// valid.
struct PorCampo {
    const char* rotina;
    const char* layout;
    Tipo tipo;
    bool custo;
    const char* titulo;  // followed by the caption
    const char* fim;     // after the caption
};

// Here the filter's column is known only when the report is asked for. A declaration holds a
// finished query, so all five are built for each report in advance and the call picks one.
void RegistraPorCampo() {
    const PorCampo lista[] = {
        {"GeraServicosPrestadosCampo", "frServicosPrestadosCampo", Tipo::Linhas, false,
         "Serviços Prestados de um(a) ", ""},
        {"GeraResumoServicosOSCampo", "frResumoServicosOSCampo", Tipo::Servicos, false,
         "Resumo de Serviços Prestados de um(a) ", ""},
        {"GeraResumoProdutosOSCampo", "frResumoProdutosOSCampo", Tipo::Produtos, false,
         "Resumo de Produtos Vendidos em Ordens de Serviços de um(a) ", ""},
        {"GeraResumoProdutosOSPCustoCampo", "frResumoProdutosOSPCustoCampo", Tipo::Produtos, true,
         "Resumo de Produtos Vendidos em Ordens de Serviços de um(a) ", " com P.Custo"},
    };
    // The typed value travels as a bound parameter and never becomes part of the SQL text.
    const relatorio::Parametro valor{"campo", Fonte::Funcao,
                                     [](const Parametros& x) { return db::Value(x.valorCampo); }};
    // Caption and value come from the dialog at each run, so the heading is a function and not a
    // fixed text.
    const relatorio::Linha linha{"lbCampo", [](const Parametros& x) -> QString {
                                     return x.rotuloCampo + S(":") + x.valorCampo;
                                 }};
    static std::vector<QByteArray> nomes;
    for (const PorCampo& c : lista) {
        nomes.push_back(QByteArray("TfRelatoriosOrdensServicosCampos.") + c.rotina);
        std::vector<relatorio::Declaracao> porColuna;
        // The order of kFiltroCampo fixes the order of porColuna: position 2 in the dialog takes
        // element 1, the filter on o.campo2. The empty message given here is replaced at each run.
        for (const char* filtro : kFiltroCampo)
            porColuna.push_back(Declara(
                {nomes.back().constData(), c.layout, c.tipo, c.custo, {filtro, valor, linha}, ""}));
        relatorio::RegistraRotina(
            QLatin1String(nomes.back()),
            [c, porColuna](const Parametros& p, const relatorio::Argumentos& a) {
                // Guards the index below; a position outside 1 to 5 ends the call without a report
                // or a message.
                if (p.campo < 1 || p.campo > 5) return;
                // Works on a copy because the title and the empty message depend on this run's
                // caption; the stored declaration stays as registered. With the caption "Setor",
                // the cost summary's title ends in "de um(a) Setor com P.Custo".
                relatorio::Declaracao d = porColuna[p.campo - 1];
                const QString titulo = S(c.titulo) + p.rotuloCampo + S(c.fim);
                const QString vazio =
                    S(c.tipo == Tipo::Produtos
                          ? "Nenhum produto vendido em ordens de serviços nesse período com "
                            "esse(a) "
                          : "Nenhum serviço prestado em ordens de serviços nesse período com "
                            "esse(a) ") +
                    relatorio::MinusculasAZ(p.rotuloCampo);
                d.titulo = [titulo](const relatorio::Argumentos&) { return titulo; };
                d.vazio = [vazio](const relatorio::Argumentos&) { return vazio; };
                relatorio::Gera(d, p, a);
            });
    }
}

// Grouped by the values of a user-labelled field: the service lines, each with its share of
// its order's discount, or one row per value and product (or service) with the shares of its
// lines. The column is one of these literals, picked by the dialog's position.
const char* const kColunaCampo[] = {"o.campo1", "o.campo2", "o.campo3", "o.campo4", "o.campo5"};

// The column name is joined into the SQL, since a column cannot be a bound parameter; callers must
// therefore pass only entries of kColunaCampo. Each form sorts by the field first, so the rows of
// one value stand together.
QString ConsultaAgrupada(Tipo tipo, const QString& campo) {
    // The %1 is the alias of the line table, sos or pos, filled in by each branch. The text ends
    // in the period condition, so grouping and ordering go after it.
    const QString de =
        S(" LEFT OUTER JOIN ordens_servicos o ON %1.id_ordem_servicos = o.id_ordem_servicos "
          "LEFT OUTER JOIN clientes c ON o.id_cliente = c.id_cliente WHERE ") +
        S(kPeriodo);
    switch (tipo) {
        case Tipo::Linhas:
            // Carries the order's id so each line can take its share of that order's discount. The
            // line's own key closes the ordering, so lines of the same order keep a steady
            // sequence.
            return S("SELECT ") + campo +
                   S(" AS campo, sos.id_ordem_servicos, sos.quantidade, sos.valor_unitario, ") +
                   Produto("sos") +
                   S(" AS valor_total, o.codigo, o.data, "
                     "o.data_finalizacao, ser.codigo AS codigo_servico, ser.descricao, "
                     "ser.unidade FROM servicos_ordens_servicos sos "
                     "LEFT OUTER JOIN servicos ser ON sos.id_servico = ser.id_servico") +
                   de.arg(S("sos")) + S(" ORDER BY ") + campo +
                   S(", o.data_finalizacao, o.codigo, sos.id_servico_ordem_servicos");
        case Tipo::Servicos:
            // The item's id is named id_item here and in the product form, so DescontosDasLinhas
            // reads either result with the same code.
            return S("SELECT ") + campo + S(" AS campo, sos.id_servico AS id_item, ") +
                   Soma("sos") +
                   S(" AS valor_total, SUM(sos.quantidade) AS quantidade, "
                     "ser.codigo, ser.descricao, ser.unidade FROM servicos_ordens_servicos sos "
                     "LEFT OUTER JOIN servicos ser ON sos.id_servico = ser.id_servico") +
                   de.arg(S("sos")) + S(" GROUP BY ") + campo +
                   S(", sos.id_servico, ser.codigo, ser.descricao, ser.unidade ORDER BY ") + campo +
                   S(", ser.descricao, ser.codigo");
        case Tipo::Produtos: break;
    }
    return S("SELECT ") + campo + S(" AS campo, pos.id_produto AS id_item, ") + Soma("pos") +
           S(" AS valor_total, ") + Soma("pos", "pcusto") +
           S(" AS valor_total_pcusto, "
             "SUM(pos.quantidade) AS quantidade, pro.codigo, pro.descricao, pro.unidade "
             "FROM produtos_ordens_servicos pos "
             "LEFT OUTER JOIN produtos pro ON pos.id_produto = pro.id_produto") +
           de.arg(S("pos")) + S(" GROUP BY ") + campo +
           S(", pos.id_produto, pro.codigo, pro.descricao, pro.unidade ORDER BY ") + campo +
           S(", pro.descricao, pro.codigo");
}

// A value of the field as a key where NULL matches only NULL (never the empty text).
QString ChaveCampo(const db::Value& v) {
    // The leading letter keeps the cases apart: NULL gives "N", an empty text gives "T" and the
    // text "N" gives "TN".
    return v.isNull() ? QStringLiteral("N") : QStringLiteral("T") + v.toString();
}

// Each summary row's discount: the shares of the discounted lines of its value and item, all
// read in one statement; the field matched NULL-safely so an unfilled field keeps its discount.
void DescontosDasLinhas(Tipo tipo, const QString& campo, relatorio::Execucao& e,
                        const QHash<qint64, descontos::Desconto>& ordens) {
    const bool produtos = tipo == Tipo::Produtos;
    // Column order matters, as the loop reads by position: field value, item, order, line value.
    // Joined and filtered by the same period as the report, it returns single lines, because each
    // share depends on the line's own order.
    db::Query q(S("SELECT ") + campo +
                (produtos
                     ? S(", pos.id_produto, pos.id_ordem_servicos, ") + Produto("pos") +
                           S(" FROM produtos_ordens_servicos pos JOIN "
                             "ordens_servicos o ON o.id_ordem_servicos = pos.id_ordem_servicos "
                             "WHERE o.descontop > 0 AND ")
                     : S(", sos.id_servico, sos.id_ordem_servicos, ") + Produto("sos") +
                           S(" FROM servicos_ordens_servicos sos JOIN "
                             "ordens_servicos o ON o.id_ordem_servicos = sos.id_ordem_servicos "
                             "WHERE o.descontos > 0 AND ")) +
                S(kPeriodo));
    q.bind(QStringLiteral("datainicial"), e.parametros.inicio());
    q.bind(QStringLiteral("datafinal"), e.parametros.fim());
    q.exec();
    QHash<QString, Currency> porChave;
    while (q.next()) {
        const auto o = ordens.constFind(q.value(2).toInt());
        // Without a discount entry for the order there is no share to add.
        if (o == ordens.constEnd()) continue;
        // The key joins field value and item just as the lookup below does; both must change
        // together. For the value "A" and item 7 it is "TA|7", and lines from several orders add
        // up under it.
        porChave[ChaveCampo(q.value(0)) + QLatin1Char('|') + q.value(1).toString()] +=
            descontos::Parcela(q.value(3).toCurrency(), *o);
    }
    db::DataSet& ds = e.dados;
    const int cCampo = ds.indexOf(QStringLiteral("CAMPO"));
    const int cItem = ds.indexOf(QStringLiteral("ID_ITEM"));
    const int cDesconto = ds.indexOf(QStringLiteral("VALOR_DESCONTO"));
    // Every row gets a value: one whose lines had no discount is not in the map and receives zero.
    for (int r = 0, n = ds.recordCount(); r < n; ++r)
        ds.setMemoryValue(r, cDesconto,
                          porChave.value(ChaveCampo(ds.valueAt(r, cCampo)) + QLatin1Char('|') +
                                         ds.valueAt(r, cItem).toString()));
}

// The footer lines of a group, or the summary's with "Geral".
QStringList TextosAgrupados(Tipo tipo, bool custo, const relatorio::Figuras& f, bool geral) {
    const QString o = tipo == Tipo::Produtos ? S("Produtos Vendidos") : S("Serviços Prestados");
    // The word "Geral" is the only difference between the summary's wording and a group's, so this
    // prefix starts every line except the profit one.
    const QString dos = S(geral ? "Valor Total Geral dos " : "Valor Total dos ");
    QStringList l{dos + o + S(": ") + report::currencyText(f.total, 2),
                  dos + S("Descontos: ") + report::currencyText(f.descontos, 2),
                  dos + o + S(" com Descontos: ") + report::currencyText(f.total - f.descontos, 2)};
    // The figures' cost is used only here; reports without cost return three lines.
    if (custo) {
        l << dos + S("Produtos Vendidos com Preço de Custo: ") + report::currencyText(f.custo, 2);
        l << descontos::LucroMargem(S("Lucro/Margem de Lucro: "), f.total, f.descontos, f.custo);
    }
    return l;
}

// One report grouped by field value. Its title stays with the layout, so only the empty message is
// given here.
struct Agrupada {
    const char* rotina;
    const char* layout;
    Tipo tipo;
    bool custo;
    const char* vazio;
};

// Like the filtered reports, builds five declarations per report, one per column. What depends on
// the caption or the chosen column is added at run time, in the aposAbrir hook.
void RegistraAgrupadas() {
    const char* produtos = "Nenhum produto vendido em ordens de serviços nesse período.";
    const Agrupada lista[] = {
        {"GeraServicosPrestadosCampos", "frServicosPrestadosCampos", Tipo::Linhas, false,
         "Nenhum serviço prestado em ordens de serviços nesse período."},
        {"GeraResumoServicosOSCampos", "frResumoServicosOSCampos", Tipo::Servicos, false,
         "Nenhum serviço prestado em ordens de serviços nesse período."},
        {"GeraResumoProdutosOSCampos", "frResumoProdutosOSCampos", Tipo::Produtos, false, produtos},
        {"GeraResumoProdutosOSPCustoCampos", "frResumoProdutosOSPCustoCampos", Tipo::Produtos, true,
         produtos},
    };
    // Holds routine names and queries together. More entries are added after rotina has taken its
    // pointer, which stays good because the bytes do not move when the vector grows.
    static std::vector<QByteArray> textos;
    for (const Agrupada& a : lista) {
        textos.push_back(QByteArray("TfRelatoriosOrdensServicosCampos.") + a.rotina);
        const char* rotina = textos.back().constData();
        std::vector<relatorio::Declaracao> porColuna;
        for (const char* coluna : kColunaCampo) {
            textos.push_back(ConsultaAgrupada(a.tipo, S(coluna)).toUtf8());
            const bool linhas = a.tipo == Tipo::Linhas;
            std::vector<relatorio::Linha> datas;
            // The line reports write the period in their own label and wording, and the period
            // flag below is set only for the summaries.
            if (linhas)
                datas.push_back({"lbDatas", [](const Parametros& p) -> QString {
                                     return S("Período:") + p.dataInicial + S(" a ") + p.dataFinal;
                                 }});
            porColuna.push_back({
                .rotina = rotina,
                .layout = a.layout,
                .dataset = "frxDBServicosPrestados",
                .consulta = textos.back().constData(),
                .parametros = relatorio::Periodo(),
                .periodo = !linhas,
                .linhas = datas,
                .vazio = relatorio::Fixo(a.vazio),
                .espera = "Gerando Relatório...",
                .define =
                    [a](db::DataSet& ds) {
                        relatorio::DefineLinhasDescontos(ds);
                        // Runs after DefineLinhasDescontos so that the services format is the one
                        // that remains; products keep what that call has set.
                        if (a.tipo != Tipo::Produtos)
                            ds.def(QStringLiteral("QUANTIDADE")).displayFormat =
                                AmbDecimais().AMB_ServicoQuantidadeDisplayFormat;
                        // Holds caption and value as one text, and the totals are grouped by it.
                        ds.addField(QStringLiteral("G_CAMPO"), db::Value::Type::Text);
                    },
            });
        }
        relatorio::RegistraRotina(QLatin1String(rotina), [a, porColuna](
                                                             const Parametros& p,
                                                             const relatorio::Argumentos& args) {
            // The same limit as for the filtered reports; it protects both porColuna and
            // kColunaCampo from a bad index.
            if (p.campo < 1 || p.campo > 5) return;
            relatorio::Declaracao d = porColuna[p.campo - 1];
            // Must be the column the chosen query was built with, as the discounts are matched to
            // the rows by its values.
            const QString campo = S(kColunaCampo[p.campo - 1]);
            // The lines head each group with the caption, the summaries with "Campo".
            const QString rotulo = a.tipo == Tipo::Linhas ? p.rotuloCampo + S(": ") : S("Campo: ");
            // The steps depend on each other: the group text first, because the totals break on
            // it, then the discounts of the summary rows, and last the totals, which use both.
            d.aposAbrir = [a, campo, rotulo](relatorio::Execucao& e) {
                db::DataSet& ds = e.dados;
                const int v = ds.indexOf(QStringLiteral("CAMPO")),
                          g = ds.indexOf(QStringLiteral("G_CAMPO"));
                for (int r = 0; r < ds.recordCount(); ++r)
                    ds.setMemoryValue(r, g, QString(rotulo + ds.valueAt(r, v).toString()));
                const descontos::Parametros pars{{S("datainicial"), e.parametros.inicio()},
                                                 {S("datafinal"), e.parametros.fim()}};
                const auto ordens = a.tipo == Tipo::Produtos
                                        ? TDmOrdensServicos::DescontosProdutos(S(kPeriodo), pars)
                                        : TDmOrdensServicos::DescontosServicos(S(kPeriodo), pars);
                const bool linhas = a.tipo == Tipo::Linhas;
                // Summary rows join lines of several orders, so their shares are worked out
                // beforehand and the totals are told so through descontoPronto. Line rows have
                // their order's id and get their share during the totalling.
                if (!linhas) DescontosDasLinhas(a.tipo, campo, e, ordens);
                relatorio::TotalizaLinhas(e, ordens,
                                          {.documento = "ID_ORDEM_SERVICOS",
                                           .grupo = "G_CAMPO",
                                           .porLinha = linhas,
                                           .descontoPronto = !linhas,
                                           .textos = [a](const relatorio::Figuras& f, bool grupo) {
                                               // The flag is turned round: the callback is told
                                               // whether the figures are a group's, while
                                               // TextosAgrupados asks whether they are the overall
                                               // ones.
                                               return TextosAgrupados(a.tipo, a.custo, f, !grupo);
                                           }});
            };
            relatorio::Gera(d, p, args);
        });
    }
}

}  // namespace

// Call once at start-up: each call builds the lists again and adds their texts to the static
// vectors, which are never emptied.
void RegistraRelatoriosServicosPrestados() {
    for (const Membro& m : Membros()) relatorio::Registra(Declara(m));
    RegistraPorCampo();
    RegistraAgrupadas();
    // Their rows live only for a run: nothing to create or free around the dialog.
    for (const char* par : {"RelatoriosServicosPrestados", "RelatoriosResumoProdutosServicosOS"})
        RegistraFormularioTransitorio(QLatin1String(par), {});
}
