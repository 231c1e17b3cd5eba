/*
 * Holds products and totals to kMaiorValor, both on Currency values and inside SQL text. The
 * Currency side answers with an empty optional, which the Confere routines turn into a thrown
 * Recusa. The SQL side answers with NULL in place of a number too large, so a query doesn't fail
 * on overflow, and SomaAceita turns that NULL into a Recusa once the sum is read.
 */
#include "core/LimiteValor.h"

#include <QStringList>
#include <stdexcept>

#include "core/Recusa.h"
#include "platform/report/Format.h"

using db::Currency;

namespace core {

namespace {

// Below the 64-bit limit at 7 decimals (922.337.203.685,47...), tested in floating point,
// whose error is far under the gap: what passes is then multiplied exactly.
constexpr const char* kCabe = "9E11";
// The first value of four decimals past kMaiorValor.
const QString kSobra = QStringLiteral("999999999.9901");

// The cast makes the whole multiplication floating point, so the test itself can't overflow the
// exact type. Operands are spliced without parentheses: with `x + y` as `b`, only `x` would be
// multiplied.
QString absoluto(const QString& a, const QString& b) {
    return QStringLiteral("ABS(CAST(") + a + QStringLiteral(" AS DOUBLE PRECISION) * ") + b +
           QStringLiteral(")");
}

}  // namespace

QString TextoMaiorValor() {
    return QStringLiteral("R$ ") + kMaiorValor.toString(2, true);
}

QString TextoAcimaDoMaior() {
    return QStringLiteral("Acima de ") + TextoMaiorValor();
}

// Pairs with ProdutoAceito and TotalAceito: their empty result is shown as "Acima de ..." instead
// of a number.
QString TextoValorOuAcima(const std::optional<Currency>& v) {
    return v ? report::currencyText(*v) : TextoAcimaDoMaior();
}

std::optional<Currency> ProdutoAceito(Currency a, Currency b, db::Rounding r) {
    try {
        const Currency p = Currency::mul(a, b, r);
        if (p > kMaiorValor || p < -kMaiorValor) return std::nullopt;
        return p;
    } catch (const std::overflow_error&) {
        // Beyond 64 bits is beyond the limit too: the caller refuses it by name.
        return std::nullopt;
    }
}

std::optional<Currency> TotalAceito(Currency total) {
    if (total > kMaiorValor || total < -kMaiorValor) return std::nullopt;
    return total;
}

std::optional<QString> RecusaProduto(Currency a, const QString& campoA, Currency b,
                                     const QString& campoB) {
    if (ProdutoAceito(a, b)) return std::nullopt;
    return campoA + QStringLiteral(" × ") + campoB + QStringLiteral(" passa de ") +
           TextoMaiorValor() + QStringLiteral(", o maior valor aceito. Corrija o campo ") + campoA +
           QStringLiteral(" ou o campo ") + campoB + QStringLiteral(".");
}

Currency ConfereProduto(Currency a, const QString& campoA, Currency b, const QString& campoB) {
    if (const auto r = RecusaProduto(a, campoA, b, campoB)) throw Recusa(*r);
    // Dereferenced without a test because RecusaProduto has just made the same call, with the same
    // operands and default rounding, and found a value.
    return *ProdutoAceito(a, b);
}

void ConfereTotal(Currency total, const QString& campo) {
    if (!TotalAceito(total)) throw Recusa(TextoTotalAcima(campo));
}

// The sentence opens with "O", so `campo` has to be a masculine singular noun.
QString TextoTotalAcima(const QString& campo) {
    return QStringLiteral("O ") + campo + QStringLiteral(" passaria de ") + TextoMaiorValor() +
           QStringLiteral(", o maior valor aceito.");
}

QString ProdutoSql(const QString& a, const QString& b) {
    return QStringLiteral("CASE WHEN ") + absoluto(a, b) + QStringLiteral(" < ") +
           QLatin1String(kCabe) + QStringLiteral(" THEN ") + a + QStringLiteral(" * ") + b +
           QStringLiteral(" END");
}

// With `casas`, each product is rounded before it is added, so the sum matches lines rounded one
// by one. No rows give 0, which leaves NULL to mean too large.
QString SomaProdutosSql(const QString& a, const QString& b, std::optional<int> casas) {
    const QString produto = casas ? QStringLiteral("ROUND(") + ProdutoSql(a, b) +
                                        QStringLiteral(", ") + QString::number(*casas) +
                                        QStringLiteral(")")
                                  : ProdutoSql(a, b);
    // The sum of the absolute values bounds every partial sum the engine adds up.
    return QStringLiteral("CASE WHEN COALESCE(SUM(") + absoluto(a, b) + QStringLiteral("), 0) < ") +
           QLatin1String(kCabe) + QStringLiteral(" THEN COALESCE(SUM(") + produto +
           QStringLiteral("), 0) END");
}

// A NULL product takes the value of kSobra and so counts as above; a null quantity or price ends
// the same way.
QString AcimaSql(const QString& a, const QString& b) {
    return QStringLiteral("COALESCE(ABS(") + ProdutoSql(a, b) + QStringLiteral("), ") + kSobra +
           QStringLiteral(") >= ") + kSobra;
}

// 1500 is the smaller and stays 1500; 2000000000 gives way to kSobra, which NULLIF then empties.
QString TotalAceitoSql(const QString& total) {
    // The smaller of the total and the first value past the largest, emptied when that is it.
    return QStringLiteral("NULLIF(MINVALUE(") + total + QStringLiteral(", ") + kSobra +
           QStringLiteral("), ") + kSobra + QStringLiteral(")");
}

// Each `deOnde` must already end in a WHERE condition, since " AND " is appended to it, and the
// list needs at least one entry for the CASE to be valid SQL. One line above the limit empties the
// result even when the stored total looks acceptable. A null total becomes 0, so NULL keeps its
// one meaning.
QString TotalGuardadoSql(const QString& total, std::initializer_list<LinhasSql> linhas) {
    QStringList acima;
    for (const LinhasSql& l : linhas)
        acima << QStringLiteral("EXISTS (SELECT 1 FROM ") + l.deOnde + QStringLiteral(" AND ") +
                     AcimaSql(l.quantidade, l.valor) + QStringLiteral(")");
    return QStringLiteral("CASE WHEN ") + acima.join(QStringLiteral(" OR ")) +
           QStringLiteral(" THEN NULL ELSE ") +
           TotalAceitoSql(QStringLiteral("COALESCE(") + total + QStringLiteral(", 0)")) +
           QStringLiteral(" END");
}

Currency SomaAceita(const db::Value& soma) {
    // Meant for expressions that turn an empty set into 0, as SomaProdutosSql does; a bare SUM
    // over no rows would be refused here as too large.
    if (soma.isNull()) throw Recusa(TextoItemAcima());
    return soma.toCurrency();
}

QString TextoItemAcima(const QString& item) {
    return (item.isEmpty() ? QStringLiteral("Um item deste documento")
                           : QStringLiteral("O item ") + item) +
           QStringLiteral(" passa de ") + TextoMaiorValor() +
           QStringLiteral(
               " (Quantidade × Valor Unitário), o maior valor aceito. Exclua esse item "
               "ou corrija a quantidade ou o valor unitário.");
}

}  // namespace core
