#pragma once
#include <QString>
#include <optional>

// Number and date texts of the edit control, in the program's fixed Brazilian format. Amounts
// are handled as decimal digit strings: nothing passes through a binary float.
namespace zk {

// Codigo: a whole number written without thousands separators (a sale or register code).
enum class EstiloNumero { Numero, Moeda, Porcentagem, Codigo };

// Keeps only "0" to "9", "," and "-", in their order.
QString somenteNumero(const QString& texto);

// Reads "[sign]digits[,digits]" (blanks around allowed) and writes it in the given style with
// `casas` decimals, rounded half away from zero, with at most 14 significant digits (10 for a
// percentage): "1.234,50", "R$ 1.234,50", "-R$ 1.234,50", "12,50%". Empty when the text does not
// convert, or when its integer part alone needs more significant digits than allowed.
std::optional<QString> formataNumero(const QString& texto, EstiloNumero estilo, int casas);

// What a number field shows when its text does not convert.
QString textoZero(EstiloNumero estilo, int casas);

// How every date field and date text is written.
inline constexpr QStringView FormatoData = u"dd/MM/yyyy";

// True for an existing date written exactly dd/mm/yyyy.
bool dataValida(const QString& texto);

}  // namespace zk
