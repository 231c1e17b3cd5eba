// The commissions of a period: all sellers in one list, per seller, or one seller, for every
// situation or one; the paid ones by their payment date. The one-seller "II" set also names the
// customer behind each commission, worked out row by row behind the wait window.
#include "reports/finance/Comissoes.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <algorithm>
#include <map>
#include <memory>

#include "core/uMensagem.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/report/ListFrame.h"
#include "platform/report/Report.h"
#include "registers/Clientes.h"

using relatorio::Argumentos;
using relatorio::Declaracao;
using relatorio::Fixo;
using relatorio::Fonte;
using relatorio::Linha;
using relatorio::Parametros;
using relatorio::Texto;
using relatorio::Total;
using T = db::Value::Type;

namespace comissoes {

namespace {

// Literals with accents such as "Situação" are UTF-8 bytes, so the text passes through fromUtf8;
// reading it as Latin-1 would print two wrong characters for each accented one.
QString S(const char* t) {
    return QString::fromUtf8(t);
}

// This piece closes the SELECT list, so it carries no trailing comma and must stand directly
// before kDe. The CASE has no ELSE: a letter outside A, P, Q and C gives NULL, not a word.
// VARCHAR(9) just fits the longest words, "Em Aberto" and "Cancelada".
const char* const kSituacaoExtenso =
    "CAST(CASE com.situacao WHEN 'A' THEN 'Em Aberto' WHEN 'P' THEN 'Pendente' "
    "WHEN 'Q' THEN 'Paga' WHEN 'C' THEN 'Cancelada' END AS VARCHAR(9)) AS situacao_extenso ";
// Ends in a comma, so the first piece of each declaration has to supply one more column;
// kSituacaoExtenso does that throughout Monta.
const char* const kColunas =
    "SELECT com.id_comissao, com.data, com.data_pagamento, com.valor, com.situacao, "
    "com.documento, com.valor_total, com.id_vendedor, com.id_modulo, com.modulo, "
    "ven.codigo AS codigo_vendedor, ven.nome AS nome_vendedor, ";
// The outer join keeps a commission whose seller row is absent; its seller code and name then come
// back NULL instead of the row vanishing from the totals.
const char* const kDe =
    "FROM comissoes com LEFT OUTER JOIN vendedores ven ON com.id_vendedor = ven.id_vendedor ";
// BETWEEN takes in both end dates. The two WHERE pieces are alternatives; the AND pieces below can
// follow either.
const char* const kPorData = "WHERE com.data BETWEEN :data_inicial AND :data_final ";
// Fixes the situation to 'Q' in the text, so reports built on it bind no :situacao. A row with a
// NULL payment date fails the BETWEEN and is left out.
const char* const kPorPagamento =
    "WHERE com.data_pagamento BETWEEN :data_inicial AND :data_final AND com.situacao = 'Q' ";
// Needs Periodo(true), which adds the value for :situacao.
const char* const kSituacao = "AND com.situacao = :situacao ";
// Needs Periodo's second flag, which adds the value for :id_vendedor.
const char* const kVendedor = "AND com.id_vendedor = :id_vendedor ";

// The situation's word in a label: "em Aberto", "Pendentes", "Canceladas".
QString Palavra(char situacao) {
    // 'Q' has no case because the paid reports use fixed texts; it and other letters fall through
    // to an empty word.
    switch (situacao) {
        case 'A': return QStringLiteral("em Aberto");
        case 'P': return QStringLiteral("Pendentes");
        case 'C': return QStringLiteral("Canceladas");
    }
    return {};
}

// "Valor Total de Comissões <situação><fim>" for the key's situation.
Texto RotuloSituacao(const char* fim = " ") {
    // The ending is copied into a QString that the returned function owns, so the label can be
    // built later, at run time, from the situation chosen then. With 'P' and " para esse Vendedor
    // " it gives "Valor Total de Comissões Pendentes para esse Vendedor ".
    const QString f = QString::fromUtf8(fim);
    return [f](const Argumentos& a) -> QString {
        return S("Valor Total de Comissões ") + Palavra(a.situacao) + f;
    };
}

// Titles and empty messages of the one-situation reports, A, P and C in order.
Texto PorSituacao(const char* a, const char* p, const char* c) {
    // The three texts are decoded once and captured by value, so the function does not depend on
    // the caller's pointers. Only 'P' and 'C' are tested: every other letter, not just 'A', gets
    // the open text.
    const QString ta = S(a), tp = S(p), tc = S(c);
    return [=](const Argumentos& x) -> QString {
        return x.situacao == 'P' ? tp : x.situacao == 'C' ? tc : ta;
    };
}

// The four sums by situation; other letters count nowhere.
std::vector<Total> QuatroTotais(const char* fim) {
    std::vector<Total> l;
    // Each row ties a layout memo to its word and its letter. The memo names must match the
    // layout's, and the letters must match those in the SITUACAO column.
    const struct {
        const char* memo;
        const char* palavra;
        char letra;
    } linhas[] = {{"lbAbertas", "em Aberto", 'A'},
                  {"lbPendentes", "Pendentes", 'P'},
                  {"lbPagas", "Pagas", 'Q'},
                  {"lbCanceladas", "Canceladas", 'C'}};
    // All four totals read VALOR and differ in the SITUACAO letter they carry. The caller supplies
    // the end of the label, so " " and " para esse Vendedor " share this table.
    for (const auto& x : linhas)
        l.push_back({x.memo,
                     Fixo((std::string("Valor Total de Comissões ") + x.palavra + fim).c_str()),
                     "VALOR",
                     "SITUACAO",
                     {{x.letra, 1}}});
    return l;
}

// The names here are the placeholders of the SQL pieces, so the flags must agree with the pieces
// chosen: kSituacao goes with the first, kVendedor with the second. Periodo(true, true) yields
// four parameters, Periodo() only the two dates.
std::vector<relatorio::Parametro> Periodo(bool situacao = false, bool vendedor = false) {
    std::vector<relatorio::Parametro> l{{"data_inicial", Fonte::DataInicial},
                                        {"data_final", Fonte::DataFinal}};
    if (situacao) l.push_back({"situacao", Fonte::Situacao});
    if (vendedor) l.push_back({"id_vendedor", Fonte::IdVendedor});
    return l;
}

// Built from the parameters and not from the rows, so the heading does not depend on what the
// query returned. Code 12 and name Ana print as "Vendedor/Funcionário: 12/Ana".
Linha LinhaVendedor() {
    return {"lbVendedor", [](const Parametros& p) -> QString {
                return S("Vendedor/Funcionário: ") + p.codigo + QLatin1Char('/') + p.nome;
            }};
}

// The per-seller one-situation list sums in the layout; its labels follow the situation.
void RotulosPorVendedor(relatorio::Execucao& e) {
    // The bracketed part is evaluated by the report, not here. It names the dataset and the band,
    // so it must change together with the dataset given in Monta and with MasterData1 in the
    // layout.
    const QString soma =
        QStringLiteral("[SUM(frxDBComissoesVendedoresAPCI.\"VALOR\", MasterData1)|%2.2m]");
    const QString palavra = Palavra(e.argumentos.situacao);
    // The fixed text and the sum share one memo expression. For 'A' it reads "Valor Total das
    // Comissões em Aberto para esse Vendedor:" followed by the formatted sum.
    e.relatorio.setExpression(
        QStringLiteral("lbTotalVendedor"),
        S("Valor Total das Comissões ") + palavra + S(" para esse Vendedor:") + soma);
    e.relatorio.setExpression(QStringLiteral("lbTotal"),
                              S("Valor Total das Comissões ") + palavra + QLatin1Char(':') + soma);
}

// The customer behind each commission: the rows' keys grouped per module and looked up a few
// hundred at a time, then the customers' codes and names read once each.
class Clientes {
public:
    // A default-constructed pair stands for a commission with no customer found; see de().
    struct Cliente {
        db::Value codigo, nome;
    };
    // The two integers are column positions in ds. All lookups are done here, in three steps:
    // group the row keys by module, turn them into customer ids, then fetch the customers. After
    // that de() only reads memory, so printing a row costs no query.
    Clientes(const db::DataSet& ds, int modulo, int idModulo) {
        QHash<QString, QList<qint64>> porModulo;
        for (int row = 0, n = ds.recordCount(); row < n; ++row) {
            const db::Value& m = ds.valueAt(row, modulo);
            // Rows without a module have nowhere to look and are skipped. The name is trimmed so
            // that padded and unpadded spellings share one group; de() must trim in the same way
            // or its lookups would miss.
            if (!m.isNull()) porModulo[m.toString().trimmed()] << ds.valueAt(row, idModulo).toInt();
        }
        QList<qint64> ids;
        for (auto it = porModulo.cbegin(); it != porModulo.cend(); ++it) {
            // operator[] creates the module's entry and the reference fills it in place. It is
            // used only within this turn of the loop, since the next insertion may move the hash's
            // contents.
            QHash<qint64, qint64>& deles = clientePorModulo_[it.key()];
            deles = TDmClientes::RetornaIdsClientesPorModulo(it.key(), it.value());
            // A customer reached through several rows or modules can enter this list more than
            // once; porId_ still holds one entry per id. as_const keeps the loop from detaching
            // the hash.
            for (qint64 id : std::as_const(deles)) ids << id;
        }
        for (const auto& [id, c] : TDmClientes::CodigosNomes(ids).asKeyValueRange())
            porId_.insert(id, {c.first, c.second});
    }
    // Follows module and record id to a customer id, and that id to its code and name. A miss at
    // any step returns the same empty customer, so callers need no null check. The reference is
    // valid while this object lives.
    const Cliente& de(const db::Value& modulo, qint64 idModulo) const {
        // Static, so that returning a reference to it remains valid after the call.
        static const Cliente ninguem;
        if (modulo.isNull()) return ninguem;
        const auto m = clientePorModulo_.constFind(modulo.toString().trimmed());
        if (m == clientePorModulo_.constEnd()) return ninguem;
        const auto id = m->constFind(idModulo);
        if (id == m->constEnd()) return ninguem;
        const auto c = porId_.constFind(*id);
        // Both branches are const lvalues of the same type, so the result refers to stored data
        // and not to a temporary copy.
        return c == porId_.constEnd() ? ninguem : *c;
    }

private:
    // Module name, then record id within that module, to customer id. The same record id may occur
    // in two modules, hence the two levels.
    QHash<QString, QHash<qint64, qint64>> clientePorModulo_;
    // Customer id to code and name, shared by all modules.
    QHash<qint64, Cliente> porId_;
};

// The rows the II reports print: the commission's own columns and its customer, built afresh on
// every run.
void ComCliente(relatorio::Execucao& e) {
    // Runs as an aposAbrir step, when the query's rows are already there to be read through
    // e.dados. They are left as they are; the rows to print go into a second set.
    const db::DataSet& ds = e.dados;
    auto linhas = std::make_shared<db::DataSet>();
    linhas->addField(QStringLiteral("DATA"), T::Date);
    linhas->addField(QStringLiteral("SITUACAO"), T::Text);
    linhas->addField(QStringLiteral("DATA_PAGAMENTO"), T::Date);
    linhas->addField(QStringLiteral("DOCUMENTO"), T::Text);
    // The field type alone is not relied on here: the currency flag is set on the reference that
    // addField returns.
    linhas->addField(QStringLiteral("VALOR"), T::Currency).currency = true;
    linhas->addField(QStringLiteral("CODIGO_CLIENTE"), T::Int);
    linhas->addField(QStringLiteral("NOME_CLIENTE"), T::Text);
    linhas->addField(QStringLiteral("SITUACAO_EXTENSO"), T::Text);
    // The fields are all declared before this call, and rows are appended only after it.
    linhas->createDataSet();
    // Column positions are found once, before the loop, instead of by name for every cell.
    const auto col = [&ds](const char* nome) { return ds.indexOf(QLatin1String(nome)); };
    const int data = col("DATA"), situacao = col("SITUACAO"), pagamento = col("DATA_PAGAMENTO"),
              documento = col("DOCUMENTO"), valor = col("VALOR"), extenso = col("SITUACAO_EXTENSO"),
              modulo = col("MODULO"), idModulo = col("ID_MODULO");
    // Must come before the loop, as it gathers the keys of all rows first; looking up row by row
    // would mean queries for each commission.
    const Clientes clientes(ds, modulo, idModulo);
    QElapsedTimer pintado;
    pintado.start();
    const int n = ds.recordCount();
    for (int row = 0; row < n; ++row) {
        const Clientes::Cliente& c =
            clientes.de(ds.valueAt(row, modulo), ds.valueAt(row, idModulo).toInt());
        // The extended situation is copied only if the query has that column; otherwise the cell
        // gets a default value. The other columns have no such test, so the query must supply
        // them.
        linhas->appendInMemory({{QStringLiteral("DATA"), ds.valueAt(row, data)},
                                {QStringLiteral("SITUACAO"), ds.valueAt(row, situacao)},
                                {QStringLiteral("DATA_PAGAMENTO"), ds.valueAt(row, pagamento)},
                                {QStringLiteral("DOCUMENTO"), ds.valueAt(row, documento)},
                                {QStringLiteral("VALOR"), ds.valueAt(row, valor)},
                                {QStringLiteral("CODIGO_CLIENTE"), c.codigo},
                                {QStringLiteral("NOME_CLIENTE"), c.nome},
                                {QStringLiteral("SITUACAO_EXTENSO"),
                                 extenso >= 0 ? ds.valueAt(row, extenso) : db::Value()}});
        // Repainting at most once per 100 ms keeps the window from slowing the loop on long lists.
        // A run without a wait window skips this. row + 1 turns the zero-based index into a count,
        // so the last row reads n of n.
        if (e.espera && pintado.elapsed() >= 100) {
            e.espera->atualiza(QStringLiteral("Aguarde gerando relatório, comissão %1 de %2")
                                   .arg(report::formatFixed(row + 1, 0, 0, true),
                                        report::formatFixed(n, 0, 0, true)));
            // The next 100 ms are counted from the end of the repaint, so a slow repaint does not
            // trigger another at once.
            pintado.restart();
        }
    }
    // Ownership passes to the run, which keeps the rows alive after this function returns.
    e.impressos = std::move(linhas);
}

// Builds the list in a fixed order. Some later entries borrow texts from earlier ones by index, so
// a new declaration belongs at the end, or those indexes must be adjusted.
std::vector<Declaracao> Monta() {
    // Gives every declaration the same start: the common columns and the two dates. Assigning its
    // result to r also clears the previous report's titles, totals and hooks, so nothing leaks
    // from one entry to the next.
    const auto d = [](const char* rotina, const char* layout, const char* dataset) {
        Declaracao x{};
        x.rotina = rotina;
        x.layout = layout;
        x.dataset = dataset;
        x.consulta = kColunas;
        x.parametros = Periodo();
        return x;
    };
    // The commission id breaks ties between equal dates, so repeated runs print the rows in the
    // same order.
    const char* const ordemData = "ORDER BY com.data, com.id_comissao";
    const char* const ordemPagamento = "ORDER BY com.data_pagamento, com.id_comissao";
    // Sorting by id after the name keeps two sellers with the same name apart; otherwise their
    // rows would mix by date and break the groups.
    const char* const porVendedorData =
        "ORDER BY ven.nome, com.id_vendedor, com.data, com.id_comissao";
    std::vector<Declaracao> l;

    Declaracao r = d("TfRelatoriosComissoes.GeraComissoesI", "frComissoesI", "frxDBComissoesI");
    r.pecas = {kSituacaoExtenso, kDe, kPorData, ordemData};
    r.vazio = Fixo("Nenhuma comissão foi gerada nesse período.");
    r.totais = QuatroTotais(" ");
    l.push_back(r);

    r = d("TfRelatoriosComissoes.GeraComissoesAPCI", "frComissoesAPCI", "frxDBComissoesAPCI");
    // The pieces read in sequence as one SELECT: columns, joins, date range, extra filters, order.
    // Filters must stay between the WHERE piece and the ORDER BY.
    r.pecas = {kSituacaoExtenso, kDe, kPorData, kSituacao, ordemData};
    r.parametros = Periodo(true);
    r.titulo = PorSituacao("Relatório de Comissões em Aberto(Ordenadas/Filtradas Por Data)",
                           "Relatório de Comissões Pendentes(Ordenadas/Filtradas Por Data)",
                           "Relatório de Comissões Canceladas (Ordenadas/Filtradas Por Data)");
    r.vazio = PorSituacao("Nenhuma comissão em aberto nesse período.",
                          "Nenhuma comissão pendente nesse período.",
                          "Nenhuma comissão cancelada nesse período.");
    r.totais = {{"lbTotal", RotuloSituacao()}};
    l.push_back(r);

    r = d("TfRelatoriosComissoes.GeraComissoesQI", "frComissoesQI", "frxDBComissoesQI");
    r.pecas = {kSituacaoExtenso, kDe, kPorPagamento, ordemPagamento};
    r.vazio = Fixo("Nenhuma comissão foi paga nesse período.");
    l.push_back(r);

    r = d("TfRelatoriosComissoes.GeraComissoesVendedoresI", "frComissoesVendedoresI",
          "frxDBComissoesVendedoresI");
    r.pecas = {kSituacaoExtenso, kDe, kPorData, porVendedorData};
    r.vazio = Fixo("Nenhuma comissão foi gerada nesse período.");
    r.totais = QuatroTotais(" ");
    l.push_back(r);

    r = d("TfRelatoriosComissoes.GeraComissoesVendedoresAPCI", "frComissoesVendedoresAPCI",
          "frxDBComissoesVendedoresAPCI");
    r.pecas = {kSituacaoExtenso, kDe, kPorData, kSituacao, porVendedorData};
    r.parametros = Periodo(true);
    // Index 1 is GeraComissoesAPCI, the second entry pushed; both reports use the same title and
    // empty message.
    r.titulo = l[1].titulo;
    r.vazio = l[1].vazio;
    // The totals of this report are summed per group inside the layout, so a hook sets the labels
    // where the other reports fill r.totais.
    r.aposAbrir = RotulosPorVendedor;
    l.push_back(r);

    r = d("TfRelatoriosComissoes.GeraComissoesVendedoresQI", "frComissoesVendedoresQI",
          "frxDBComissoesVendedoresQI");
    // Same seller grouping as porVendedorData, but with the payment date inside each group, to
    // match the date that filters these rows.
    r.pecas = {kSituacaoExtenso, kDe, kPorPagamento,
               "ORDER BY ven.nome, com.id_vendedor, com.data_pagamento, com.id_comissao"};
    r.vazio = Fixo("Nenhuma comissão foi paga nesse período.");
    l.push_back(r);

    // One seller: the rows depend only on the typed code; the heading prints the dialog's texts.
    r = d("TfRelatoriosComissoes.GeraComissoesUmVendedorI", "frComissoesUmVendedorI",
          "frxDBComissoesUmVendedorI");
    r.pecas = {kSituacaoExtenso, kDe, kPorData, kVendedor, ordemData};
    r.parametros = Periodo(false, true);
    r.linhas = {LinhaVendedor()};
    r.vazio = Fixo("Nenhuma comissão foi gerada nesse período para esse vendedor.");
    r.totais = QuatroTotais(" para esse Vendedor ");
    l.push_back(r);

    r = d("TfRelatoriosComissoes.GeraComissoesUmVendedorAPCI", "frComissoesUmVendedorAPCI",
          "frxDBComissoesUmVendedorAPCI");
    r.pecas = {kSituacaoExtenso, kDe, kPorData, kSituacao, kVendedor, ordemData};
    r.parametros = Periodo(true, true);
    r.linhas = {LinhaVendedor()};
    r.titulo = PorSituacao(
        "Relatório de Comissões em Aberto de um Vendedor (Ordenadas/Filtradas Por Data)",
        "Relatório de Comissões Pendentes de um Vendedor (Ordenadas/Filtradas Por Data)",
        "Relatório de Comissões Canceladas de um Vendedor (Ordenadas/Filtradas Por Data)");
    // Kept in a variable because the APCII report further down uses the same messages.
    const Texto vazioUmVendedor =
        PorSituacao("Nenhuma comissão em aberto nesse período para esse vendedor.",
                    "Nenhuma comissão pendente nesse período para esse vendedor.",
                    "Nenhuma comissão cancelada nesse período para esse vendedor.");
    r.vazio = vazioUmVendedor;
    r.totais = {{"lbTotal", RotuloSituacao(" para esse Vendedor ")}};
    l.push_back(r);

    r = d("TfRelatoriosComissoes.GeraComissoesUmVendedorQI", "frComissoesUmVendedorQI",
          "frxDBComissoesUmVendedorQI");
    r.pecas = {kSituacaoExtenso, kDe, kPorPagamento, kVendedor, ordemPagamento};
    r.parametros = Periodo(false, true);
    r.linhas = {LinhaVendedor()};
    r.vazio = Fixo("Nenhuma comissão paga nesse período para esse vendedor.");
    l.push_back(r);

    // The II set: the customer of each row, from its module, behind the wait window.
    const char* const espera = "Aguarde gerando relatório...........";
    // The same query as GeraComissoesUmVendedorI; what differs is the wait text and ComCliente,
    // which swaps in the rows that carry the customer.
    r = d("TfRelatoriosComissoes.GeraComissoesUmVendedorII", "frComissoesUmVendedorII",
          "frxDBComissoesUmVendedorII");
    r.pecas = {kSituacaoExtenso, kDe, kPorData, kVendedor, ordemData};
    r.parametros = Periodo(false, true);
    r.linhas = {LinhaVendedor()};
    r.vazio = Fixo("Nenhuma comissão foi gerada nesse período para esse vendedor.");
    r.totais = QuatroTotais(" ");
    r.espera = espera;
    r.aposAbrir = ComCliente;
    l.push_back(r);

    // The three II reports have their own layouts but share one dataset name, as ComCliente gives
    // them all the same fields.
    r = d("TfRelatoriosComissoes.GeraComissoesUmVendedorQII", "frComissoesUmVendedorQII",
          "frxDBComissoesUmVendedorII");
    r.pecas = {kSituacaoExtenso, kDe, kPorPagamento, kVendedor, ordemPagamento};
    r.parametros = Periodo(false, true);
    r.linhas = {LinhaVendedor()};
    r.vazio = Fixo("Nenhuma comissão foi paga para esse vendedor nesse período.");
    r.espera = espera;
    r.aposAbrir = ComCliente;
    l.push_back(r);

    r = d("TfRelatoriosComissoes.GeraComissoesUmVendedorAPCII", "frComissoesUmVendedorAPCII",
          "frxDBComissoesUmVendedorII");
    r.pecas = {kSituacaoExtenso, kDe, kPorData, kSituacao, kVendedor, ordemData};
    r.parametros = Periodo(true, true);
    r.linhas = {LinhaVendedor()};
    // Index 7 is GeraComissoesUmVendedorAPCI, counting from zero.
    r.titulo = l[7].titulo;
    r.vazio = vazioUmVendedor;
    r.espera = espera;
    r.aposAbrir = ComCliente;
    l.push_back(r);
    return l;
}

report::ListColumn col(const char* caption, const char* field, double width,
                       Qt::Alignment a = Qt::AlignLeft, const char* format = nullptr) {
    // Without a format the column keeps ListColumn's own default, so text columns need not name
    // one.
    report::ListColumn c;
    c.caption = S(caption);
    c.expression = QLatin1String(field);
    c.width = width;
    c.align = a;
    if (format) c.format = QLatin1String(format);
    return c;
}

}  // namespace

std::span<const Declaracao> Declaracoes() {
    // Built on the first call and kept until the program ends, so the span, which owns nothing,
    // stays valid for its callers.
    static const std::vector<Declaracao> l = Monta();
    return l;
}

void RegistraColunas() {
    const auto D = Qt::AlignRight;
    const char *data = "dd/mm/yyyy", *moeda = "%2.2m";
    // Per seller and one seller, all situations (A4 portrait, 190 mm).
    report::registerColumnSet(
        QStringLiteral("ComissoesSituacao"),
        {col("Data", "DATA", 25, Qt::AlignLeft, data), col("Situação", "SITUACAO_EXTENSO", 30),
         col("D.Pagamento", "DATA_PAGAMENTO", 30, Qt::AlignLeft, data),
         col("Documento", "DOCUMENTO", 60), col("Valor", "VALOR", 45, D, moeda)});
    // Two to a line, 95 mm each with room between them.
    report::registerColumnSet(
        QStringLiteral("ComissoesDuasColunas"),
        {col("Data", "DATA", 22, Qt::AlignLeft, data), col("Documento", "DOCUMENTO", 37),
         col("Valor", "VALOR", 33, D, moeda)});
    // 25 + 125 + 40 fills the same 190 mm as the first set.
    report::registerColumnSet(
        QStringLiteral("PagamentosVendedores"),
        {col("Data", "DATA", 25, Qt::AlignLeft, data), col("Histórico", "HISTORICO", 125),
         col("Valor", "VALOR", 40, D, moeda)});
    // 26 + 21 + 20 + 25 = 92 mm, the same width as the unpaid pair, leaving 3 mm of each 95 mm
    // half free.
    report::registerColumnSet(
        QStringLiteral("ComissoesPagasDuasColunas"),
        {col("D.Pagamento", "DATA_PAGAMENTO", 26, Qt::AlignLeft, data),
         col("Data", "DATA", 21, Qt::AlignLeft, data), col("Documento", "DOCUMENTO", 20),
         col("Valor", "VALOR", 25, D, moeda)});
}

}  // namespace comissoes

void RegistraRelatoriosComissoes() {
    comissoes::RegistraColunas();
    // The list copies only spans, not declarations, so the vectors behind them must outlive the
    // loop.
    for (auto familia : {comissoes::Declaracoes(), comissoes::PagamentosVendedores()})
        for (const Declaracao& d : familia) relatorio::Registra(d);
}
