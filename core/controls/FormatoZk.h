#pragma once
#include <QString>
#include <QTime>
#include <optional>

// Number and date texts of the edit control, in the program's fixed Brazilian format. Amounts
// are handled as decimal digit strings: nothing passes through a binary float.
namespace zk {

// Codigo: a whole number written without thousands separators (a sale or register code).
enum class EstiloNumero { Numero, Moeda, Porcentagem, Codigo };

// Keeps only "0" to "9", "," and "-", in their order.
QString somenteNumero(const QString& texto);

// The digits before the decimal comma a field takes when its column does not say: 14 (10 for a
// percentage). 14 digits and 4 decimals are what an amount holds exactly.
int digitosPadrao(EstiloNumero estilo);
inline constexpr int kMaximoDigitos = 14;

// Reads "[sign]digits[,digits]" (blanks around allowed) and writes it in the given style with
// `casas` decimals, rounded half away from zero: "1.234,50", "R$ 1.234,50", "-R$ 1.234,50",
// "12,50%". Empty when the text does not convert, or when its integer part, rounded, has more
// than `digitos` digits (0: digitosPadrao). Nothing else is cut.
std::optional<QString> formataNumero(const QString& texto, EstiloNumero estilo, int casas,
                                     int digitos = 0);

// The largest value a field of that style, decimals and digits holds, as it writes it.
QString maiorNumero(EstiloNumero estilo, int casas, int digitos = 0);

// The first character of the text that the database's character set (WIN1252) cannot store,
// a pair of surrogates kept whole; nothing when every character fits.
std::optional<QString> caractereForaDoBanco(const QString& texto);

// What a number field shows when its text does not convert.
QString textoZero(EstiloNumero estilo, int casas);

// How every date field and date text is written.
inline constexpr QStringView FormatoData = u"dd/MM/yyyy";

// True for an existing date written exactly dd/mm/yyyy.
bool dataValida(const QString& texto);

// An hour written "hh:mm:ss", "h:mm" or "h:mm:ss"; invalid for anything else.
QTime leHora(const QString& texto);

}  // namespace zk
