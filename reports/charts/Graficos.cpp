/*
 * Draws the bar charts of service orders and sales from one table in which each row describes a
 * chart: its query, captions, measure, titles and bar limit. RegistraGraficos registers each
 * routine once; when run, the routine picks its row by the value or quantity argument and hands it
 * to Gera. Gera reads the bars and their total through Le, puts them in an in-memory data set and
 * shows the shared report layout. Barras gives the same rows without a report. A new chart is
 * mostly a new table row, provided its columns match its caption kind.
 */
#include "reports/charts/Graficos.h"

#include <optional>

#include "core/LimiteValor.h"
#include "core/Mensagens.h"
#include "core/RelatoriosCabecalho.h"
#include "core/ambiente/Decimais.h"
#include "core/controls/FormatoZk.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/report/DataSetSource.h"
#include "platform/report/Format.h"
#include "platform/report/Present.h"
#include "platform/report/Report.h"
#include "reports/road/Chaves.h"

using db::Currency;
using relatorio::Argumentos;
using relatorio::Parametros;
using relatorio::ValorQuantidade;

namespace graficos {

namespace {

// For the table's texts, whose accented letters need UTF-8 decoding; the routine and report names
// are plain ASCII and go through QLatin1String instead.
QString S(const char* t) {
    return QString::fromUtf8(t);
}

// How a row's leading columns become the bar's caption.
enum class Rotulo {
    Texto,   // a description or a name: ";" (the chart's list separator) becomes a blank
    Nome,    // the same, an empty name becoming `semNome`
    Data,    // dd/mm/aaaa
    MesAno,  // month and year columns: "3/2024"
};
// Decides the number format of the bars, how the total is printed and, for service orders, the
// chart's height.
enum class Medida { Valor, QuantidadeProduto, QuantidadeServico };

// The table fills this by position, so a new field belongs at the end with a default, as `soma`
// has, or each row must be changed.
struct Grafico {
    const char* rotina;                 // the routine the key tables name
    const char* nome;                   // the report's name
    // Empty means the routine has a single chart, drawn whatever the argument.
    std::optional<ValorQuantidade> vq;  // the routine's argument, for the two-way routines
    const char* consulta;  // caption column(s), then the value; :datainicial, :datafinal
    Rotulo rotulo;
    Medida medida;
    const char* titulo;  // the first title line
    const char* sufixo;  // before the total on the second
    bool ordena;         // largest first; otherwise the query's order
    // Passed to the chart as its bar limit; the query itself returns all rows.
    int barras;
    // Caption for what lies beyond that limit.
    const char* resto;
    // Read for Rotulo::Nome alone, so it may be null for the other kinds but not for that one.
    const char* semNome;  // Rotulo::Nome
    // The message shown in place of the report when the period has no rows.
    const char* vazio;
    // The lines' alias whose sum of quantity x unit value stands for "%1" in `consulta`.
    const char* soma = nullptr;
};

// Finished service orders of the period by finishing date; the day and month charts group by
// the order's own date.
#define OS_LINHAS(tabela, alias, chave, mestre, m, valor)                                \
    "SELECT " m ".descricao, " valor " FROM " tabela " " alias                           \
    " LEFT OUTER JOIN ordens_servicos o ON " alias                                       \
    ".id_ordem_servicos = o.id_ordem_servicos"                                           \
    " LEFT OUTER JOIN " mestre " " m " ON " alias "." chave " = " m "." chave            \
    " WHERE o.data_finalizacao BETWEEN :datainicial AND :datafinal AND o.situacao = 'F'" \
    " GROUP BY " m "." chave ", " m ".descricao"
// The leading blank lets this follow a table alias directly when the literals are joined. Since
// the filter is on the finishing date, an order dated in June and finished in July appears in
// July's chart under its June day or month.
#define OS_FIM " WHERE o.data_finalizacao BETWEEN :datainicial AND :datafinal AND o.situacao = 'F'"
// Grouping by key as well as description keeps two products with the same description as two bars.
// The WHERE clause on the sale drops items without a matching sale, while an item without a
// matching product stays, with no description.
#define VENDAS_LINHAS(valor)                                                 \
    "SELECT p.descricao, " valor                                             \
    " FROM itens_vendas i"                                                   \
    " LEFT OUTER JOIN vendas v ON i.id_venda = v.id_venda"                   \
    " LEFT OUTER JOIN produtos p ON i.id_produto = p.id_produto"             \
    " WHERE v.data BETWEEN :datainicial AND :datafinal AND v.situacao = 'F'" \
    " GROUP BY p.id_produto, p.descricao ORDER BY p.descricao"
#define VENDAS_FIM " WHERE v.data BETWEEN :datainicial AND :datafinal AND v.situacao = 'F'"

constexpr auto Q = ValorQuantidade::Quantidade;
constexpr auto V = ValorQuantidade::Valor;
const char* const kQuantidade = " - Quantidade Total:";
const char* const kNenhumaOS = "Nenhuma ordem de serviços finalizada nesse período.";
const char* const kNenhumaVenda = "Nenhuma venda finalizada nesse período.";
const char* const kOSDia = "Ordens de Serviços Finalizadas por Dia";
const char* const kOSMes = "Ordens de Serviços Finalizadas por Mês";
const char* const kOSValor = " - Valor Total das Ordens de Serviços:";
const char* const kVendasValor = " - Valor Total das Vendas:";

// The date order is what the chart by date shows; the chart by value reorders the same rows
// itself.
#define OS_DIA                                                        \
    "SELECT o.data, SUM(o.valor_total) FROM ordens_servicos o" OS_FIM \
    " GROUP BY o.data ORDER BY o.data"
// Grouped by column position, month and year. Ordering by year first puts 12/2023 before 1/2024,
// and the sum comes third, which is why Le reads another column for Rotulo::MesAno.
#define OS_MES                                                                     \
    "SELECT EXTRACT(MONTH FROM o.data) AS mes, EXTRACT(YEAR FROM o.data) AS ano, " \
    "SUM(o.valor_total) FROM ordens_servicos o" OS_FIM " GROUP BY 1, 2 ORDER BY 2, 1"
#define VENDAS_DIA                                               \
    "SELECT v.data, SUM(v.valor_total) FROM vendas v" VENDAS_FIM \
    " GROUP BY v.data ORDER BY "                                 \
    "v.data"
// Same column layout as OS_MES, month, year and sum, as Rotulo::MesAno requires.
#define VENDAS_MES                                                                 \
    "SELECT EXTRACT(MONTH FROM v.data) AS mes, EXTRACT(YEAR FROM v.data) AS ano, " \
    "SUM(v.valor_total) FROM vendas v" VENDAS_FIM " GROUP BY 1, 2 ORDER BY 2, 1"

// Rows that share a routine differ in `vq`, and the by-date variants differ from their siblings in
// `ordena` and name. `nome` must be unique, because PorNome stops at the first match. A query
// containing "%1" needs `soma`, or the marker would reach the database as it is.
const Grafico kGraficos[] = {
    {"TfGraficosOrdensServicos.GeraGraficoProdutosVendidos", "frGraficoProdutosOSQuantidade", Q,
     OS_LINHAS("produtos_ordens_servicos", "pos", "id_produto", "produtos", "p",
               "SUM(pos.quantidade)") " ORDER BY p.descricao",
     Rotulo::Texto, Medida::QuantidadeProduto,
     "Produtos mais Vendidos em Ordens de Serviços por Quantidade", kQuantidade, true, 20, "Outros",
     nullptr, "Nenhum produto vendido em ordens de serviços nesse período."},
    {"TfGraficosOrdensServicos.GeraGraficoProdutosVendidos", "frGraficoProdutosOSValor", V,
     OS_LINHAS("produtos_ordens_servicos", "pos", "id_produto", "produtos", "p",
               "%1") " ORDER BY p.descricao",
     Rotulo::Texto, Medida::Valor,
     "Produtos mais Vendidos em Ordens de Serviços por Valor(Sem considerar os descontos)",
     " - Valor Total dos Produtos Vendidos:", true, 20, "Outros", nullptr,
     "Nenhum produto vendido em ordens de serviços nesse período.", "pos"},
    {"TfGraficosOrdensServicos.GeraGraficoServicosPrestados", "frGraficoServicosOSQuantidade", Q,
     OS_LINHAS("servicos_ordens_servicos", "sos", "id_servico", "servicos", "s",
               "SUM(sos.quantidade)"),
     Rotulo::Texto, Medida::QuantidadeServico,
     "Serviços mais Prestados em Ordens de Serviços por Quantidade", kQuantidade, true, 20,
     "Outros", nullptr, "Nenhum serviço prestado em ordens de serviços nesse período."},
    {"TfGraficosOrdensServicos.GeraGraficoServicosPrestados", "frGraficoServicosOSValor", V,
     OS_LINHAS("servicos_ordens_servicos", "sos", "id_servico", "servicos", "s", "%1"),
     Rotulo::Texto, Medida::Valor,
     "Serviços mais Prestados em Ordens de Serviços por Valor(Sem considerar os descontos)",
     " - Valor Total dos Serviços Prestados:", true, 20, "Outros", nullptr,
     "Nenhum serviço prestado em ordens de serviços nesse período.", "sos"},
    {"TfGraficosOrdensServicos.GeraGraficoOrdensServicosClientes",
     "frGraficoOrdensServicosClientes",
     {},
     "SELECT c.nome, SUM(o.valor_total) FROM ordens_servicos o LEFT OUTER JOIN clientes c ON "
     "o.id_cliente = c.id_cliente" OS_FIM " GROUP BY c.id_cliente, c.nome",
     Rotulo::Nome,
     Medida::Valor,
     "Ordens de Serviços Finalizadas por Clientes",
     kOSValor,
     true,
     20,
     "Outros",
     "CLIENTE NÃO ESPECIFICADO",
     kNenhumaOS},
    {"TfGraficosOrdensServicos.GeraGraficoOrdensServicosVendedores",
     "frGraficoOrdensServicosVendedores",
     {},
     "SELECT ve.nome, SUM(o.valor_total) FROM ordens_servicos o LEFT OUTER JOIN vendedores ve ON "
     "o.id_vendedor = ve.id_vendedor" OS_FIM " GROUP BY ve.id_vendedor, ve.nome",
     Rotulo::Nome,
     Medida::Valor,
     "Ordens de Serviços Finalizadas por Vendedores/Funcionários",
     kOSValor,
     true,
     20,
     "Outros",
     "VENDEDOR/FUNCIONÁRIO NÃO ESPECIFICADO",
     kNenhumaOS},
    {"TfGraficosOrdensServicos.GeraGraficoOrdensServicosDia",
     "frGraficoOrdensServicosDia",
     {},
     OS_DIA,
     Rotulo::Data,
     Medida::Valor,
     kOSDia,
     kOSValor,
     true,
     31,
     "Outros",
     nullptr,
     kNenhumaOS},
    {"TfGraficosOrdensServicos.GeraGraficoOrdensServicosDiaPorData",
     "frGraficoOrdensServicosDiaPorData",
     {},
     OS_DIA,
     Rotulo::Data,
     Medida::Valor,
     kOSDia,
     kOSValor,
     false,
     31,
     "Outros",
     nullptr,
     kNenhumaOS},
    {"TfGraficosOrdensServicos.GeraGraficoOrdensServicosMes",
     "frGraficoOrdensServicosMes",
     {},
     OS_MES,
     Rotulo::MesAno,
     Medida::Valor,
     kOSMes,
     kOSValor,
     true,
     31,
     "Outros",
     nullptr,
     kNenhumaOS},
    {"TfGraficosOrdensServicos.GeraGraficoOrdensServicosMesPorData",
     "frGraficoOrdensServicosMesPorData",
     {},
     OS_MES,
     Rotulo::MesAno,
     Medida::Valor,
     kOSMes,
     kOSValor,
     false,
     31,
     "Outros",
     nullptr,
     kNenhumaOS},

    {"TfGraficosVendas.GeraGraficoProdutosVendidos", "frGraficoProdutosVendidosQuantidade", Q,
     VENDAS_LINHAS("SUM(i.quantidade)"), Rotulo::Texto, Medida::QuantidadeProduto,
     "Produtos mais Vendidos em Vendas por Quantidade", kQuantidade, true, 20, "Outros", nullptr,
     "Nenhum produto vendido nesse período."},
    {"TfGraficosVendas.GeraGraficoProdutosVendidos", "frGraficoProdutosVendidosValor", V,
     VENDAS_LINHAS("%1"), Rotulo::Texto, Medida::Valor,
     "Produtos mais Vendidos em Vendas por Valor(Sem considerar os descontos)",
     " - Valor Total dos Produtos Vendidos:", true, 20, "Outros", nullptr,
     "Nenhum produto vendido nesse período.", "i"},
    {"TfGraficosVendas.GeraGraficoVendasClientes",
     "frGraficoVendasClientes",
     {},
     "SELECT c.nome, SUM(v.valor_total) FROM vendas v LEFT OUTER JOIN clientes c ON "
     "v.id_cliente = c.id_cliente" VENDAS_FIM " GROUP BY c.id_cliente, c.nome",
     Rotulo::Nome,
     Medida::Valor,
     "Vendas Finalizadas por Clientes",
     kVendasValor,
     true,
     20,
     "Outros Clientes",
     "CLIENTE NÃO ESPECIFICADO",
     kNenhumaVenda},
    {"TfGraficosVendas.GeraGraficoVendasVendedores",
     "frGraficoVendasVendedores",
     {},
     "SELECT ve.nome, SUM(v.valor_total) FROM vendas v LEFT OUTER JOIN vendedores ve ON "
     "v.id_vendedor = ve.id_vendedor" VENDAS_FIM " GROUP BY ve.id_vendedor, ve.nome",
     Rotulo::Nome,
     Medida::Valor,
     "Vendedores que mais Venderam",
     kVendasValor,
     true,
     20,
     "Outros Vendedores",
     "VENDEDOR NÃO ESPECIFICADO",
     kNenhumaVenda},
    {"TfGraficosVendas.GeraGraficoVendasDia",
     "frGraficoVendasDia",
     {},
     VENDAS_DIA,
     Rotulo::Data,
     Medida::Valor,
     "Vendas Finalizadas por Dia",
     kVendasValor,
     true,
     31,
     "Outras Datas",
     nullptr,
     kNenhumaVenda},
    {"TfGraficosVendas.GeraGraficoVendasDiaPorData",
     "frGraficoVendasDiaPorData",
     {},
     VENDAS_DIA,
     Rotulo::Data,
     Medida::Valor,
     "Vendas Finalizadas por Dia",
     kVendasValor,
     false,
     31,
     "Outras Datas",
     nullptr,
     kNenhumaVenda},
    {"TfGraficosVendas.GeraGraficoVendasMes",
     "frGraficoVendasMes",
     {},
     VENDAS_MES,
     Rotulo::MesAno,
     Medida::Valor,
     "Vendas Finalizadas Por Mês",
     kVendasValor,
     true,
     31,
     "Outras Datas",
     nullptr,
     kNenhumaVenda},
    {"TfGraficosVendas.GeraGraficoVendasMesPorData",
     "frGraficoVendasMesPorData",
     {},
     VENDAS_MES,
     Rotulo::MesAno,
     Medida::Valor,
     "Vendas Finalizadas Por Mês",
     kVendasValor,
     false,
     31,
     "Outras Datas",
     nullptr,
     kNenhumaVenda},
};

// Compares exactly, case included. The pointer refers to the static table and stays valid; an
// unknown name gives nullptr.
const Grafico* PorNome(const QString& nome) {
    for (const Grafico& g : kGraficos)
        if (nome == QLatin1String(g.nome)) return &g;
    return nullptr;
}

// Reads the leading columns of the current row, so the query must already stand on one.
QString rotulo(const Grafico& g, const db::Query& q) {
    switch (g.rotulo) {
        case Rotulo::Data: return q.value(0).toDate().toString(zk::FormatoData);
        case Rotulo::MesAno:
            return QString::number(q.value(0).toInt()) + QLatin1Char('/') +
                   QString::number(q.value(1).toInt());
        case Rotulo::Texto:
        case Rotulo::Nome: break;
    }
    // "A;B" becomes "A B"; left in, the separator would split one caption into two. The test for
    // an empty name comes after the replacement, so a name of just ";" turns into a blank and does
    // not get `semNome`.
    QString t = q.value(0).toString();
    t.replace(QLatin1Char(';'), QLatin1Char(' '));
    if (g.rotulo == Rotulo::Nome && t.isEmpty()) t = S(g.semNome);
    return t;
}

// Returns the bars in the query's order, neither sorted nor cut. `total` is set from zero and
// covers each row read, including those the chart later gathers under `resto`.
std::vector<Barra> Le(const Grafico& g, const Parametros& p, Currency& total) {
    QString sql = S(g.consulta);
    // Builds the sum from the alias: "pos" gives pos.quantidade and pos.valor_unitario. Queries
    // without an alias skip arg(), having no marker to fill.
    if (g.soma)
        sql = sql.arg(core::SomaProdutosSql(S(g.soma) + QStringLiteral(".quantidade"),
                                            S(g.soma) + QStringLiteral(".valor_unitario")));
    db::Query q(sql);
    q.bind(QStringLiteral("datainicial"), p.inicio());
    q.bind(QStringLiteral("datafinal"), p.fim());
    q.exec();
    std::vector<Barra> l;
    total = {};
    // Month and year take columns 0 and 1, so the value is in column 2; with a single caption
    // column it is in column 1.
    const int cValor = g.rotulo == Rotulo::MesAno ? 2 : 1;
    while (q.next()) {
        // Quantities are read as Currency too, whose four decimals hold their fractions.
        l.push_back({rotulo(g, q), q.value(cValor).toCurrency()});
        total += l.back().valor;
    }
    return l;
}

// The value format of the bars and the total as the title prints it.
std::pair<QString, QString> Formatos(const Grafico& g, Currency total) {
    // Quantities follow the decimal places configured for products or for services, so the title
    // agrees with the bars.
    const AmbienteDecimais& a = AmbDecimais();
    switch (g.medida) {
        case Medida::QuantidadeProduto:
            // The scaled total has four implied decimals: 125000 stands for 12.5, then printed
            // with the configured number of places.
            return {a.AMB_ProdutoQuantidadeDisplayFormat,
                    report::formatFixed(total.scaled(), 4, a.AMB_CasasDecimais_ProdutoQuantidade,
                                        true)};
        case Medida::QuantidadeServico:
            return {a.AMB_ServicoQuantidadeDisplayFormat,
                    report::formatFixed(total.scaled(), 4, a.AMB_CasasDecimais_ServicoQuantidade,
                                        true)};
        case Medida::Valor: break;
    }
    // Money has two decimals in both the bars and the title, whatever the configured quantity
    // places.
    return {QStringLiteral("%2.2m"), report::currencyText(total, 2)};
}

// Reads first and loads the report afterwards, so a period without rows costs one query and ends
// with the message.
void Gera(const Grafico& g, const Parametros& p) {
    Currency total;
    const std::vector<Barra> barras = Le(g, p, total);
    if (barras.empty()) {
        ExibeMensagem(S(g.vazio));
        return;
    }
    // The report takes its rows from this data set, not from the query, which is already finished.
    // The field names are those the bars are appended under.
    db::DataSet ds;
    ds.addField(QStringLiteral("ROTULO"), db::Value::Type::Text);
    ds.addField(QStringLiteral("VALOR"), db::Value::Type::Currency);
    ds.createDataSet();
    for (const Barra& b : barras)
        ds.appendInMemory(
            {{QStringLiteral("ROTULO"), b.rotulo}, {QStringLiteral("VALOR"), b.valor}});

    report::Report r = report::Report::load(QStringLiteral("frGrafico"));
    // All charts load the same layout; the name set here tells them apart.
    r.layout().name = QLatin1String(g.nome);
    report::ReportObject& c = r.object(QStringLiteral("Chart1"));
    const auto [formato, soma] = Formatos(g, total);
    c.format = formato;
    // Two title lines: the chart's title, then the period and the total. The dates are the texts
    // carried in the parameters, and the total includes the rows beyond the bar limit.
    c.text = S(g.titulo) + QLatin1Char('\n') + QStringLiteral("Período:") + p.dataInicial +
             QStringLiteral(" a ") + p.dataFinal + S(g.sufixo) + soma;
    // Sorting and limiting are left to the chart. With 45 products and `barras` at 20, all 45 rows
    // are handed over and the chart applies the limit.
    c.chart.descending = g.ordena;
    c.chart.maxBars = g.barras;
    c.chart.rest = S(g.resto);
    // The quantity charts of service orders leave room under the chart as they always did.
    if (g.medida != Medida::Valor &&
        QLatin1String(g.rotina).startsWith(QLatin1String("TfGraficosOrdensServicos")))
        c.rect.setHeight(183);
    // The source refers to `ds`, and the report to the source, so both locals have to live until
    // showReport is done.
    report::DataSetSource fonte(ds);
    r.bind(QStringLiteral("frxDBGrafico"), &fonte);
    report::showReport(r);
}

}  // namespace

// Looks the chart up by report name, not by routine, so the value and quantity versions are told
// apart without an argument. An unknown name returns no bars and leaves `*total` untouched;
// `total` may be null.
std::vector<Barra> Barras(const QString& grafico, const Parametros& p, Currency* total) {
    const Grafico* g = PorNome(grafico);
    if (!g) return {};
    Currency t;
    auto l = Le(*g, p, t);
    if (total) *total = t;
    return l;
}

}  // namespace graficos

// Walks the chart table, so a routine named in a new row is registered without a change here.
void RegistraGraficos() {
    using namespace graficos;
    QStringList feitas;
    for (const Grafico& g : kGraficos) {
        const QString rotina = QLatin1String(g.rotina);
        // Two rows can name one routine, as the quantity and value charts of products sold do. The
        // routine is registered at the first, and its handler finds the right row when it runs.
        if (feitas.contains(rotina)) continue;
        feitas << rotina;
        // `rotina` is captured by copy because the handler outlives this loop; the table it
        // searches is static.
        relatorio::RegistraRotina(rotina, [rotina](const Parametros& p, const Argumentos& a) {
            // "quantidade" draws the quantity chart; any other argument the value chart.
            const bool quantidade = a.valorQuantidade == ValorQuantidade::Quantidade;
            // The first matching row is drawn and ends the search. With the value argument
            // `quantidade` is false: the quantity row compares true with false and is passed over,
            // the value row compares false with false and is drawn. A row without `vq` matches
            // either way.
            for (const Grafico& x : kGraficos)
                if (rotina == QLatin1String(x.rotina) &&
                    (!x.vq || (*x.vq == ValorQuantidade::Quantidade) == quantidade))
                    return Gera(x, p);
        });
    }
    // A chart reads its rows for the run alone: nothing to create or free around the dialog.
    RegistraFormularioTransitorio(QStringLiteral("GraficosVendas"), {});
    RegistraFormularioTransitorio(QStringLiteral("GraficosOrdensServicos"), {});
}
