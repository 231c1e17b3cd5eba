// The service-order quote lists over a period of the issue or validity date, for everyone or one
// customer.
#include "reports/road/Relatorio.h"
#include "reports/service_orders/uRelatoriosOrcamentosOS.h"
#include "service_orders/uDadosOrcamentosOS.h"

using relatorio::Argumentos;
using relatorio::Declaracao;
using relatorio::Fonte;
using relatorio::OrdenadoPor;

namespace {

// Decodes as UTF-8 because the titles carry accents such as "Orçamentos"; the source has to stay
// saved in UTF-8 for them to print right.
QString S(const char* t) {
    return QString::fromUtf8(t);
}

// A text per date column: the issue date's, or the validity date's.
relatorio::Texto PorData(const char* data, const char* validade) {
    // Both texts are decoded once and captured by value, so the returned function does not depend
    // on this call's arguments. An order other than Validade falls back to the issue-date text.
    return [d = S(data), v = S(validade)](const Argumentos& a) {
        return a.ordenadoPor == OrdenadoPor::Validade ? v : d;
    };
}
// A text per situation letter ("A" open, "C" cancelled) and date column.
relatorio::Texto PorSituacao(const char* aData, const char* aValidade, const char* cData,
                             const char* cValidade) {
    // Two choices are nested: the letter picks a pair, then PorData picks inside it. With situacao
    // 'C' and the order Validade the result is cValidade; with 'A' and the issue date it is aData.
    // A letter other than 'C' gets the open texts.
    return [a = PorData(aData, aValidade), c = PorData(cData, cValidade)](const Argumentos& x) {
        return x.situacao == 'C' ? c(x) : a(x);
    };
}
relatorio::Texto PorLetra(const char* aberto, const char* cancelado) {
    // Keeps the same fallback as PorSituacao, so a title and its empty message agree on which
    // letters read as open.
    return [a = S(aberto), c = S(cancelado)](const Argumentos& x) {
        return x.situacao == 'C' ? c : a;
    };
}

// The three heads: with the situation in words, plain, and with the service order made.
const char* const kTodos =
    "SELECT o.codigo, o.data, o.validade, o.prazo, o.total, o.situacao, c.codigo AS codcli, "
    "c.nome, CASE o.situacao WHEN 'A' THEN 'Em Aberto  ' WHEN 'C' THEN 'Cancelado  ' "
    "WHEN 'T' THEN 'Transf.O.S.' END AS situacao_extenso "
    "FROM orcamentos_ordens_servicos o LEFT OUTER JOIN clientes c ON (o.id_cliente = "
    "c.id_cliente) ";
// Does not select situacao: the lists built on this head filter on a single letter. A total on it
// therefore cannot tell rows apart by SITUACAO.
const char* const kAbertosCancelados =
    "SELECT o.codigo, o.data, o.validade, o.prazo, o.total, c.codigo AS codcli, c.nome "
    "FROM orcamentos_ordens_servicos o LEFT OUTER JOIN clientes c ON (o.id_cliente = "
    "c.id_cliente) ";
// Both joins are outer, so a quote whose customer or service order has no matching row is still
// listed, with nulls in those columns.
const char* const kTransformados =
    "SELECT o.codigo, o.data, o.validade, o.prazo, o.total, c.codigo AS codcli, c.nome, "
    "os.codigo AS codigo_ordem_servicos FROM orcamentos_ordens_servicos o "
    "LEFT OUTER JOIN clientes c ON (o.id_cliente = c.id_cliente) "
    "LEFT OUTER JOIN ordens_servicos os ON (o.id_ordem_servicos = os.id_ordem_servicos) ";

// %O is no SQL: a date column's name has to take its place before the query runs. BETWEEN includes
// both end dates. The trailing space matters, as another condition or the ORDER BY comes next.
const char* const kPeriodo = "WHERE o.%O BETWEEN :datainicial AND :datafinal ";
// Uses the same %O as the period, so a list is sorted by the date it is filtered on, as the titles
// say. The code settles the order of quotes with equal dates.
const char* const kOrdem = "ORDER BY o.%O, o.codigo";
const char* const kEspera = "Aguarde gerando relatório...........";

// The three sums of the all-status lists; a status other than the three counts nowhere.
std::vector<relatorio::Total> TotaisPorSituacao() {
    // The three sums read the same TOTAL column and differ only in the letter looked for in
    // SITUACAO. A head used with them must select both columns, and of the three heads only kTodos
    // does.
    const auto t = [](const char* memo, const char* rotulo, char letra) {
        return relatorio::Total{.memo = memo,
                                .rotulo = relatorio::Fixo(rotulo),
                                .campo = "TOTAL",
                                .campoLetra = "SITUACAO",
                                .termos = {{letra, 1}}};
    };
    // The memo names end in the letter they sum; each must match a memo in the layouts that use
    // these totals, frOrcamentosOSI and frOrcamentosOSUmCliente.
    return {t("lbTotalA", "Valor Total de Orçamentos de Ordens de Serviços em Aberto:", 'A'),
            t("lbTotalC", "Valor Total de Orçamentos de Ordens de Serviços Cancelados:", 'C'),
            t("lbTotalT",
              "Valor Total de Orçamentos de Ordens de Serviços Transformados em Ordens de "
              "Serviços:",
              'T')};
}
// Needs no letter of its own: the query has already cut the rows down to one situation, so TOTAL
// is summed as it comes. Only the label changes with the situation.
relatorio::Total TotalAbertosCancelados() {
    return {.memo = "lbTotal",
            .rotulo = PorLetra("Valor Total de Orçamentos de Ordem de Serviços em Aberto:",
                               "Valor Total de Orçamentos de Ordens de Serviços Cancelados:"),
            .campo = "TOTAL"};
}

// Takes the customer from the dialog's parameters, not from the rows. Code 12 with name Loja
// prints as "Cliente: 12/Loja".
const relatorio::Linha kLinhaCliente{"lbCliente", [](const relatorio::Parametros& p) -> QString {
                                         return QStringLiteral("Cliente: ") + p.codigo +
                                                QLatin1Char('/') + p.nome;
                                     }};

// Builds three lists for everyone and then the same three for one customer: all situations, open
// or cancelled, and transformed. Each entry joins a head to its pieces, and each placeholder in
// those pieces needs a parameter of the same name. The fields of an entry must follow the order in
// which Declaracao declares them, as designated initializers require.
std::vector<Declaracao> Declaracoes() {
    // The name must equal the SQL placeholder without its colon, here :situacao; the same holds
    // for id_cliente below.
    const relatorio::Parametro situacao{"situacao", Fonte::Situacao};
    const relatorio::Parametro cliente{"id_cliente", Fonte::IdCliente};
    const auto periodo = [] { return relatorio::Periodo(); };
    // Here Periodo is given one extra parameter, so the second is appended by hand. The result
    // holds the period, the customer and the situation, as the open or cancelled list of one
    // customer needs.
    std::vector<relatorio::Parametro> clienteSituacao = relatorio::Periodo(cliente);
    clienteSituacao.push_back(situacao);
    // The two lists of transformed quotes declare no totals. They fix the letter 'T' in the SQL
    // instead of binding it, so they take no situation parameter.
    return {
        {.rotina = "TfRelatoriosOrcamentosOS.GeraOrcamentosOSI",
         .layout = "frOrcamentosOSI",
         .dataset = "frxDBOrcamentosOSI",
         .consulta = kTodos,
         .pecas = {kPeriodo, kOrdem},
         .parametros = periodo(),
         .titulo = PorData("Relatório de Orçamentos de Ordens de Serviços I (Ordenado/Filtrado "
                           "por Data de Emissão)",
                           "Relatório de Orçamentos de Ordens de Serviços I (Ordenado/Filtrado "
                           "por Data de Validade)"),
         .vazio =
             relatorio::Fixo("Nenhum orçamento de ordem de serviços foi encontrado nesse período."),
         .totais = TotaisPorSituacao(),
         .espera = kEspera},
        {.rotina = "TfRelatoriosOrcamentosOS.GeraOrcamentosOSACI",
         .layout = "frOrcamentosOSACI",
         .dataset = "frxDBOrcamentosOSACI",
         .consulta = kAbertosCancelados,
         .pecas = {kPeriodo, "AND o.situacao = :situacao ", kOrdem},
         .parametros = relatorio::Periodo(situacao),
         .titulo = PorSituacao("Orçamentos de Ordens de Serviços em Aberto I (Ordenado/Filtrado "
                               "por Data de Emissão)",
                               "Orçamentos de Ordens de Serviços em Aberto I (Ordenado/Filtrado "
                               "por Data de Validade)",
                               "Orçamentos de Ordens de Serviços Cancelados I (Ordenado/Filtrado "
                               "por Data de Emissão)",
                               "Orçamentos de Ordens de Serviços Cancelados I (Ordenado/Filtrado "
                               "por Data de Validade)"),
         .vazio = PorLetra("Nenhum orçamento de ordem de serviços em aberto foi encontrado nesse "
                           "período.",
                           "Nenhum orçamento de ordem de serviços cancelado foi encontrado nesse "
                           "período."),
         .totais = {TotalAbertosCancelados()},
         .espera = kEspera},
        {.rotina = "TfRelatoriosOrcamentosOS.GeraOrcamentosOSTI",
         .layout = "frOrcamentosOSTI",
         .dataset = "frxDBOrcamentosOSTI",
         .consulta = kTransformados,
         .pecas = {kPeriodo, "AND o.situacao = 'T' ", kOrdem},
         .parametros = periodo(),
         .titulo = PorData("Orçamentos Transformados em Ordens de Serviços I (Ord./Filtrado por "
                           "D.Emissão)",
                           "Orçamentos Transformados em Ordens de Serviços I (Ord./Filtrado por "
                           "D.Validade)"),
         .vazio = relatorio::Fixo("Nenhum orçamento de ordem de serviços transformado em ordem "
                                  "de serviços foi encontrado nesse período."),
         .espera = kEspera},
        {.rotina = "TfRelatoriosOrcamentosOS.GeraOrcamentosOSUmCliente",
         .layout = "frOrcamentosOSUmCliente",
         .dataset = "frxDBOrcamentosOSUmCliente",
         .consulta = kTodos,
         .pecas = {kPeriodo, "AND o.id_cliente = :id_cliente ", kOrdem},
         .parametros = relatorio::Periodo(cliente),
         .titulo = PorData("Orçamentos de Ordens de Serviços de um Cliente(Ordenado/Filtrado por "
                           "Data de Emissão)",
                           "Orçamentos de Ordens de Serviços de um Cliente(Ordenado/Filtrado por "
                           "Data de Validade)"),
         .linhas = {kLinhaCliente},
         .vazio = relatorio::Fixo("Nenhum orçamento de ordem de serviços foi encontrado nesse "
                                  "período com esse cliente."),
         .totais = TotaisPorSituacao(),
         .espera = kEspera},
        {.rotina = "TfRelatoriosOrcamentosOS.GeraOrcamentosOSUmClienteAC",
         .layout = "frOrcamentosOSUmClienteAC",
         .dataset = "frxDBOrcamentosOSUmClienteAC",
         .consulta = kAbertosCancelados,
         .pecas = {kPeriodo, "AND o.id_cliente = :id_cliente AND o.situacao = :situacao ", kOrdem},
         .parametros = clienteSituacao,
         .titulo = PorSituacao("Orçamentos de Ordens de Serviços em Aberto de um "
                               "Cliente(Ordenado/Filtrado por D.Emissão)",
                               "Orçamentos de Ordens de Serviços em Aberto de um "
                               "Cliente(Ordenado/Filtrado por D.Validade)",
                               "Orçamentos de Ordens de Serviços Cancelados de um "
                               "Cliente(Ordenado/Filtrado por D.Emissão)",
                               "Orçamentos de Ordens de Serviços Cancelados de um "
                               "Cliente(Ord./Filtrado por D.Validade)"),
         .linhas = {kLinhaCliente},
         .vazio = PorLetra("Nenhum orçamento de ordem de serviços em aberto foi encontrado nesse "
                           "período com esse cliente.",
                           "Nenhum orçamento de ordem de serviços cancelado foi encontrado nesse "
                           "período com esse cliente."),
         .totais = {TotalAbertosCancelados()},
         .espera = kEspera},
        {.rotina = "TfRelatoriosOrcamentosOS.GeraOrcamentosOSUmClienteT",
         .layout = "frOrcamentosOSUmClienteT",
         .dataset = "frxDBOrcamentosOSUmClienteT",
         .consulta = kTransformados,
         .pecas = {kPeriodo, "AND o.id_cliente = :id_cliente AND o.situacao = 'T' ", kOrdem},
         .parametros = relatorio::Periodo(cliente),
         .titulo = PorData("Orçamentos Transformados em O.S. de um Cliente(Ord./Filtrado por "
                           "D.Emissão)",
                           "Orçamentos Transformados em O.S. de um Cliente(Ord./Filtrado por "
                           "D.Validade)"),
         .linhas = {kLinhaCliente},
         .vazio = relatorio::Fixo("Nenhum orçamento de ordem de serviços transformado em ordem "
                                  "de serviços foi encontrado nesse período com esse cliente."),
         .espera = kEspera},
    };
}

}  // namespace

// Has to run before a quote list is asked for by its routine name, and before the data form's
// print hook is called.
void RegistraRelatoriosOrcamentosOS() {
    // The vector is a temporary that dies with the loop, so no reference to d may be kept
    // afterwards.
    for (const Declaracao& d : Declaracoes()) relatorio::Registra(d);
    RegistraPreparaImpressaoOrcamentoOS();
    // Gives TfDadosOrcamentosOS a way to print one quote by its id. The function captures nothing
    // and builds a new RelatoriosOrcamentosOS for each call, so no report object is held between
    // prints. Running this again simply replaces the hook.
    TfDadosOrcamentosOS::ganchos().imprime = [](qint64 id) {
        RelatoriosOrcamentosOS().GeraOrcamentoOS(id);
    };
}
