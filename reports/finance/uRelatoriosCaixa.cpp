/*
 * Declares two cash reports and starts them: all entries of a period, with an optional opening
 * balance, and the entries of one side only, credits or debits. Each declaration holds the query,
 * texts and totals as data, and relatorio::Gera runs it with the arguments of that call. The
 * opening balance is summed by separate queries and added in memory after the data is opened, so
 * the cash table is not touched.
 */
#include "reports/finance/uRelatoriosCaixa.h"

#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "reports/road/Relatorio.h"

using relatorio::Argumentos;
using relatorio::Fixo;
using relatorio::Fonte;

namespace {

QString S(const char* t) {
    return QString::fromUtf8(t);
}

// Whatever is not 'C' is treated as debit, in line with how GeraCaixaDCI sets the argument.
bool creditos(const Argumentos& a) {
    return a.dc == 'C';
}

// Credits minus debits of every entry dated before the day.
db::Currency SaldoAnterior(const QDate& dataInicial) {
    // Sums each side on its own and subtracts the debits: credits of 500 and debits of 620 give
    // -120. The date test is strictly "before", since the report's own query already includes the
    // first day and would otherwise count it twice.
    db::Currency saldo;
    for (const char* dc : {"C", "D"}) {
        db::Query q(QStringLiteral(
            "SELECT SUM(valor) AS total FROM caixa WHERE dc = :dc AND data < :data_inicial"));
        q.bind(QStringLiteral("dc"), QString::fromLatin1(dc));
        q.bind(QStringLiteral("data_inicial"), dataInicial);
        q.exec();
        const db::Currency soma = q.next() ? q.value(0).toCurrency() : db::Currency();
        saldo += *dc == 'C' ? soma : -soma;
    }
    return saldo;
}

// The opening row exists only in memory, first in the date order.
void InsereSaldoAnterior(relatorio::Execucao& e) {
    // An argument left unset means no opening row, the same as false.
    if (!e.argumentos.comSaldoAnterior.value_or(false)) return;
    const QDate inicio = e.parametros.inicio();
    const db::Currency b = SaldoAnterior(inicio);
    // The amount is stored without its sign and the side goes into DC, as the totals apply the
    // sign through DC. A balance of -120 becomes VALOR 120 with 'D'; zero counts as a credit.
    const bool credito = b >= db::Currency();
    // Dated one day before the period so that it sorts ahead of every entry in it: a report from 1
    // March 2024 gets a row of 29 February. The field names must match the columns of CaixaI's
    // query.
    e.dados.appendInMemory({{QStringLiteral("DATA"), inicio.addDays(-1)},
                            {QStringLiteral("DESCRICAO"), QStringLiteral("SALDO ANTERIOR")},
                            {QStringLiteral("VALOR"), credito ? b : -b},
                            {QStringLiteral("DOCUMENTO"), QString()},
                            {QStringLiteral("DC"), QString(QLatin1Char(credito ? 'C' : 'D'))}});
    // The row is added after those of the query, so the query's own ORDER BY can't place it; the
    // index on the date does.
    e.dados.addIndex(QStringLiteral("DATA_ENTRADA"), {QStringLiteral("DATA")});
    e.dados.setIndex(QStringLiteral("DATA_ENTRADA"));
}

}  // namespace

// Built once and shared by every run, so nothing of a single call may be kept in it. The totals
// weigh VALOR by DC: credits of 300 and debits of 120 make lbSaldo 300 - 120 = 180. For that the
// query must go on selecting dc.
const relatorio::Declaracao& TfRelatoriosCaixa::CaixaI() {
    static const relatorio::Declaracao d{
        .rotina = "TfRelatoriosCaixa.GeraCaixaI",
        .layout = "frCaixaI",
        .dataset = "frxDBCaixaI",
        .consulta =
            "SELECT id_caixa, data, descricao, valor, documento, dc FROM caixa "
            "WHERE data BETWEEN :data_inicial AND :data_final ORDER BY data, id_caixa",
        .parametros = {{"data_inicial", Fonte::DataInicial}, {"data_final", Fonte::DataFinal}},
        .vazio = Fixo("Nenhuma movimentação de caixa nesse período."),
        .totais = {{"lbCreditos", Fixo("Valor Total de Créditos "), "VALOR", "DC", {{'C', 1}}},
                   {"lbDebitos", Fixo("Valor Total de Débitos: "), "VALOR", "DC", {{'D', 1}}},
                   {"lbSaldo", Fixo("Saldo: "), "VALOR", "DC", {{'C', 1}, {'D', -1}}}},
        .aposAbrir = InsereSaldoAnterior,
    };
    return d;
}

// One declaration serves both sides, so the title, the empty message and the total's caption are
// functions that look at the side on each run. The query filters by dc without selecting it, as
// its rows all share one side, and the total names no column or weights. There is no opening
// balance here.
const relatorio::Declaracao& TfRelatoriosCaixa::CaixaDCI() {
    static const relatorio::Declaracao d{
        .rotina = "TfRelatoriosCaixa.GeraCaixaDCI",
        .layout = "frCaixaDCI",
        .dataset = "frxDBCaixaDCI",
        .consulta =
            "SELECT id_caixa, data, descricao, valor, documento FROM caixa "
            "WHERE data BETWEEN :data_inicial AND :data_final AND dc = :dc "
            "ORDER BY data, id_caixa",
        .parametros = {{"data_inicial", Fonte::DataInicial},
                       {"data_final", Fonte::DataFinal},
                       {"dc", Fonte::DC}},
        .titulo =
            [](const Argumentos& a) {
                return S(creditos(a) ? "Relatório de Caixa (Somente Créditos)"
                                     : "Relatório de Caixa (Somente Débitos)");
            },
        .vazio =
            [](const Argumentos& a) {
                return S(creditos(a) ? "Nenhuma movimentação de crédito no caixa nesse período."
                                     : "Nenhuma movimentação de débito no caixa nesse período.");
            },
        .totais = {{"lbTotal",
                    [](const Argumentos& a) {
                        return S(creditos(a) ? "Valor Total de Créditos:"
                                             : "Valor Total de Débitos:");
                    }}},
    };
    return d;
}

// The flag travels in the arguments and is read by InsereSaldoAnterior once the data is open.
void TfRelatoriosCaixa::GeraCaixaI(const relatorio::Parametros& p, bool ComSaldoAnterior) {
    relatorio::Gera(CaixaI(), p, {.comSaldoAnterior = ComSaldoAnterior});
}

// Only an upper-case "C" selects credits; any other text, a lower-case "c" or an empty one
// included, gives the debits.
void TfRelatoriosCaixa::GeraCaixaDCI(const relatorio::Parametros& p, const QString& DC) {
    relatorio::Gera(CaixaDCI(), p, {.dc = DC == QLatin1String("C") ? 'C' : 'D'});
}

// Registers the same static declarations that the two methods above run, so they outlive any use
// of the registry.
void RegistraRelatoriosCaixa() {
    relatorio::Registra(TfRelatoriosCaixa::CaixaI());
    relatorio::Registra(TfRelatoriosCaixa::CaixaDCI());
}
