#pragma once
#include <QDate>
#include <QString>

#include "platform/db/Currency.h"

namespace db {
class RowRef;
}

// Late charges of a receivable instalment: a one-time fine and a daily interest, spared when the
// due date fell on a weekend or holiday and the payment came by the next business day, or when
// it came within the grace days.
namespace core {

// The instalment's amounts, as its `contas_receber` columns hold them.
struct ParcelaJurosMulta {
    db::Currency Valor;
    db::Currency Acrescimo;
    db::Currency ValorAReceberJuros;
    db::Currency ValorAReceberMulta;
    db::Currency ValorRecebido;
    db::Currency JurosRecebido;
    db::Currency MultaRecebida;
    db::Currency Desconto;
    db::Currency Juros;  // percent a day
    db::Currency Multa;  // percent
    QString Situacao;
};

struct ResultadoJurosMulta {
    db::Currency ValorAReceber;  // cents
    int Dias = 0;
    db::Currency Juros;  // cents
    db::Currency Multa;  // cents
};

// Charges owed from the reference date to the calculation date (texts dd/mm/yyyy; a text that
// is not a date counts as the current moment). All zero unless the situation is "A". Exact:
// each result is rounded once to the cent, halves to even.
ResultadoJurosMulta CalculaJurosMulta(const QString& dataReferencia, const QString& dataCalculo,
                                      int carencia, const ParcelaJurosMulta& parcela);
// The same from dates, for a list that computes many rows: an invalid date counts as the current
// moment, as a text that is not a date does.
ResultadoJurosMulta CalculaJurosMulta(const QDate& dataReferencia, const QDate& dataCalculo,
                                      int carencia, const ParcelaJurosMulta& parcela);

// The date charges run from: the due date, or the last receipt when part was received after it.
QDate DataReferenciaJurosMulta(const QDate& vencimento, const QDate& ultimoRecebimento,
                               db::Currency valorRecebido);

// The amount due on `dataCalculo` of a `contas_receber` row read with its amount columns (VALOR,
// ACRESCIMO, ... MULTA, as in ParcelaJurosMulta), SITUACAO, DATA_VENCIMENTO and
// DATA_ULTIMO_RECEBIMENTO; a null amount counts as 0.
db::Currency ValorAReceberHoje(const db::RowRef& r, const QDate& dataCalculo, int carencia);

// True when the date is in the holiday list, loaded from `feriados` on first use and kept.
bool VerificaFeriado(const QDate& data);
bool VerificaFimSemana(const QDate& data);

// The holiday list: opened when closed; closing makes the next use read `feriados` again.
void AbreConsultaDataFeriados();
void FechaConsultaDataFeriados();

}  // namespace core
