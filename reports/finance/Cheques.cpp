/*
 * Turns a table of models into printable cheque lists and binds each one to its routine name. When
 * a routine runs, the date column is settled first, Declara then assembles query pieces,
 * parameters, heading lines and totals, and relatorio::Gera receives the result. The column sets
 * are registered separately, under names built from table, scope and the all-situations flag.
 * Those same three values steer the select list, so colunas and consulta have to change together:
 * a column in a set needs its field in the query. The chosen date likewise drives the filter, the
 * order and the title suffix as one.
 */
#include "reports/finance/Cheques.h"

#include <map>
#include <stdexcept>
#include <tuple>

#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "reports/finance/Contas.h"

using contas::col;
using contas::sem;
using relatorio::Argumentos;
using relatorio::Fonte;
using relatorio::OrdenadoPor;
using report::ListColumn;

namespace cheques {

namespace {

// Decodes the literal as UTF-8, which the accented texts need; read as Latin-1, each accented
// letter would come out as two wrong characters.
QString S(const char* t) {
    return QString::fromUtf8(t);
}

// Right alignment, used for the code and amount columns so that their digits line up; the other
// columns pass {} or leave the argument out.
const Qt::Alignment D = Qt::AlignRight;
// Display formats for the columns: kData goes with the issue, good-for and clearing dates, kMoeda
// with VALOR.
const QString kData = QStringLiteral("dd/mm/yyyy"), kMoeda = QStringLiteral("%2.2m");

// "ChequesEmitidosContaGeral": the set a layout names for its table, scope and situations.
QString nomeColunas(Tabela t, Escopo e, bool geral) {
    static const char* const escopos[] = {"", "Pessoa", "Conta"};
    // Received cheques for everyone in one situation give "ChequesRecebidos" with nothing
    // appended, since both the scope text and the suffix are empty.
    return QLatin1String(t == Tabela::Emitidos ? "ChequesEmitidos" : "ChequesRecebidos") +
           QLatin1String(escopos[int(e)]) + QLatin1String(geral ? "Geral" : "");
}

// Each branch starts from the full list for all situations and derives the shorter one from it, so
// a width or heading is changed in one place for both layouts.
std::vector<ListColumn> colunas(Tabela t, Escopo e, bool geral) {
    std::vector<ListColumn> c;
    if (t == Tabela::Emitidos) {
        // No supplier columns here: the supplier is the same on every row and is printed once in
        // the lbFornecedor line. The widths add up to 189 (23+19+19+19+18+26+21+20+24), so a new
        // column has to take its space from the others.
        if (e == Escopo::Pessoa) {  // A4 portrait: 190 mm
            c = {col("Cód.Cheque", "CODIGO", 23, D),
                 col("Situação", "SITUACAOEXTENSO", 19),
                 col("D.Emissão", "DATA", 19, {}, kData),
                 col("Bom Para", "BOM_PARA", 19, {}, kData),
                 col("D.Baixa", "DATA_BAIXA", 18, {}, kData),
                 col("Conta", "APELIDO", 26),
                 col("Nro.Cheque", "NUMERO", 21),
                 col("Documento", "DOCUMENTO", 20),
                 col("Valor Cheque", "VALOR", 24, D, kMoeda)};
            // The situation column must go when geral is false, because consulta then leaves
            // situacaoextenso out of the select list. The same applies to the other calls of sem
            // that name it.
            return geral ? c : sem(c, {"SITUACAOEXTENSO"}, "APELIDO");
        }
        // The account is fixed in this scope, so APELIDO is absent here and its join is absent
        // from the query; lbConta shows the account instead. The widths add up to 272.
        if (e == Escopo::Conta) {
            c = {col("Cód.Cheque", "CODIGO", 22, D),
                 col("Situação", "SITUACAOEXTENSO", 20),
                 col("Cód.Fornec.", "CODFOR", 22, D),
                 col("Razão Social/Nome do Fornecedor", "RAZAO", 80),
                 col("D.Emissão", "DATA", 20, {}, kData),
                 col("Bom Para", "BOM_PARA", 20, {}, kData),
                 col("D.Baixa", "DATA_BAIXA", 20, {}, kData),
                 col("Nro.Cheque", "NUMERO", 22),
                 col("Documento", "DOCUMENTO", 20),
                 col("Valor Cheque", "VALOR", 26, D, kMoeda)};
            return geral ? c : sem(c, {"SITUACAOEXTENSO"}, "RAZAO");
        }
        // Neither supplier nor account is fixed, so both appear and RAZAO gets 52 instead of the
        // 80 it has in the account list. The widths add up to 270.
        c = {col("Cód.Cheque", "CODIGO", 22, D),
             col("Situação", "SITUACAOEXTENSO", 20),
             col("D.Emissão", "DATA", 20, {}, kData),
             col("Bom Para", "BOM_PARA", 20, {}, kData),
             col("D.Baixa", "DATA_BAIXA", 20, {}, kData),
             col("Cód.Fornec.", "CODFOR", 22, D),
             col("R.Social/Nome do Fornecedor", "RAZAO", 52),
             col("Conta", "APELIDO", 26),
             col("Nro.Cheque", "NUMERO", 22),
             col("Documento", "DOCUMENTO", 20),
             col("Valor Cheque", "VALOR", 26, D, kMoeda)};
        return geral ? c : sem(c, {"SITUACAOEXTENSO"}, "RAZAO");
    }
    // Fourteen columns: their layouts print them a point smaller.
    c = {col("Cód.Cheque", "CODIGO", 20, D),
         col("Situação", "SITUACAOEXTENSO", 16),
         col("D.Emissão", "DATA", 17, {}, kData),
         col("Bom Para", "BOM_PARA", 17, {}, kData),
         col("D.Baixa", "DATA_BAIXA", 17, {}, kData),
         col("Cód.Cli.", "CODCLI", 14, D),
         col("Nome do Cliente", "NOMECLI", 30),
         col("Banco", "NOMEBANCO", 22),
         col("Agência", "AGENCIA", 14),
         col("Conta", "CC", 17),
         col("Nro.Cheque", "NUMERO", 19),
         col("Documento", "DOCUMENTO", 19),
         col("Titular", "TITULAR", 26),
         col("Valor Cheque", "VALOR", 24, D, kMoeda)};
    // For one customer the query selects neither codcli nor nomecli, so both columns have to leave
    // the set.
    if (e == Escopo::Pessoa) c = sem(c, {"CODCLI", "NOMECLI"}, "TITULAR");
    // The third argument changes with the scope because NOMECLI was already passed for removal for
    // one customer; TITULAR is present in both cases.
    return geral ? c : sem(c, {"SITUACAOEXTENSO"}, e == Escopo::Pessoa ? "TITULAR" : "NOMECLI");
}

// The select list and joins of a table, scope and situations; kept for the program's run, as the
// declarations take their query as literal text.
const char* consulta(Tabela t, Escopo e, bool geral) {
    // Static, so the buffers outlive the call and the returned pointers can be kept in
    // declarations. At most one text is built for each combination of table, scope and flag.
    static std::map<std::tuple<int, int, bool>, QByteArray> feitas;
    // The subscript inserts an empty entry on first use. A std::map never moves its elements, so
    // this reference, and pointers handed out earlier, survive later insertions.
    QByteArray& sql = feitas[{int(t), int(e), geral}];
    // A non-empty entry is already complete. Returning it untouched matters, since appending again
    // could reallocate the buffer under pointers that are in use.
    if (!sql.isEmpty()) return sql.constData();
    // Both forms are selected: the raw letter is the field the sums in Declara sort by, the text
    // fills the situation column. The CASE has no ELSE, so a letter outside the four gives a null
    // text while the row stays in the list.
    const char* situacao =
        ", che.situacao, TRIM(CASE che.situacao WHEN 'A' THEN 'Em Aberto' WHEN 'B' THEN 'Baixado' "
        "WHEN 'C' THEN 'Cancelado' WHEN 'V' THEN 'Voltou' END) AS situacaoextenso";
    if (t == Tabela::Emitidos) {
        sql =
            "SELECT che.codigo, che.data, che.bom_para, che.valor, che.documento, "
            "che.numero, che.data_baixa";
        if (geral) sql += situacao;
        // Supplier fields and the supplier join below depend on the same test; changing one
        // without the other would leave an alias undefined or a join unused.
        if (e != Escopo::Pessoa) sql += ", forn.codigo AS codfor, forn.razao";
        if (e != Escopo::Conta) sql += ", con.apelido";
        // The trailing space is needed because more text follows directly: a join, or the WHERE
        // piece that Declara adds.
        sql += " FROM cheques_emitidos che ";
        // An outer join keeps a cheque whose supplier is missing, with blank supplier columns; an
        // inner join would drop it from the list and from the totals.
        if (e != Escopo::Pessoa)
            sql += "LEFT OUTER JOIN fornecedores forn ON (forn.id_fornecedor = che.id_fornecedor) ";
        if (e != Escopo::Conta)
            sql += "LEFT OUTER JOIN contas con ON (con.id_conta = che.id_conta) ";
    } else {
        sql =
            "SELECT che.codigo, che.data, che.bom_para, che.agencia, che.cc, che.valor, "
            "che.documento, che.numero, che.data_baixa, che.titular";
        if (geral) sql += situacao;
        if (e != Escopo::Pessoa) sql += ", cli.codigo AS codcli, cli.nome AS nomecli";
        sql += ", ban.nome AS nomebanco FROM cheques_recebidos che ";
        if (e != Escopo::Pessoa)
            sql += "LEFT OUTER JOIN clientes cli ON (cli.id_cliente = che.id_cliente) ";
        // Joined in every scope, because the bank name column stays in all the received sets.
        sql += "LEFT OUTER JOIN bancos ban ON (ban.id_banco = che.id_banco) ";
    }
    return sql.constData();
}

// BETWEEN includes both end dates. A null date never matches, so filtering by clearing date leaves
// out cheques that have no data_baixa.
const char* periodo(OrdenadoPor o) {
    switch (o) {
        case OrdenadoPor::BomPara: return "WHERE che.bom_para BETWEEN :datainicial AND :datafinal ";
        case OrdenadoPor::DataBaixa:
            return "WHERE che.data_baixa BETWEEN :datainicial AND :datafinal ";
        // Any value without a case of its own falls back to the issue date. The defaults in ordem
        // and sufixo do the same, so a new date needs a case in all three functions to keep
        // filter, order and title in agreement.
        default: return "WHERE che.data BETWEEN :datainicial AND :datafinal ";
    }
}

// Returns fixed text because a column name cannot be bound as a parameter; the enum picks among
// literals.
const char* ordem(OrdenadoPor o) {
    switch (o) {
        case OrdenadoPor::BomPara: return "ORDER BY che.bom_para ";
        case OrdenadoPor::DataBaixa: return "ORDER BY che.data_baixa ";
        default: return "ORDER BY che.data ";
    }
}

QString sufixo(OrdenadoPor o) {
    switch (o) {
        case OrdenadoPor::BomPara: return QStringLiteral("(Ordenado/Filtrado por Bom Para)");
        case OrdenadoPor::DataBaixa: return QStringLiteral("(Ordenado/Filtrado por Data da Baixa)");
        default: return S("(Ordenado/Filtrado por Data de Emissão)");
    }
}

// The situation's text among four, in the order "A", "B", "C", "V".
QString porSituacao(const Argumentos& a, const char* aberto, const char* baixado,
                    const char* cancelado, const char* voltou) {
    // Letters other than A, B and C, not only V, end in the default and get the text for returned
    // cheques.
    switch (a.situacao) {
        case 'A': return S(aberto);
        case 'B': return S(baixado);
        case 'C': return S(cancelado);
        default: return S(voltou);
    }
}

// For situation B and the good-for date, the first of these rows gives "Relatório de Cheques
// Emitidos Baixados (Ordenado/Filtrado por Bom Para)".
relatorio::Texto titulos(const char* aberto, const char* baixado, const char* cancelado,
                         const char* voltou) {
    // The closure copies the four pointers, not the characters, so callers must pass literals or
    // other text that lasts as long as the model. ordenadoPor is dereferenced unchecked and has to
    // be set before the title is asked for.
    return [=](const Argumentos& a) -> QString {
        return porSituacao(a, aberto, baixado, cancelado, voltou) + sufixo(*a.ordenadoPor);
    };
}

// Takes its texts in the same order as titulos but adds no suffix, so these messages do not depend
// on ordenadoPor.
relatorio::Texto mensagens(const char* aberto, const char* baixado, const char* cancelado,
                           const char* voltou) {
    return [=](const Argumentos& a) { return porSituacao(a, aberto, baixado, cancelado, voltou); };
}

relatorio::Texto titulo(const char* stem) {
    // Nothing is put between the two parts, so the stem carries its own trailing space. As in
    // titulos, ordenadoPor must hold a value.
    return [stem](const Argumentos& a) -> QString { return S(stem) + sufixo(*a.ordenadoPor); };
}

// "Conta:apelido  Banco: ... Agência: ... Nro.Conta: ..." of the account the dialog chose.
QString linhaConta(const relatorio::Parametros& p) {
    // A query of its own, because the cheque rows in the account scope carry no account or bank
    // fields. The outer join still returns agency and number for an account without a bank.
    db::Query q(
        QStringLiteral("SELECT ban.nome, con.agencia, con.conta FROM contas con "
                       "LEFT OUTER JOIN bancos ban ON (ban.id_banco = con.id_banco) "
                       "WHERE con.id_conta = :id_conta"));
    q.bind(QStringLiteral("id_conta"), p.chave);
    q.exec();
    // next() moves to the row and must run before any value is read; it is called once and its
    // answer kept, since a second call would step past the only row.
    const bool achou = q.next();
    // With no row found, the labels are printed with blanks after them and the account name still
    // comes from the dialog's combo. Indexes follow the select list: 0 bank, 1 agency, 2 number.
    const auto texto = [&](int i) { return achou ? q.value(i).toString().trimmed() : QString(); };
    return QStringLiteral("Conta:") + p.textoCombo + QStringLiteral("  Banco: ") + texto(0) +
           S(" Agência: ") + texto(1) + QStringLiteral(" Nro.Conta: ") + texto(2);
}

// These four labels serve both kinds of list: one per sum when all situations are shown, or the
// one picked by porSituacao when a single situation is.
const char* const kTotalAbertos = "Valor Total de Cheques em Aberto: ";
const char* const kTotalBaixados = "Valor Total de Cheques Baixados: ";
const char* const kTotalCancelados = "Valor Total de Cheques Cancelados: ";
const char* const kTotalVoltaram = "Valor Total de Cheques que Voltaram: ";

using T = Tabela;
using E = Escopo;
using O = OrdenadoPor;

// clang-format off
const Modelo kModelos[] = {
    {"TfRelatoriosChequesEmitidos.GeraChequesEmitidosGeralBomParaI", "frChequesEmitidosGeralI", T::Emitidos, E::Todos, true, O::BomPara,
     relatorio::Fixo("Relatório de Cheques Emitidos (Ordenado/Filtrado por Bom Para)"),
     relatorio::Fixo("Nenhum cheque emitido encontado nesse período.")},
    {"TfRelatoriosChequesEmitidos.GeraChequesEmitidosGeralDataI", "frChequesEmitidosGeralI", T::Emitidos, E::Todos, true, O::DataCheque,
     relatorio::Fixo("Relatório de Cheques Emitidos (Ordenado/Filtrado por Data  de Emissão)"),
     relatorio::Fixo("Nenhum cheque emitido encontado nesse período.")},
    {"TfRelatoriosChequesEmitidos.GeraChequesEmitidosI", "frChequesEmitidosI", T::Emitidos, E::Todos, false, {},
     titulos("Relatório de Cheques Emitidos em Aberto ", "Relatório de Cheques Emitidos Baixados ",
             "Relatório de Cheques Emitidos Cancelados ", "Relatório de Cheques Emitidos que Voltaram "),
     mensagens("Nenhum cheque emitido em aberto foi encontrado nesse período.",
               "Nenhum cheque emitido baixado foi encontrado nesse período.",
               "Nenhum cheque emitido cancelado foi encontrado nesse período.",
               "Nenhum cheque emitido que voltou foi encontrado nesse período.")},
    {"TfRelatoriosChequesEmitidos.GeraChequesEmitidosUmFornecedorGeralI", "frChequesEmitidosUmFornecedorGeralI", T::Emitidos, E::Pessoa, true, {},
     titulo("Relatório de Cheques Emitidos para um Fornecedor "),
     relatorio::Fixo("Nenhum cheque emitido foi encontado para esse fornecedor nesse período.")},
    {"TfRelatoriosChequesEmitidos.GeraChequesEmitidosUmFornecedorI", "frChequesEmitidosUmFornecedorI", T::Emitidos, E::Pessoa, false, {},
     titulos("Cheques Emitidos em Aberto para um Fornecedor ", "Cheques Emitidos Baixados para um Fornecedor ",
             "Cheques Emitidos Cancelados para um Fornecedor ", "Cheques Emitidos para um Fornecedor que Voltaram "),
     mensagens("Nenhum cheque emitido em aberto foi encontrado nesse período para esse fornecedor.",
               "Nenhum cheque emitido baixado foi encontrado nesse período para esse fornecedor.",
               "Nenhum cheque emitido cancelado foi encontrado nesse período para esse fornecedor.",
               "Nenhum cheque emitido que voltou foi encontrado nesse período para esse fornecedor.")},
    {"TfRelatoriosChequesEmitidos.GeraChequesEmitidosUmaContaGeralI", "frChequesEmitidosUmaContaGeralI", T::Emitidos, E::Conta, true, {},
     titulo("Relatório de Cheques Emitidos de uma Conta "),
     relatorio::Fixo("Nenhum cheque emitido dessa conta nesse período foi encontrado.")},
    {"TfRelatoriosChequesEmitidos.GeraChequesEmitidosUmaContaI", "frChequesEmitidosUmaContaI", T::Emitidos, E::Conta, false, {},
     titulos("Cheques Emitidos em Aberto de uma Conta ", "Cheques Emitidos Baixados de uma Conta ",
             "Cheques Emitidos Cancelados de uma Conta ", "Cheques Emitidos que Voltaram de uma Conta "),
     mensagens("Nenhum cheque emitido em aberto dessa conta foi encontrado nesse período.",
               "Nenhum cheque emitido baixado dessa conta foi encontrado nesse período.",
               "Nenhum cheque emitido cancelado dessa conta foi encontrado nesse período.",
               "Nenhum cheque emitido que voltou dessa conta foi encontrado nesse período.")},
    {"TfRelatoriosChequesRecebidos.GeraChequesRecebidosGeralI", "frChequesRecebidosGeralI", T::Recebidos, E::Todos, true, {},
     titulo("Relatório de Cheques Recebidos "),
     relatorio::Fixo("Nenhum cheque recebido encontado nesse período.")},
    {"TfRelatoriosChequesRecebidos.GeraChequesRecebidosI", "frChequesRecebidosI", T::Recebidos, E::Todos, false, {},
     titulos("Relatório de Cheques Recebidos em Aberto ", "Relatório de Cheques Recebidos Baixados ",
             "Relatório de Cheques Recebidos Cancelados ", "Relatório de Cheques Recebidos que Voltaram "),
     mensagens("Nenhum cheque recebido em aberto foi encontrado nesse período.",
               "Nenhum cheque recebido baixado foi encontrado nesse período.",
               "Nenhum cheque recebido cancelado foi encontrado nesse período.",
               "Nenhum cheque recebido que voltou foi encontrado nesse período.")},
    {"TfRelatoriosChequesRecebidos.GeraChequesRecebidosUmClienteGeralI", "frChequesRecebidosUmClienteGeralI", T::Recebidos, E::Pessoa, true, {},
     titulo("Relatório de Cheques Recebidos de um Cliente "),
     relatorio::Fixo("Nenhum cheque recebidos desse cliente foi encontrado nesse período.")},
    {"TfRelatoriosChequesRecebidos.GeraChequesRecebidosUmClienteI", "frChequesRecebidosUmClienteI", T::Recebidos, E::Pessoa, false, {},
     titulos("Relatório de Cheques Recebidos em Aberto de um Cliente ", "Relatório de Cheques Recebidos Baixados de um Cliente",
             "Relatório de Cheques Recebidos Cancelados de um Cliente ", "Relatório de Cheques Recebidos que Voltaram de um Cliente "),
     mensagens("Nenhum cheque recebido em aberto desse cliente foi encontrado nesse período.",
               "Nenhum cheque recebido baixado desse cliente foi encontrado nesse período.",
               "Nenhum cheque recebido cancelado desse cliente foi encontrado nesse período.",
               "Nenhum cheque recebido que voltou desse cliente foi encontrado nesse período.")},
};
// clang-format on

}  // namespace

// A view of the static table. The routines registered below keep references to its elements, so it
// must not be replaced by a temporary container.
std::span<const Modelo> Modelos() {
    return kModelos;
}

// The date comes as a separate argument because m.data is empty for models that take it from the
// key. The pieces are appended in SQL order, and each ends in a space so that they can follow one
// another.
relatorio::Declaracao Declara(const Modelo& m, OrdenadoPor data) {
    relatorio::Declaracao d{
        .rotina = m.rotina,
        .layout = m.layout,
        .dataset = "frxDBCheques",
        .consulta = consulta(m.tabela, m.escopo, m.geral),
        .pecas = {periodo(data)},
        .parametros = {{"datainicial", Fonte::DataInicial}, {"datafinal", Fonte::DataFinal}},
        .titulo = m.titulo,
        .vazio = m.vazio,
    };
    // The person is a supplier for issued cheques and a customer for received ones, so this scope
    // needs the table as well. Each scope branch adds its condition, the parameter for the
    // placeholder and the heading line together; a condition without its parameter would leave the
    // placeholder unbound.
    if (m.escopo == Escopo::Pessoa && m.tabela == Tabela::Emitidos) {
        d.pecas.push_back("AND che.id_fornecedor = :id_fornecedor ");
        d.parametros.push_back(contas::ChaveFornecedor());
        // The explicit QString return type matters if string concatenation is built with
        // QStringBuilder: the expression would then be a builder that refers to temporaries
        // already gone when it is converted.
        d.linhas.push_back({"lbFornecedor", [](const relatorio::Parametros& p) -> QString {
                                return QStringLiteral("Fornecedor:") + p.codigo + QLatin1Char('/') +
                                       p.nome;
                            }});
    } else if (m.escopo == Escopo::Pessoa) {
        d.pecas.push_back("AND che.id_cliente = :id_cliente ");
        d.parametros.push_back(contas::ChaveCliente());
        d.linhas.push_back({"lbCliente", [](const relatorio::Parametros& p) -> QString {
                                return QStringLiteral("Cliente:") + p.codigo + QLatin1Char('/') +
                                       p.nome;
                            }});
    } else if (m.escopo == Escopo::Conta) {
        d.pecas.push_back("AND che.id_conta = :id_conta ");
        // The value is the key of the combo's chosen account, the same key that linhaConta looks
        // up for the heading.
        d.parametros.push_back({"id_conta", Fonte::ChaveCombo});
        d.linhas.push_back({"lbConta", linhaConta});
    }
    // With no situation condition, one pass over the rows feeds all four sums. They sort by
    // SITUACAO, a field the query selects only when geral is true.
    if (m.geral) {
        // A letter outside the four is listed and counted in no sum.
        d.totais = {
            {"lbTotalAbertos", relatorio::Fixo(kTotalAbertos), "VALOR", "SITUACAO", {{'A', 1}}},
            {"lbTotalBaixados", relatorio::Fixo(kTotalBaixados), "VALOR", "SITUACAO", {{'B', 1}}},
            {"lbTotalCancelados",
             relatorio::Fixo(kTotalCancelados),
             "VALOR",
             "SITUACAO",
             {{'C', 1}}},
            {"lbTotalVoltaram", relatorio::Fixo(kTotalVoltaram), "VALOR", "SITUACAO", {{'V', 1}}}};
    } else {
        // The letter is bound as a parameter, so one query text serves all four situations.
        d.pecas.push_back("AND che.situacao = :situacao ");
        d.parametros.push_back({"situacao", Fonte::Situacao});
        // One total is enough because the filter leaves a single situation; only its label depends
        // on the letter.
        d.totais = {{"lbTotal", [](const Argumentos& a) {
                         return porSituacao(a, kTotalAbertos, kTotalBaixados, kTotalCancelados,
                                            kTotalVoltaram);
                     }}};
        // An open cheque has no clearing date: its column goes blank, heading included.
        d.aposAbrir = [](relatorio::Execucao& e) {
            // The column sets are registered per table, scope and flag, not per letter, so the
            // four situations share one layout and the column can only be hidden at run time.
            const bool aberto = e.argumentos.situacao == 'A';
            // Heading and cell are separate objects in the layout, so both have to be switched;
            // hiding one would leave a heading without values or values without a heading.
            e.relatorio.setVisible(QStringLiteral("capDATA_BAIXA"), !aberto);
            e.relatorio.setVisible(QStringLiteral("mDATA_BAIXA"), !aberto);
        };
    }
    // ORDER BY has to come last, after the optional conditions. For one account, one situation and
    // the clearing date the pieces read: WHERE che.data_baixa BETWEEN :datainicial AND :datafinal,
    // AND che.id_conta = :id_conta, AND che.situacao = :situacao, ORDER BY che.data_baixa.
    d.pecas.push_back(ordem(data));
    return d;
}

void RegistraColunas() {
    // Issued cheques give six sets and received ones four, ten in all. Received cheques of one
    // account are skipped because no model lists them.
    for (Tabela t : {Tabela::Emitidos, Tabela::Recebidos})
        for (Escopo e : {Escopo::Todos, Escopo::Pessoa, Escopo::Conta})
            for (bool geral : {true, false})
                if (t == Tabela::Emitidos || e != Escopo::Conta)
                    report::registerColumnSet(nomeColunas(t, e, geral), colunas(t, e, geral));
}

}  // namespace cheques

void RegistraRelatoriosCheques() {
    // The column sets are in place before any routine that uses their layouts can be called.
    cheques::RegistraColunas();
    // The closure holds a reference to the model, which is valid after the loop because it points
    // into the static table and not at a loop copy.
    for (const cheques::Modelo& m : cheques::Modelos())
        relatorio::RegistraRotina(QLatin1String(m.rotina), [&m](const relatorio::Parametros& p,
                                                                const relatorio::Argumentos& a) {
            // With neither a fixed date nor one from the key there is nothing to filter by, so the
            // routine stops here; reading the empty optional on the next line would be undefined
            // behaviour.
            if (!m.data && !a.ordenadoPor)
                throw std::logic_error(std::string(m.rotina) + ": a chave não diz a data");
            // A date fixed in the model wins even if the arguments bring another, which keeps the
            // fixed titles of those two lists true.
            const OrdenadoPor data = m.data ? *m.data : *a.ordenadoPor;
            // The arguments arrive const, so a copy takes the settled date. Titles read it from
            // there, and it has to match the one passed to Declara.
            relatorio::Argumentos com = a;
            com.ordenadoPor = data;
            relatorio::Gera(cheques::Declara(m, data), p, com);
        });
}
