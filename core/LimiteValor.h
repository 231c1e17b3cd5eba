#pragma once
#include <QString>
#include <initializer_list>
#include <optional>

#include "platform/db/Currency.h"
#include "platform/db/Value.h"

namespace core {

// The largest quantity x value (a line, a stock's value) and document total the program keeps.
// The database multiplies a quantity (3 decimals) by a value of up to 4 decimals in 64 bits at
// 7 decimals, about 922 billion at most; under one billion per line, the sums of hundreds of
// such lines (tens of thousands at the usual 5 decimals) are still exact.
inline constexpr db::Currency kMaiorValor = db::Currency::fromScaled(9'999'999'999'900LL);

// "R$ 999.999.999,99".
QString TextoMaiorValor();
// What a line's total field shows for a product beyond it: "Acima de R$ 999.999.999,99".
QString TextoAcimaDoMaior();
// A total as a list or its footer shows it, "R$ 1.234,50"; that text for nothing (a document
// holding a line beyond kMaiorValor).
QString TextoValorOuAcima(const std::optional<db::Currency>& v);

// a x b at four decimals, or nothing where it passes kMaiorValor.
std::optional<db::Currency> ProdutoAceito(db::Currency a, db::Currency b,
                                          db::Rounding r = db::Rounding::HalfAwayFromZero);
// A total, or nothing for one past kMaiorValor.
std::optional<db::Currency> TotalAceito(db::Currency total);

// The refusal of a x b naming both fields and the largest value; nothing when it is accepted.
std::optional<QString> RecusaProduto(db::Currency a, const QString& campoA, db::Currency b,
                                     const QString& campoB);
// As RecusaProduto, thrown as core::Recusa; returns a x b.
db::Currency ConfereProduto(db::Currency a, const QString& campoA, db::Currency b,
                            const QString& campoB);
// Throws core::Recusa naming the field when the total passes kMaiorValor.
void ConfereTotal(db::Currency total, const QString& campo);
// That refusal's text.
QString TextoTotalAcima(const QString& campo);

// SQL of a x b for two numeric columns: NULL where the database could not hold it, so that a
// row stored beyond the limit (by an older version or by hand) never fails a statement.
QString ProdutoSql(const QString& a, const QString& b);
// SQL of SUM(a x b) over the rows, each product rounded to `casas` when given: 0 without rows,
// NULL where the sum could not be held.
QString SomaProdutosSql(const QString& a, const QString& b, std::optional<int> casas = {});
// SQL of whether a x b, over two numeric columns, passes kMaiorValor or could not be held.
QString AcimaSql(const QString& a, const QString& b);
// SQL of a document's total (never below zero) as its list shows it: NULL past kMaiorValor, as
// the document's form reads it. `total` is evaluated once; a stored total in it is best read
// through COALESCE, so that NULL means only that.
QString TotalAceitoSql(const QString& total);
// The lines of a document for TotalGuardadoSql: "itens l WHERE l.id_doc = d.id_doc" and the
// columns of a line's quantity and value.
struct LinhasSql {
    QString deOnde, quantidade, valor;
};
// SQL of a document's stored total as its list shows it: NULL past kMaiorValor or where one of
// its lines passes it (a line stored by an older version or by hand leaves the total behind);
// none stored reads 0, so that NULL means only that.
QString TotalGuardadoSql(const QString& total, std::initializer_list<LinhasSql> linhas);
// A SomaProdutosSql read back; NULL throws core::Recusa naming the fields of the line.
db::Currency SomaAceita(const db::Value& soma);
// The refusal of a stored line beyond kMaiorValor: `item` ("10/PARAFUSO") named, or "Um item
// deste documento" when empty.
QString TextoItemAcima(const QString& item = QString());

}  // namespace core
