// The stock-movement reports: one declaration each on the report road over a few queries of
// `mov_estoque`, its product, the product's group and the entry's supplier, always by outer
// joins so that a movement whose product or supplier is gone still prints.
#include "reports/purchasing/RelatoriosMovEstoque.h"

#include <QLabel>

#include "core/Identificadores.h"
#include "core/RelatoriosCabecalho.h"
#include "core/ambiente/Decimais.h"
#include "platform/db/DataSet.h"
#include "platform/report/DataSetSource.h"
#include "platform/report/Format.h"
#include "platform/report/ListFrame.h"
#include "platform/report/Report.h"
#include "reports/purchasing/Colunas.h"
#include "reports/road/Relatorio.h"
#include "stock/DataModuleMovEstoque.h"
#include "stock/telas/uUltimasEntradas.h"

using relatorio::Argumentos;
using relatorio::Declaracao;
using relatorio::Fixo;
using relatorio::Fonte;
using relatorio::Linha;
using relatorio::Operacao;
using relatorio::Parametros;
using relatorio::Texto;
using relatorios_compras::coluna;

namespace {

// Decodes a literal as UTF-8. The labels here carry accented letters such as "Saída", which a
// Latin-1 conversion would split into wrong characters; QLatin1String is kept for plain ASCII
// names of columns, memos and routines.
QString S(const char* t) {
    return QString::fromUtf8(t);
}

// Rows of movements with their product, group and supplier columns. A movement of quantity 0
// (or less) has no unit value: 0, never a division.
#define MOVIMENTOS                                                                            \
    "SELECT m.id_produto, p.codigo, p.descricao, p.unidade, m.data, m.oper, "                 \
    "CASE m.oper WHEN 'SS' THEN 'Saída  ' WHEN 'EE' THEN 'Entrada' END AS operacaoextenso, " \
    "m.documento, m.quantidade, m.valor, "                                                    \
    "CASE WHEN m.quantidade > 0 THEN m.valor / m.quantidade ELSE 0 END AS valorunitario, "    \
    "m.id_fornecedor, f.codigo AS codigo_fornecedor, f.razao, p.id_grupo_produtos, "          \
    "g.descricao AS descricao_grupo_produtos "                                                \
    "FROM mov_estoque m "                                                                     \
    "LEFT OUTER JOIN produtos p ON p.id_produto = m.id_produto "                              \
    "LEFT OUTER JOIN grupos_produtos g ON g.id_grupo_produtos = p.id_grupo_produtos "         \
    "LEFT OUTER JOIN fornecedores f ON f.id_fornecedor = m.id_fornecedor "

// Sums per product (and operation, where the piece groups by it).
#define RESUMO_GRUPOS                                                                         \
    "SELECT p.codigo, p.descricao, p.unidade, p.id_grupo_produtos, m.oper, "                  \
    "g.descricao AS descricao_grupo_produtos, "                                               \
    "CASE m.oper WHEN 'SS' THEN 'Saída  ' WHEN 'EE' THEN 'Entrada' END AS operacaoextenso, " \
    "SUM(m.quantidade) AS quantidade_total, SUM(m.valor) AS valor_total "                     \
    "FROM mov_estoque m "                                                                     \
    "LEFT OUTER JOIN produtos p ON p.id_produto = m.id_produto "                              \
    "LEFT OUTER JOIN grupos_produtos g ON g.id_grupo_produtos = p.id_grupo_produtos "

// Opens the WHERE clause, so it has to come before the other filters, which begin with AND.
// BETWEEN includes both end dates. The trailing space separates this text from the piece that
// follows it.
constexpr const char* kPeriodo = "WHERE m.data BETWEEN :data_inicial AND :data_final ";
// This and kSaidas are the pieces declaracao inserts when a report runs for one operation; reports
// fixed to one operation carry an equivalent literal in their own list instead.
constexpr const char* kEntradas = "AND m.oper = 'EE' ";
constexpr const char* kSaidas = "AND m.oper = 'SS' ";
constexpr const char* kProduto = "AND m.id_produto = :id_produto ";
// Already restricts the rows to entries, so a report using it needs no separate operation piece
// and can sum VALOR without testing OPER.
constexpr const char* kFornecedor = "AND m.oper = 'EE' AND m.id_fornecedor = :id_fornecedor ";
// Filters on the product's group, not on a column of the movement. A movement whose product row is
// gone has a null group here and therefore drops out of the one-group reports.
constexpr const char* kGrupo = "AND p.id_grupo_produtos = :id_grupo_produtos ";
// The movement id settles the order among movements of the same date, so that two runs over the
// same rows list them alike.
constexpr const char* kPorData = "ORDER BY m.data, m.id_mov_estoque";
// The group id follows the group's description so that two groups sharing a description stay in
// separate runs of rows instead of mixing by date.
constexpr const char* kPorGrupo =
    "ORDER BY g.descricao, p.id_grupo_produtos, m.data, m.id_mov_estoque";
// GROUP BY and ORDER BY stay together in one piece on purpose: declaracao inserts the operation
// filter just before the last piece, and an AND condition placed after GROUP BY would not be valid
// SQL.
constexpr const char* kGrupoResumo =
    "GROUP BY p.codigo, p.descricao, p.unidade, p.id_grupo_produtos, m.oper, g.descricao "
    "ORDER BY g.descricao, p.id_grupo_produtos, p.descricao, p.codigo, m.oper";

// Turns the typed supplier code into the id the query compares. Spaces around it are ignored, so "
// 12 " looks up code 12; an empty or non-numeric text fails the conversion and binds -1 without
// any lookup.
qint64 chaveFornecedor(const Parametros& p) {
    bool ok = false;
    const qint64 c = p.codigo.trimmed().toLongLong(&ok);
    return ok ? core::RetornaIdPorCodigo("fornecedores", "id_fornecedor", c) : -1;
}

// A summary line the routine writes after the walk over the rows: the sum of `campo` over the
// rows of one operation (none: every row), as money or as a quantity.
struct Soma {
    const char* memo;
    const char* rotulo;
    // Name of the result column to add up, looked up by indexOf after the query opens. It has to
    // be a column of the report's own query: the detailed rows carry VALOR, the group summaries
    // VALOR_TOTAL.
    const char* campo = "VALOR";
    const char* operacao = nullptr;  // "EE", "SS"
    // Chooses the wording of the total: true goes through quantidadeTexto with the configured
    // decimals, false prints money with two decimals.
    bool quantidade = false;
    const char* rotuloSaidas = nullptr;  // the label when the key lists exits alone
};

// Passes the scaled integer together with Currency::Decimals, which tells formatFixed where the
// decimal point stands. The configured number of decimals is held to 0..4, so a setting of 6
// prints 4 and a negative one prints 0.
QString quantidadeTexto(db::Currency q) {
    return report::formatFixed(q.scaled(), db::Currency::Decimals,
                               std::clamp(AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade, 0, 4),
                               true);
}

// What differs from one report to the next.
struct Relatorio {
    const char* rotina;
    const char* layout;
    // Reports that list single movements leave this default; those that sum in SQL or need other
    // columns replace it. The text carries no WHERE, which the first of the pieces has to supply.
    const char* consulta = MOVIMENTOS;
    // Order matters: the piece starting with WHERE comes first, then the AND filters, and last a
    // single piece holding the whole tail (GROUP BY, ORDER BY). The list may not be empty when
    // porOperacao is set, because the operation filter is inserted before its last element.
    std::vector<const char*> pecas;
    Texto titulo;  // empty keeps the layout's
    Texto vazio;
    std::vector<Linha> linhas = {};
    // Totals worked out from the opened rows, not by the database. Leave it empty where the report
    // writes no total; declaracao then installs no step after opening.
    std::vector<Soma> somas = {};
    // Says which parameter is bound besides the dates. It does not add the condition itself, so it
    // has to agree with the placeholder in the pieces: kProduto goes with Produto, kFornecedor
    // with Fornecedor, kGrupo with Grupo.
    enum { Nada, Produto, Fornecedor, Grupo, Documento } filtro = Nada;
    // Goes with kPeriodo: true declares the two dates that piece refers to, so a report without
    // it, such as those by document, has to set this to false.
    bool periodo = true;
    bool porOperacao = false;  // the key's operation filters the rows
};

// Two texts chosen by the key's operation.
Texto porOperacao(const char* entradas, const char* saidas) {
    // Both texts are converted now and the choice is made when the text is asked for. An argument
    // set with no operation counts as entries, which is why the registration below fills the
    // operation in before generating.
    return [e = S(entradas), s = S(saidas)](const Argumentos& a) {
        return a.operacao == Operacao::Saidas ? s : e;
    };
}

// The declaration of one run: a report of one operation takes it from the key as a literal
// piece of its query.
Declaracao declaracao(const Relatorio& r, std::optional<Operacao> op) {
    Declaracao d{.rotina = r.rotina,
                 .layout = r.layout,
                 .dataset = "frxDBMovEstoque",
                 .consulta = r.consulta,
                 .pecas = r.pecas,
                 .titulo = r.titulo,
                 .periodo = r.periodo,
                 .linhas = r.linhas,
                 .vazio = r.vazio,
                 .espera = "Gerando o relatório, aguarde..."};
    // The parameter names have to match the placeholders of kPeriodo.
    if (r.periodo) {
        d.parametros.push_back({"data_inicial", Fonte::DataInicial});
        d.parametros.push_back({"data_final", Fonte::DataFinal});
    }
    // One extra parameter at most. The supplier goes through a function because the dialog gives a
    // code while the column holds an id; the product and the group use sources that give a key
    // directly.
    switch (r.filtro) {
        case Relatorio::Produto: d.parametros.push_back({"id_produto", Fonte::IdProduto}); break;
        case Relatorio::Fornecedor:
            d.parametros.push_back({"id_fornecedor", Fonte::Funcao, chaveFornecedor});
            break;
        case Relatorio::Grupo:
            d.parametros.push_back({"id_grupo_produtos", Fonte::ChaveCombo});
            break;
        case Relatorio::Documento:
            // The document is bound exactly as it was given, without trimming, and compared for
            // equality.
            d.parametros.push_back({"documento", Fonte::Funcao,
                                    [](const Parametros& p) { return db::Value(p.documento); }});
            break;
        case Relatorio::Nada: break;
    }
    // Inserting before the last piece keeps the filter inside the WHERE clause. For exits,
    // {kPeriodo, kGrupo, kPorData} becomes {kPeriodo, kGrupo, kSaidas, kPorData}; without an
    // operation the list stays as declared.
    if (op) d.pecas.insert(d.pecas.end() - 1, *op == Operacao::Entradas ? kEntradas : kSaidas);
    // The quantity format is read when this function runs rather than when the report is
    // registered, so it follows the settings in force at that moment. The list covers the quantity
    // columns of the different queries; no single query here selects all four.
    d.define = [](db::DataSet& ds) {
        const QString f = AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat;
        for (const char* q :
             {"QUANTIDADE", "QUANTIDADE_TOTAL", "QUANTIDADE_SAIDAS", "QUANTIDADE_ENTRADAS"})
            ds.def(QLatin1String(q)).displayFormat = f;
    };
    if (!r.somas.empty()) {
        // Reduced to a plain flag so that the function below can carry it; an absent operation
        // gives false and keeps the normal labels.
        const bool saidas = op == Operacao::Saidas;
        // The totals are copied into the function because it outlives the Relatorio it came from:
        // the list built by relatorios() is gone once registration ends. Each total makes its own
        // pass over the rows already fetched, by row index, without moving a cursor.
        d.aposAbrir = [somas = r.somas, saidas](relatorio::Execucao& e) {
            const db::DataSet& ds = e.dados;
            // Looked up once for the whole run. It is used just for totals that name an operation,
            // so a query without the column, such as the per-product summary, must declare its
            // totals without one.
            const int operCol = ds.indexOf(QStringLiteral("OPER"));
            for (const Soma& s : somas) {
                const int col = ds.indexOf(QLatin1String(s.campo));
                db::Currency total;
                for (int row = 0, n = ds.recordCount(); row < n; ++row) {
                    // Trimmed, so padding around the code does not prevent the match. With rows EE
                    // 100.00, SS 30.00 and EE 20.00, the "EE" total is 120.00, the "SS" total
                    // 30.00, and one with no operation 150.00.
                    if (s.operacao &&
                        ds.valueAt(row, operCol).toString().trimmed() != QLatin1String(s.operacao))
                        continue;
                    total += ds.valueAt(row, col).toCurrency();
                }
                // The alternative label applies when the run is for exits and the total has one;
                // otherwise the normal label stands for both operations.
                const char* rotulo = saidas && s.rotuloSaidas ? s.rotuloSaidas : s.rotulo;
                e.relatorio.setText(QLatin1String(s.memo),
                                    S(rotulo) + (s.quantidade ? quantidadeTexto(total)
                                                              : report::currencyText(total, 2)));
            }
        };
    }
    return d;
}

// Fills the heading from the dialog's values, not from the rows: code 12 with the name Parafuso
// prints "Produto: 12 / Parafuso". The code is trimmed, the name is taken as it is.
Linha linhaProduto() {
    return {"lbProduto", [](const Parametros& p) -> QString {
                return QStringLiteral("Produto: ") + p.codigo.trimmed() + QStringLiteral(" / ") +
                       p.nome;
            }};
}
Linha linhaFornecedor() {
    return {"lbFornecedor", [](const Parametros& p) -> QString {
                return QStringLiteral("Fornecedor: ") + p.codigo.trimmed() + QStringLiteral(" / ") +
                       p.nome;
            }};
}
// The label is converted and captured by value, so the line keeps its own copy for later runs; the
// group's text comes from the combo, while the filter uses the combo's key.
Linha linhaGrupo(const char* rotulo) {
    return {"lbGrupoProdutos",
            [t = S(rotulo)](const Parametros& p) -> QString { return t + p.textoCombo; }};
}
Linha linhaDocumento() {
    return {"lbDocumento", [](const Parametros& p) -> QString {
                return QStringLiteral("Documento: ") + p.documento;
            }};
}

// Builds the table from which the registration makes its routines. Each entry has to keep its
// query, pieces, filter, period flag and totals consistent with one another, since nothing here
// checks them against each other.
std::vector<Relatorio> relatorios() {
    const char* me = "TfRelatoriosMovEstoque.";
    const char* gp = "TfRelatoriosMovEstoqueGruposProdutos.";
    const char* dc = "TfRelatoriosMovEstoqueDocumento.";
    static std::vector<QByteArray> nomes;  // the declarations keep pointers to their names
    // Room for the nineteen names below, with some to spare. A second call would append the names
    // again rather than reuse them.
    nomes.reserve(32);
    // Joins the form prefix and the routine name, giving for example
    // "TfRelatoriosMovEstoque.GeraMovEstoqueGeralI". The returned pointer refers to bytes owned by
    // the static list, so nothing may clear or alter that list while a declaration is in use.
    auto nome = [](const char* forma, const char* rotina) {
        nomes.push_back(QByteArray(forma) + rotina);
        return nomes.back().constData();
    };
    // The two totals of the detailed reports that mix entries and exits; the operation code in the
    // last position picks the rows each one adds.
    const Soma entradas{"lbTotalEntradas", "Valor Total de Entradas: ", "VALOR", "EE"};
    const Soma saidas{"lbTotalSaidas", "Valor Total de Saídas: ", "VALOR", "SS"};
    const char* nenhumaPeriodo = "Nenhuma movimentação de estoque nesse período.";
    const char* nenhumaGrupo =
        "Nenhuma movimentação de estoque nesse período, desse grupo de produtos.";
    // These texts are shared by several group reports and are chosen at each run from the key's
    // operation, so the title, the empty message and the filtered rows speak of the same
    // operation.
    const Texto vazioGrupos = porOperacao("Nenhuma entrada no estoque nesse período.",
                                          "Nenhuma saída do estoque nesse período.");
    const Texto vazioUmGrupo =
        porOperacao("Nenhuma entrada no estoque nesse período, desse grupo de produtos.",
                    "Nenhuma saída do estoque nesse período, desse grupo de produtos.");
    const Texto tituloGrupos = porOperacao("Relatório de Movimentação de Estoque(Somente Entradas)",
                                           "Relatório de Movimentação de Estoque(Somente Saídas)");
    const Texto tituloUmGrupo = porOperacao(
        "Relatório de Movimentações de Estoque de um Grupo de Produtos(Somente Entradas)",
        "Relatório de Movimentações de Estoque de um Grupo de Produtos(Somente Saídas)");
    // No operation is given because the reports using it filter their rows by operation in SQL;
    // whatever rows remain belong in the total.
    const Soma totalGeral{"lbTotal", "Valor Total: "};
    // Counterpart of totalGeral for the summaries by group, whose rows carry VALOR_TOTAL instead
    // of VALOR.
    const Soma totalResumo{"lbTotal", "Valor Total: ", "VALOR_TOTAL"};
    const Soma entradasResumo{"lbTotalEntradas", "Valor Total de Entradas: ", "VALOR_TOTAL", "EE"};
    const Soma saidasResumo{"lbTotalSaidas", "Valor Total de Saídas: ", "VALOR_TOTAL", "SS"};
    const Soma entradasGrupo{"lbTotalEntradas",
                             "Valor Total de Entradas desse Grupo de Produtos: ", "VALOR", "EE"};
    const Soma saidasGrupo{"lbTotalSaidas",
                           "Valor Total de Saídas desse Grupo de Produtos: ", "VALOR", "SS"};

    using R = Relatorio;
    std::vector<Relatorio> l;
    l.push_back({.rotina = nome(me, "GeraMovEstoqueGeralI"),
                 .layout = "frMovEstoqueGeralI",
                 .pecas = {kPeriodo, kPorData},
                 .vazio = Fixo("Nenhuma movimentação de estoque nesse Período."),
                 .somas = {entradas, saidas}});
    // One total serves both operations: the query has already kept one of them, so the rows are
    // added without a test and just the label changes, through rotuloSaidas.
    l.push_back({.rotina = nome(me, "GeraMovEstoqueESI"),
                 .layout = "frMovEstoqueESI",
                 .pecas = {kPeriodo, kPorData},
                 .titulo = porOperacao("Relatório de Movimentação de Estoque(Somente Entradas)",
                                       "Relatório de Movimentação de Estoque(Somente Saídas)"),
                 .vazio = porOperacao("Nenhuma movimentação de entrada no estoque nesse Período.",
                                      "Nenhuma movimentação de saída no estoque nesse Período."),
                 .somas = {{"lbTotal", "Valor Total de Entradas: ", "VALOR", nullptr, false,
                            "Valor Total de Saídas: "}},
                 .porOperacao = true});
    // Fixed to exits by a literal piece, with porOperacao left false. The totals therefore need no
    // operation code; the second one adds QUANTIDADE and prints as a quantity.
    l.push_back(
        {.rotina = nome(me, "GeraMovEstoqueProdutoSI"),
         .layout = "frMovEstoqueProdutoSI",
         .pecas = {kPeriodo, kProduto, "AND m.oper = 'SS' ", kPorData},
         .vazio = Fixo("Nenhuma movimentação de saída no estoque nesse Período."),
         .linhas = {linhaProduto()},
         .somas = {{"lbTotal", "Valor Total de Saídas: "},
                   {"lbTotalQ", "Quantidade Total de Saídas: ", "QUANTIDADE", nullptr, true}},
         .filtro = R::Produto});
    l.push_back(
        {.rotina = nome(me, "GeraMovEstoqueProdutoEI"),
         .layout = "frMovEstoqueProdutoEI",
         .pecas = {kPeriodo, kProduto, "AND m.oper = 'EE' ", kPorData},
         .vazio = Fixo("Nenhuma movimentação de entrada no estoque nesse Período."),
         .linhas = {linhaProduto()},
         .somas = {{"lbTotal", "Valor Total de Entradas: "},
                   {"lbTotalQ", "Quantidade Total de Entradas: ", "QUANTIDADE", nullptr, true}},
         .filtro = R::Produto});
    // Entries and exits of the product are listed together here, so each of the four totals has to
    // name its operation, two over VALOR and two over QUANTIDADE.
    l.push_back({.rotina = nome(me, "GeraMovEstoqueGeralProdutoI"),
                 .layout = "frMovEstoqueGeralProdutoI",
                 .pecas = {kPeriodo, kProduto, kPorData},
                 .vazio = Fixo("Nenhuma movimentação de estoque desse produto nesse Período."),
                 .linhas = {linhaProduto()},
                 .somas = {entradas,
                           saidas,
                           {"lbTotalQuantidadeEntradas",
                            "Quantidade Total de Entradas: ", "QUANTIDADE", "EE", true},
                           {"lbTotalQuantidadeSaidas", "Quantidade Total de Saídas: ", "QUANTIDADE",
                            "SS", true}},
                 .filtro = R::Produto});
    // Entries and exits become columns of one row per product, so the totals add different columns
    // instead of selecting rows by operation. Grouping by the movement's own product id keeps
    // missing products apart from each other, although their code and description are both null.
    l.push_back(
        {.rotina = nome(me, "GeraMovEstqResumidoGeralI"),
         .layout = "frMovEstqResumidoGeralI",
         .consulta =
             "SELECT m.id_produto, p.codigo, p.descricao, p.unidade, "
             "SUM(CASE WHEN m.oper = 'SS' THEN m.valor ELSE 0 END) AS total_saidas, "
             "SUM(CASE WHEN m.oper = 'EE' THEN m.valor ELSE 0 END) AS total_entradas, "
             "SUM(CASE WHEN m.oper = 'SS' THEN m.quantidade ELSE 0 END) AS quantidade_saidas, "
             "SUM(CASE WHEN m.oper = 'EE' THEN m.quantidade ELSE 0 END) AS quantidade_entradas "
             "FROM mov_estoque m LEFT OUTER JOIN produtos p ON p.id_produto = m.id_produto ",
         .pecas = {kPeriodo,
                   "GROUP BY m.id_produto, p.codigo, p.descricao, p.unidade "
                   "ORDER BY p.descricao, m.id_produto"},
         .vazio = Fixo(nenhumaPeriodo),
         .somas = {{"lbTotalEntradas", "Valor Total de Entradas: ", "TOTAL_ENTRADAS"},
                   {"lbTotalSaidas", "Valor Total de Saídas: ", "TOTAL_SAIDAS"}}});
    // Sorted by supplier name and then by id, so suppliers of the same name are not interleaved;
    // within one supplier the entries run by date.
    l.push_back({.rotina = nome(me, "GeraMovEstoqueFornecedoresI"),
                 .layout = "frMovEstqFornecedoresI",
                 .pecas = {kPeriodo, "AND m.oper = 'EE' ",
                           "ORDER BY f.razao, m.id_fornecedor, m.data, m.id_mov_estoque"},
                 .vazio = Fixo(nenhumaPeriodo),
                 .somas = {{"lbTotal", "Valor Total de Entradas: "}}});
    l.push_back({.rotina = nome(me, "GeraMovEstoqueUmFornecedorI"),
                 .layout = "frMovEstqUmFornecedorI",
                 .pecas = {kPeriodo, kFornecedor, kPorData},
                 .vazio = Fixo("Nenhuma movimentação de estoque nesse período desse fornecedor."),
                 .linhas = {linhaFornecedor()},
                 .somas = {{"lbTotal", "Valor Total de Entradas desse Fornecedor: "}},
                 .filtro = R::Fornecedor});
    // Each entry's unit value counts once, whatever its size; one of quantity 0 counts as 0
    // rather than stopping the report on a division by zero.
    l.push_back(
        {.rotina = nome(me, "GeraProdutosUmFornecedor"),
         .layout = "frProdutosUmFornecedor",
         .consulta =
             "SELECT m.id_produto, p.codigo, p.descricao, p.unidade, "
             "SUM(m.quantidade) AS quantidade, "
             "AVG(CASE WHEN m.quantidade > 0 THEN m.valor / m.quantidade ELSE 0 END) "
             "AS custo_medio "
             "FROM mov_estoque m LEFT OUTER JOIN produtos p ON p.id_produto = m.id_produto ",
         .pecas = {kPeriodo, kFornecedor,
                   "GROUP BY m.id_produto, p.codigo, p.descricao, p.unidade "
                   "ORDER BY p.descricao, m.id_produto"},
         .vazio = Fixo("Nenhum produto comprado desse fornecedor nesse período."),
         .linhas = {linhaFornecedor()},
         .filtro = R::Fornecedor});

    // By product group.
    l.push_back({.rotina = nome(gp, "GeraMovEstoqueGruposProdutosI"),
                 .layout = "frMovEstoqueGruposProdutosI",
                 .pecas = {kPeriodo, kPorGrupo},
                 .vazio = Fixo(nenhumaPeriodo),
                 .somas = {entradas, saidas}});
    // The operation comes from the key and is inserted between the period and the order, so the
    // same entry serves both the entries and the exits report.
    l.push_back({.rotina = nome(gp, "GeraMovEstoqueGruposProdutosESI"),
                 .layout = "frMovEstoqueGruposProdutosESI",
                 .pecas = {kPeriodo, kPorGrupo},
                 .titulo = tituloGrupos,
                 .vazio = vazioGrupos,
                 .somas = {totalGeral},
                 .porOperacao = true});
    l.push_back({.rotina = nome(gp, "GeraMovEstoqueUmGrupoProdutosI"),
                 .layout = "frMovEstoqueUmGrupoProdutosI",
                 .pecas = {kPeriodo, kGrupo, kPorData},
                 .vazio = Fixo(nenhumaGrupo),
                 .linhas = {linhaGrupo("Grupo de Produtos: ")},
                 .somas = {entradasGrupo, saidasGrupo},
                 .filtro = R::Grupo});
    l.push_back({.rotina = nome(gp, "GeraMovEstoqueUmGrupoProdutosESI"),
                 .layout = "frMovEstoqueUmGrupoProdutosESI",
                 .pecas = {kPeriodo, kGrupo, kPorData},
                 .titulo = tituloUmGrupo,
                 .vazio = vazioUmGrupo,
                 .linhas = {linhaGrupo("Grupo de Produtos: ")},
                 .somas = {totalGeral},
                 .filtro = R::Grupo,
                 .porOperacao = true});
    // The rows are grouped by operation as well, so a product with both entries and exits gives
    // two rows. That is why the totals still select by OPER, this time over VALOR_TOTAL.
    l.push_back({.rotina = nome(gp, "GeraMovEstoqueGruposProdutosResumidoI"),
                 .layout = "frMovEstoqueGruposProdutosResumidoI",
                 .consulta = RESUMO_GRUPOS,
                 .pecas = {kPeriodo, kGrupoResumo},
                 .vazio = Fixo(nenhumaPeriodo),
                 .somas = {entradasResumo, saidasResumo}});
    l.push_back({.rotina = nome(gp, "GeraMovEstoqueGruposProdutosResumidoESI"),
                 .layout = "frMovEstoqueGruposProdutosResumidoESI",
                 .consulta = RESUMO_GRUPOS,
                 .pecas = {kPeriodo, kGrupoResumo},
                 .titulo = tituloGrupos,
                 .vazio = vazioGrupos,
                 .somas = {totalResumo},
                 .porOperacao = true});
    l.push_back(
        {.rotina = nome(gp, "GeraMovEstoqueUmGrupoProdutosResumidoI"),
         .layout = "frMovEstoqueUmGrupoProdutosResumidoI",
         .consulta = RESUMO_GRUPOS,
         .pecas = {kPeriodo, kGrupo, kGrupoResumo},
         .vazio = Fixo(nenhumaGrupo),
         .linhas = {linhaGrupo("Grupos de Produtos: ")},
         .somas = {{"lbTotalEntradas",
                    "Valor Total de Entradas desse Grupo de Produtos: ", "VALOR_TOTAL", "EE"},
                   {"lbTotalSaidas",
                    "Valor Total de Saídas desse Grupo de Produtos: ", "VALOR_TOTAL", "SS"}},
         .filtro = R::Grupo});
    // With an entries key the pieces become period, group, entries filter, then the grouping tail,
    // so the operation restricts movements before they are summed and totalResumo can add what
    // remains.
    l.push_back({.rotina = nome(gp, "GeraMovEstoqueUmGrupoProdutosResumidoESI"),
                 .layout = "frMovEstoqueUmGrupoProdutosResumidoESI",
                 .consulta = RESUMO_GRUPOS,
                 .pecas = {kPeriodo, kGrupo, kGrupoResumo},
                 .titulo = tituloUmGrupo,
                 .vazio = vazioUmGrupo,
                 .linhas = {linhaGrupo("Grupo de Produtos: ")},
                 .somas = {totalResumo},
                 .filtro = R::Grupo,
                 .porOperacao = true});

    // By document, whatever the date.
    const Texto vazioDocumento = Fixo("Nenhuma movimentação de estoque com esse documento.");
    // Has no period, so its first piece supplies the WHERE itself and periodo is false; otherwise
    // the declaration would carry two dates that the query has no placeholders for.
    l.push_back({.rotina = nome(dc, "GeraMovEstoqueDocumentoI"),
                 .layout = "frMovEstoqueDocumentoI",
                 .pecas = {"WHERE m.documento = :documento ", kPorData},
                 .vazio = vazioDocumento,
                 .linhas = {linhaDocumento()},
                 .somas = {{"lbTotalEntradas", "Valor Total de Entradas:  ", "VALOR", "EE"},
                           {"lbTotalSaidas", "Valor Total de Saídas:  ", "VALOR", "SS"}},
                 .filtro = R::Documento,
                 .periodo = false});
    // The operation filter also works here: it goes between the document condition and the order.
    // The empty message stays the same for both operations, while the title follows the key.
    l.push_back({.rotina = nome(dc, "GeraMovEstoqueDocumentoESI"),
                 .layout = "frMovEstoqueDocumentoESI",
                 .pecas = {"WHERE m.documento = :documento ", kPorData},
                 .titulo = porOperacao(
                     "Relatório de Movimentações de Estoque de um Documento(Somente Entradas)",
                     "Relatório de Movimentações de Estoque de um Documento(Somente Saídas)"),
                 .vazio = vazioDocumento,
                 .linhas = {linhaDocumento()},
                 .somas = {totalGeral},
                 .filtro = R::Documento,
                 .periodo = false,
                 .porOperacao = true});
    return l;
}

// Defines the column layouts under the names by which they are registered. The widths of each set
// add up to 190: MovEstoqueOper is 24+57+11+13+20+18+22+25. When widening a column, take the same
// amount from another one.
void registraColunas() {
    using report::registerColumnSet;
    const auto codigo = [](double w) { return coluna("Cód.Produto", "CODIGO", w, true); };
    const auto descricao = [](double w) { return coluna("Descrição do Produto", "DESCRICAO", w); };
    const auto unidade = [] { return coluna("Unid.", "UNIDADE", 11); };
    const auto oper = [] { return coluna("Oper.", "OPERACAOEXTENSO", 13); };
    const auto documento = [] { return coluna("Documento", "DOCUMENTO", 20); };
    const auto data = [] { return coluna("Data", "DATA", 18, false, "dd/mm/yyyy"); };
    // The field is a parameter so that the summaries can show QUANTIDADE_TOTAL under the same
    // heading and width; valor does the same with VALOR_TOTAL.
    const auto quantidade = [](const char* campo = "QUANTIDADE") {
        return coluna("Quantidade", campo, 22, true);
    };
    const auto valor = [](const char* campo = "VALOR") {
        return coluna("Valor Total", campo, 25, true, "%2.2m");
    };
    const auto unitario = [] {
        return coluna("Valor Unitário", "VALORUNITARIO", 25, true, "%2.2m");
    };
    registerColumnSet(
        QStringLiteral("MovEstoqueOper"),
        {codigo(24), descricao(57), unidade(), oper(), documento(), data(), quantidade(), valor()});
    // Leaves out the operation column, and the description takes over its 13: 57 becomes 70. The
    // document and summary pairs below trade widths the same way, 77 to 90 and 95 to 108.
    registerColumnSet(QStringLiteral("MovEstoque"), {codigo(24), descricao(70), unidade(),
                                                     documento(), data(), quantidade(), valor()});
    registerColumnSet(
        QStringLiteral("MovEstoqueDocumentoOper"),
        {codigo(24), descricao(77), unidade(), oper(), data(), quantidade(), valor()});
    registerColumnSet(QStringLiteral("MovEstoqueDocumento"),
                      {codigo(24), descricao(90), unidade(), data(), quantidade(), valor()});
    registerColumnSet(
        QStringLiteral("MovEstoqueProdutoS"),
        {coluna("Data", "DATA", 25, false, "dd/mm/yyyy"), coluna("Documento", "DOCUMENTO", 60),
         coluna("Quantidade", "QUANTIDADE", 35, true),
         coluna("Valor Unitário", "VALORUNITARIO", 35, true, "%2.2m"),
         coluna("Valor Total", "VALOR", 35, true, "%2.2m")});
    registerColumnSet(
        QStringLiteral("MovEstoqueProdutoE"),
        {data(), documento(), coluna("Cód.Fornec.", "CODIGO_FORNECEDOR", 22, true),
         coluna("R.Social/Nome do Fornecedor", "RAZAO", 58), quantidade(), unitario(), valor()});
    registerColumnSet(
        QStringLiteral("MovEstoqueGeralProduto"),
        {data(), coluna("Documento", "DOCUMENTO", 50), coluna("Operação", "OPERACAOEXTENSO", 30),
         coluna("Quantidade", "QUANTIDADE", 32, true),
         coluna("Valor Unitário", "VALORUNITARIO", 30, true, "%2.2m"),
         coluna("Valor Total", "VALOR", 30, true, "%2.2m")});
    registerColumnSet(QStringLiteral("MovEstqResumido"),
                      {codigo(24), descricao(67), unidade(),
                       coluna("Q.Entradas", "QUANTIDADE_ENTRADAS", 20, true),
                       coluna("Q.Saídas", "QUANTIDADE_SAIDAS", 20, true),
                       coluna("V.Entradas", "TOTAL_ENTRADAS", 24, true, "%2.2m"),
                       coluna("V.Saídas", "TOTAL_SAIDAS", 24, true, "%2.2m")});
    registerColumnSet(QStringLiteral("ProdutosUmFornecedor"),
                      {codigo(26), descricao(101), unidade(), quantidade(),
                       coluna("Custo Médio", "CUSTO_MEDIO", 30, true, "%2.2m")});
    registerColumnSet(QStringLiteral("MovEstoqueResumoOper"),
                      {codigo(24), descricao(95), unidade(), oper(), quantidade("QUANTIDADE_TOTAL"),
                       valor("VALOR_TOTAL")});
    registerColumnSet(QStringLiteral("MovEstoqueResumo"),
                      {codigo(24), descricao(108), unidade(), quantidade("QUANTIDADE_TOTAL"),
                       valor("VALOR_TOTAL")});
    // The supplier column is an expression joining two fields rather than one field name. Its
    // dataset name has to stay equal to the one GeraUltimasEntradas binds, or the expression would
    // refer to a dataset the report does not have.
    registerColumnSet(QStringLiteral("UltimasEntradas"),
                      {data(),
                       coluna("Fornecedor",
                              "[frxDBUltimasEntradas.\"CODIGO_FORNECEDOR\"] / "
                              "[frxDBUltimasEntradas.\"RAZAO_FORNECEDOR\"]",
                              80),
                       coluna("Quantidade", "QUANTIDADE", 22, true),
                       coluna("Valor Unitário", "VALOR_UNITARIO", 25, true),
                       coluna("Valor Total", "VALOR", 25, true, "%2.2m"), documento()});
}

// The rows as the last-entries screen shows them, in the order its grid sorted them; the
// screen's dataset is neither opened nor closed here.
void GeraUltimasEntradas(const TfUltimasEntradas& tela) {
    // Runs no query of its own: the product line is read from the screen's label and the rows from
    // its dataset. The source object is bound by address, so it has to stay alive until Mostra
    // returns.
    report::Report r = report::Report::load(QStringLiteral("frUltimasEntradas"));
    r.setText(QStringLiteral("lbProduto"), tela.lbProduto->text());
    report::DataSetSource fonte(*DmMovEstoque().cdsUltimasEntradas);
    r.bind(QStringLiteral("frxDBUltimasEntradas"), &fonte);
    relatorio::Mostra(r);
}

}  // namespace

// Column sets are registered first, then the routines. A report of fixed rows gets one ready
// declaration, while one that depends on the operation gets a function that builds its declaration
// at each run.
void RegistraRelatoriosMovEstoque() {
    registraColunas();
    for (const Relatorio& r : relatorios()) {
        if (!r.porOperacao) {
            relatorio::Registra(declaracao(r, std::nullopt));
            continue;
        }
        // The entries-or-exits key passes itself ("MovEstoqueEI" for entries, any other for
        // exits); the others pass their operation.
        relatorio::RegistraRotina(
            QLatin1String(r.rotina), [r](const Parametros& p, const Argumentos& a) {
                // Works on a copy because the arguments arrive as const. The Relatorio is captured
                // by value for a similar reason: the list it came from no longer exists when the
                // routine runs.
                Argumentos chave = a;
                if (!chave.operacao)
                    chave.operacao = a.chave == QLatin1String("MovEstoqueEI") ? Operacao::Entradas
                                                                              : Operacao::Saidas;
                // The same operation goes in twice, to declaracao for the SQL filter and inside
                // chave for the texts. Passing the untouched arguments could print the entries
                // title over rows of exits.
                relatorio::Gera(declaracao(r, chave.operacao), p, chave);
            });
    }
    // The group and document routines need nothing made around the dialog's use.
    for (const char* forma :
         {"RelatoriosMovEstoqueGruposProdutos", "RelatoriosMovEstoqueDocumento"})
        RegistraFormularioTransitorio(QLatin1String(forma), {});
    // Assigns the print function to the screen's hook, so the screen needs no knowledge of this
    // report; until this line runs, the hook is not set from here.
    TfUltimasEntradas::imprime() = GeraUltimasEntradas;
}
