// The open payables and receivables of a period: by themselves, filtered by supplier (customer),
// document type, group, subgroup or the person's group, grouped by each of them, open and settled
// together, and a summary per supplier (customer). The two sides are one table of variants spelt
// with each side's words; what only one side has (late charges on receivables, the payables of a
// day) stays with it. Reads the database and writes nothing.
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

// Every list reads the same row: the account with its person, document type, group, subgroup
// and the person's group, and on receivables what the late charges need. Firebird names are at
// most 31 characters.
const char* const kBase[2] = {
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
    "gf.id_grupo_fornecedores ",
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
    "LEFT OUTER JOIN grupos_clientes gc ON cli.id_grupo_clientes = gc.id_grupo_clientes "};

const char* const kAbertas = "WHERE {a}.situacao = 'A' ";
const char* const kNaoCanceladas = "WHERE {a}.situacao <> 'C' ";
const char* const kPeriodo = "AND {a}.%O BETWEEN :datainicial and :datafinal ";
const char* const kOrdem = "ORDER BY {a}.%O, {a}.lancamento";
const char* const kPessoa = "AND {a}.id_{P} = :id_{P} ";
const char* const kGrupo = "AND {a}.id_grupo_{C} = :id_grupo_{C} ";

const char* const kVazio = "Nenhum lançamento de {rl} foi encontrado nesse período.";
const char* const kTotal = "Valor Total de {r}: ";
// What is still owed of each row: to pay, or to receive as of the report's day.
const char* const kDevido[2] = {"VALOR_A_PAGAR", "VALOR_A_RECEBER"};

void CalculadosPagar(db::DataSet& ds) {
    ds.addCalculated(QStringLiteral("VALOR_A_PAGAR"), T::Currency, QString(),
                     [](const db::RowRef& r) { return db::Value(ValorAPagar(r)); })
        .currency = true;
    ds.addCalculated(QStringLiteral("PARCELA"), T::Text, QString(), [](const db::RowRef& r) {
        return db::Value(
            Parcela(r[QStringLiteral("NUMERO_PARCELA")], r[QStringLiteral("NUMERO_PARCELAS")]));
    });
    ds.addCalculated(QStringLiteral("FORNECEDOR"), T::Text, QString(), [](const db::RowRef& r) {
        return db::Value(CodigoNome(r[QStringLiteral("CODIGO_FORNECEDOR")],
                                    r[QStringLiteral("RAZAO_FORNECEDOR")]));
    });
}

void CalculadosReceber(db::DataSet& ds) {
    // Holidays registered since the last report count in this one.
    core::FechaConsultaDataFeriados();
    ds.addCalculated(QStringLiteral("VALOR_A_RECEBER"), T::Currency, QString(),
                     [](const db::RowRef& r) { return db::Value(ValorAReceber(r)); })
        .currency = true;
    ds.addCalculated(QStringLiteral("A_RECEBER_E_RECEBIDO"), T::Currency, QString(),
                     [](const db::RowRef& r) {
                         return db::Value(r[QStringLiteral("VALOR_A_RECEBER")].toCurrency() +
                                          r[QStringLiteral("VALOR_RECEBIDO")].toCurrency());
                     })
        .currency = true;
    ds.addCalculated(QStringLiteral("CLIENTE"), T::Text, QString(), [](const db::RowRef& r) {
        return db::Value(
            CodigoNome(r[QStringLiteral("CODIGO_CLIENTE")], r[QStringLiteral("NOME_CLIENTE")]));
    });
}

Total Soma(int lado, const char* rotulo, const char* campo = nullptr,
           const char* memo = "lbTotal") {
    return {memo, Fixo(Expande(rotulo, lado)), campo ? campo : kDevido[lado]};
}

// A text both sides spell alike (with their words), or each its own; null: the default.
struct Dois {
    const char* t[2];
    Dois(const char* ambos = nullptr) : t{ambos, ambos} {}
    Dois(const char* pagar, const char* receber) : t{pagar, receber} {}
};

// A heading line from the dialog: the person, the combo's text or the subgroup's.
struct LinhaDialogo {
    enum { Pessoa, Combo, Subgrupo } de;
    const char* memo;
    const char* rotulo;
    int lado = -1;  // -1: both sides
};

// One report of both sides, named after "Gera" in its routine ("{A}UmGrupo{R}I").
struct Variante {
    const char* nome;
    std::vector<Dois> pecas;  // after the base
    Entrada entrada;
    Dois titulo;               // the stem, then the text of the key's date column
    Dois vencimento, emissao;  // those texts where a side words them its own way
    std::vector<LinhaDialogo> linhas = {};
    Dois total = {}, vazio = {};
    // What one side does its own way.
    void (*proprio)(Declaracao& d, int lado) = nullptr;
};

// Open and settled together: a settled receivable is worth 0 and shows what came in.
std::vector<Total> TotaisQuitadas(int lado) {
    if (lado == 0)
        return {Soma(0, kTotal),
                Soma(0, "Valor Total de Contas Pagas: ", "VALOR_PAGO", "lbTotalPago")};
    return {Soma(1, kTotal),
            Soma(1, "Valor Total de Contas Recebidas: ", "VALOR_RECEBIDO", "lbTotalRecebido"),
            Soma(1, "Valor Total de Contas a Receber + Contas Recebidas: ", "A_RECEBER_E_RECEBIDO",
                 "lbTotalGeral")};
}

const std::vector<Variante>& Variantes() {
    using E = Entrada;
    using L = LinhaDialogo;
    static const std::vector<Variante> v{
        {"{A}I", {kAbertas, kPeriodo, kOrdem}, E::Nenhuma, "Relatório de {r}"},
        {"{A}Um{F}I",
         {kAbertas, kPessoa, kPeriodo, kOrdem},
         E::Pessoa,
         "Relatório de {r} de um {F}",
         {},
         {},
         {{L::Pessoa, "lb{F}", "{F}:"}},
         {"Valor Total de {r} para esse {F}: ", "Valor Total de {r} desse {F}: "},
         "Nenhum lançamento de {rl} desse {P} nesse período foi encontrado."},
        {"{A}UmTipoDocumentoI",
         {kAbertas, kPeriodo, "AND {a}.id_tipo_documento = :id_tipo_documento ", kOrdem},
         E::Tipo,
         "Relatório de {r} de um Tipo de Documento",
         {},
         {},
         {{L::Combo, "lbTipoDocumento", "Tipo do Documento: "}},
         "Valor Total de {r} com esse Tipo de Documento: ",
         "Nenhum lançamento de {rl} foi encontrado nesse período com esse tipo de documento."},
        {"{A}UmGrupo{R}I",
         {kAbertas, kPeriodo, kGrupo, kOrdem},
         E::Grupo,
         "Relatório de {r} de um Grupo de {r}",
         {},
         {},
         {{L::Combo, "lbGrupo{R}", "Grupo de {r}: "}},
         "Valor Total de {r} desse Grupo de {r}: ",
         "Nenhum lançamento de {rl} foi encontrado nesse período nesse grupo de {rl}."},
        // Only the subgroup filters: the group in the heading is the dialog's text.
        {"{A}UmSubgrupo{R}I",
         {kAbertas, kPeriodo, "AND {a}.id_subgrupo_{C} = :id_subgrupo_{C} ", kOrdem},
         E::Subgrupo,
         "Relatório de {r} de um Subgrupo de {r}",
         {},
         {},
         {{L::Combo, "lbGrupo{R}", "Grupo de {r}: "},
          {L::Subgrupo, "lbSubgrupo{R}", "Subgrupo de {r}: "}},
         "Valor Total de {r} desse Subgrupo de {r}: ",
         "Nenhum lançamento de {rl} foi encontrado nesse período nesse subgrupo de {rl}."},
        // The person's line comes from the rows: they all name the same one.
        {"{A}UmGrupoUm{F}",
         {kAbertas, kPeriodo, kGrupo, kPessoa, kOrdem},
         E::GrupoEPessoa,
         "Relatório de {r} de um Grupo de {r} e um {F}",
         {" (Ordenado/Filtrado por D.Vencimento)", "(Ordenado/Filtrado por Data de Vencimento)"},
         {" (Ordenado/Filtrado por D.Emissão)", "(Ordenado/Filtrado por Data de Emissão)"},
         {{L::Combo, "lbGrupo{R}", "Grupo de {r}: "}},
         {"Valor Total de {r} desse Grupo de {r} e {F}: ",
          "Valor Total de {r} desse {F} nesse Grupo de {r}: "},
         {"Nenhum lançamento de {rl} foi encontrado nesse período nesse grupo de {rl} e com "
          "esse {P}.",
          "Nenhum lançamento de {rl} foi encontrado nesse período desse {P} nesse grupo de "
          "{rl}."},
         [](Declaracao& d, int lado) {
             d.aposAbrir = LinhaDasLinhas(Expande("lb{F}", lado), Expande("{F}: ", lado),
                                          Expande("CODIGO_{PU}", lado), Expande("{NU}_{PU}", lado));
         }},
        // Payables: one list under the dialog's group line; receivables: per customer, the
        // group line from the rows.
        {"{A}UmGrupo{Fs}I",
         {kAbertas,
          kPeriodo,
          "AND {pa}.id_grupo_{Ps} = :id_grupo_{Ps} ",
          {kOrdem, "ORDER BY {pa}.{N}, {a}.id_{P}, {a}.%O, {a}.lancamento"}},
         E::GrupoPessoas,
         "Relatório de {r} de um Grupo de {Fs}",
         {},
         {},
         {{L::Combo, "lbGrupo{Fs}", "Grupo de {Fs}: ", 0}},
         {"Valor Total de {r} desse Grupo de {Fs}: ", nullptr},
         {"Nenhum lançamento de {rl} foi encontrado nesse período nesse grupo de {Ps}.",
          "Nenhum lançamento de {rl} foi encontrado nesse período para esse grupo de {Ps}."},
         [](Declaracao& d, int lado) {
             if (lado == 1)
                 d.aposAbrir = LinhaDasLinhas("lbGrupoClientes", "Grupo de Clientes: ", nullptr,
                                              "DESCRICAO_GRUPO_CLIENTES");
         }},
        // Grouped lists: rows without the group's key make one group with an empty heading.
        {"{A}Grupos{R}I",
         {kAbertas, kPeriodo, "ORDER BY gru.descricao, {a}.id_grupo_{C}, {a}.%O, {a}.lancamento"},
         E::Nenhuma,
         "Relatório de {r} por Grupos de {r}"},
        {"{A}Grupos{R}II",
         {kAbertas, kPeriodo,
          "ORDER BY gru.descricao, {a}.id_grupo_{C}, subgru.descricao, {a}.id_subgrupo_{C}, "
          "{a}.%O, {a}.lancamento"},
         E::Nenhuma,
         "Relatório de {r} por Grupos de {r}"},
        {"{A}TiposDocumentosI",
         {kAbertas, kPeriodo,
          "ORDER BY tip.descricao, {a}.id_tipo_documento, {a}.%O, {a}.lancamento"},
         E::Nenhuma,
         "Relatório de {r} por Tipos de Documentos"},
        {"{A}{Fs}I",
         {kAbertas, kPeriodo, "ORDER BY {pa}.{N}, {a}.id_{P}, {a}.%O, {a}.lancamento"},
         E::Nenhuma,
         "Relatório de {r} por {Fs}"},
        // The receivables' title by due date reads "por Grupos Clientes".
        {"{A}Grupos{Fs}I",
         {kAbertas, kPeriodo,
          "ORDER BY {ga}.descricao, {pa}.id_grupo_{Ps}, {a}.%O, {a}.lancamento"},
         E::Nenhuma,
         {"Relatório de {r} por Grupos de {Fs}", "Relatório de {r} por Grupos"},
         {nullptr, " Clientes (Ordenado/Filtrado por Data de Vencimento)"},
         {nullptr, " de Clientes (Ordenado/Filtrado por Data de Emissão)"}},
        {"{A}{Q}I",
         {kNaoCanceladas, kPeriodo, kOrdem},
         E::Nenhuma,
         "Relatório de {r}/{Q}",
         {},
         {},
         {},
         {},
         {},
         [](Declaracao& d, int lado) { d.totais = TotaisQuitadas(lado); }},
        {"{A}{Q}Um{F}I",
         {kNaoCanceladas, kPessoa, kPeriodo, kOrdem},
         E::Pessoa,
         "Relatório de {r}/{Q} de um {F}",
         {nullptr, "(Ordenado/Filtrado por Data de Vencimento)"},
         {nullptr, "(Ordenado/Filtrado por Data de Emissão)"},
         {{L::Pessoa, "lb{F}", "{F}: "}},
         {},
         {"Nenhum lançamento de {rl} desse {P} foi encontrado.",
          "Nenhum lançamento de {rl} foi encontrado nesse período desse {P}."},
         [](Declaracao& d, int lado) {
             d.totais = TotaisQuitadas(lado);
             if (lado == 1)
                 d.totais[2].rotulo = Fixo("Valor Total de Contas A Receber + Contas Recebidas: ");
         }},
    };
    return v;
}

relatorio::Linha DoDialogo(const LinhaDialogo& l, int lado) {
    const char* memo = Expande(l.memo, lado);
    const char* rotulo = Expande(l.rotulo, lado);
    switch (l.de) {
        case LinhaDialogo::Pessoa: return relatorio::LinhaPessoa(memo, rotulo);
        case LinhaDialogo::Combo: return relatorio::LinhaCombo(memo, rotulo);
        case LinhaDialogo::Subgrupo: break;
    }
    return relatorio::LinhaSubgrupo(memo, rotulo);
}

Declaracao Base(const char* nome, int lado) {
    Declaracao d{};
    const std::string n = Expande(nome, lado);
    d.rotina = Expande(("TfRelatorios{A}.Gera" + n).c_str(), lado);
    d.layout = Expande(("fr" + n).c_str(), lado);
    d.dataset = Expande(("frxDB" + n).c_str(), lado);
    d.consulta = kBase[lado];
    d.define = lado == 0 ? CalculadosPagar : CalculadosReceber;
    d.parametros = relatorio::Periodo();
    d.vazio = Fixo(Expande(kVazio, lado));
    d.totais = {Soma(lado, kTotal)};
    return d;
}

Declaracao Monta(const Variante& v, int lado) {
    Declaracao d = Base(v.nome, lado);
    for (const Dois& p : v.pecas) d.pecas.push_back(Expande(p.t[lado], lado));
    d.parametros = Entradas(v.entrada, lado);
    const auto texto = [lado](const Dois& t) {
        return t.t[lado] ? Expande(t.t[lado], lado) : nullptr;
    };
    d.titulo = Titulo(texto(v.titulo), texto(v.vencimento), texto(v.emissao));
    for (const LinhaDialogo& l : v.linhas)
        if (l.lado < 0 || l.lado == lado) d.linhas.push_back(DoDialogo(l, lado));
    if (v.total.t[lado]) d.totais = {Soma(lado, v.total.t[lado])};
    if (v.vazio.t[lado]) d.vazio = Fixo(Expande(v.vazio.t[lado], lado));
    if (v.proprio) v.proprio(d, lado);
    return d;
}

// One row per customer code, ascending (receivables without customer under 0), with the sum of
// what their open instalments are worth today.
void ResumePorCliente(relatorio::Execucao& e) {
    struct Soma {
        QString nome;
        db::Currency valor;
    };
    std::map<qint64, Soma> porCodigo;
    const db::DataSet& ds = e.dados;
    const int codigo = ds.indexOf(QStringLiteral("CODIGO_CLIENTE"));
    const int nome = ds.indexOf(QStringLiteral("NOME_CLIENTE"));
    const int valor = ds.indexOf(QStringLiteral("VALOR_A_RECEBER"));
    QElapsedTimer pintado;
    pintado.start();
    for (int row = 0, n = ds.recordCount(); row < n; ++row) {
        const qint64 c = ds.valueAt(row, codigo).toInt();
        auto [it, novo] = porCodigo.try_emplace(c);
        if (novo) {
            it->second.nome = ds.valueAt(row, nome).toString();
            // A repaint per customer would cost more than the sums on a large period.
            if (e.espera && pintado.elapsed() >= 100) {
                e.espera->atualiza(QStringLiteral("Aguarde gerando relatório, código do cliente:") +
                                   QString::number(c));
                pintado.restart();
            }
        }
        it->second.valor += ds.valueAt(row, valor).toCurrency();
    }
    auto resumo = std::make_shared<db::DataSet>();
    resumo->addField(QStringLiteral("CODIGO_CLIENTE"), T::Int);
    resumo->addField(QStringLiteral("NOME_CLIENTE"), T::Text);
    resumo->addField(QStringLiteral("VALOR"), T::Currency).currency = true;
    resumo->createDataSet();
    for (const auto& [c, s] : porCodigo)
        resumo->appendInMemory({{QStringLiteral("CODIGO_CLIENTE"), c},
                                {QStringLiteral("NOME_CLIENTE"), s.nome},
                                {QStringLiteral("VALOR"), s.valor}});
    e.impressos = std::move(resumo);
}

// The summaries: open payables due in the period per supplier, as the lists count them (a null
// amount as 0), and what each customer's open receivables are worth today, per customer code.
Declaracao Resumo(int lado) {
    Declaracao r = Base("Resumo{A}", lado);
    r.totais = {Soma(lado, kTotal, "VALOR")};
    if (lado == 0) {
        r.consulta =
            "SELECT f.codigo AS codigo_fornecedor, f.razao AS razao_fornecedor, "
            "SUM(COALESCE(cp.valor, 0) + COALESCE(cp.acrescimo, 0) - COALESCE(cp.desconto, 0) - "
            "COALESCE(cp.valor_pago, 0)) AS valor "
            "FROM contas_pagar cp "
            "LEFT OUTER JOIN fornecedores f ON cp.id_fornecedor = f.id_fornecedor "
            "WHERE cp.situacao = 'A' AND cp.data_vencimento BETWEEN :data_inicial AND "
            ":data_final "
            "GROUP BY f.razao, f.codigo ORDER BY f.razao, f.codigo";
        r.parametros = {{"data_inicial", Fonte::DataInicial}, {"data_final", Fonte::DataFinal}};
        r.define = nullptr;
        return r;
    }
    r.pecas = {Expande(kAbertas, 1), Expande(kPeriodo, 1), "ORDER BY cli.codigo"};
    r.titulo = Fixo("Resumo de Contas a Receber(Filtrado por Data de Vencimento)");
    r.espera = "Aguarde gerando relatório...........";
    r.aposAbrir = ResumePorCliente;
    return r;
}

std::vector<Declaracao> Lista(int lado) {
    std::vector<Declaracao> l;
    for (const Variante& v : Variantes()) l.push_back(Monta(v, lado));
    l.push_back(Resumo(lado));
    if (lado == 0) {
        // The open payables due in the period, day by day.
        Declaracao r = Base("{A}Dia", 0);
        r.pecas = {Expande(kAbertas, 0),
                   "AND cp.data_vencimento BETWEEN :datainicial and :datafinal "
                   "ORDER BY cp.data_vencimento, cp.lancamento"};
        l.push_back(r);
    }
    return l;
}

}  // namespace

std::span<const Declaracao> ContasAPagar() {
    static const std::vector<Declaracao> l = Lista(0);
    return l;
}

std::span<const Declaracao> ContasAReceber() {
    static const std::vector<Declaracao> l = Lista(1);
    return l;
}

}  // namespace contas
