// The money actually moved on payables and receivables in a period: one row per payment made
// (pagamentos_contas_pagar) or receipt taken (recebimentos_contas_receber) on an open or settled
// account, by itself or filtered and grouped as the other account lists are, and a summary per
// supplier or customer. The two sides are twins: one table of variants, spelt once for both.
#include <cstring>
#include <string>

#include "platform/db/DataSet.h"
#include "platform/report/Report.h"
#include "reports/finance/Contas.h"

using relatorio::Declaracao;
using relatorio::Fixo;
using relatorio::Linha;
using T = db::Value::Type;

namespace contas {

namespace {

// A payment (receipt) with its account, the account's document type, group and subgroup, and
// the supplier (customer) with their group. Only open and settled accounts count.
const char* const kBase =
    "SELECT m.data AS data_pagamento, m.valor AS valor_pago, m.forma_pagamento, c.id_{c}, "
    "c.lancamento, c.data_emissao, c.data_vencimento, tip.descricao AS descricao_tipo_documento, "
    "c.documento, c.id_{P}, p.codigo AS codigo_{P}, p.{N} AS {N}_{P}, c.historico, "
    "c.id_tipo_documento, c.id_grupo_{C}, gru.descricao AS descricao_grupo, "
    "c.id_subgrupo_{C}, sub.descricao AS descricao_subgrupo, p.id_grupo_{Ps}, "
    "gp.descricao AS descricao_grupo_{Ps} "
    "FROM {M} m "
    "LEFT OUTER JOIN {C} c ON m.id_{c} = c.id_{c} "
    "LEFT OUTER JOIN {Ps} p ON c.id_{P} = p.id_{P} "
    "LEFT OUTER JOIN tipos_documentos tip ON c.id_tipo_documento = tip.id_tipo_documento "
    "LEFT OUTER JOIN grupos_{C} gru ON c.id_grupo_{C} = gru.id_grupo_{C} "
    "LEFT OUTER JOIN subgrupos_{C} sub ON c.id_subgrupo_{C} = sub.id_subgrupo_{C} "
    "LEFT OUTER JOIN grupos_{Ps} gp ON p.id_grupo_{Ps} = gp.id_grupo_{Ps} "
    "WHERE c.situacao IN ('A', 'Q') AND m.data BETWEEN :datainicial AND :datafinal ";
// Complete by itself, with its own period, grouping and order, so the summary variant adds no
// pieces. Grouping on name and code keeps namesakes with different codes on separate rows. The
// test on c.situacao drops movements that find no account, while an account without a person still
// counts, under a null name and code.
const char* const kResumo =
    "SELECT p.codigo AS codigo_{P}, p.{N} AS {N}_{P}, SUM(m.valor) AS valor_pago "
    "FROM {M} m "
    "LEFT OUTER JOIN {C} c ON m.id_{c} = c.id_{c} "
    "LEFT OUTER JOIN {Ps} p ON c.id_{P} = p.id_{P} "
    "WHERE c.situacao IN ('A', 'Q') AND m.data BETWEEN :datainicial AND :datafinal "
    "GROUP BY p.{N}, p.codigo ORDER BY p.{N}, p.codigo";
// The movement's own key comes last so that two payments of one account on the same day still
// print in a fixed order.
const char* const kOrdem = "ORDER BY m.data, c.lancamento, m.id_{m}";
// Starts with AND because kBase ends inside its WHERE clause; for the same reason filters have to
// stand before the ORDER BY piece.
const char* const kPessoa = "AND c.id_{P} = :id_{P} ";
// Filters on the account's group, not on the person's group, which is p.id_grupo_{Ps}. The
// parameter named here has to be among those the variant's entrada brings.
const char* const kGrupo = "AND c.id_grupo_{C} = :id_grupo_{C} ";

// The receipt form in words: "DIN", "CHE", "CON", "CAR"; any other code prints nothing.
QString FormaRecebimento(const QString& codigo) {
    static const char* const formas[][2] = {
        {"DIN", "Dinheiro"}, {"CHE", "Cheque"}, {"CON", "Créd.Conta"}, {"CAR", "Cartão"}};
    // Blanks around the stored code would defeat the exact comparison below: "DIN " has to match
    // "DIN". Case still counts, so "din" finds nothing.
    const QString c = codigo.trimmed();
    // The words hold accents and are read as UTF-8; the codes are plain ASCII, so Latin-1 is
    // enough to compare them.
    for (const auto& [cod, texto] : formas)
        if (c == QLatin1String(cod)) return QString::fromUtf8(texto);
    // An empty code ends here too, since it equals none of the four.
    return {};
}

// "code / name" of the supplier (customer) for the group headings; the receipt form in words.
void Calculados(db::DataSet& ds, int lado) {
    // These are the aliases kBase builds from {P} and {N}, in upper case: codigo_{P} is
    // CODIGO_FORNECEDOR on side 0 and CODIGO_CLIENTE on side 1. Renaming an alias there means
    // changing it here and in the table's first-row lines.
    const QString codigo = QLatin1String(lado == 0 ? "CODIGO_FORNECEDOR" : "CODIGO_CLIENTE");
    const QString nome = QLatin1String(lado == 0 ? "RAZAO_FORNECEDOR" : "NOME_CLIENTE");
    // The lambda holds its own copies of the two column names because they are locals of this
    // function and the calculation runs per row, after it has returned.
    ds.addCalculated(
        QLatin1String(lado == 0 ? "FORNECEDOR" : "CLIENTE"), T::Text, QString(),
        [codigo, nome](const db::RowRef& r) { return db::Value(CodigoNome(r[codigo], r[nome])); });
    // Only receipts get the form in words; the payments keep just the FORMA_PAGAMENTO column that
    // the query selects for both sides.
    if (lado == 1)
        ds.addCalculated(
            QStringLiteral("FORMA_RECEBIMENTO"), T::Text, QString(), [](const db::RowRef& r) {
                return db::Value(FormaRecebimento(r[QStringLiteral("FORMA_PAGAMENTO")].toString()));
            });
}

// One report of both sides: [0] paid, [1] received.
struct Variante {
    // Written out whole because the sides do not always spell alike ("UmSubGrupoContasPagarI",
    // "UmSubgrupoContasReceberI"). Each must contain ".Gera": Monta names the layout and the
    // dataset after what follows it.
    const char* rotina[2];
    // Kept in the order they join the query: filters first, the ORDER BY last. Empty for the
    // summary.
    std::vector<const char*> pecas;  // with {tokens}, after the base
    // Decides the query's parameters and, for heading lines without `subgrupo`, whether the text
    // is the person's or the combo's.
    Entrada entrada;
    // Shown as written: Monta does not expand {tokens} here, unlike in the pieces and the dialog
    // lines.
    const char* vazio[2];
    // A heading line from the dialog or, with `daLinha`, from the first row.
    struct LinhaDoDialogo {
        const char* memo;
        const char* rotulo;
        bool subgrupo = false;  // the subgroup combo's text, not the entry's own
    };
    // Indexed by side, as a line may exist on one side only. The empty default lets most variants
    // leave out the trailing fields.
    std::vector<LinhaDoDialogo> linhas[2] = {};
    struct DaLinha {
        const char* memo;
        const char* rotulo;
        const char* codigo;  // nullptr: the name alone
        // A result column's name in upper case, as is `codigo`; neither goes through Expande.
        const char* nome;
        // Read only when `codigo` is set, so it may be null for a line with the name alone.
        const char* separador;
    };
    // Indexed by side; a side with no entries gets no step after the query opens.
    std::vector<DaLinha> daLinha[2] = {};
    // Takes kResumo in place of kBase and leaves out the calculated columns.
    bool resumo = false;
};

// The subgroup flag is tested first because both lines of a subgroup report share one entry.
// GrupoEPessoa falls to the combo: its dialog line is the group, and the person's line comes from
// the rows.
Linha DoDialogo(const Variante::LinhaDoDialogo& l, Entrada e, int lado) {
    const char* memo = Expande(l.memo, lado);
    const char* rotulo = Expande(l.rotulo, lado);
    if (l.subgrupo) return relatorio::LinhaSubgrupo(memo, rotulo);
    return e == Entrada::Pessoa ? relatorio::LinhaPessoa(memo, rotulo)
                                : relatorio::LinhaCombo(memo, rotulo);
}

// Entries are positional, so the summary spells two empty lists to reach its final `true`. Grouped
// variants sort by description and then by key, which keeps the rows of two groups with the same
// description from mixing.
const std::vector<Variante>& Variantes() {
    using E = Entrada;
    static const std::vector<Variante> v{
        {{"TfRelatoriosContasPagas.GeraContasPagasI",
          "TfRelatoriosContasRecebidas.GeraContasRecebidasI"},
         {kOrdem},
         E::Nenhuma,
         {"Nenhuma conta paga nesse período.", "Nenhuma conta recebida nesse período."}},
        {{"TfRelatoriosContasPagas.GeraContasPagasUmFornecedorI",
          "TfRelatoriosContasRecebidas.GeraContasRecebidasUmClienteI"},
         {kPessoa, kOrdem},
         E::Pessoa,
         {"Nenhuma conta paga para esse fornecedor nesse período.",
          "Nenhuma conta recebida desse cliente nesse período."},
         {{{"lbFornecedor", "Fornecedor: "}}, {{"lbCliente", "Cliente: "}}}},
        {{"TfRelatoriosContasPagas.GeraContasPagasUmTipoDocumentoI",
          "TfRelatoriosContasRecebidas.GeraContasRecebidasUmTipoDocumentoI"},
         {"AND c.id_tipo_documento = :id_tipo_documento ", kOrdem},
         E::Tipo,
         {"Nenhuma conta paga com esse tipo de documento nesse período.",
          "Nenhuma conta recebida com esse tipo de documento nesse período."},
         {{{"lbTipoDocumento", "Tipo de Documento: "}},
          {{"lbTipoDocumento", "Tipo de Documento: "}}}},
        {{"TfRelatoriosContasPagas.GeraContasPagasUmGrupoContasPagarI",
          "TfRelatoriosContasRecebidas.GeraContasRecebidasUmGrupoContasReceberI"},
         {kGrupo, kOrdem},
         E::Grupo,
         {"Nenhuma conta paga nesse grupo de contas a pagar nesse período.",
          "Nenhuma conta recebida nesse grupo de contas a receber nesse período."},
         {{{"lbGrupo{R}", "Grupo de {r}: "}}, {{"lbGrupo{R}", "Grupo de {r}: "}}}},
        // Only the subgroup filters; the group line is the group combo's text, the subgroup
        // line the subgroup combo's.
        {{"TfRelatoriosContasPagas.GeraContasPagasUmSubGrupoContasPagarI",
          "TfRelatoriosContasRecebidas.GeraContasRecebidasUmSubgrupoContasReceberI"},
         {"AND c.id_subgrupo_{C} = :id_subgrupo_{C} ", kOrdem},
         E::Subgrupo,
         {"Nenhuma conta paga nese subgrupo de contas a pagar nesse período.",
          "Nenhuma conta recebida nese subgrupo de contas a receber nesse período."},
         {{{"lbGrupo{R}", "Grupo de {r}: "}, {"lbSubGrupo{R}", "Subgrupo de {r}: ", true}},
          {{"lbGrupo{R}", "Grupo de {r}: "}, {"lbSubGrupo{R}", "Subgrupo de {r}: ", true}}}},
        {{"TfRelatoriosContasPagas.GeraContasPagasFornecedoresI",
          "TfRelatoriosContasRecebidas.GeraContasRecebidasClientesI"},
         {"ORDER BY p.{N}, c.id_{P}, m.data, c.lancamento, m.id_{m}"},
         E::Nenhuma,
         {"Nenhuma conta paga nesse período.", "Nenhuma conta recebida nesse período."}},
        {{"TfRelatoriosContasPagas.GeraContasPagasGruposContasPagarI",
          "TfRelatoriosContasRecebidas.GeraContasRecebidasGruposContasReceberI"},
         {"ORDER BY gru.descricao, c.id_grupo_{C}, m.data, c.lancamento, m.id_{m}"},
         E::Nenhuma,
         {"Nenhuma conta paga nesse período.", "Nenhuma conta recebida nesse período."}},
        {{"TfRelatoriosContasPagas.GeraContasPagasGruposContasPagarII",
          "TfRelatoriosContasRecebidas.GeraContasRecebidasGruposContasReceberII"},
         {"ORDER BY gru.descricao, c.id_grupo_{C}, sub.descricao, c.id_subgrupo_{C}, m.data, "
          "c.lancamento, m.id_{m}"},
         E::Nenhuma,
         {"Nenhuma conta paga nesse período.", "Nenhuma conta recebida nesse período."}},
        // Paid rows group on the type's description, received rows on its key (the layouts).
        {{"TfRelatoriosContasPagas.GeraContasPagasTiposDocumentosI",
          "TfRelatoriosContasRecebidas.GeraContasRecebidasTiposDocumentosI"},
         {"ORDER BY tip.descricao, c.id_tipo_documento, m.data, c.lancamento, m.id_{m}"},
         E::Nenhuma,
         {"Nenhuma conta paga nesse período.", "Nenhuma conta recebida nesse período."}},
        {{"TfRelatoriosContasPagas.GeraContasPagasGruposFornecedoresI",
          "TfRelatoriosContasRecebidas.GeraContasRecebidasGruposClientesI"},
         {"ORDER BY gp.descricao, p.id_grupo_{Ps}, m.data, c.lancamento, m.id_{m}"},
         E::Nenhuma,
         {"Nenhuma conta paga nesse período.", "Nenhuma conta recebida nesse período."}},
        // Paid: one list under the dialog's group line; received: per customer, the group line
        // from the rows.
        {{"TfRelatoriosContasPagas.GeraContasPagasUmGrupoFornecedoresI",
          "TfRelatoriosContasRecebidas.GeraContasRecebidasUmGrupoClientesI"},
         {"AND p.id_grupo_{Ps} = :id_grupo_{Ps} ", "ORDER BY {ordem}"},
         E::GrupoPessoas,
         {"Nenhuma conta paga nesse grupo de fornecedores nesse período.",
          "Nenhuma conta recebida nesse período desse grupo de clientes."},
         {{{"lbGrupoFornecedores", "Grupo de Fornecedores: "}}, {}},
         {{},
          {{"lbGrupoClientes", "Grupo de Clientes: ", nullptr, "DESCRICAO_GRUPO_CLIENTES",
            nullptr}}}},
        {{"TfRelatoriosContasPagas.GeraResumoContasPagas",
          "TfRelatoriosContasRecebidas.GeraResumoContasRecebidas"},
         {},
         E::Nenhuma,
         {"Nenhuma conta paga nesse período.", "Nenhuma conta recebida nesse período."},
         {},
         {},
         true},
        {{"TfRelatoriosContasPagas.GeraContasPagasUmGrupoUmFornecedor",
          "TfRelatoriosContasRecebidas.GeraContasRecebidasUmGrupoUmCliente"},
         {kGrupo, kPessoa, kOrdem},
         E::GrupoEPessoa,
         {"Nenhuma conta paga para esse fornecedor nesse grupo de contas a pagar e  nesse "
          "período.",
          "Nenhuma conta recebida desse cliente nesse grupo de contas a receber nesse período."},
         {{{"lbGrupo{R}", "Grupo de {r}: "}}, {{"lbGrupo{R}", "Grupo de {r}: "}}},
         {{{"lbFornecedor", "Fornecedor: ", "CODIGO_FORNECEDOR", "RAZAO_FORNECEDOR", " /"}},
          {{"lbCliente", "Cliente: ", "CODIGO_CLIENTE", "NOME_CLIENTE", " / "}}}},
    };
    return v;
}

Declaracao Monta(const Variante& v, int lado) {
    Declaracao d{};
    d.rotina = v.rotina[lado];
    // Skips the five characters of ".Gera": "TfRelatoriosContasPagas.GeraContasPagasI" leaves
    // "ContasPagasI", hence the layout "frContasPagasI" and the dataset "frxDBContasPagasI".
    // Without that text strstr returns null and the sum is not a valid pointer.
    const std::string nome = strstr(d.rotina, ".Gera") + 5;
    d.layout = Expande(("fr" + nome).c_str(), lado);
    d.dataset = Expande(("frxDB" + nome).c_str(), lado);
    d.consulta = Expande(v.resumo ? kResumo : kBase, lado);
    // "ORDER BY {ordem}" is a marker, matched as a whole text and replaced before any expansion.
    // Changing its spelling in the table alone would send it to Expande like an ordinary piece.
    for (const char* p : v.pecas)
        d.pecas.push_back(
            // The one-group-of-customers list goes per customer; the suppliers' one by date.
            strcmp(p, "ORDER BY {ordem}") == 0
                ? (lado == 0
                       ? Expande(kOrdem, 0)
                       : Expande("ORDER BY p.{N}, c.id_{P}, m.data, c.lancamento, m.id_{m}", 1))
                : Expande(p, lado));
    // Has to cover each named parameter of the finished query: the period's two and the key of any
    // filter among the pieces.
    d.parametros = Entradas(v.entrada, lado);
    for (const Variante::LinhaDoDialogo& l : v.linhas[lado])
        d.linhas.push_back(DoDialogo(l, v.entrada, lado));
    if (!v.daLinha[lado].empty()) {
        // A copy, which the lambda copies in turn, so the finished declaration does not lean on
        // the variant it was built from.
        const auto linhas = v.daLinha[lado];
        d.aposAbrir = [linhas](relatorio::Execucao& e) {
            // Fields are read from the current row, so the cursor goes to the first one. Any row
            // would serve: these variants filter on the person or group that the line names.
            e.dados.first();
            const auto valor = [&e](const char* campo) {
                return e.dados.field(QLatin1String(campo)).value();
            };
            for (const Variante::DaLinha& l : linhas) {
                QString t = QString::fromUtf8(l.rotulo);
                // With a code the parts join as they stand: "Cliente: ", 12, " / " and "Loja" give
                // "Cliente: 12 / Loja". Without one the separator is not touched.
                if (l.codigo)
                    t += valor(l.codigo).toString() + QString::fromUtf8(l.separador) +
                         valor(l.nome).toString();
                else
                    t += valor(l.nome).toString();
                e.relatorio.setText(QLatin1String(l.memo), t);
            }
        };
    }
    d.vazio = Fixo(v.vazio[lado]);
    // The summary's query selects no FORMA_PAGAMENTO for the receipt form to read. The lambda
    // carries the side because `define` receives the dataset alone.
    if (!v.resumo) d.define = [lado](db::DataSet& ds) { Calculados(ds, lado); };
    return d;
}

// Keeps the table's order, one declaration per variant, for the side asked: 0 paid, 1 received.
std::vector<Declaracao> Lista(int lado) {
    std::vector<Declaracao> l;
    for (const Variante& v : Variantes()) l.push_back(Monta(v, lado));
    return l;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the span stays valid
// for callers that keep it.
std::span<const Declaracao> ContasPagas() {
    static const std::vector<Declaracao> l = Lista(0);
    return l;
}

// Has its own static list: the texts are already expanded for one side, so the two sides cannot
// share one.
std::span<const Declaracao> ContasRecebidas() {
    static const std::vector<Declaracao> l = Lista(1);
    return l;
}

}  // namespace contas
