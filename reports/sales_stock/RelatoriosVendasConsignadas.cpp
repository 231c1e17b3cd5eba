// The consignment lists: everyone's, one customer's and one seller's, all, turned into a sale,
// open or cancelled, by date or deadline; and the products left in open consignments, line by
// line or one row per product, built in memory.
#include <QElapsedTimer>
#include <QHash>

#include "core/LimiteValor.h"
#include "core/RelatoriosCabecalho.h"
#include "core/ambiente/Decimais.h"
#include "core/uMensagem.h"
#include "platform/db/DataSet.h"
#include "platform/report/Format.h"
#include "reports/road/Relatorio.h"
#include "reports/sales_stock/uRelatoriosVendasConsignadas.h"

using db::Currency;
using relatorio::Argumentos;
using relatorio::Declaracao;
using relatorio::Fonte;
using T = db::Value::Type;

namespace {

// Accented literals have to pass through here: the source bytes are UTF-8, and QLatin1String would
// turn the two bytes of an "é" into two characters. Plain ASCII names further down use
// QLatin1String directly.
QString S(const char* t) {
    return QString::fromUtf8(t);
}

// The order of the values matters: lista uses int(e) as the index into rotinas, so a new scope
// needs an entry at the same position there.
enum class Escopo { Todos, Cliente, Vendedor };
// Also an index: int(t) picks from both tipos and layouts in lista, so the three must stay in the
// same order.
enum class Tipo { Todas, Transformadas, AbertasCanceladas };

// The three situation texts are padded to the same 12 characters. The CASE has no ELSE, so another
// letter would give a null text. The left join keeps a consignment whose customer isn't found. The
// query stops before WHERE, and its trailing space separates it from the piece that periodo
// supplies.
const char* const kTodas =
    "SELECT v.codigo, v.data, v.prazo, v.total, v.situacao, CASE v.situacao "
    "WHEN 'T' THEN 'TRANSF.VENDA' WHEN 'A' THEN 'EM ABERTO   ' WHEN 'C' THEN 'CANCELADA   ' "
    "END AS situacao_extenso, c.codigo AS codigo_cliente, c.nome AS nome_cliente "
    "FROM vendas_consignadas v LEFT JOIN clientes c ON c.id_cliente = v.id_cliente ";
// Nothing here restricts the rows to situation 'T'; lista adds that as a piece. codigo_venda comes
// through a left join, so it is null when the linked sale isn't found.
const char* const kTransformadas =
    "SELECT v.codigo, v.data, v.prazo, v.total, c.codigo AS codigo_cliente, "
    "c.nome AS nome_cliente, ve.codigo AS codigo_venda FROM vendas_consignadas v "
    "LEFT JOIN clientes c ON c.id_cliente = v.id_cliente "
    "LEFT JOIN vendas ve ON ve.id_venda = v.id_venda ";
// Leaves out the situation column because one run lists a single situation, open or cancelled,
// chosen through the :situacao parameter.
const char* const kAbertasCanceladas =
    "SELECT v.codigo, v.data, v.prazo, v.total, c.codigo AS codigo_cliente, "
    "c.nome AS nome_cliente FROM vendas_consignadas v "
    "LEFT JOIN clientes c ON c.id_cliente = v.id_cliente ";

// Opens the WHERE clause, so it must be the first piece after the query and every later condition
// starts with AND. BETWEEN includes both end dates, and a row with a null in the chosen column
// never matches.
const char* periodo(bool prazo) {
    return prazo ? "WHERE v.prazo BETWEEN :data_inicial AND :data_final "
                 : "WHERE v.data BETWEEN :data_inicial AND :data_final ";
}
// The id after the date gives consignments of the same day a fixed order, the one they'd otherwise
// lack. It goes last among the pieces.
const char* ordem(bool prazo) {
    return prazo ? "ORDER BY v.prazo, v.id_venda_consignada"
                 : "ORDER BY v.data, v.id_venda_consignada";
}

// The names must match the placeholders in the pieces: the two dates for periodo, the id for the
// scope's condition and situacao for ":situacao". A parameter is added just where the caller also
// adds its condition, so the two have to change together.
std::vector<relatorio::Parametro> parametros(Escopo e, bool situacao) {
    std::vector<relatorio::Parametro> p = {{"data_inicial", Fonte::DataInicial},
                                           {"data_final", Fonte::DataFinal}};
    if (e == Escopo::Cliente) p.push_back({"id_cliente", Fonte::IdCliente});
    if (e == Escopo::Vendedor) p.push_back({"id_vendedor", Fonte::IdVendedor});
    if (situacao) p.push_back({"situacao", Fonte::Situacao});
    return p;
}

relatorio::Linha linhaPessoa(Escopo e, bool colado = false) {
    if (e == Escopo::Cliente)
        return relatorio::LinhaPessoa("lbCliente", colado ? "Cliente:" : "Cliente: ");
    return relatorio::LinhaPessoa("lbVendedor", colado ? "Vendedor:" : "Vendedor: ");
}

// One list: its routine, layout, title and empty message follow from scope, kind and column.
Declaracao lista(Escopo e, Tipo t, bool prazo) {
    // Indexed by Escopo. These are prefixes: the suffix built below completes the routine's name.
    static const char* const rotinas[] = {"TfRelatoriosVendasConsignadas.GeraVendasConsignadas",
                                          "TfRelatoriosVendasConsignadasCliente.GeraVCUmCliente",
                                          "TfRelatoriosVendasConsignadasVendedor.GeraVCUmVendedor"};
    static const char* const tipos[] = {"", "T", "AC"};
    const QString coluna = QLatin1String(prazo ? "Prazo" : "Data");
    const QString sufixo = QLatin1String(tipos[int(t)]) + coluna + QLatin1Char('I');
    const bool cliente = e == Escopo::Cliente;
    static const char* const layouts[] = {"frVendasConsignadasI", "frVendasConsignadasTI",
                                          "frVendasConsignadasACI"};
    // The customer's lists have layouts of their own, such as frVCUmClienteACI, while the seller's
    // lists share the general ones. The column doesn't enter the name, so the date and the
    // deadline versions print on the same layout.
    const QString layout = cliente ? QString(QLatin1String("frVCUmCliente") +
                                             QLatin1String(tipos[int(t)]) + QLatin1Char('I'))
                                   : QString(QLatin1String(layouts[int(t)]));

    Declaracao d{};
    // The declaration holds plain character pointers, and these names are built in temporary
    // strings, so each goes through Guarda instead of being pointed at directly.
    d.rotina = relatorio::Guarda(QLatin1String(rotinas[int(e)]) + sufixo);
    d.layout = relatorio::Guarda(layout);
    // mid(2) cuts the leading "fr": frVendasConsignadasTI gives frxDBVendasConsignadasTI. A layout
    // name without that two-letter prefix would lose real letters.
    d.dataset = relatorio::Guarda(QLatin1String("frxDB") + layout.mid(2));
    d.consulta = t == Tipo::Todas           ? kTodas
                 : t == Tipo::Transformadas ? kTransformadas
                                            : kAbertasCanceladas;
    // The order of the pieces is the order of the SQL: period, person, situation, then ORDER BY.
    d.pecas = {periodo(prazo)};
    if (e == Escopo::Cliente) d.pecas.push_back("AND v.id_cliente = :id_cliente ");
    if (e == Escopo::Vendedor) d.pecas.push_back("AND v.id_vendedor = :id_vendedor ");
    if (t == Tipo::Transformadas) d.pecas.push_back("AND v.situacao = 'T' ");
    // Open and cancelled share this declaration, so the letter is a parameter here, whereas 'T'
    // above is written into the text.
    if (t == Tipo::AbertasCanceladas) d.pecas.push_back("AND v.situacao = :situacao ");
    d.pecas.push_back(ordem(prazo));
    // The flag repeats the condition under which the ":situacao" piece was added, keeping
    // placeholders and parameters in step.
    d.parametros = parametros(e, t == Tipo::AbertasCanceladas);
    if (e != Escopo::Todos) d.linhas = {linhaPessoa(e)};

    // Titles.
    const QString de = e == Escopo::Todos ? QString()
                       : cliente          ? QStringLiteral(" de um Cliente")
                                          : QStringLiteral(" de um Vendedor");
    const QString por = QStringLiteral("(Ordenado/Filtrado por ") + coluna + QLatin1Char(')');
    const QString relatorio = S("Relatório de ");
    const QString inicio = e == Escopo::Todos ? relatorio : QString();
    switch (t) {
        case Tipo::Todas:
            // The texts are built once at registration and captured by value, as the lambda
            // outlives this call. The QString(...) around the sum makes the capture a finished
            // string even if Qt's string builder is on, where a bare sum would still refer to
            // temporaries.
            d.titulo = [x = QString(relatorio + QStringLiteral("Vendas Consignadas") + de +
                                    QLatin1Char(' ') + por)](const Argumentos&) { return x; };
            break;
        case Tipo::Transformadas:
            d.titulo =
                [x = QString(inicio + QStringLiteral("Vendas Consignadas Transformadas em Vendas") +
                             de + QLatin1Char(' ') + por)](const Argumentos&) { return x; };
            break;
        case Tipo::AbertasCanceladas:
            // Both titles are prepared because the situation isn't known until the report runs:
            // 'C' takes the cancelled one, any other letter the open one.
            d.titulo =
                [a = QString(inicio + QStringLiteral("Vendas Consignadas em Aberto") + de + por),
                 c = QString(inicio + QStringLiteral("Vendas Consignadas Canceladas") + de + por)](
                    const Argumentos& x) { return x.situacao == 'C' ? c : a; };
            break;
    }

    // Empty messages, verbatim per scope.
    const QString quem = e == Escopo::Todos ? QString()
                         : cliente          ? QStringLiteral(" para esse cliente")
                                            : QStringLiteral(" feita por esse vendedor");
    const QString nesse = S(" nesse período") + quem + QLatin1Char('.');
    switch (t) {
        case Tipo::Todas:
            d.vazio = [x = QString(S("Nenhuma venda consignada") + nesse)](const Argumentos&) {
                return x;
            };
            break;
        case Tipo::Transformadas:
            d.vazio = [x = QString(S("Nenhuma venda consignada transformada em venda") + nesse)](
                          const Argumentos&) { return x; };
            break;
        case Tipo::AbertasCanceladas: {
            // Written out whole instead of being joined from nesse, since the wording differs by
            // scope and, for the seller, by column too. The open message below does use nesse.
            const QString cancelada =
                e == Escopo::Todos ? S("Nenhuma venda consignada cancelada nesse período.")
                : cliente ? S("Nenhuma venda consignada cancelada período para esse cliente.")
                : prazo ? S("Nenhuma venda consignada cancelada período feita para esse vendedor.")
                        : S("Nenhuma venda consignada cancelada período feita por esse vendedor.");
            d.vazio = [a = QString(S("Nenhuma venda consignada em aberto") + nesse), cancelada](
                          const Argumentos& x) { return x.situacao == 'C' ? cancelada : a; };
            break;
        }
    }

    // Just this kind mixes the three situations in one list, so it alone splits the total by
    // letter; the other kinds get no totals here.
    if (t == Tipo::Todas) {
        // Each total takes the TOTAL field and tells rows apart by the letter in SITUACAO, which
        // is why kTodas selects v.situacao beside its written-out text.
        const auto soma = [](const char* memo, const char* rotulo, char letra) {
            return relatorio::Total{.memo = memo,
                                    .rotulo = relatorio::Fixo(rotulo),
                                    .campo = "TOTAL",
                                    .campoLetra = "SITUACAO",
                                    .termos = {{letra, 1}}};
        };
        d.totais = {
            soma("lbTotalAbertas", "Valor Total de Vendas Consignadas em Aberto: ", 'A'),
            soma("lbTotalCanceladas", "Valor Total de Vendas Consignadas Canceladas: ", 'C'),
            soma("lbTotalTransformadas",
                 "Valor Total de Vendas Consignadas Transformadas em Vendas: ", 'T')};
    }
    return d;
}

// The products left in open consignments: a row per line in the order read (consignments by
// date or deadline, each one's lines as entered), or one row per product code in the order each
// first appears, with the summed quantity and total and their average unit value.
void produtos(relatorio::Execucao& e, bool resumo, bool cliente) {
    // A reference to the rows the query has read; they stay as they are, and what gets printed is
    // the separate table built next.
    const db::DataSet& ds = e.dados;
    auto linhas = std::make_shared<db::DataSet>();
    linhas->addField(QStringLiteral("CODIGO_PRODUTO"), T::Text);
    linhas->addField(QStringLiteral("DESCRICAO_PRODUTO"), T::Text);
    linhas->addField(QStringLiteral("UNIDADE"), T::Text);
    linhas->addField(QStringLiteral("CODIGO_VENDA_CONSIGNADA"), T::Int);
    linhas->addField(QStringLiteral("DATA"), T::Date);
    linhas->addField(QStringLiteral("PRAZO"), T::Date);
    // The number of decimals shown for quantities comes from the settings, so it is read at each
    // run.
    linhas->addField(QStringLiteral("QUANTIDADE"), T::Currency).displayFormat =
        AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat;
    linhas->addField(QStringLiteral("VALOR_UNITARIO"), T::Currency).currency = true;
    linhas->addField(QStringLiteral("VALOR_TOTAL"), T::Currency).currency = true;
    linhas->addField(QStringLiteral("VALOR_UNITARIO_MEDIO"), T::Currency).currency = true;
    linhas->createDataSet();
    // Column positions are looked up once, before the loop, so that no row has to search by name.
    const auto col = [&ds](const char* nome) { return ds.indexOf(QLatin1String(nome)); };
    const int item = col("ID_ITEM_VENDA_CONSIGNADA"), codigo = col("CODIGO_PRODUTO"),
              descricao = col("DESCRICAO"), unidade = col("UNIDADE"), consignada = col("CODIGO"),
              data = col("DATA"), prazo = col("PRAZO"), quantidade = col("QUANTIDADE"),
              unitario = col("VALOR_UNITARIO"), total = col("VALOR_TOTAL");
    const int qtd = linhas->indexOf(QStringLiteral("QUANTIDADE")),
              valor = linhas->indexOf(QStringLiteral("VALOR_TOTAL"));
    // row is the product's position in linhas, and the two amounts are its running sums. Keeping
    // them here spares reading them back from the table.
    struct Soma {
        int row;
        Currency quantidade, total;
    };
    QHash<QString, Soma> porCodigo;
    QElapsedTimer pintado;
    pintado.start();
    const int n = ds.recordCount();
    for (int row = 0; row < n; ++row) {
        // The left join returns one row with null item columns for such a consignment. The item's
        // own id is tested because a line whose product isn't found still has one and must be
        // printed.
        if (ds.valueAt(row, item).isNull()) continue;  // an open consignment without lines
        const Currency q = ds.valueAt(row, quantidade).toCurrency(),
                       v = ds.valueAt(row, total).toCurrency();
        if (resumo) {
            // Lines are grouped by the product's code, not by its id or unit price, so one product
            // sold at several prices makes one row.
            const QString chave = ds.valueAt(row, codigo).toString();
            auto it = porCodigo.find(chave);
            if (it != porCodigo.end()) {
                it->quantidade += q;
                it->total += v;
                // The row is rewritten at each repeat, so it holds the sums so far. Two units for
                // 20,00 and then three for 36,00 leave 5 and 56,00, and the average worked out
                // later is 11,20.
                linhas->setMemoryValue(it->row, qtd, it->quantidade);
                linhas->setMemoryValue(it->row, valor, it->total);
                continue;
            }
            // This has to come before the append: recordCount() is then the position the new row
            // is about to take, 0 for the first product. After the append it would point one row
            // too far.
            porCodigo.insert(chave, {linhas->recordCount(), q, v});
        }
        // A summary row covers several consignments, so their code and dates stay null. Its
        // VALOR_UNITARIO is that of the product's first line; the average goes in its own column.
        linhas->appendInMemory(
            {{QStringLiteral("CODIGO_PRODUTO"), ds.valueAt(row, codigo)},
             {QStringLiteral("DESCRICAO_PRODUTO"), ds.valueAt(row, descricao)},
             {QStringLiteral("UNIDADE"), ds.valueAt(row, unidade)},
             {QStringLiteral("CODIGO_VENDA_CONSIGNADA"),
              resumo ? db::Value() : ds.valueAt(row, consignada)},
             {QStringLiteral("DATA"), resumo ? db::Value() : ds.valueAt(row, data)},
             {QStringLiteral("PRAZO"), resumo ? db::Value() : ds.valueAt(row, prazo)},
             {QStringLiteral("QUANTIDADE"), q},
             {QStringLiteral("VALOR_UNITARIO"), ds.valueAt(row, unitario)},
             {QStringLiteral("VALOR_TOTAL"), v}});
        // Refreshes the message at most about ten times a second, to keep drawing from slowing the
        // loop. espera may be null, so it is tested first. Skipped rows and repeated products in a
        // summary leave the loop before this point.
        if (e.espera && pintado.elapsed() >= 100) {
            e.espera->atualiza(QStringLiteral("Aguarde gerando relatório, produto %1 de %2")
                                   .arg(report::formatFixed(row + 1, 0, 0, true),
                                        report::formatFixed(n, 0, 0, true)));
            pintado.restart();
        }
    }
    if (resumo) {
        const int medio = linhas->indexOf(QStringLiteral("VALOR_UNITARIO_MEDIO"));
        // The hash has no useful order, but each sum carries its row, so the averages land in the
        // right place and the order of first appearance is kept. A zero quantity gives a zero
        // average instead of a division by zero.
        for (const Soma& s : std::as_const(porCodigo))
            linhas->setMemoryValue(
                s.row, medio,
                s.quantidade == Currency() ? Currency() : Currency::div(s.total, s.quantidade));
    }
    // Tested on the built table and not on the query: if the period has only open consignments
    // without lines, the query returns rows yet nothing is left to print.
    if (linhas->isEmpty())
        e.vazio = cliente ? S("Nenhum produto em consignação com esse cliente nesse período.")
                          : S("Nenhum produto em consignação nesse período.");
    e.impressos = std::move(linhas);
}

// Builds the version for one column. The column changes the filter, order and title but not the
// routine's name, which is why registration can offer both versions under one key.
Declaracao produtosConsignados(bool cliente, bool resumo, relatorio::DataPrazo coluna) {
    const bool prazo = coluna == relatorio::DataPrazo::Prazo;
    Declaracao d{};
    const QString rotina =
        QLatin1String(cliente ? "TfRelatoriosVendasConsignadasCliente.Gera"
                              : "TfRelatoriosVendasConsignadas.Gera") +
        QLatin1String(resumo ? "ResumoProdutosConsignados" : "ProdutosConsignados") +
        QLatin1String(cliente ? "UmClienteI" : "I");
    d.rotina = relatorio::Guarda(rotina);
    d.layout = resumo ? "frResumoProdutosConsignadosI" : "frProdutosConsignadosI";
    d.dataset = resumo ? "frxDBResumoProdutosConsignadosI" : "frxDBProdutosConsignadosI";
    // Static because none of the flags enter this text: it is built on the first call and shared
    // by all the declarations. The line's value is calculated in SQL by the expression from
    // core::ProdutoSql.
    static const char* const consulta = relatorio::Guarda(
        S("SELECT v.id_venda_consignada, v.codigo, v.data, v.prazo, i.id_item_venda_consignada, "
          "i.quantidade, i.valor_unitario, ") +
        core::ProdutoSql(S("i.quantidade"), S("i.valor_unitario")) +
        S(" AS valor_total, p.codigo AS codigo_produto, p.descricao, p.unidade FROM "
          "vendas_consignadas v LEFT JOIN itens_vendas_consignadas i ON i.id_venda_consignada = "
          "v.id_venda_consignada LEFT JOIN produtos p ON p.id_produto = i.id_produto "));
    d.consulta = consulta;
    d.pecas = {periodo(prazo), "AND v.situacao = 'A' "};
    if (cliente) d.pecas.push_back("AND v.id_cliente = :id_cliente ");
    // Ordering by item id last keeps a consignment's lines as entered. The summary depends on it
    // as well, since produtos creates its rows in the order they are read.
    d.pecas.push_back(prazo ? "ORDER BY v.prazo, v.id_venda_consignada, i.id_item_venda_consignada"
                            : "ORDER BY v.data, v.id_venda_consignada, i.id_item_venda_consignada");
    d.parametros = parametros(cliente ? Escopo::Cliente : Escopo::Todos, false);
    const QString titulo =
        S(resumo ? "Resumo de Produtos em Consignação" : "Produtos em Consignação") +
        QLatin1String(cliente ? " com um Cliente" : "") +
        QLatin1String(prazo ? " (Filtrado/Ordenado por Prazo)" : " (Filtrado/Ordenado por Data)");
    d.titulo = [titulo](const Argumentos&) { return titulo; };
    if (cliente) d.linhas = {linhaPessoa(Escopo::Cliente, true)};
    d.vazio =
        relatorio::Fixo(cliente ? "Nenhum produto em consignação com esse cliente nesse perído."
                                : "Nenhum produto em consignação nesse perído.");
    d.espera = "Aguarde gerando relatório...";
    // Replaces the query's rows with the table that produtos builds. The flags are captured by
    // value because the declaration outlives this call.
    d.aposAbrir = [resumo, cliente](relatorio::Execucao& e) { produtos(e, resumo, cliente); };
    return d;
}

}  // namespace

void RegistraRelatoriosVendasConsignadas() {
    // Three scopes, three kinds and two columns make 18 lists, each registered under a routine
    // name of its own.
    for (Escopo e : {Escopo::Todos, Escopo::Cliente, Escopo::Vendedor})
        for (Tipo t : {Tipo::Todas, Tipo::Transformadas, Tipo::AbertasCanceladas})
            for (bool prazo : {false, true}) relatorio::Registra(lista(e, t, prazo));
    // The products reports take the column from the key.
    for (bool cliente : {false, true})
        for (bool resumo : {false, true}) {
            // Both versions are built up front and copied into the lambda, so a run just picks
            // one.
            const Declaracao porData =
                                 produtosConsignados(cliente, resumo, relatorio::DataPrazo::Data),
                             porPrazo =
                                 produtosConsignados(cliente, resumo, relatorio::DataPrazo::Prazo);
            // The two versions have the same rotina, so either could supply the key. The four
            // combinations of customer and summary give four keys, and dataPrazo chooses the
            // column at run time; any value other than Prazo means the date.
            relatorio::RegistraRotina(
                QLatin1String(porData.rotina),
                [porData, porPrazo](const relatorio::Parametros& p, const Argumentos& a) {
                    relatorio::Gera(a.dataPrazo == relatorio::DataPrazo::Prazo ? porPrazo : porData,
                                    p, a);
                });
        }
    RegistraFormularioTransitorio(QStringLiteral("RelatoriosVendasConsignadas"),
                                  fRelatoriosVendasConsignadas);
    // The customer's and the seller's lists keep nothing between runs: their forms are the
    // declarations themselves.
    RegistraFormularioTransitorio(QStringLiteral("RelatoriosVendasConsignadasCliente"), {});
    RegistraFormularioTransitorio(QStringLiteral("RelatoriosVendasConsignadasVendedor"), {});
}
