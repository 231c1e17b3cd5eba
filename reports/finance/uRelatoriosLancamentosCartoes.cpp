/*
 * Describes the card transaction reports as a table of declarations instead of a routine for each.
 * The SQL of an entry is joined from text fragments, and the entries share their parameters, texts
 * and the two calculated fee columns. Entries that print totals by situation depend on both the
 * selected situation and the calculated net amount. Declaracoes lends the table out, and the
 * registration walks through it, so a new entry is registered without further code.
 */
#include "reports/finance/uRelatoriosLancamentosCartoes.h"

#include "finance/cheques_cards/DataModuleLancamentosCartoes.h"
#include "platform/db/DataSet.h"

using db::Currency;
using relatorio::Argumentos;
using relatorio::Declaracao;
using relatorio::Fixo;
using relatorio::Fonte;

namespace cartoes {

namespace {

QString S(const char* t) {
    return QString::fromUtf8(t);
}

// The columns every list selects; each dataset adds its own.
#define BASE                                                                                      \
    "SELECT lan.data, lan.data_pagamento, lan.documento, lan.valor, lan.tarifa_r, lan.tarifa_p, " \
    "lan.parcela, lan.numero_parcelas"
// Selects the letter, which the totals by situation need, and its wording; a letter outside A, P
// and C gives a null wording. TRIM removes the blank that a database padding the CASE to its
// longest text would leave after "Recebido".
#define SITUACAO                                                                                 \
    ", lan.situacao, TRIM(CASE lan.situacao WHEN 'A' THEN 'Em Aberto' WHEN 'P' THEN 'Recebido' " \
    "WHEN 'C' THEN 'Cancelado' END) AS situacao_extenso"
// Closes the column list and opens FROM, so extra columns have to come before it. The outer join
// keeps transactions whose card is not found.
#define CARTAO                                                               \
    ", lan.id_cartao, car.nome AS nome_cartao FROM lancamentos_cartoes lan " \
    "LEFT OUTER JOIN cartoes car ON (car.id_cartao = lan.id_cartao) "
// For the lists of a single card: there is no nome_cartao column, and the heading takes the name
// from the combo instead.
#define SEM_CARTAO " FROM lancamentos_cartoes lan "
#define DATA "WHERE lan.data BETWEEN :data_inicial AND :data_final "
// Fixes the situation to received in the text itself, so the entries that use it bind no
// :situacao.
#define RECEBIMENTO \
    "WHERE lan.data_pagamento BETWEEN :data_inicial AND :data_final AND lan.situacao = 'P' "
// Starts with AND, as UM_CARTAO does, so it has to follow a fragment that has opened the WHERE.
#define DA_SITUACAO "AND lan.situacao = :situacao "
#define UM_CARTAO "AND lan.id_cartao = :id_cartao "
// Ends in a comma, so a date column has to follow. It sorts by the nome_cartao alias and therefore
// needs CARTAO; the card key after the name keeps two cards of the same name in separate runs of
// rows.
#define POR_CARTAO "ORDER BY nome_cartao, lan.id_cartao, "

// The fee of the percentage kept at four places and the fixed part; the net amount after it.
void Calculados(db::DataSet& ds) {
    using T = db::Value::Type;
    // Copied into both column functions, because they are called on rows after Calculados has
    // returned.
    const auto tarifa = [](const db::RowRef& r) {
        return TdmLancamentosCartoes::Tarifa(r[QStringLiteral("VALOR")].toCurrency(),
                                             r[QStringLiteral("TARIFA_R")].toCurrency(),
                                             r[QStringLiteral("TARIFA_P")].toCurrency());
    };
    ds.addCalculated(QStringLiteral("VALOR_TARIFA"), T::Currency, {},
                     [tarifa](const db::RowRef& r) { return db::Value(tarifa(r)); })
        .currency = true;
    // Works the fee out again rather than reading VALOR_TARIFA, so it does not depend on which
    // column is calculated first. A value of 100.00 with a fee of 3.00 gives 97.00.
    ds.addCalculated(QStringLiteral("TOTAL_LIQUIDO"), T::Currency, {},
                     [tarifa](const db::RowRef& r) {
                         return db::Value(r[QStringLiteral("VALOR")].toCurrency() - tarifa(r));
                     })
        .currency = true;
}

// Variables in one source file are initialised from top to bottom, so this and the other shared
// constants have to stay above the table that copies them.
const std::vector<relatorio::Parametro> kPeriodo{{"data_inicial", Fonte::DataInicial},
                                                 {"data_final", Fonte::DataFinal}};

// Works on a copy, so kPeriodo keeps its two entries: com({kCartao, kSituacao}) gives four
// parameters, the period first.
std::vector<relatorio::Parametro> com(std::initializer_list<relatorio::Parametro> mais) {
    std::vector<relatorio::Parametro> l = kPeriodo;
    l.insert(l.end(), mais);
    return l;
}

// Open or cancelled, as chosen for the run.
const relatorio::Parametro kSituacao{"situacao", Fonte::Situacao};
// Fills the same :situacao placeholder with a constant "P", so the received lists can share the
// query text of the open and cancelled ones.
const relatorio::Parametro kRecebidos{"situacao", Fonte::Funcao, [](const relatorio::Parametros&) {
                                          return db::Value(QStringLiteral("P"));
                                      }};
const relatorio::Parametro kCartao{"id_cartao", Fonte::ChaveCombo};

// The net amounts of every situation, in three sums.
std::vector<relatorio::Total> PorSituacao() {
    // Each total takes only the rows with its own letter: net amounts of 97.00 (A), 50.00 (P) and
    // 10.00 (A) give 107.00 open and 50.00 received. The query has to select SITUACAO, and
    // Calculados has to supply TOTAL_LIQUIDO.
    return {{"lbAbertos",
             Fixo("Valor Total - Tarifas de Lançamentos em Aberto "),
             "TOTAL_LIQUIDO",
             "SITUACAO",
             {{'A', 1}}},
            {"lbRecebidos",
             Fixo("Valor Total - Tarifas de Lançamentos Recebidos "),
             "TOTAL_LIQUIDO",
             "SITUACAO",
             {{'P', 1}}},
            {"lbCancelados",
             Fixo("Valor Total - Tarifas de Lançamentos Cancelados "),
             "TOTAL_LIQUIDO",
             "SITUACAO",
             {{'C', 1}}}};
}

// A text for open ("A") and one for cancelled transactions.
relatorio::Texto AbertoCancelado(const char* aberto, const char* cancelado) {
    // Both texts are converted once and held by the returned function. Any situation other than
    // 'A' gets the cancelled text, so this suits only reports limited to those two.
    const QString a = S(aberto), c = S(cancelado);
    return [a, c](const Argumentos& x) { return x.situacao == 'A' ? a : c; };
}

const std::vector<relatorio::Linha> kLinhaCartao{
    {"lbCartao",
     [](const relatorio::Parametros& p) -> QString { return S("Cartão: ") + p.textoCombo; }}};

const char* const kDataset = "frxDBLancamentosCartoes";
const char* const kNada = "Nenhum lançamento de cartão/convênio foi gerado nesse período.";
const char* const kNadaRecebido = "Nenhum lançamento de cartão/convênio recebido nesse período.";

const relatorio::Texto kTituloAC = AbertoCancelado(
    "Relatório de Lançamentos de Cartões/Convênios em Aberto (Ordenado/Filtrado por Data)",
    "Relatório de Lançamentos de Cartões/Convênios Cancelados (Ordenado/Filtrado por Data)");
const relatorio::Texto kVazioAC =
    AbertoCancelado("Nenhum lançamento de cartão/convênio em aberto foi gerado nesse período.",
                    "Nenhum lançamento de cartão/convênio cancelado foi gerado nesse período.");

// The compiler joins neighbouring literals into one query, so the blanks at the ends of the
// fragments matter. The parameters of an entry have to match the placeholders of its fragments:
// DA_SITUACAO needs kSituacao or kRecebidos, UM_CARTAO needs kCartao, and the period is needed
// throughout. Designated initialisers have to follow the order of the struct's members, and a
// member left out, such as titulo, keeps its default. Each entry sets define to Calculados, which
// supplies the fee and net columns.
const Declaracao kDeclaracoes[] = {
    {.rotina = "TfRelatoriosLancamentosCartoes.GeraLancamentosI",
     .layout = "frLancamentosI",
     .dataset = kDataset,
     .consulta = BASE SITUACAO CARTAO DATA "ORDER BY lan.data",
     .parametros = kPeriodo,
     .vazio = Fixo(kNada),
     .totais = PorSituacao(),
     .define = Calculados},
    {.rotina = "TfRelatoriosLancamentosCartoes.GeraLancamentosACDataI",
     .layout = "frLancamentosACDataI",
     .dataset = kDataset,
     .consulta = BASE CARTAO DATA DA_SITUACAO "ORDER BY lan.data",
     .parametros = com({kSituacao}),
     .titulo = kTituloAC,
     .vazio = kVazioAC,
     .define = Calculados},
    {.rotina = "TfRelatoriosLancamentosCartoes.GeraLancamentosRDataI",
     .layout = "frLancamentosRDataI",
     .dataset = kDataset,
     .consulta = BASE CARTAO DATA DA_SITUACAO "ORDER BY lan.data",
     .parametros = com({kRecebidos}),
     .vazio = Fixo(kNadaRecebido),
     .define = Calculados},
    {.rotina = "TfRelatoriosLancamentosCartoes.GeraLancamentosRDataRecebimentoI",
     .layout = "frLancamentosRDataRecebimentoI",
     .dataset = kDataset,
     .consulta = BASE CARTAO RECEBIMENTO "ORDER BY lan.data_pagamento",
     .parametros = kPeriodo,
     .vazio = Fixo(kNadaRecebido),
     .define = Calculados},
    {.rotina = "TfRelatoriosLancamentosCartoes.GeraLancamentosCartoesI",
     .layout = "frLancamentosCartoesI",
     .dataset = kDataset,
     .consulta = BASE SITUACAO CARTAO DATA POR_CARTAO "lan.data",
     .parametros = kPeriodo,
     .vazio = Fixo(kNada),
     .define = Calculados},
    {.rotina = "TfRelatoriosLancamentosCartoes.GeraLancamentosACDataCartoesI",
     .layout = "frLancamentosACDataCartoesI",
     .dataset = kDataset,
     .consulta = BASE CARTAO DATA DA_SITUACAO POR_CARTAO "lan.data",
     .parametros = com({kSituacao}),
     .titulo = kTituloAC,
     .vazio = kVazioAC,
     .define = Calculados},
    {.rotina = "TfRelatoriosLancamentosCartoes.GeraLancamentosRDataCartoesI",
     .layout = "frLancamentosRDataCartoesI",
     .dataset = kDataset,
     .consulta = BASE CARTAO DATA DA_SITUACAO POR_CARTAO "lan.data",
     .parametros = com({kRecebidos}),
     .vazio = Fixo("Nenhum lançamento de cartão/convênio recebido foi gerado nesse período."),
     .define = Calculados},
    {.rotina = "TfRelatoriosLancamentosCartoes.GeraLancamentosRDataRecebimentoCartoesI",
     .layout = "frLancamentosRDataRecebimentoCartoesI",
     .dataset = kDataset,
     .consulta = BASE CARTAO RECEBIMENTO POR_CARTAO "lan.data_pagamento",
     .parametros = kPeriodo,
     .vazio = Fixo("Nenhum lançamento de cartão/convênio foi recebido nesse período."),
     .define = Calculados},
    {.rotina = "TfRelatoriosLancamentosCartoes.GeraLancamentosUmCartaoI",
     .layout = "frLancamentosUmCartaoI",
     .dataset = kDataset,
     .consulta = BASE SITUACAO SEM_CARTAO DATA UM_CARTAO "ORDER BY lan.data",
     .parametros = com({kCartao}),
     .linhas = kLinhaCartao,
     .vazio = Fixo("Nenhum lançamento de cartão/convênio foi gerado nesse período para esse "
                   "cartão/convênio."),
     .totais = PorSituacao(),
     .define = Calculados},
    {.rotina = "TfRelatoriosLancamentosCartoes.GeraLancamentosACDataUmCartaoI",
     .layout = "frLancamentosACDataUmCartaoI",
     .dataset = kDataset,
     .consulta = BASE ", lan.situacao" SEM_CARTAO DATA UM_CARTAO DA_SITUACAO "ORDER BY lan.data",
     .parametros = com({kCartao, kSituacao}),
     .titulo = AbertoCancelado("Lançamentos de Cartões/Convênios em Aberto (Ord./Filtrado por "
                               "Data e Cartão/Convênio)",
                               "Lançamentos de Cartões/Convênios Cancelados (Ord./Filtrado por "
                               "Data e Cartão/Convênio)"),
     .linhas = kLinhaCartao,
     .vazio = AbertoCancelado("Nenhum lançamento de cartão/convênio em aberto foi gerado nesse "
                              "período para esse cartão/convênio.",
                              "Nenhum lançamento de cartão/convênio cancelado foi gerado nesse "
                              "período para esse cartão/convênio."),
     .define = Calculados},
    {.rotina = "TfRelatoriosLancamentosCartoes.GeraLancamentosRDataUmCartaoI",
     .layout = "frLancamentosRDataUmCartaoI",
     .dataset = kDataset,
     .consulta = BASE ", lan.situacao" SEM_CARTAO DATA UM_CARTAO DA_SITUACAO "ORDER BY lan.data",
     .parametros = com({kCartao, kRecebidos}),
     .titulo = Fixo("Lançamentos de Cartões/Convênios Recebidos (Ord./Filtrado por Data e "
                    "Cartão/Convênio)"),
     .linhas = kLinhaCartao,
     .vazio = Fixo("Nenhum lançamento de cartão/convênio recebidos foi gerado nesse período para "
                   "esse cartão/convênio."),
     .define = Calculados},
    {.rotina = "TfRelatoriosLancamentosCartoes.GeraLancamentosRDataRecebimentoUmCartaoI",
     .layout = "frLancamentosRDataRecebimentoUmCartaoI",
     .dataset = kDataset,
     .consulta =
         BASE ", lan.situacao" SEM_CARTAO RECEBIMENTO UM_CARTAO "ORDER BY lan.data_pagamento",
     .parametros = com({kCartao}),
     .linhas = kLinhaCartao,
     .vazio = Fixo("Nenhum lançamento de cartão/convênio recebidos nesse período para esse "
                   "cartão/convênio."),
     .define = Calculados},
};

}  // namespace

// The span points into the static table and copies nothing. The table is filled during start-up,
// so this is not to be called from the initialiser of a global in another source file.
std::span<const Declaracao> Declaracoes() {
    return kDeclaracoes;
}

}  // namespace cartoes

void RegistraRelatoriosLancamentosCartoes() {
    // The declarations passed on live as long as the program, since d refers to the table's own
    // entries.
    for (const Declaracao& d : cartoes::Declaracoes()) relatorio::Registra(d);
}
