// The sales-quote lists over a period of the issue or validity date, for everyone or one
// customer.
#include "reports/road/Relatorio.h"
#include "reports/sales_stock/uRelatoriosOrcamentosVendas.h"

using relatorio::Argumentos;
using relatorio::Declaracao;
using relatorio::Fonte;
using relatorio::OrdenadoPor;

namespace {

QString S(const char* t) {
    return QString::fromUtf8(t);
}

// A text per date column: the issue date's, or the validity date's.
relatorio::Texto PorData(const char* data, const char* validade) {
    // Both texts are converted once, when the declaration is built, and the choice is made at each
    // run, since the user picks the date column anew each time. Any order other than Validade gets
    // the issue date's text.
    return [d = S(data), v = S(validade)](const Argumentos& a) {
        return a.ordenadoPor == OrdenadoPor::Validade ? v : d;
    };
}
// A text per situation letter ("A" open, "C" cancelled) and date column.
relatorio::Texto PorSituacao(const char* aData, const char* aValidade, const char* cData,
                             const char* cValidade) {
    // Chooses in two steps, the situation first and then the date column: situation 'C' ordered by
    // validity gives cValidade, and 'A' ordered by issue date gives aData.
    return [a = PorData(aData, aValidade), c = PorData(cData, cValidade)](const Argumentos& x) {
        // Any letter other than 'C' takes the open quotes' text, so a further situation would need
        // its own branch here and in PorLetra.
        return x.situacao == 'C' ? c(x) : a(x);
    };
}
// The same choice for texts that do not mention the date column, such as total labels and empty
// messages.
relatorio::Texto PorLetra(const char* aberto, const char* cancelado) {
    return [a = S(aberto), c = S(cancelado)](const Argumentos& x) {
        return x.situacao == 'C' ? c : a;
    };
}

// Selects the situation twice: the letter, which the totals need to tell the rows apart, and the
// words to print. The words are padded to the 12 characters of "Transf.Venda", so all three have
// equal length. A letter outside A, C and T gives null words.
const char* const kTodos =
    "SELECT o.codigo, o.data, o.validade, o.total, o.situacao, c.codigo AS codcli, c.nome, "
    "CASE o.situacao WHEN 'A' THEN 'Em Aberto   ' WHEN 'C' THEN 'Cancelado   ' "
    "WHEN 'T' THEN 'Transf.Venda' END AS situacao_extenso "
    "FROM orcamentos_vendas o LEFT JOIN clientes c ON c.id_cliente = o.id_cliente ";
// Leaves the situation out of the columns, since the lists that use it filter by one letter and
// name it in the title.
const char* const kAbertosCancelados =
    "SELECT o.codigo, o.data, o.validade, o.total, c.codigo AS codcli, c.nome "
    "FROM orcamentos_vendas o LEFT JOIN clientes c ON c.id_cliente = o.id_cliente ";
// Adds the code of the sale that the quote became. The outer join keeps a quote whose sale is not
// found, with a null codigo_venda.
const char* const kTransformados =
    "SELECT o.codigo, o.data, o.validade, o.total, c.codigo AS codcli, c.nome, "
    "v.codigo AS codigo_venda FROM orcamentos_vendas o "
    "LEFT JOIN clientes c ON c.id_cliente = o.id_cliente "
    "LEFT JOIN vendas v ON v.id_venda = o.id_venda ";

// %O marks the place of the chosen date column. It stands here and in kOrdem, so the period and
// the sort follow the same date. Both ends of the period are included. The closing blank separates
// this piece from the next one.
const char* const kPeriodo = "WHERE o.%O BETWEEN :datainicial AND :datafinal ";
// The quote's code settles the order among quotes of the same date, so a list prints the same way
// each time.
const char* const kOrdem = "ORDER BY o.%O, o.codigo";

// The three sums of the all-quotes lists, by situation.
std::vector<relatorio::Total> TotaisPorSituacao() {
    // Makes one sum over TOTAL limited to rows whose SITUACAO is the given letter, taken with
    // factor 1. With open quotes of 100 and 50 and a cancelled one of 30, the three sums are 150,
    // 30 and 0.
    const auto t = [](const char* memo, const char* rotulo, char letra) {
        return relatorio::Total{.memo = memo,
                                .rotulo = relatorio::Fixo(rotulo),
                                .campo = "TOTAL",
                                .campoLetra = "SITUACAO",
                                .termos = {{letra, 1}}};
    };
    return {t("lbTotalA", "Valor Total de Orçamentos de Vendas em Aberto:", 'A'),
            t("lbTotalC", "Valor Total de Orçamentos de Vendas Cancelados:", 'C'),
            t("lbTotalT", "Valor Total de Orçamentos de Vendas Transformados em Vendas:", 'T')};
}
// Needs no letter test, unlike the sums above: the statement already holds a single situation, so
// the whole column is added and just the label follows the letter.
relatorio::Total TotalAbertosCancelados() {
    return {.memo = "lbTotal",
            .rotulo = PorLetra("Valor Total de Orçamentos de Vendas em Aberto:",
                               "Valor Total de Orçamentos de Vendas Cancelados:"),
            .campo = "TOTAL"};
}

// The names must match the parameters in kPeriodo, which all six statements contain.
const std::vector<relatorio::Parametro> kDatas = {{"datainicial", Fonte::DataInicial},
                                                  {"datafinal", Fonte::DataFinal}};
// Takes the list by value and returns the longer copy, so kDatas stays as it is for the other
// declarations. Calls can be nested to add two parameters, as the one-customer list of open or
// cancelled quotes does.
std::vector<relatorio::Parametro> mais(std::vector<relatorio::Parametro> p,
                                       relatorio::Parametro extra) {
    p.push_back(extra);
    return p;
}
// Printed under the title of the one-customer lists: code 15 and name Padaria give "Cliente:
// 15/Padaria".
const relatorio::Linha kLinhaCliente{"lbCliente", [](const relatorio::Parametros& p) -> QString {
                                         return QStringLiteral("Cliente: ") + p.codigo +
                                                QLatin1Char('/') + p.nome;
                                     }};

// Six reports from three statements, each statement used once for all customers and once for one.
// In each entry the pieces go period, further conditions, order, and the parameters must cover the
// names those pieces use.
std::vector<Declaracao> Declaracoes() {
    // Bound to the same choice that PorSituacao and PorLetra read, so the rows agree with the
    // title, the empty message and the total's label.
    const relatorio::Parametro situacao{"situacao", Fonte::Situacao};
    // Goes with the ":id_cliente" condition; the lists that use it also print kLinhaCliente, so
    // the reader sees whose quotes they are.
    const relatorio::Parametro cliente{"id_cliente", Fonte::IdCliente};
    return {
        {.rotina = "TfRelatoriosOrcamentosVendas.GeraOrcamentosVendasI",
         .layout = "frOrcamentosVendasI",
         .dataset = "frxDBOrcamentosVendasI",
         .consulta = kTodos,
         .pecas = {kPeriodo, kOrdem},
         .parametros = kDatas,
         .titulo = PorData("Relatório de Orçamentos de Vendas I (Ordenado/Filtrado por Data de "
                           "Emissão)",
                           "Relatório de Orçamentos de Vendas I (Ordenado/Filtrado por Data de "
                           "Validade)"),
         .vazio = relatorio::Fixo("Nenhum orçamento de venda foi encontrado nesse período."),
         .totais = TotaisPorSituacao()},
        {.rotina = "TfRelatoriosOrcamentosVendas.GeraOrcamentosVendasACI",
         .layout = "frOrcamentosVendasACI",
         .dataset = "frxDBOrcamentosVendasACI",
         .consulta = kAbertosCancelados,
         .pecas = {kPeriodo, "AND o.situacao = :situacao ", kOrdem},
         .parametros = mais(kDatas, situacao),
         .titulo = PorSituacao("Relatório de Orçamentos de Vendas em Aberto I (Ordenado/Filtrado "
                               "por Data de Emissão)",
                               "Relatório de Orçamentos de Vendas em Aberto I (Ordenado/Filtrado "
                               "por Data de Validade)",
                               "Relatório de Orçamentos de Vendas Cancelados I (Ordenado/Filtrado "
                               "por Data de Emissão)",
                               "Relatório de Orçamentos de Vendas Cancelados I (Ordenado/Filtrado "
                               "por Data de Validade)"),
         .vazio = PorLetra("Nenhum orçamento de venda em aberto foi encontrado nesse período.",
                           "Nenhum orçamento de venda cancelado foi encontrado nesse período."),
         .totais = {TotalAbertosCancelados()}},
        {.rotina = "TfRelatoriosOrcamentosVendas.GeraOrcamentosVendasTI",
         .layout = "frOrcamentosVendasTI",
         .dataset = "frxDBOrcamentosVendasTI",
         .consulta = kTransformados,
         .pecas = {kPeriodo, "AND o.situacao = 'T' ", kOrdem},
         .parametros = kDatas,
         .titulo = PorData("Relatório de Orçamentos de Vendas Transformados em Vendas I "
                           "(Ord./Filtrado por D.Emissão)",
                           "Relatório de Orçamentos de Vendas Transformados em Vendas I "
                           "(Ord./Filtrado por D.Validade)"),
         .vazio = relatorio::Fixo("Nenhum orçamento de venda transformado em venda foi "
                                  "encontrado nesse período.")},
        {.rotina = "TfRelatoriosOrcamentosVendas.GeraOrcamentosVendasUmCliente",
         .layout = "frOrcamentosVendasUmCliente",
         .dataset = "frxDBOrcamentosVendasUmCliente",
         .consulta = kTodos,
         .pecas = {kPeriodo, "AND o.id_cliente = :id_cliente ", kOrdem},
         .parametros = mais(kDatas, cliente),
         .titulo = PorData("Relatório de Orçamentos de Vendas de um Cliente(Ordenado/Filtrado "
                           "por Data de Emissão)",
                           "Relatório de Orçamentos de Vendas de um Cliente(Ordenado/Filtrado "
                           "por Data de Validade)"),
         .linhas = {kLinhaCliente},
         .vazio = relatorio::Fixo(
             "Nenhum orçamento de venda foi encontrado nesse período desse cliente."),
         .totais = TotaisPorSituacao()},
        {.rotina = "TfRelatoriosOrcamentosVendas.GeraOrcamentosVendasUmClienteAC",
         .layout = "frOrcamentosVendasUmClienteAC",
         .dataset = "frxDBOrcamentosVendasUmClienteAC",
         .consulta = kAbertosCancelados,
         .pecas = {kPeriodo, "AND o.id_cliente = :id_cliente AND o.situacao = :situacao ", kOrdem},
         .parametros = mais(mais(kDatas, cliente), situacao),
         .titulo = PorSituacao("Orçamentos de Vendas em Aberto de um Cliente(Ordenado/Filtrado "
                               "por Data de Emissão)",
                               "Orçamentos de Vendas em Aberto de um Cliente(Ordenado/Filtrado "
                               "por Data de Validade)",
                               "Orçamentos de Vendas Cancelados de um Cliente(Ordenado/Filtrado "
                               "por Data de Emissão)",
                               "Orçamentos de Vendas Cancelados de um Cliente(Ordenado/Filtrado "
                               "por Data de Validade)"),
         .linhas = {kLinhaCliente},
         .vazio = PorLetra("Nenhum orçamento de venda em aberto foi encontrado nesse período "
                           "com esse cliente.",
                           "Nenhum orçamento de venda cancelado foi encontrado nesse período com "
                           "esse cliente."),
         .totais = {TotalAbertosCancelados()}},
        {.rotina = "TfRelatoriosOrcamentosVendas.GeraOrcamentosVendasUmClienteT",
         .layout = "frOrcamentosVendasUmClienteT",
         .dataset = "frxDBOrcamentosVendasUmClienteT",
         .consulta = kTransformados,
         .pecas = {kPeriodo, "AND o.id_cliente = :id_cliente AND o.situacao = 'T' ", kOrdem},
         .parametros = mais(kDatas, cliente),
         .titulo = PorData("Orçamentos de Vendas Transformados em Vendas de um Cliente(Ord./"
                           "Filtrado por D.Emissão)",
                           "Orçamentos de Vendas Transformados em Vendas de um Cliente(Ord./"
                           "Filtrado por D.Validade)"),
         .linhas = {kLinhaCliente},
         .vazio = relatorio::Fixo("Nenhum orçamento de venda transformado em venda foi "
                                  "encontrado nesse período com esse cliente.")},
    };
}

}  // namespace

// The declarations use kDatas and kLinhaCliente, which are built at program start, so this must
// run after static initialisation and not from another file's static object. The statement and
// name pointers are to literals and remain valid after the temporary list is gone.
void RegistraRelatoriosOrcamentosVendas() {
    for (const Declaracao& d : Declaracoes()) relatorio::Registra(d);
}
