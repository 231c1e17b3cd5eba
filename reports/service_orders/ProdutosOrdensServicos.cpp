// The product lines of service orders: of open orders, and of finished ones with the orders'
// product discounts (all customers, one customer, seller, customer group, product group by
// subgroup, or one order), plain or with cost, profit and margin.

#include "core/LimiteValor.h"
#include "core/controls/FormatoZk.h"
#include "platform/db/DataSet.h"
#include "platform/report/Format.h"
#include "platform/report/ListFrame.h"
#include "platform/report/Report.h"
#include "reports/road/LinhasDescontos.h"
#include "reports/road/Relatorio.h"
#include "service_orders/DmOrdensServicos.h"

using db::Currency;
using relatorio::Declaracao;
using relatorio::Fixo;
using relatorio::Fonte;
using relatorio::Parametros;

namespace {

QString S(const char* t) {
    return QString::fromUtf8(t);
}

// The kind decides more than the totals: declaracao picks the state and date condition and the
// default order from it, and Totais whether discounts are read and whether lines are grouped.
enum class Descontos {
    Nenhum,       // open orders: the lines alone
    DoEscopo,     // the product discounts of the scope's orders under the sum of the lines
    PorSubgrupo,  // each line's share, footers per subgroup
    PorCampo,     // each line's share, footers per value of a user-labelled field
};

// Describes one list. declaracao turns it into the declaration the report engine runs, and Totais
// uses it again once the lines are read. The designated initialisers further down must follow the
// order of these fields.
struct Lista {
    const char* rotina;
    const char* layout;
    // Lists of finished orders that say nothing get this kind.
    Descontos descontos = Descontos::DoEscopo;
    bool custo = false;
    // Appended straight after the period condition, so it is either empty or starts with " AND ".
    const char* filtro = "";             // after the period, on ordens_servicos o and clientes c
    // Needed when `filtro` speaks of the product, as in the product group list: the discounts are
    // read per order, so their condition has to be put in terms of the order.
    const char* filtroOrdens = nullptr;  // of the orders whose discounts count, when not `filtro`
    std::vector<relatorio::Parametro> parametros;
    std::vector<relatorio::Linha> linhas;
    // Has no default, so a new list has to set it.
    const char* vazio;
    bool semBranco = false;  // "Período:" directly followed by the first date
    // Replaces the period by the order's key, sorts by product description and fills the heading
    // from the first line.
    bool umaOrdem = false;
    const char* ordem = nullptr;  // the order, when not the kind's own
};

// The text ends in WHERE, so the first piece added by declaracao must be a bare condition, the
// next may start with AND, and the order comes last. Lines without a product, group, subgroup or
// customer survive the left joins, but a line without its order fails the conditions on o. All
// five campo columns are selected because geraProdutosPorCampo picks one by name after the read.
const char* const kConsulta = relatorio::Guarda(
    QStringLiteral("SELECT pos.id_produto_ordem_servicos, pos.id_ordem_servicos, pos.id_produto, "
                   "pos.quantidade, pos.valor_unitario, pos.pcusto, ") +
    core::ProdutoSql(QStringLiteral("pos.quantidade"), QStringLiteral("pos.valor_unitario")) +
    QStringLiteral(" AS valor_total, ") +
    core::ProdutoSql(QStringLiteral("pos.quantidade"), QStringLiteral("pos.pcusto")) +
    QStringLiteral(
        " AS valor_total_pcusto, o.codigo, o.data, o.data_finalizacao, "
        "o.descontop, o.descrpp, o.campo1, o.campo2, o.campo3, o.campo4, o.campo5, "
        "pro.codigo AS codigo_produto, pro.descricao, pro.unidade, "
        "pro.id_grupo_produtos, pro.id_subgrupo_produtos, c.nome AS nome_cliente, "
        "c.codigo AS codigo_cliente, c.id_grupo_clientes, g.descricao AS descricao_grupo_produtos, "
        "subg.descricao AS descricao_subgrupo_produtos FROM produtos_ordens_servicos pos "
        "LEFT OUTER JOIN ordens_servicos o ON o.id_ordem_servicos = pos.id_ordem_servicos "
        "LEFT OUTER JOIN produtos pro ON pro.id_produto = pos.id_produto "
        "LEFT OUTER JOIN clientes c ON c.id_cliente = o.id_cliente "
        "LEFT OUTER JOIN grupos_produtos g ON g.id_grupo_produtos = pro.id_grupo_produtos "
        "LEFT OUTER JOIN subgrupos_produtos subg "
        "ON subg.id_subgrupo_produtos = pro.id_subgrupo_produtos WHERE "));

// BETWEEN takes in both end dates. Lines and discounts use this same text, so both cover the same
// orders.
constexpr const char* kFinalizadasNoPeriodo =
    "o.data_finalizacao BETWEEN :datainicial AND :datafinal AND o.situacao = 'F'";
constexpr const char* kUmaOrdem = "o.id_ordem_servicos = :id_ordem_servicos";
// Only the orders that have a line of the group: the discounts read grow with those alone.
constexpr const char* kComLinhaDoGrupo =
    " AND EXISTS (SELECT 1 FROM produtos_ordens_servicos x JOIN produtos y ON "
    "y.id_produto = x.id_produto WHERE x.id_ordem_servicos = o.id_ordem_servicos AND "
    "y.id_grupo_produtos = :id_grupo_produtos)";

using relatorio::Figuras;

// The summary lines of a set of lines (the report, or one subgroup whose `palavras` say so);
// the lists of line shares write the discount label without a blank before the amount.
QStringList textos(const Figuras& f, const Lista& l, const char* palavras = "",
                   bool geral = false) {
    // Gives one line for open orders, three for finished ones and five with cost. With a total of
    // 500, discounts of 50 and a cost of 300, the amounts are 500, 50, 450 and 300, followed by
    // the profit and margin line.
    const QString p = S(palavras);
    const QString dos = S(geral ? "Valor Total Geral dos" : "Valor Total dos");
    QStringList t{dos + S(" Produtos Vendidos") + p + S(": ") + report::currencyText(f.total, 2)};
    // Open orders carry no discounts here, so this single line replaces the list begun above.
    if (l.descontos == Descontos::Nenhum)
        return {S("Valor Total dos Produtos: ") + report::currencyText(f.total, 2)};
    t << dos + S(" Descontos") + p + S(l.descontos == Descontos::PorSubgrupo ? ":" : ": ") +
             report::currencyText(f.descontos, 2);
    t << dos + S(" Produtos Vendidos com Descontos") + p + S(": ") +
             report::currencyText(f.total - f.descontos, 2);
    if (l.custo) {
        t << dos + S(" Produtos Vendidos com Preço de Custo") + p + S(": ") +
                 report::currencyText(f.custo, 2);
        // The helper gets the gross total and the discounts separately, not the net figure already
        // printed above.
        t << descontos::LucroMargem(S("Lucro/Margem de Lucro") + p + S(": "), f.total, f.descontos,
                                    f.custo);
    }
    return t;
}

// The parameters of a statement that names them.
descontos::Parametros usados(const QString& sql, const Lista& l, const relatorio::Execucao& e) {
    // Gives the discount statement just the values it names, since a list may have parameters for
    // its line query that the other text does not use. The match is on the text ":" plus the name,
    // so within a list no parameter name should be the beginning of another.
    descontos::Parametros pars;
    for (const relatorio::Parametro& p : l.parametros)
        if (sql.contains(QLatin1Char(':') + QLatin1String(p.nome)))
            pars.emplace_back(QLatin1String(p.nome),
                              relatorio::Valor(p, e.parametros, e.argumentos));
    return pars;
}

// The scope's discounted orders read once, then the lines walked once; one order's heading
// from its first line.
void Totais(const Lista& l, relatorio::Execucao& e) {
    // Keyed by the order's id. It stays empty for open orders, and the walk over the lines then
    // finds no discount.
    QHash<qint64, descontos::Desconto> ordens;
    if (l.descontos != Descontos::Nenhum) {
        // The condition has to choose the same orders as the line query, or the discounts would
        // not belong to the lines printed. A list's own `filtroOrdens` goes before `filtro`; a
        // single order needs neither, its key is enough.
        const QString filtro =
            l.umaOrdem ? S(kUmaOrdem)
                       : S(kFinalizadasNoPeriodo) + S(l.filtroOrdens ? l.filtroOrdens : l.filtro);
        ordens = TDmOrdensServicos::DescontosProdutos(filtro, usados(filtro, l, e));
    }
    const bool subgrupo = l.descontos == Descontos::PorSubgrupo;
    const bool campo = l.descontos == Descontos::PorCampo;
    // A null group column means totals for the report alone. With porLinha the discount of an
    // order is shared out over its lines, which the grouped lists need because one order can have
    // lines in several subgroups.
    relatorio::TotalizaLinhas(e, ordens,
                              {.documento = "ID_ORDEM_SERVICOS",
                               .grupo = subgrupo ? "ID_SUBGRUPO_PRODUTOS"
                                        : campo  ? "G_CAMPO"
                                                 : nullptr,
                               .porLinha = subgrupo || campo,
                               .textos = [&l, subgrupo, campo](const Figuras& f, bool grupo) {
                                   // The same function words footers and report totals. Subgroup
                                   // footers add " desse Subgrupo de Produtos"; in the list
                                   // grouped by a field the report's totals say "Valor Total Geral
                                   // dos" and the footers "Valor Total dos".
                                   return textos(
                                       f, l, grupo && subgrupo ? " desse Subgrupo de Produtos" : "",
                                       campo && !grupo);
                               }});
    const db::DataSet& ds = e.dados;
    // The lines here belong to one order, so the first row supplies the code, date and customer of
    // the heading.
    if (l.umaOrdem) {
        auto campo = [&](const char* nome) {
            return ds.valueAt(0, ds.indexOf(QLatin1String(nome)));
        };
        e.relatorio.setText(QStringLiteral("lbOrdemServicos"),
                            S("Código da Ordem de Serviços: ") + campo("CODIGO").toString());
        const QDate fim = campo("DATA_FINALIZACAO").toDate();
        // Without a valid finishing date the label is printed with nothing after it.
        e.relatorio.setText(QStringLiteral("lbDataFinalizacao"),
                            S("Data da Finalização: ") +
                                (fim.isValid() ? fim.toString(zk::FormatoData) : QString()));
        e.relatorio.setText(QStringLiteral("lbCliente"),
                            S("Cliente: ") + campo("CODIGO_CLIENTE").toString() + S(" / ") +
                                campo("NOME_CLIENTE").toString());
    }
}

// Joins what the lists have in common with what one list sets. The result keeps its own copy of
// the list, so the argument may be a temporary.
Declaracao declaracao(const Lista& l) {
    // Open orders are chosen by the order's date and state "A", finished ones by the finishing
    // date and state "F".
    const char* periodo = l.descontos == Descontos::Nenhum
                              ? "o.data BETWEEN :datainicial AND :datafinal AND o.situacao = 'A'"
                              : kFinalizadasNoPeriodo;
    // The first match wins: the list's own order, then one order, open orders, subgroups, and
    // finished orders for the rest. The subgroup order adds the id after the description, so two
    // subgroups of the same name do not mix their lines, which would break up the footers. The
    // default orders end in the line's key, so equal rows come out in a fixed sequence.
    const char* ordem = l.ordem      ? l.ordem
                        : l.umaOrdem ? " ORDER BY pro.descricao, pos.id_produto_ordem_servicos"
                        : l.descontos == Descontos::Nenhum
                            ? " ORDER BY o.data, o.codigo, pos.id_produto_ordem_servicos"
                        : l.descontos == Descontos::PorSubgrupo
                            ? " ORDER BY subg.descricao, pro.id_subgrupo_produtos, "
                              "o.data_finalizacao, o.codigo, pos.id_produto_ordem_servicos"
                            : " ORDER BY o.data_finalizacao, o.codigo, "
                              "pos.id_produto_ordem_servicos";
    std::vector<relatorio::Linha> linhas = l.linhas;
    // These layouts get their period text from this line instead of the engine, which is why
    // `.periodo` is switched off for them below. It goes in front of the list's own lines.
    if (l.semBranco)
        linhas.insert(linhas.begin(), {"lbDatas", [](const Parametros& p) -> QString {
                                           return S("Período:") + p.dataInicial + S(" a ") +
                                                  p.dataFinal;
                                       }});
    // The three pieces follow the WHERE of kConsulta in this order: condition, filter, sort. The
    // hook after opening holds the list by value because it runs later, when the list passed in
    // may be gone.
    Declaracao d{
        .rotina = l.rotina,
        .layout = l.layout,
        .dataset = "frxDBProdutosVendidos",
        .consulta = kConsulta,
        .pecas = {l.umaOrdem ? kUmaOrdem : periodo, l.filtro, ordem},
        .parametros = l.parametros,
        .periodo = !l.umaOrdem && !l.semBranco,
        .linhas = std::move(linhas),
        .vazio = Fixo(l.vazio),
        .espera = "Aguarde gerando relatório...........",
        .define =
            [](db::DataSet& ds) {
                relatorio::DefineLinhasDescontos(ds);
                // Added in memory to all these lists, though only geraProdutosPorCampo fills it;
                // it is not a column of the query.
                ds.addField(QStringLiteral("G_CAMPO"), db::Value::Type::Text);
            },
        .aposAbrir = [l](relatorio::Execucao& e) { Totais(l, e); },
    };
    return d;
}

// Makes 12 lists: the open orders, five scopes each without and with cost, and the single order,
// which exists with cost only.
std::vector<Lista> listas() {
    const relatorio::Linha cliente = relatorio::LinhaPessoa("lbCliente", "Cliente:", " / ");
    const relatorio::Linha vendedor = relatorio::LinhaPessoa("lbVendedor", "Vendedor:", " / ");
    const relatorio::Linha grupoClientes =
        relatorio::LinhaCombo("lbGrupoClientes", "Grupo de Clientes: ");
    const relatorio::Linha grupoProdutos =
        relatorio::LinhaCombo("lbGrupoProdutos", "Grupo de Produtos: ");
    const char* nenhum = "Nenhum produto vendido em ordens de serviços nesse período.";
    std::vector<Lista> l;
    l.push_back({.rotina = "TfRelatoriosOrdensServicos.GeraProdutosOrdensServicosAbertas",
                 .layout = "frProdutosOrdensServicosAbertas",
                 .descontos = Descontos::Nenhum,
                 .parametros = relatorio::Periodo(),
                 .vazio = "Nenhum produto em ordens de serviços em aberto nesse período."});
    for (bool custo : {false, true}) {
        // Picks the name for the current pass, so that the plain and the cost list share one entry
        // and differ only in routine, layout and the cost flag.
        auto nome = [custo](const char* semCusto, const char* comCusto) {
            return custo ? comCusto : semCusto;
        };
        l.push_back({.rotina = nome("TfRelatoriosOrdensServicos.GeraProdutosVendidosI",
                                    "TfRelatoriosOrdensServicos.GeraProdutosVendidosPCustoI"),
                     .layout = nome("frProdutosVendidosOSI", "frProdutosVendidosPCustoOSI"),
                     .custo = custo,
                     .parametros = relatorio::Periodo(),
                     .vazio = nenhum});
        // The cost layout has PCusto after UmCliente, while the seller and group layouts have it
        // before OS. The names must match the layouts exactly, so do not derive one from another.
        l.push_back(
            {.rotina = nome("TfRelatoriosOrdensServicos.GeraProdutosVendidosUmClienteI",
                            "TfRelatoriosOrdensServicos.GeraProdutosVendidosPCustoUmClienteI"),
             .layout =
                 nome("frProdutosVendidosOSUmClienteI", "frProdutosVendidosOSUmClientePCustoI"),
             .custo = custo,
             .filtro = " AND o.id_cliente = :id_cliente",
             .parametros = relatorio::Periodo({"id_cliente", Fonte::IdCliente}),
             .linhas = {cliente},
             .vazio = "Nenhum produto vendido em ordens de serviços para esse cliente "
                      "nesse período.",
             .semBranco = true});
        l.push_back(
            {.rotina = nome("TfRelatoriosOrdensServicos.GeraProdutosVendidosUmVendedorI",
                            "TfRelatoriosOrdensServicos.GeraProdutosVendidosPCustoUmVendedorI"),
             .layout =
                 nome("frProdutosVendidosOSUmVendedorI", "frProdutosVendidosPCustoOSUmVendedorI"),
             .custo = custo,
             .filtro = " AND o.id_vendedor = :id_vendedor",
             .parametros = relatorio::Periodo({"id_vendedor", Fonte::IdVendedor}),
             .linhas = {vendedor},
             .vazio = "Nenhum produto vendido em ordens de serviços por esse vendedor "
                      "nesse período.",
             .semBranco = true});
        // Filters on the customer's own group through the join with clientes, so orders without a
        // customer drop out.
        l.push_back(
            {.rotina =
                 nome("TfRelatoriosOrdensServicos.GeraProdutosVendidosUmGrupoClientesI",
                      "TfRelatoriosOrdensServicos.GeraProdutosVendidosPCustoUmGrupoClientesI"),
             .layout = nome("frProdutosVendidosOSUmGrupoClientesI",
                            "frProdutosVendidosPCustoOSUmGrupoClientesI"),
             .custo = custo,
             .filtro = " AND c.id_grupo_clientes = :id_grupo_clientes",
             .parametros = relatorio::Periodo({"id_grupo_clientes", Fonte::ChaveCombo}),
             .linhas = {grupoClientes},
             .vazio = "Nenhum produto vendido em ordens de serviços para esse grupo de clientes "
                      "nesse período."});
        // Only lines of the group are printed, but an order's discount covers its other products
        // too. Taking each line's share keeps the part that belongs to other groups out of these
        // totals. For an order with 300 of its 400 in this group and a discount of 40, a share by
        // value would be 30.
        l.push_back({.rotina = nome(
                         "TfRelatoriosOrdensServicos.GeraProdutosVendidosUmGrupoProdutosI",
                         "TfRelatoriosOrdensServicos.GeraProdutosVendidosPCustoUmGrupoProdutosI"),
                     .layout = nome("frProdutosVendidosOSUmGrupoProdutosI",
                                    "frProdutosVendidosPCustoOSUmGrupoProdutosI"),
                     .descontos = Descontos::PorSubgrupo,
                     .custo = custo,
                     .filtro = " AND pro.id_grupo_produtos = :id_grupo_produtos",
                     .filtroOrdens = kComLinhaDoGrupo,
                     .parametros = relatorio::Periodo({"id_grupo_produtos", Fonte::ChaveCombo}),
                     .linhas = {grupoProdutos},
                     .vazio = "Nenhum produto vendido nesse período nesse grupo de produtos."});
    }
    // Has no period. The user's code is turned into the order's key, which is the one parameter of
    // both the line query and the discount query.
    l.push_back({.rotina = "TfRelatoriosOrdensServicos.GeraProdutosVendidosPCustoUmaOrdemServicos",
                 .layout = "frProdutosVendidosPCustoUmaOrdemServicos",
                 .custo = true,
                 .parametros = {relatorio::ChavePorCodigo("id_ordem_servicos", "ordens_servicos",
                                                          "id_ordem_servicos")},
                 .vazio = "Nenhum produto vendido nessa ordem de serviços.",
                 .umaOrdem = true});
    return l;
}

// The product lines by a user-labelled field: of one value (its orders' discounts in the
// totals) or grouped by the field's values (each line's share, footers per value). The column
// comes from the dialog's position as one of these literals; the value only as :campo.
const char* const kFiltroCampo[] = {" AND o.campo1 = :campo", " AND o.campo2 = :campo",
                                    " AND o.campo3 = :campo", " AND o.campo4 = :campo",
                                    " AND o.campo5 = :campo"};
// The field comes first, so that lines with the same value stand together and form one group with
// one footer.
const char* const kOrdemCampo[] = {
    " ORDER BY o.campo1, o.data_finalizacao, o.codigo, pos.id_produto_ordem_servicos",
    " ORDER BY o.campo2, o.data_finalizacao, o.codigo, pos.id_produto_ordem_servicos",
    " ORDER BY o.campo3, o.data_finalizacao, o.codigo, pos.id_produto_ordem_servicos",
    " ORDER BY o.campo4, o.data_finalizacao, o.codigo, pos.id_produto_ordem_servicos",
    " ORDER BY o.campo5, o.data_finalizacao, o.codigo, pos.id_produto_ordem_servicos"};

// What tells the four field routines apart. The field itself is not known here; it arrives with
// the parameters of a call.
struct ProdutosPorCampo {
    const char* rotina;
    const char* layout;
    bool custo, agrupada;
};

// Builds the declaration anew for a call, because filter, order, title and empty message depend on
// the field chosen. It then runs it directly instead of registering it.
void geraProdutosPorCampo(const ProdutosPorCampo& c, const Parametros& p,
                          const relatorio::Argumentos& a) {
    // Guards the two arrays of five entries indexed below; a position outside 1 to 5 ends the call
    // without a report.
    if (p.campo < 1 || p.campo > 5) return;
    // Positions count from 1 and the arrays from 0: position 3 gives index 2, which is o.campo3.
    const int i = p.campo - 1;
    // No separate `filtroOrdens` is set, so the condition on the field limits the discounts as
    // well as the lines; it speaks only of the order and fits both statements.
    Lista l{
        .rotina = c.rotina,
        .layout = c.layout,
        .descontos = c.agrupada ? Descontos::PorCampo : Descontos::DoEscopo,
        .custo = c.custo,
        .filtro = c.agrupada ? "" : kFiltroCampo[i],
        .parametros = relatorio::Periodo(),
        .vazio = c.agrupada ? "Nenhum produto vendido em ordens de serviços nesse período." : "",
        .semBranco = true,
        .ordem = c.agrupada ? kOrdemCampo[i] : nullptr};
    // The list of one value needs the value as a parameter, which usados also passes to the
    // discount query, and a heading line with caption and value. Both must be added before
    // declaracao copies the list.
    if (!c.agrupada) {
        l.parametros.push_back(
            {"campo", Fonte::Funcao, [](const Parametros& x) { return db::Value(x.valorCampo); }});
        l.linhas.push_back({"lbCampo", [](const Parametros& x) -> QString {
                                return x.rotuloCampo + S(":") + x.valorCampo;
                            }});
    }
    // Title and empty message are replaced below for this call, since they carry the caption the
    // user gave the field.
    Declaracao d = declaracao(l);
    const QString titulo =
        c.agrupada ? S(c.custo ? "Relatório de Produtos Vendidos em O.S. com Preço de Custo"
                               : "Relatório de Produtos Vendidos em Ordens de Serviços")
                   : S(c.custo ? "Relatório de Produtos Vendidos em O.S. com Preço de Custo de "
                                 "um(a) "
                               : "Relatório de Produtos Vendidos em Ordens de Serviços de um(a) ") +
                         p.rotuloCampo;
    d.titulo = [titulo](const relatorio::Argumentos&) { return titulo; };
    if (!c.agrupada) {
        const QString vazio =
            S("Nenhum produto vendido em ordens de serviços nesse período com esse(a) ") +
            relatorio::MinusculasAZ(p.rotuloCampo);
        // Replaces the empty text set in the list above, so an empty result names the field.
        d.vazio = [vazio](const relatorio::Argumentos&) { return vazio; };
    }
    // The group of each line: the caption and the field's value.
    d.aposAbrir = [l, rotulo = p.rotuloCampo,
                   coluna = QStringLiteral("CAMPO%1").arg(p.campo)](relatorio::Execucao& e) {
        // Position 3 reads CAMPO3. With the caption "Cor" and the value "Azul" the line gets "Cor:
        // Azul", which serves as both the group's key and its heading.
        const int v = e.dados.indexOf(coluna), g = e.dados.indexOf(QStringLiteral("G_CAMPO"));
        for (int r = 0; r < e.dados.recordCount(); ++r)
            e.dados.setMemoryValue(r, g,
                                   QString(rotulo + S(": ") + e.dados.valueAt(r, v).toString()));
        // Must follow the loop, as the totals group by the G_CAMPO values just written.
        Totais(l, e);
    };
    relatorio::Gera(d, p, a);
}

}  // namespace

// Call it before a menu asks for one of these routines or a layout for one of the two column sets.
// The field lists are bound to a function, the others as finished declarations.
void RegistraProdutosOrdensServicos() {
    // The two flags are cost and grouping. Routine names ending in Campo print one value of the
    // field, those ending in Campos group by its values.
    const ProdutosPorCampo porCampo[] = {
        {"TfRelatoriosOrdensServicosCampos.GeraProdutosVendidosCampo", "frProdutosVendidosCampo",
         false, false},
        {"TfRelatoriosOrdensServicosCampos.GeraProdutosVendidosPCustoCampo",
         "frProdutosVendidosPCustoCampo", true, false},
        {"TfRelatoriosOrdensServicosCampos.GeraProdutosVendidosCampos", "frProdutosVendidosCampos",
         false, true},
        {"TfRelatoriosOrdensServicosCampos.GeraProdutosVendidosPCustoCampos",
         "frProdutosVendidosPCustoCampos", true, true},
    };
    // The lambda copies the entry because the array is local and gone by the time the routine is
    // called.
    for (const ProdutosPorCampo& c : porCampo)
        relatorio::RegistraRotina(QLatin1String(c.rotina),
                                  [c](const Parametros& p, const relatorio::Argumentos& a) {
                                      geraProdutosPorCampo(c, p, a);
                                  });
    using report::ListColumn;
    // Captions are read as UTF-8 for their accents; column and format names are plain Latin-1.
    auto col = [](const char* titulo, const char* campo, double largura, bool direita = false,
                  const char* formato = "") {
        ListColumn c;
        c.caption = QString::fromUtf8(titulo);
        c.expression = QLatin1String(campo);
        c.width = largura;
        c.align = direita ? Qt::AlignRight : Qt::AlignLeft;
        c.format = QLatin1String(formato);
        return c;
    };
    const ListColumn produto = col("Cód.Prod.", "CODIGO_PRODUTO", 20, true);
    const ListColumn unidade = col("Unid.", "UNIDADE", 12);
    const ListColumn quantidade = col("Quantidade", "QUANTIDADE", 22, true);
    const ListColumn custo = col("V.P.Custo", "VALOR_TOTAL_PCUSTO", 25, true, "%2.2m");
    const ListColumn venda = col("V.P.Venda", "VALOR_TOTAL", 25, true, "%2.2m");
    // The widths add up to 190: 18 + 19 + 20 + 71 + 12 + 22 + 28. A change to one column has to be
    // made up in another to keep the row's width.
    report::registerColumnSet(QStringLiteral("OSProdutos"),
                              {col("Cód.O.S.", "CODIGO", 18, true),
                               col("D.Finaliz.", "DATA_FINALIZACAO", 19, false, "dd/mm/yyyy"),
                               produto, col("Descrição do Produto", "DESCRICAO", 71), unidade,
                               quantidade, col("Valor Total", "VALOR_TOTAL", 28, true, "%2.2m")});
    // Also 190 wide: the description gives up 22, from 71 to 49, so that two amounts of 25 fit
    // where one of 28 stood.
    report::registerColumnSet(
        QStringLiteral("OSProdutosPCusto"),
        {col("Cód.O.S.", "CODIGO", 18, true),
         col("D.Finaliz.", "DATA_FINALIZACAO", 19, false, "dd/mm/yyyy"), produto,
         col("Descrição do Produto", "DESCRICAO", 49), unidade, quantidade, custo, venda});
    // The temporary lists end with this loop, which works because the declarations hold their own
    // copies.
    for (const Lista& l : listas()) relatorio::Registra(declaracao(l));
}
