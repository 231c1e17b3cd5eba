// The payables reports: open payables of a period, filtered by supplier, document type, group,
// subgroup or supplier group, grouped by each of them or by due day, open and settled together,
// and a summary per supplier. Reads the database and writes nothing.
#include "platform/db/DataSet.h"
#include "platform/report/Report.h"
#include "reports/finance/Contas.h"

using relatorio::Argumentos;
using relatorio::Declaracao;
using relatorio::Fixo;
using relatorio::Fonte;
using relatorio::Parametros;
using relatorio::Total;
using T = db::Value::Type;

namespace contas {

namespace {

// Every list reads the same row: the payable with its supplier, document type, group, subgroup
// and supplier group, whatever the report shows of it.
const char* const kBase =
    "SELECT cp.id_conta_pagar, cp.lancamento, cp.data_emissao, cp.data_vencimento, "
    "cp.data_ultimo_pagamento, tip.descricao AS descricao_tipo_documento, cp.documento, "
    "cp.id_fornecedor, fornec.codigo AS codigo_fornecedor, fornec.razao AS razao_fornecedor, "
    "cp.historico, cp.valor, cp.valor_pago, cp.desconto, cp.acrescimo, cp.numero_parcela, "
    "cp.numero_parcelas, cp.id_tipo_documento, cp.id_grupo_contas_pagar, "
    "gru.descricao AS descricao_grupo_contas_pagar, cp.id_subgrupo_contas_pagar, "
    "subgru.descricao AS descricao_subgrupo_contas_pagar, fornec.id_grupo_fornecedores, "
    "gf.descricao AS descricao_grupo_fornecedores "
    "FROM contas_pagar cp "
    "LEFT OUTER JOIN fornecedores fornec ON cp.id_fornecedor = fornec.id_fornecedor "
    "LEFT OUTER JOIN tipos_documentos tip ON cp.id_tipo_documento = tip.id_tipo_documento "
    "LEFT OUTER JOIN grupos_contas_pagar gru ON cp.id_grupo_contas_pagar = "
    "gru.id_grupo_contas_pagar "
    "LEFT OUTER JOIN subgrupos_contas_pagar subgru ON cp.id_subgrupo_contas_pagar = "
    "subgru.id_subgrupo_contas_pagar "
    "LEFT OUTER JOIN grupos_fornecedores gf ON fornec.id_grupo_fornecedores = "
    "gf.id_grupo_fornecedores ";

// Opens the WHERE clause that kBase lacks, so this or kNaoCanceladas has to be the first piece of
// a report; the filters after it start with AND. Each filter piece brings its own trailing blank,
// which keeps the words apart when the pieces are joined.
const char* const kAbertas = "WHERE cp.situacao = 'A' ";
// Shuts out one status instead of naming those wanted, so open and settled payables both pass. A
// null situacao is dropped too, because in SQL comparing null with 'C' is not true.
const char* const kNaoCanceladas = "WHERE cp.situacao <> 'C' ";
// %O takes the name of the key's date column, so one text filters by due date or by issue date.
// BETWEEN includes both end days, and a row whose date is null falls outside. The placeholder
// names must match the report's parameters.
const char* const kPeriodo = "AND cp.%O BETWEEN :datainicial and :datafinal ";
// Sorts by the same column the period filters, then by entry number, which gives rows of one day a
// settled order. It has no trailing blank because it closes the query.
const char* const kOrdem = "ORDER BY cp.%O, cp.lancamento";
// Needs ChaveFornecedor among the report's parameters. Payables without a supplier do not pass,
// since null equals nothing.
const char* const kFornecedor = "AND cp.id_fornecedor = :id_fornecedor ";
const char* const kGrupo = "AND cp.id_grupo_contas_pagar = :id_grupo_contas_pagar ";

// The default message set by d() in Monta; the reports that filter by more than the period replace
// it with one that names their filter.
const char* const kVazio = "Nenhum lançamento de contas a pagar foi encontrado nesse período.";
const char* const kTotal = "Valor Total de Contas a Pagar: ";

// Adds the fields that are worked out per row instead of in SQL. The lambdas ask for kBase's
// columns by name, so a report with another query must select those columns too or clear define,
// as the summary per supplier does.
void Calculados(db::DataSet& ds) {
    // With valor 100, acréscimo 5, desconto 10 and 20 already paid the row gives 75; once the
    // whole amount is paid it gives 0.
    ds.addCalculated(QStringLiteral("VALOR_A_PAGAR"), T::Currency, QString(),
                     [](const db::RowRef& r) { return db::Value(ValorAPagar(r)); })
        .currency = true;
    ds.addCalculated(QStringLiteral("PARCELA"), T::Text, QString(), [](const db::RowRef& r) {
        return db::Value(
            Parcela(r[QStringLiteral("NUMERO_PARCELA")], r[QStringLiteral("NUMERO_PARCELAS")]));
    });
    // Both columns come from an outer join and are null when the payable has no supplier; the row
    // is still listed, with this text empty.
    ds.addCalculated(QStringLiteral("FORNECEDOR"), T::Text, QString(), [](const db::RowRef& r) {
        return db::Value(CodigoNome(r[QStringLiteral("CODIGO_FORNECEDOR")],
                                    r[QStringLiteral("RAZAO_FORNECEDOR")]));
    });
}

// The label comes first, ahead of Total's own order, so a caller can pass it alone. The members of
// Total not given here keep their defaults, so no marker column splits the sum as it does in the
// combined reports. The default field exists only in a data set that went through Calculados.
Total Soma(const char* rotulo, const char* campo = "VALOR_A_PAGAR", const char* memo = "lbTotal") {
    return {memo, Fixo(rotulo), campo};
}

// Builds the list by reusing one variable: each assignment from d() replaces the whole
// declaration, so nothing set for one report leaks into the next, and push_back stores a copy. A
// setting placed before its d() call would be lost.
std::vector<Declaracao> Monta() {
    // Fills in what the detailed lists share. Layout, dataset, pieces, title and totals are left
    // empty for each report to set, while parameters, message, query and define may be overridden
    // afterwards.
    const auto d = [](const char* rotina) {
        Declaracao x{};
        x.rotina = rotina;
        x.consulta = kBase;
        x.define = Calculados;
        x.parametros = relatorio::Periodo();
        x.vazio = Fixo(kVazio);
        return x;
    };
    std::vector<Declaracao> l;

    Declaracao r = d("TfRelatoriosContasAPagar.GeraContasAPagarI");
    r.layout = "frContasAPagarI", r.dataset = "frxDBContasAPagarI";
    // For a key that orders by due date the pieces read: WHERE cp.situacao = 'A' AND
    // cp.data_vencimento BETWEEN :datainicial and :datafinal ORDER BY cp.data_vencimento,
    // cp.lancamento.
    r.pecas = {kAbertas, kPeriodo, kOrdem};
    r.titulo = Titulo("Relatório de Contas a Pagar");
    r.totais = {Soma(kTotal)};
    l.push_back(r);

    r = d("TfRelatoriosContasAPagar.GeraContasAPagarUmFornecedorI");
    r.layout = "frContasAPagarUmFornecedorI", r.dataset = "frxDBContasAPagarUmFornecedorI";
    // The AND pieces may stand in any order without changing the rows found; only the WHERE piece
    // first and the ORDER BY piece last are fixed.
    r.pecas = {kAbertas, kFornecedor, kPeriodo, kOrdem};
    // Replaces the plain period from d() with the period plus the supplier's key, which
    // kFornecedor binds. Leaving this out would leave its placeholder without a value.
    r.parametros = relatorio::Periodo(ChaveFornecedor());
    r.titulo = Titulo("Relatório de Contas a Pagar de um Fornecedor");
    r.linhas = {relatorio::LinhaPessoa("lbFornecedor", "Fornecedor:")};
    r.totais = {Soma("Valor Total de Contas a Pagar para esse Fornecedor: ")};
    r.vazio =
        Fixo("Nenhum lançamento de contas a pagar desse fornecedor nesse período foi encontrado.");
    l.push_back(r);

    r = d("TfRelatoriosContasAPagar.GeraContasAPagarUmTipoDocumentoI");
    r.layout = "frContasAPagarUmTipoDocumentoI", r.dataset = "frxDBContasAPagarUmTipoDocumentoI";
    r.pecas = {kAbertas, kPeriodo, "AND cp.id_tipo_documento = :id_tipo_documento ", kOrdem};
    // The name is the placeholder in the extra piece above, without its colon; the two have to
    // change together.
    r.parametros = relatorio::Periodo({"id_tipo_documento", Fonte::ChaveCombo});
    r.titulo = Titulo("Relatório de Contas a Pagar de um Tipo de Documento");
    r.linhas = {relatorio::LinhaCombo("lbTipoDocumento", "Tipo do Documento: ")};
    r.totais = {Soma("Valor Total de Contas a Pagar com esse Tipo de Documento: ")};
    r.vazio = Fixo(
        "Nenhum lançamento de contas a pagar foi encontrado nesse período com esse tipo de "
        "documento.");
    l.push_back(r);

    r = d("TfRelatoriosContasAPagar.GeraContasAPagarUmGrupoContasPagarI");
    r.layout = "frContasAPagarUmGrupoContasPagarI";
    r.dataset = "frxDBContasAPagarUmGrupoContasPagarI";
    r.pecas = {kAbertas, kPeriodo, kGrupo, kOrdem};
    r.parametros = relatorio::Periodo({"id_grupo_contas_pagar", Fonte::ChaveCombo});
    r.titulo = Titulo("Relatório de Contas a Pagar de um Grupo de Contas a Pagar");
    r.linhas = {relatorio::LinhaCombo("lbGrupoContasPagar", "Grupo de Contas a Pagar: ")};
    r.totais = {Soma("Valor Total de Contas a Pagar desse Grupo de Contas a Pagar: ")};
    r.vazio = Fixo(
        "Nenhum lançamento de contas a pagar foi encontrado nesse período nesse grupo de contas a "
        "pagar.");
    l.push_back(r);

    // Only the subgroup filters: the group in the heading is the dialog's text.
    r = d("TfRelatoriosContasAPagar.GeraContasAPagarUmSubgrupoContasPagarI");
    r.layout = "frContasAPagarUmSubgrupoContasPagarI";
    r.dataset = "frxDBContasAPagarUmSubgrupoContasPagarI";
    r.pecas = {kAbertas, kPeriodo, "AND cp.id_subgrupo_contas_pagar = :id_subgrupo_contas_pagar ",
               kOrdem};
    // The key has its own source here because the combo already holds the group, which the first
    // heading line prints.
    r.parametros = relatorio::Periodo({"id_subgrupo_contas_pagar", Fonte::ChaveSubgrupo});
    r.titulo = Titulo("Relatório de Contas a Pagar de um Subgrupo de Contas a Pagar");
    r.linhas = {relatorio::LinhaCombo("lbGrupoContasPagar", "Grupo de Contas a Pagar: "),
                {"lbSubgrupoContasPagar", [](const Parametros& p) -> QString {
                     // The lambda declares QString as its result so that the sum becomes a real
                     // string before it returns: where Qt's string builder is switched on, + gives
                     // an expression object that refers to its operands.
                     return QStringLiteral("Subgrupo de Contas a Pagar: ") + p.textoSubgrupo;
                 }}};
    r.totais = {Soma("Valor Total de Contas a Pagar desse Subgrupo de Contas a Pagar: ")};
    r.vazio = Fixo(
        "Nenhum lançamento de contas a pagar foi encontrado nesse período nesse subgrupo de contas "
        "a pagar.");
    l.push_back(r);

    // The supplier line comes from the rows: they all name the same supplier.
    r = d("TfRelatoriosContasAPagar.GeraContasAPagarUmGrupoUmFornecedor");
    r.layout = "frContasAPagarUmGrupoUmFornecedor";
    r.dataset = "frxDBContasAPagarUmGrupoUmFornecedor";
    r.pecas = {kAbertas, kPeriodo, kGrupo, kFornecedor, kOrdem};
    r.parametros = relatorio::Periodo({"id_grupo_contas_pagar", Fonte::ChaveCombo});
    // The second key is appended after the period and the group, so both kGrupo and kFornecedor
    // find their values.
    r.parametros.push_back(ChaveFornecedor());
    // Replaces the default date texts with shorter ones; they begin with a blank because the text
    // follows the stem directly.
    r.titulo =
        Titulo("Relatório de Contas a Pagar de um Grupo de Contas a Pagar e um Fornecedor",
               " (Ordenado/Filtrado por D.Vencimento)", " (Ordenado/Filtrado por D.Emissão)");
    r.linhas = {relatorio::LinhaCombo("lbGrupoContasPagar", "Grupo de Contas a Pagar: ")};
    r.aposAbrir =
        LinhaDasLinhas("lbFornecedor", "Fornecedor: ", "CODIGO_FORNECEDOR", "RAZAO_FORNECEDOR");
    r.totais = {Soma("Valor Total de Contas a Pagar desse Grupo de Contas a Pagar e Fornecedor: ")};
    r.vazio = Fixo(
        "Nenhum lançamento de contas a pagar foi encontrado nesse período nesse grupo de contas a "
        "pagar e com esse fornecedor.");
    l.push_back(r);

    r = d("TfRelatoriosContasAPagar.GeraContasAPagarUmGrupoFornecedoresI");
    r.layout = "frContasAPagarUmGrupoFornecedoresI";
    r.dataset = "frxDBContasAPagarUmGrupoFornecedoresI";
    // The column belongs to the outer-joined supplier, so a payable without a supplier has null
    // here and is left out, as is one whose supplier has no group.
    r.pecas = {kAbertas, kPeriodo, "AND fornec.id_grupo_fornecedores = :id_grupo_fornecedores ",
               kOrdem};
    r.parametros = relatorio::Periodo({"id_grupo_fornecedores", Fonte::ChaveCombo});
    r.titulo = Titulo("Relatório de Contas a Pagar de um Grupo de Fornecedores");
    r.linhas = {relatorio::LinhaCombo("lbGrupoFornecedores", "Grupo de Fornecedores: ")};
    r.totais = {Soma("Valor Total de Contas a Pagar desse Grupo de Fornecedores: ")};
    r.vazio = Fixo(
        "Nenhum lançamento de contas a pagar foi encontrado nesse período nesse grupo de "
        "fornecedores.");
    l.push_back(r);

    // Grouped lists: rows without the group's key make one group with an empty heading.
    r = d("TfRelatoriosContasAPagar.GeraContasAPagarGruposContasPagarI");
    r.layout = "frContasAPagarGruposContasPagarI";
    r.dataset = "frxDBContasAPagarGruposContasPagarI";
    // The group sorts ahead of the date so that its rows stay together. The id after the
    // description separates groups that share a description: with ids 3 and 7 both called
    // "Diversos", sorting by description and date alone would mix their rows.
    r.pecas = {kAbertas, kPeriodo,
               "ORDER BY gru.descricao, cp.id_grupo_contas_pagar, cp.%O, cp.lancamento"};
    r.titulo = Titulo("Relatório de Contas a Pagar por Grupos de Contas a Pagar");
    r.totais = {Soma(kTotal)};
    l.push_back(r);

    r = d("TfRelatoriosContasAPagar.GeraContasAPagarGruposContasPagarII");
    r.layout = "frContasAPagarGruposContasPagarII";
    r.dataset = "frxDBContasAPagarGruposContasPagarII";
    // Sorts on two levels, subgroup within group, each by description and then id, before the date
    // orders the rows inside a subgroup.
    r.pecas = {kAbertas, kPeriodo,
               "ORDER BY gru.descricao, cp.id_grupo_contas_pagar, subgru.descricao, "
               "cp.id_subgrupo_contas_pagar, cp.%O, cp.lancamento"};
    r.titulo = Titulo("Relatório de Contas a Pagar por Grupos de Contas a Pagar");
    r.totais = {Soma(kTotal)};
    l.push_back(r);

    r = d("TfRelatoriosContasAPagar.GeraContasAPagarTiposDocumentosI");
    r.layout = "frContasAPagarTiposDocumentosI";
    r.dataset = "frxDBContasAPagarTiposDocumentosI";
    r.pecas = {kAbertas, kPeriodo,
               "ORDER BY tip.descricao, cp.id_tipo_documento, cp.%O, cp.lancamento"};
    r.titulo = Titulo("Relatório de Contas a Pagar por Tipos de Documentos");
    r.totais = {Soma(kTotal)};
    l.push_back(r);

    r = d("TfRelatoriosContasAPagar.GeraContasAPagarFornecedoresI");
    r.layout = "frContasAPagarFornecedoresI";
    r.dataset = "frxDBContasAPagarFornecedoresI";
    // Suppliers with the same name stay apart through id_fornecedor.
    r.pecas = {kAbertas, kPeriodo, "ORDER BY fornec.razao, cp.id_fornecedor, cp.%O, cp.lancamento"};
    r.titulo = Titulo("Relatório de Contas a Pagar por Fornecedores");
    r.totais = {Soma(kTotal)};
    l.push_back(r);

    r = d("TfRelatoriosContasAPagar.GeraContasAPagarGruposFornecedoresI");
    r.layout = "frContasAPagarGruposFornecedoresI";
    r.dataset = "frxDBContasAPagarGruposFornecedoresI";
    // A payable without a supplier and one whose supplier has no group both have null in the two
    // leading columns, so they land in the same group.
    r.pecas = {kAbertas, kPeriodo,
               "ORDER BY gf.descricao, fornec.id_grupo_fornecedores, cp.%O, cp.lancamento"};
    r.titulo = Titulo("Relatório de Contas a Pagar por Grupos de Fornecedores");
    r.totais = {Soma(kTotal)};
    l.push_back(r);

    // Open and settled: what is left to pay beside what was paid.
    r = d("TfRelatoriosContasAPagar.GeraContasAPagarPagasI");
    r.layout = "frContasAPagarPagasI", r.dataset = "frxDBContasAPagarPagasI";
    r.pecas = {kNaoCanceladas, kPeriodo, kOrdem};
    r.titulo = Titulo("Relatório de Contas a Pagar/Pagas");
    // The two sums come from the same rows and go to different memos: a payable of 100 with 40
    // paid adds 60 to the first and 40 to the second.
    r.totais = {Soma(kTotal), Soma("Valor Total de Contas Pagas: ", "VALOR_PAGO", "lbTotalPago")};
    l.push_back(r);

    r = d("TfRelatoriosContasAPagar.GeraContasAPagarPagasUmFornecedorI");
    r.layout = "frContasAPagarPagasUmFornecedorI";
    r.dataset = "frxDBContasAPagarPagasUmFornecedorI";
    r.pecas = {kNaoCanceladas, kFornecedor, kPeriodo, kOrdem};
    r.parametros = relatorio::Periodo(ChaveFornecedor());
    r.titulo = Titulo("Relatório de Contas a Pagar/Pagas de um Fornecedor");
    r.linhas = {relatorio::LinhaPessoa("lbFornecedor", "Fornecedor: ")};
    r.totais = {Soma(kTotal), Soma("Valor Total de Contas Pagas: ", "VALOR_PAGO", "lbTotalPago")};
    r.vazio = Fixo("Nenhum lançamento de contas a pagar desse fornecedor foi encontrado.");
    l.push_back(r);

    // Open payables due in the period, as the lists count them (a null amount as 0).
    r = d("TfRelatoriosContasAPagar.GeraResumoContasAPagar");
    r.layout = "frResumoContasAPagar", r.dataset = "frxDBResumoContasAPagar";
    // A complete query that replaces kBase, so no pieces follow it. COALESCE sits inside the SUM
    // because one null operand makes the whole expression null and SUM skips it: 100 with a null
    // desconto would add nothing instead of 100. Payables without a supplier gather in one row
    // with null code and name.
    r.consulta =
        "SELECT f.codigo AS codigo_fornecedor, f.razao AS razao_fornecedor, "
        "SUM(COALESCE(cp.valor, 0) + COALESCE(cp.acrescimo, 0) - COALESCE(cp.desconto, 0) - "
        "COALESCE(cp.valor_pago, 0)) AS valor "
        "FROM contas_pagar cp "
        "LEFT OUTER JOIN fornecedores f ON cp.id_fornecedor = f.id_fornecedor "
        "WHERE cp.situacao = 'A' AND cp.data_vencimento BETWEEN :data_inicial AND :data_final "
        "GROUP BY f.razao, f.codigo ORDER BY f.razao, f.codigo";
    // This query spells its placeholders with an underscore, unlike kPeriodo, so the parameters
    // from d() do not fit and are replaced.
    r.parametros = {{"data_inicial", Fonte::DataInicial}, {"data_final", Fonte::DataFinal}};
    // The summary rows have no instalment or paid columns for Calculados to read.
    r.define = nullptr;
    // VALOR is this query's alias for what is left to pay, not the face value that kBase has under
    // the same name.
    r.totais = {Soma(kTotal, "VALOR")};
    l.push_back(r);

    r = d("TfRelatoriosContasAPagar.GeraContasAPagarDia");
    r.layout = "frContasAPagarDia", r.dataset = "frxDBContasAPagarDia";
    // Names the due date outright instead of %O, so the rows of one due day stay together whatever
    // date the key orders by. The placeholders are still those of the period from d().
    r.pecas = {kAbertas,
               "AND cp.data_vencimento BETWEEN :datainicial and :datafinal "
               "ORDER BY cp.data_vencimento, cp.lancamento"};
    r.totais = {Soma(kTotal)};
    l.push_back(r);
    return l;
}

}  // namespace

// The list is built on the first call and kept until the program ends, so the span stays valid for
// callers that hold on to it; the vector is const and does not reallocate.
std::span<const Declaracao> ContasAPagar() {
    static const std::vector<Declaracao> l = Monta();
    return l;
}

}  // namespace contas
