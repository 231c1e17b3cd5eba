// Payables and receivables side by side, each row marked "P" or "R": the open accounts due in a
// period (receivables with their late charges to today) and the payments and receipts of a
// period, with the total of each side and the balance. Reads the database and writes nothing.
#include "platform/db/DataSet.h"
#include "reports/finance/Contas.h"

using relatorio::Declaracao;
using relatorio::Fixo;
using relatorio::Fonte;
using T = db::Value::Type;

namespace contas {

namespace {

// Both sides in one query, payables first on the same day and entry number. The payables carry
// no late charges: their late-charge columns are empty.
const char* const kAbertas =
    "SELECT CAST('P' AS CHAR(1)) AS pagrec, cp.lancamento, cp.data_emissao, cp.data_vencimento, "
    "f.codigo AS codigo_for_cli, CAST(f.razao AS VARCHAR(50)) AS nome_for_cli, "
    "CAST(cp.documento AS VARCHAR(10)) AS documento, cp.numero_parcela, cp.numero_parcelas, "
    "CAST(SUBSTRING(cp.historico FROM 1 FOR 50) AS VARCHAR(50)) AS historico, cp.valor, "
    "cp.acrescimo, cp.desconto, "
    "cp.valor_pago AS valor_recebido, CAST(NULL AS DATE) AS data_ultimo_recebimento, "
    "CAST(NULL AS DECIMAL(18,2)) AS valor_a_receber_juros, "
    "CAST(NULL AS DECIMAL(18,2)) AS valor_a_receber_multa, "
    "CAST(NULL AS DECIMAL(18,2)) AS juros_recebido, CAST(NULL AS DECIMAL(18,2)) AS multa_recebida, "
    "CAST(NULL AS DECIMAL(9,4)) AS juros, CAST(NULL AS DECIMAL(9,4)) AS multa, cp.situacao "
    "FROM contas_pagar cp LEFT OUTER JOIN fornecedores f ON cp.id_fornecedor = f.id_fornecedor "
    "WHERE cp.situacao = 'A' AND cp.data_vencimento BETWEEN :data_inicial AND :data_final "
    "UNION ALL "
    "SELECT CAST('R' AS CHAR(1)), cr.lancamento, cr.data_emissao, cr.data_vencimento, cli.codigo, "
    "CAST(cli.nome AS VARCHAR(50)), CAST(cr.documento AS VARCHAR(10)), cr.numero_parcela, "
    "cr.numero_parcelas, CAST(SUBSTRING(cr.historico FROM 1 FOR 50) AS VARCHAR(50)), cr.valor, "
    "cr.acrescimo, cr.desconto, "
    "cr.valor_recebido, cr.data_ultimo_recebimento, cr.valor_a_receber_juros, "
    "cr.valor_a_receber_multa, cr.juros_recebido, cr.multa_recebida, cr.juros, cr.multa, "
    "cr.situacao "
    "FROM contas_receber cr LEFT OUTER JOIN clientes cli ON cr.id_cliente = cli.id_cliente "
    "WHERE cr.situacao = 'A' AND cr.data_vencimento BETWEEN :data_inicial AND :data_final "
    "ORDER BY 4, 2, 1";

// Payments and receipts of accounts that are open or settled, by the day they were made.
const char* const kPagas =
    "SELECT CAST('P' AS CHAR(1)) AS pagrec, cp.lancamento, pcp.data AS data_pagamento, "
    "cp.data_emissao, cp.data_vencimento, f.codigo AS codigo_for_cli, "
    "CAST(f.razao AS VARCHAR(50)) AS nome_for_cli, CAST(cp.documento AS VARCHAR(10)) AS documento, "
    "cp.numero_parcela, cp.numero_parcelas, "
    "CAST(SUBSTRING(cp.historico FROM 1 FOR 50) AS VARCHAR(50)) AS historico, pcp.valor "
    "FROM pagamentos_contas_pagar pcp "
    "JOIN contas_pagar cp ON pcp.id_conta_pagar = cp.id_conta_pagar "
    "LEFT OUTER JOIN fornecedores f ON cp.id_fornecedor = f.id_fornecedor "
    "WHERE cp.situacao IN ('A', 'Q') AND pcp.data BETWEEN :data_inicial AND :data_final "
    "UNION ALL "
    "SELECT CAST('R' AS CHAR(1)), cr.lancamento, rcr.data, cr.data_emissao, cr.data_vencimento, "
    "cli.codigo, CAST(cli.nome AS VARCHAR(50)), CAST(cr.documento AS VARCHAR(10)), "
    "cr.numero_parcela, cr.numero_parcelas, "
    "CAST(SUBSTRING(cr.historico FROM 1 FOR 50) AS VARCHAR(50)), rcr.valor "
    "FROM recebimentos_contas_receber rcr "
    "JOIN contas_receber cr ON rcr.id_conta_receber = cr.id_conta_receber "
    "LEFT OUTER JOIN clientes cli ON cr.id_cliente = cli.id_cliente "
    "WHERE cr.situacao IN ('A', 'Q') AND rcr.data BETWEEN :data_inicial AND :data_final "
    "ORDER BY 3, 2, 1";

// A payable's row carries what was paid under VALOR_RECEBIDO.
db::Currency Valor(const db::RowRef& r) {
    // Takes the receivable path for anything but "P". The receivable half of the query fills the
    // late-charge columns under their own names, which lets the row go to the same calculation the
    // receivables reports use.
    if (r[QStringLiteral("PAGREC")].toString() != QLatin1String("P")) return ValorAReceber(r);
    // Looks a column up by its name in the row; it holds the row by reference and is used only
    // within this call.
    const auto v = [&r](const char* c) { return r[QLatin1String(c)].toCurrency(); };
    // Written out here because the union has no VALOR_PAGO column, its names being those of the
    // first SELECT. A payable of 200 with acréscimo 10, desconto 5 and 50 paid gives 155.
    return v("VALOR") + v("ACRESCIMO") - v("DESCONTO") - v("VALOR_RECEBIDO");
}

// What both reports print the same way: the instalment as "002/012", code and name.
void Comuns(db::DataSet& ds) {
    // Both queries select the two instalment columns, so this field serves either report.
    ds.addCalculated(QStringLiteral("PARCELA"), T::Text, QString(), [](const db::RowRef& r) {
        return db::Value(
            Parcela(r[QStringLiteral("NUMERO_PARCELA")], r[QStringLiteral("NUMERO_PARCELAS")]));
    });
    // The first SELECT of each union names the columns, so supplier and customer arrive under the
    // same two names and one lambda covers both kinds of row.
    ds.addCalculated(QStringLiteral("FOR_CLI"), T::Text, QString(), [](const db::RowRef& r) {
        return db::Value(
            CodigoNome(r[QStringLiteral("CODIGO_FOR_CLI")], r[QStringLiteral("NOME_FOR_CLI")]));
    });
}

// Declares the two reports without a shared starting point: they differ in query and totals, and
// share the period and the fields from Comuns.
std::vector<Declaracao> Monta() {
    // Each name occurs in both halves of the union, so payables and receivables are cut to the
    // same days, end days included.
    const std::vector<relatorio::Parametro> periodo{{"data_inicial", Fonte::DataInicial},
                                                    {"data_final", Fonte::DataFinal}};
    std::vector<Declaracao> l;
    Declaracao r{};
    r.rotina = "TfRelatoriosContasAPagarAReceber.GeraContasAPagarAReceberI";
    r.layout = "frContasAPagarAReceberI", r.dataset = "frxDBContasAPagarAReceberI";
    // A whole query with no pieces to add. Its ORDER BY goes by position, so 4, 2, 1 mean due
    // date, entry number and marker; inserting a column near the front of the SELECT would change
    // the sort without an error.
    r.consulta = kAbertas;
    r.parametros = periodo;
    // The title is fixed because the query filters and sorts by the due date whatever date the key
    // asks for.
    r.titulo =
        Fixo("Relatório de Contas a Pagar e a Receber (Ordenado/Filtrado por Data de Vencimento)");
    r.vazio = Fixo("Nenhuma conta a pagar ou a receber nesse período.");
    // The last two members name the marker column and the factor for each letter; a row whose
    // letter is not listed adds nothing. With 500 in "R" rows and 300 in "P" rows the memos show
    // 500, 300 and, through the factor -1, a balance of 200. The balance turns negative when more
    // is to be paid than received.
    r.totais = {{"lbTotalReceber",
                 Fixo("Valor Total de Contas a Receber: "),
                 "VALOR_A_REC_PAG",
                 "PAGREC",
                 {{'R', 1}}},
                {"lbTotalPagar",
                 Fixo("Valor Total de Contas a Pagar: "),
                 "VALOR_A_REC_PAG",
                 "PAGREC",
                 {{'P', 1}}},
                {"lbSaldo", Fixo("Saldo: "), "VALOR_A_REC_PAG", "PAGREC", {{'R', 1}, {'P', -1}}}};
    // The amount field belongs to this report alone: it needs the surcharge, discount and
    // late-charge columns, which the query of payments does not select.
    r.define = [](db::DataSet& ds) {
        Comuns(ds);
        ds.addCalculated(QStringLiteral("VALOR_A_REC_PAG"), T::Currency, QString(),
                         [](const db::RowRef& r) { return db::Value(Valor(r)); })
            .currency = true;
    };
    l.push_back(r);

    // Starts from an empty declaration, so the lambda and totals of the first report do not carry
    // over.
    r = Declaracao{};
    r.rotina = "TfRelatoriosContasAPagarAReceber.GeraContasPagasRecebidasI";
    r.layout = "frContasPagasRecebidasI", r.dataset = "frxDBContasPagasRecebidasI";
    // One row per payment or receipt, not per account: an account of 300 paid in parts of 100 and
    // 200 gives two rows, and only those whose own date falls in the period are listed.
    r.consulta = kPagas;
    r.parametros = periodo;
    r.titulo =
        Fixo("Relatório de Contas Pagas e Recebidas(Ordenado/Filtrado por Data de Pagamento)");
    r.vazio = Fixo("Nenhuma conta paga ou recebida nesse período.");
    // Sums VALOR, which in this query is the amount of the single payment or receipt, so nothing
    // has to be calculated first. The factors work as in the report above.
    r.totais = {
        {"lbTotalRecebidas",
         Fixo("Valor Total de Contas Recebidas: "),
         "VALOR",
         "PAGREC",
         {{'R', 1}}},
        {"lbTotalPagas", Fixo("Valor Total de Contas Pagas: "), "VALOR", "PAGREC", {{'P', 1}}},
        {"lbSaldo", Fixo("Saldo: "), "VALOR", "PAGREC", {{'R', 1}, {'P', -1}}}};
    // Passed directly, since the two text fields are the only ones this report adds.
    r.define = Comuns;
    l.push_back(r);
    return l;
}

}  // namespace

// Built on the first call and kept for the life of the program, so the span handed out does not
// dangle.
std::span<const Declaracao> ContasAPagarAReceber() {
    static const std::vector<Declaracao> l = Monta();
    return l;
}

}  // namespace contas
