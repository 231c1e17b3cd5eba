// The receivables reports: what each open instalment is worth today, late charges included, for
// a period, filtered by customer, document type, group, subgroup or customer group, grouped by
// each of them, open and received together, and a summary per customer. Reads the database and
// writes nothing.
#include <QElapsedTimer>
#include <map>

#include "core/JurosMulta.h"
#include "core/uMensagem.h"
#include "platform/db/DataSet.h"
#include "platform/report/Report.h"
#include "reports/finance/Contas.h"

using relatorio::Declaracao;
using relatorio::Fixo;
using relatorio::Fonte;
using relatorio::Parametros;
using relatorio::Total;
using T = db::Value::Type;

namespace contas {

namespace {

// Every list reads the same row: the receivable with what its late charges need, its customer,
// document type, group, subgroup and customer group. Firebird names are at most 31 characters.
const char* const kBase =
    "SELECT cr.id_conta_receber, cr.lancamento, cr.data_emissao, cr.data_vencimento, "
    "tip.descricao AS descricao_tipo_documento, cr.documento, cr.id_cliente, "
    "cli.codigo AS codigo_cliente, cli.nome AS nome_cliente, cr.historico, cr.valor, "
    "cr.valor_recebido, cr.desconto, cr.acrescimo, cr.data_ultimo_recebimento, "
    "cr.valor_a_receber_juros, cr.valor_a_receber_multa, cr.multa, cr.juros, cr.juros_recebido, "
    "cr.multa_recebida, cr.situacao, cr.numero_parcela, cr.id_tipo_documento, "
    "cr.id_grupo_contas_receber, gru.descricao AS descricao_grupo_contas_receber, "
    "cr.id_subgrupo_contas_receber, subgru.descricao AS descricao_subgrupo_contas_receb, "
    "cli.id_grupo_clientes, gc.codigo AS codigo_grupo_clientes, "
    "gc.descricao AS descricao_grupo_clientes "
    "FROM contas_receber cr "
    "LEFT OUTER JOIN clientes cli ON cr.id_cliente = cli.id_cliente "
    "LEFT OUTER JOIN tipos_documentos tip ON cr.id_tipo_documento = tip.id_tipo_documento "
    "LEFT OUTER JOIN grupos_contas_receber gru ON cr.id_grupo_contas_receber = "
    "gru.id_grupo_contas_receber "
    "LEFT OUTER JOIN subgrupos_contas_receber subgru ON cr.id_subgrupo_contas_receber = "
    "subgru.id_subgrupo_contas_receber "
    "LEFT OUTER JOIN grupos_clientes gc ON cli.id_grupo_clientes = gc.id_grupo_clientes ";

// One of the two pieces that may come first, as it supplies the WHERE for kBase; the other pieces
// only extend it with AND or close it with ORDER BY.
const char* const kAbertas = "WHERE cr.situacao = 'A' ";
// Lets through every status but 'C', settled instalments among them; a null status fails the
// comparison and is left out.
const char* const kNaoCanceladas = "WHERE cr.situacao <> 'C' ";
// The period applies to the date column that replaces %O, with both end days included. Since
// kOrdem takes the same %O, filter and order follow one choice.
const char* const kPeriodo = "AND cr.%O BETWEEN :datainicial and :datafinal ";
const char* const kOrdem = "ORDER BY cr.%O, cr.lancamento";
// A report that uses this piece also has to carry ChaveCliente in its parameters; receivables
// without a customer do not match.
const char* const kCliente = "AND cr.id_cliente = :id_cliente ";
const char* const kGrupo = "AND cr.id_grupo_contas_receber = :id_grupo_contas_receber ";

// Stays in place for the reports that filter by nothing but the period and status; the narrower
// ones put their own message over it.
const char* const kVazio = "Nenhum lançamento de contas a receber foi encontrado nesse período.";
const char* const kTotal = "Valor Total de Contas a Receber: ";

// Runs for each data set, not once per program, which is why the holiday query is closed here
// before any amount is worked out. The fields below read kBase's columns by name, so the two have
// to change together.
void Calculados(db::DataSet& ds) {
    // Holidays registered since the last report count in this one.
    core::FechaConsultaDataFeriados();
    // Worked out to DataCalculo(), so the same unpaid instalment can give another amount on
    // another day although nothing in its row changed.
    ds.addCalculated(QStringLiteral("VALOR_A_RECEBER"), T::Currency, QString(),
                     [](const db::RowRef& r) { return db::Value(ValorAReceber(r)); })
        .currency = true;
    // Reads the calculated field added just above as well as a plain column, so VALOR_A_RECEBER
    // has to be part of the same set. An instalment worth 110 today with 40 already received gives
    // 150.
    ds.addCalculated(QStringLiteral("A_RECEBER_E_RECEBIDO"), T::Currency, QString(),
                     [](const db::RowRef& r) {
                         return db::Value(r[QStringLiteral("VALOR_A_RECEBER")].toCurrency() +
                                          r[QStringLiteral("VALOR_RECEBIDO")].toCurrency());
                     })
        .currency = true;
    // Code and name are null when the outer join finds no customer; the text is then empty and the
    // row remains in the list.
    ds.addCalculated(QStringLiteral("CLIENTE"), T::Text, QString(), [](const db::RowRef& r) {
        return db::Value(
            CodigoNome(r[QStringLiteral("CODIGO_CLIENTE")], r[QStringLiteral("NOME_CLIENTE")]));
    });
}

// Puts the label first so that the usual total needs no other argument. The field defaults to the
// calculated amount, not to the face value in VALOR.
Total Soma(const char* rotulo, const char* campo = "VALOR_A_RECEBER",
           const char* memo = "lbTotal") {
    return {memo, Fixo(rotulo), campo};
}

// One row per customer code, ascending (receivables without customer under 0), with the sum of
// what their open instalments are worth today.
void ResumePorCliente(relatorio::Execucao& e) {
    // Inside this function the struct hides the helper of the same name above.
    struct Soma {
        QString nome;
        db::Currency valor;
    };
    // The map is what puts the summary in ascending order of code, whatever order the rows arrive
    // in.
    std::map<qint64, Soma> porCodigo;
    const db::DataSet& ds = e.dados;
    // The positions are looked up once, before the loop, instead of by name for each row.
    const int codigo = ds.indexOf(QStringLiteral("CODIGO_CLIENTE"));
    const int nome = ds.indexOf(QStringLiteral("NOME_CLIENTE"));
    const int valor = ds.indexOf(QStringLiteral("VALOR_A_RECEBER"));
    QElapsedTimer pintado;
    // The clock starts before the first row, so a summary that is done within 100 ms shows no
    // progress text at all.
    pintado.start();
    for (int row = 0, n = ds.recordCount(); row < n; ++row) {
        // A null code reads as 0, which gathers the receivables without a customer in one entry.
        const qint64 c = ds.valueAt(row, codigo).toInt();
        // Finds or creates the entry in one lookup. A new entry is value-initialised, so its sum
        // starts from zero, and novo tells the first row of a customer from the later ones.
        auto [it, novo] = porCodigo.try_emplace(c);
        if (novo) {
            // The name is taken from the first row of the code; later rows only add to the sum.
            it->second.nome = ds.valueAt(row, nome).toString();
            // A repaint per customer would cost more than the sums on a large period.
            if (e.espera && pintado.elapsed() >= 100) {
                // Reached only for a new customer and at least 100 ms after the last update, so
                // the text skips customers that go by quickly.
                e.espera->atualiza(QStringLiteral("Aguarde gerando relatório, código do cliente:") +
                                   QString::number(c));
                // Restarted after the update, so the time the repaint itself took does not count
                // towards the next 100 ms.
                pintado.restart();
            }
        }
        // Runs for new and known customers alike: two rows of code 7 worth 110 and 90 leave 200 in
        // its entry.
        it->second.valor += ds.valueAt(row, valor).toCurrency();
    }
    // A separate set in memory; the opened one is only read. Its fields are declared first, then
    // the set is created, and only then are rows appended.
    auto resumo = std::make_shared<db::DataSet>();
    resumo->addField(QStringLiteral("CODIGO_CLIENTE"), T::Int);
    resumo->addField(QStringLiteral("NOME_CLIENTE"), T::Text);
    // Same name as a column of kBase but another meaning: there it is the face value of one
    // instalment, here the customer's sum with late charges.
    resumo->addField(QStringLiteral("VALOR"), T::Currency).currency = true;
    resumo->createDataSet();
    for (const auto& [c, s] : porCodigo)
        resumo->appendInMemory({{QStringLiteral("CODIGO_CLIENTE"), c},
                                {QStringLiteral("NOME_CLIENTE"), s.nome},
                                {QStringLiteral("VALOR"), s.valor}});
    // Hands the summary over as the set to print in place of the detailed rows. With no rows read
    // it is an empty set that still has its three fields.
    e.impressos = std::move(resumo);
}

// One variable is filled, copied into the list and overwritten from d() for the next report, so
// each starts from the defaults and not from its predecessor.
std::vector<Declaracao> Monta() {
    // Unlike its counterpart for payables, this default includes the total, so a report without a
    // totais line of its own still prints the general one.
    const auto d = [](const char* rotina) {
        Declaracao x{};
        x.rotina = rotina;
        x.consulta = kBase;
        x.define = Calculados;
        x.parametros = relatorio::Periodo();
        x.vazio = Fixo(kVazio);
        x.totais = {Soma(kTotal)};
        return x;
    };
    std::vector<Declaracao> l;

    Declaracao r = d("TfRelatoriosContasAReceber.GeraContasAReceberI");
    r.layout = "frContasAReceberI", r.dataset = "frxDBContasAReceberI";
    r.pecas = {kAbertas, kPeriodo, kOrdem};
    r.titulo = Titulo("Relatório de Contas a Receber");
    l.push_back(r);

    r = d("TfRelatoriosContasAReceber.GeraContasAReceberUmClienteI");
    r.layout = "frContasAReceberUmClienteI", r.dataset = "frxDBContasAReceberUmClienteI";
    // The customer filter stands between status and period; as all of them are joined by AND,
    // their order does not affect the result.
    r.pecas = {kAbertas, kCliente, kPeriodo, kOrdem};
    // Extends the period from d() with the key that kCliente binds; the code typed in the dialog
    // is not what the query compares.
    r.parametros = relatorio::Periodo(ChaveCliente());
    r.titulo = Titulo("Relatório de Contas a Receber de um Cliente");
    r.linhas = {relatorio::LinhaPessoa("lbCliente", "Cliente:")};
    r.totais = {Soma("Valor Total de Contas a Receber desse Cliente: ")};
    r.vazio =
        Fixo("Nenhum lançamento de contas a receber desse cliente nesse período foi encontrado.");
    l.push_back(r);

    r = d("TfRelatoriosContasAReceber.GeraContasAReceberUmTipoDocumentoI");
    r.layout = "frContasAReceberUmTipoDocumentoI";
    r.dataset = "frxDBContasAReceberUmTipoDocumentoI";
    r.pecas = {kAbertas, kPeriodo, "AND cr.id_tipo_documento = :id_tipo_documento ", kOrdem};
    // Carries the same name as the placeholder in the piece above, which is how the chosen key
    // reaches the query.
    r.parametros = relatorio::Periodo({"id_tipo_documento", Fonte::ChaveCombo});
    r.titulo = Titulo("Relatório de Contas a Receber de um Tipo de Documento");
    r.linhas = {relatorio::LinhaCombo("lbTipoDocumento", "Tipo do Documento: ")};
    r.totais = {Soma("Valor Total de Contas a Receber com esse Tipo de Documento: ")};
    r.vazio = Fixo(
        "Nenhum lançamento de contas a receber foi encontrado nesse período com esse tipo de "
        "documento.");
    l.push_back(r);

    r = d("TfRelatoriosContasAReceber.GeraContasAReceberUmGrupoContasReceberI");
    r.layout = "frContasAReceberUmGrupoContasReceberI";
    r.dataset = "frxDBContasAReceberUmGrupoContasReceberI";
    r.pecas = {kAbertas, kPeriodo, kGrupo, kOrdem};
    r.parametros = relatorio::Periodo({"id_grupo_contas_receber", Fonte::ChaveCombo});
    r.titulo = Titulo("Relatório de Contas a Receber de um Grupo de Contas a Receber");
    r.linhas = {relatorio::LinhaCombo("lbGrupoContasReceber", "Grupo de Contas a Receber: ")};
    r.totais = {Soma("Valor Total de Contas a Receber desse Grupo de Contas a Receber: ")};
    r.vazio = Fixo(
        "Nenhum lançamento de contas a receber foi encontrado nesse período nesse grupo de contas "
        "a receber.");
    l.push_back(r);

    // Only the subgroup filters: the group in the heading is the dialog's text.
    r = d("TfRelatoriosContasAReceber.GeraContasAReceberUmSubgrupoContasReceberI");
    r.layout = "frContasAReceberUmSubgrupoContasReceberI";
    r.dataset = "frxDBContasAReceberUmSubgrupoContasReceberI";
    r.pecas = {kAbertas, kPeriodo,
               "AND cr.id_subgrupo_contas_receber = :id_subgrupo_contas_receber ", kOrdem};
    // Takes the subgroup's own key; the combo's choice, the group, is used only for the heading
    // line below.
    r.parametros = relatorio::Periodo({"id_subgrupo_contas_receber", Fonte::ChaveSubgrupo});
    r.titulo = Titulo("Relatório de Contas a Receber de um Subgrupo de Contas a Receber");
    r.linhas = {relatorio::LinhaCombo("lbGrupoContasReceber", "Grupo de Contas a Receber: "),
                {"lbSubgrupoContasReceber", [](const Parametros& p) -> QString {
                     // The text comes from the dialog's parameters and not from a row, so this
                     // line does not depend on the query.
                     return QStringLiteral("Subgrupo de Contas a Receber: ") + p.textoSubgrupo;
                 }}};
    r.totais = {Soma("Valor Total de Contas a Receber desse Subgrupo de Contas a Receber: ")};
    r.vazio = Fixo(
        "Nenhum lançamento de contas a receber foi encontrado nesse período nesse subgrupo de "
        "contas a receber.");
    l.push_back(r);

    r = d("TfRelatoriosContasAReceber.GeraContasAReceberUmGrupoUmCliente");
    r.layout = "frContasAReceberUmGrupoUmCliente";
    r.dataset = "frxDBContasAReceberUmGrupoUmCliente";
    r.pecas = {kAbertas, kPeriodo, kGrupo, kCliente, kOrdem};
    r.parametros = relatorio::Periodo({"id_grupo_contas_receber", Fonte::ChaveCombo});
    // Appended because this report binds two keys besides the period: the group for kGrupo and the
    // customer for kCliente.
    r.parametros.push_back(ChaveCliente());
    r.titulo = Titulo("Relatório de Contas a Receber de um Grupo de Contas a Receber e um Cliente",
                      "(Ordenado/Filtrado por Data de Vencimento)",
                      "(Ordenado/Filtrado por Data de Emissão)");
    r.linhas = {relatorio::LinhaCombo("lbGrupoContasReceber", "Grupo de Contas a Receber: ")};
    // Relies on kCliente: since one customer is filtered, the first row speaks for them all.
    r.aposAbrir = LinhaDasLinhas("lbCliente", "Cliente: ", "CODIGO_CLIENTE", "NOME_CLIENTE");
    r.totais = {
        Soma("Valor Total de Contas a Receber desse Cliente nesse Grupo de Contas a "
             "Receber: ")};
    r.vazio = Fixo(
        "Nenhum lançamento de contas a receber foi encontrado nesse período desse cliente nesse "
        "grupo de contas a receber.");
    l.push_back(r);

    r = d("TfRelatoriosContasAReceber.GeraContasAReceberUmGrupoClientesI");
    r.layout = "frContasAReceberUmGrupoClientesI";
    r.dataset = "frxDBContasAReceberUmGrupoClientesI";
    // The condition on the joined customer also drops receivables without one. The rows are sorted
    // by customer ahead of the date, so those of one customer stay together, and the id keeps
    // customers of the same name apart.
    r.pecas = {kAbertas, kPeriodo, "AND cli.id_grupo_clientes = :id_grupo_clientes ",
               "ORDER BY cli.nome, cr.id_cliente, cr.%O, cr.lancamento"};
    r.parametros = relatorio::Periodo({"id_grupo_clientes", Fonte::ChaveCombo});
    r.titulo = Titulo("Relatório de Contas a Receber de um Grupo de Clientes");
    // The null means that the group's description is printed alone, although kBase also selects
    // the group's code. The filter on one group is what makes the first row enough.
    r.aposAbrir = LinhaDasLinhas("lbGrupoClientes", "Grupo de Clientes: ", nullptr,
                                 "DESCRICAO_GRUPO_CLIENTES");
    r.vazio = Fixo(
        "Nenhum lançamento de contas a receber foi encontrado nesse período para esse grupo de "
        "clientes.");
    l.push_back(r);

    // Grouped lists: rows without the group's key make one group with an empty heading.
    r = d("TfRelatoriosContasAReceber.GeraContasAReceberGruposContasReceberI");
    r.layout = "frContasAReceberGruposContasReceberI";
    r.dataset = "frxDBContasAReceberGruposContasReceberI";
    // Description and id come before the date: the first gives the alphabetical order, the second
    // keeps two groups of the same description from mixing their rows.
    r.pecas = {kAbertas, kPeriodo,
               "ORDER BY gru.descricao, cr.id_grupo_contas_receber, cr.%O, cr.lancamento"};
    r.titulo = Titulo("Relatório de Contas a Receber por Grupos de Contas a Receber");
    l.push_back(r);

    r = d("TfRelatoriosContasAReceber.GeraContasAReceberGruposContasReceberII");
    r.layout = "frContasAReceberGruposContasReceberII";
    r.dataset = "frxDBContasAReceberGruposContasReceberII";
    // Adds the subgroup as a second level, so its rows stay together inside their group; the date
    // only orders rows within one subgroup.
    r.pecas = {kAbertas, kPeriodo,
               "ORDER BY gru.descricao, cr.id_grupo_contas_receber, subgru.descricao, "
               "cr.id_subgrupo_contas_receber, cr.%O, cr.lancamento"};
    r.titulo = Titulo("Relatório de Contas a Receber por Grupos de Contas a Receber");
    l.push_back(r);

    r = d("TfRelatoriosContasAReceber.GeraContasAReceberTiposDocumentosI");
    r.layout = "frContasAReceberTiposDocumentosI";
    r.dataset = "frxDBContasAReceberTiposDocumentosI";
    r.pecas = {kAbertas, kPeriodo,
               "ORDER BY tip.descricao, cr.id_tipo_documento, cr.%O, cr.lancamento"};
    r.titulo = Titulo("Relatório de Contas a Receber por Tipos de Documentos");
    l.push_back(r);

    r = d("TfRelatoriosContasAReceber.GeraContasAReceberClientesI");
    r.layout = "frContasAReceberClientesI";
    r.dataset = "frxDBContasAReceberClientesI";
    // Sorts like the report of one customer group, but without the filter, so receivables with no
    // customer are included.
    r.pecas = {kAbertas, kPeriodo, "ORDER BY cli.nome, cr.id_cliente, cr.%O, cr.lancamento"};
    r.titulo = Titulo("Relatório de Contas a Receber por Clientes");
    l.push_back(r);

    r = d("TfRelatoriosContasAReceber.GeraContasAReceberGruposClientesI");
    r.layout = "frContasAReceberGruposClientesI";
    r.dataset = "frxDBContasAReceberGruposClientesI";
    // Receivables without a customer and those of customers without a group share null in both
    // leading columns and come out as one group.
    r.pecas = {kAbertas, kPeriodo,
               "ORDER BY gc.descricao, cli.id_grupo_clientes, cr.%O, cr.lancamento"};
    // Written out in full because the wording before the date text differs between the two cases,
    // which a single stem passed to Titulo cannot give. Any order other than the issue date gets
    // the due date text.
    r.titulo = [](const relatorio::Argumentos& a) {
        return a.ordenadoPor == relatorio::OrdenadoPor::DataEmissao
                   ? QStringLiteral(
                         "Relatório de Contas a Receber por Grupos de Clientes "
                         "(Ordenado/Filtrado por Data de Emissão)")
                   : QStringLiteral(
                         "Relatório de Contas a Receber por Grupos Clientes "
                         "(Ordenado/Filtrado por Data de Vencimento)");
    };
    l.push_back(r);

    // Open and received together: a settled instalment is worth 0 and shows what came in.
    const std::vector<Total> tres{
        Soma(kTotal),
        Soma("Valor Total de Contas Recebidas: ", "VALOR_RECEBIDO", "lbTotalRecebido"),
        Soma("Valor Total de Contas a Receber + Contas Recebidas: ", "A_RECEBER_E_RECEBIDO",
             "lbTotalGeral")};
    r = d("TfRelatoriosContasAReceber.GeraContasAReceberRecebidasI");
    r.layout = "frContasAReceberRecebidasI", r.dataset = "frxDBContasAReceberRecebidasI";
    r.pecas = {kNaoCanceladas, kPeriodo, kOrdem};
    r.titulo = Titulo("Relatório de Contas a Receber/Recebidas");
    // Replaces the single total from d(). An instalment worth 70 today with 30 received adds 70,
    // 30 and 100 to the three memos.
    r.totais = tres;
    l.push_back(r);

    r = d("TfRelatoriosContasAReceber.GeraContasAReceberRecebidasUmClienteI");
    r.layout = "frContasAReceberRecebidasUmClienteI";
    r.dataset = "frxDBContasAReceberRecebidasUmClienteI";
    r.pecas = {kNaoCanceladas, kCliente, kPeriodo, kOrdem};
    r.parametros = relatorio::Periodo(ChaveCliente());
    r.titulo = Titulo("Relatório de Contas a Receber/Recebidas de um Cliente",
                      "(Ordenado/Filtrado por Data de Vencimento)",
                      "(Ordenado/Filtrado por Data de Emissão)");
    r.linhas = {relatorio::LinhaPessoa("lbCliente", "Cliente: ")};
    r.totais = tres;
    // Changes the copy made on the line above, so the other report keeps its label. The index
    // counts on the grand total being third in tres.
    r.totais[2].rotulo = Fixo("Valor Total de Contas A Receber + Contas Recebidas: ");
    r.vazio =
        Fixo("Nenhum lançamento de contas a receber foi encontrado nesse período desse cliente.");
    l.push_back(r);

    r = d("TfRelatoriosContasAReceber.GeraResumoContasAReceber");
    r.layout = "frResumoContasAReceber", r.dataset = "frxDBResumoContasAReceber";
    // The sort is not needed for the sums, which the map collects in any order; it brings the rows
    // of a customer together and makes the codes in the progress text rise.
    r.pecas = {kAbertas, kPeriodo, "ORDER BY cli.codigo"};
    r.titulo = Fixo("Resumo de Contas a Receber(Filtrado por Data de Vencimento)");
    r.espera = "Aguarde gerando relatório...........";
    // The late charges are worked out in code and not in SQL, so this summary cannot be a GROUP BY
    // like the one for payables: it opens the detailed rows and adds them up afterwards. That
    // needs the define from d(), which supplies VALOR_A_RECEBER.
    r.aposAbrir = ResumePorCliente;
    // Names the summary's VALOR, the sum per customer that ResumePorCliente fills in.
    r.totais = {Soma(kTotal, "VALOR")};
    l.push_back(r);
    return l;
}

}  // namespace

// Only the declarations are kept between calls; the rows and amounts belong to each run. The
// static vector outlives its callers, so the span remains valid.
std::span<const Declaracao> ContasAReceber() {
    static const std::vector<Declaracao> l = Monta();
    return l;
}

}  // namespace contas
