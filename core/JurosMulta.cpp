#include "core/JurosMulta.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <optional>

#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

namespace core {

namespace {

constexpr qint64 kMsDia = 86400000;

std::optional<QSet<QDate>>& feriados() {
    static std::optional<QSet<QDate>> lista;
    return lista;
}

// A moment on the wall clock, in milliseconds from a fixed day: no time zone, so a day is
// always a day, daylight saving or not.
qint64 momento(const QDate& d, const QTime& t) {
    return d.toJulianDay() * kMsDia + t.msecsSinceStartOfDay();
}

struct Instante {
    QDate data;
    qint64 ms;
};

Instante instante(const QDate& d) {
    if (d.isValid()) return {d, momento(d, QTime(0, 0))};
    const QDateTime agora = QDateTime::currentDateTime();
    return {agora.date(), momento(agora.date(), agora.time())};
}

Instante leData(const QString& texto) {
    static const QRegularExpression formato(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QRegularExpressionMatch m = formato.match(texto.trimmed());
    if (m.hasMatch())
        return instante(QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()));
    return instante(QDate());
}

// Amounts in ten-billionths (1e-10): a percentage of four decimals times an amount of four
// decimals, divided by 100, is exact at that scale.
using Fino = __int128;
constexpr Fino kFino = 1000000;       // Currency's ten-thousandths to ten-billionths
constexpr Fino kCentavo = 100000000;  // ten-billionths in a cent

// The one rounding of a result: to the cent, halves to even (0,125 -> 0,12; 0,375 -> 0,38).
db::Currency aoCentavo(Fino v) {
    return db::Currency::fromScaled(db::divRound(v, kCentavo, db::Rounding::HalfEven) * 100);
}

}  // namespace

QDate DataReferenciaJurosMulta(const QDate& vencimento, const QDate& ultimoRecebimento,
                               db::Currency valorRecebido) {
    return valorRecebido > db::Currency() && ultimoRecebimento.isValid() &&
                   ultimoRecebimento > vencimento
               ? ultimoRecebimento
               : vencimento;
}

void AbreConsultaDataFeriados() {
    if (feriados()) return;
    QSet<QDate> datas;
    db::Query q(QStringLiteral("SELECT data FROM feriados"));
    q.exec();
    while (q.next()) datas.insert(q.value(0).toDate());
    feriados() = std::move(datas);
}

void FechaConsultaDataFeriados() {
    feriados().reset();
}

bool VerificaFeriado(const QDate& data) {
    AbreConsultaDataFeriados();
    return feriados()->contains(data);
}

bool VerificaFimSemana(const QDate& data) {
    return data.dayOfWeek() >= Qt::Saturday;
}

namespace {

ResultadoJurosMulta calcula(const Instante& referencia, const Instante& calculo, int carencia,
                            const ParcelaJurosMulta& p) {
    ResultadoJurosMulta r;

    // Charges run on the principal still open: interest never on interest or on the fine, and
    // the fine once per instalment, so none while one fixed at an earlier receipt is owed or paid.
    const Fino principal = Fino(p.Valor.scaled() + p.JurosRecebido.scaled() +
                                p.MultaRecebida.scaled() - p.ValorRecebido.scaled()) *
                           kFino;
    Fino base =
        principal + Fino(p.ValorAReceberJuros.scaled() + p.ValorAReceberMulta.scaled()) * kFino;
    const qint64 dias = referencia.ms > calculo.ms ? 0 : (calculo.ms - referencia.ms) / kMsDia;

    Fino multa = 0, juros = 0;
    if (dias > 0) {
        // Days off from the due date on; counting past `dias` cannot change the outcome.
        qint64 folgas = 0;
        for (QDate d = referencia.data;
             folgas < dias && (VerificaFeriado(d) || VerificaFimSemana(d)); d = d.addDays(1))
            ++folgas;
        if (folgas < dias && dias - carencia > 0) {
            const Fino emAberto = principal / kFino;  // ten-thousandths, exact
            const bool multaFixada = !p.MultaRecebida.isZero() || !p.ValorAReceberMulta.isZero();
            multa = multaFixada ? 0 : Fino(p.Multa.scaled()) * emAberto;
            juros = Fino(dias) * p.Juros.scaled() * emAberto;
            base += multa + juros;
        }
    }
    r.ValorAReceber = aoCentavo(base + Fino(p.Acrescimo.scaled() - p.Desconto.scaled()) * kFino);
    r.Dias = int(dias);
    r.Juros = aoCentavo(juros);
    r.Multa = aoCentavo(multa);
    return r;
}

}  // namespace

ResultadoJurosMulta CalculaJurosMulta(const QString& dataReferencia, const QString& dataCalculo,
                                      int carencia, const ParcelaJurosMulta& p) {
    if (p.Situacao != QLatin1String("A")) return {};
    return calcula(leData(dataReferencia), leData(dataCalculo), carencia, p);
}

ResultadoJurosMulta CalculaJurosMulta(const QDate& dataReferencia, const QDate& dataCalculo,
                                      int carencia, const ParcelaJurosMulta& p) {
    if (p.Situacao != QLatin1String("A")) return {};
    return calcula(instante(dataReferencia), instante(dataCalculo), carencia, p);
}

db::Currency ValorAReceberHoje(const db::RowRef& r, const QDate& dataCalculo, int carencia) {
    const auto valor = [&r](const char* coluna) { return r[QLatin1String(coluna)].toCurrency(); };
    ParcelaJurosMulta p;
    p.Valor = valor("VALOR");
    p.Acrescimo = valor("ACRESCIMO");
    p.ValorAReceberJuros = valor("VALOR_A_RECEBER_JUROS");
    p.ValorAReceberMulta = valor("VALOR_A_RECEBER_MULTA");
    p.ValorRecebido = valor("VALOR_RECEBIDO");
    p.JurosRecebido = valor("JUROS_RECEBIDO");
    p.MultaRecebida = valor("MULTA_RECEBIDA");
    p.Desconto = valor("DESCONTO");
    p.Juros = valor("JUROS");
    p.Multa = valor("MULTA");
    p.Situacao = r[QStringLiteral("SITUACAO")].toString();
    const QDate referencia = DataReferenciaJurosMulta(
        r[QStringLiteral("DATA_VENCIMENTO")].toDate(),
        r[QStringLiteral("DATA_ULTIMO_RECEBIMENTO")].toDate(), p.ValorRecebido);
    return CalculaJurosMulta(referencia, dataCalculo, carencia, p).ValorAReceber;
}

}  // namespace core
