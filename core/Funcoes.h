#pragma once
#include <QString>
#include <optional>

#include "platform/db/Currency.h"

// Shared text and number routines: typed numbers are read the Brazilian way (decimal comma, a
// dot is never a decimal point), product codes are kept right-aligned in 15 characters.
// Routines that refuse their input throw std::runtime_error with the Portuguese message.
namespace core {

// Trimmed and padded on the left with blanks to 15 characters; a longer code is not cut.
QString FormataCodigoProduto(const QString& codigo);

// Keeps only "0".."9", "," and "-", in their order.
QString RemoveFormatacaoNumero(const QString& texto);

// The one reading of a number typed in an amount, percentage or quantity field: blanks around,
// an optional sign, "R$" before or "%" after, dots only between groups of three digits, one
// decimal comma. "R$ 1.500,50" gives "1500,50", "2.500" gives "2500", "-12,5 %" gives "-12,5";
// an empty text or any other ("1,500,50", "2.5", "12a") gives nothing.
std::optional<QString> NormalizaNumero(const QString& texto);
// The same as an amount.
std::optional<db::Currency> LeValor(const QString& texto);
// What a field says of a text that is not a number; `campo` its name (empty: none known),
// `inteiro` for a field without decimals (a code, a count), which speaks of no cents.
QString MensagemValorInvalido(const QString& campo = {}, bool inteiro = false);
// What a field says of a number larger than its column holds: the field's name (empty: none
// known) and its largest value as the field writes it.
QString MensagemValorMaximo(const QString& campo, const QString& maior);
// What a field that takes no minus says of a value below zero.
QString MensagemValorNegativo(const QString& campo);
// A value other than zero too small for the field's decimals, which would round to zero.
QString MensagemValorMinimo(const QString& campo, const QString& menor);
// A writer's check of an amount, rate or quantity that cannot be below zero, whatever a form let
// through (a pasted minus): throws core::Recusa with MensagemValorNegativo of the field.
void RecusaNegativo(db::Currency valor, const QString& campo);
// A writer's check that a value is already at its column's decimals: a form commits its field
// (rounded on leaving, or before any key acts) before a writer is called, so a value beyond them
// came from elsewhere and would be stored as another one. Throws core::Recusa naming the field.
void RecusaForaDaEscala(db::Currency valor, int casas, const QString& campo);
// What a field says of a key it dropped: "somente números" it takes (`aceita`; empty: a minus
// where no negative value is taken).
QString MensagemTeclaRecusada(const QString& campo, const QString& caractere,
                              const QString& aceita);
// What a digits-only field says of a key or a paste it refused whole: the first character it
// cannot take, or, all digits, that they do not fit.
QString MensagemTextoRecusado(const QString& campo, const QString& texto, bool colado);
// What an hour field says of a text that is no time.
QString MensagemHoraInvalida();
// What a field says of text holding a character the database's character set cannot store.
QString MensagemCaractereInvalido(const QString& campo, const QString& caractere);
// A character as a message quotes it: "中"; one that shows nothing by its code: invisível U+200F.
QString NomeCaractere(const QString& caractere);

// A "contains" pattern for LIKE that matches the typed text literally: "%", "_" and the escape
// character itself are escaped with "\"; the condition says `LIKE :p ESCAPE '\'`.
QString PadraoContem(const QString& texto);
inline constexpr QStringView kEscapeLike = u" ESCAPE '\\'";

// 0 when the text is not a number as NormalizaNumero reads it ("1,2,3", "5-", "", ...): for
// texts a field already checked, or an empty one.
double ConverteTextoFloat(const QString& texto);
db::Currency ConverteTextoMoeda(const QString& texto);
// An amount typed in reais, to the cent (half away from zero), never through a double.
db::Currency ConverteTextoReais(const QString& texto);
int ConverteTextoInteiro(const QString& texto);

// "0" prepended until the text reaches the width; never cut.
QString CompletaZerosEsquerda(qint64 numero, int largura);

// True for an existing date written dd/mm/yyyy (day and month may have one digit).
bool ValidaData(const QString& texto);

// An ASCII digit "0".."9" (QChar::isDigit also takes other scripts' digits).
inline bool EhDigito(QChar c) {
    return c >= u'0' && c <= u'9';
}

QString RemoveAcentos(const QString& texto);
QString ExtraiDigitos(const QString& texto);
// Keeps only ASCII digits and letters (accented letters are dropped).
QString ExtraiAlfanumericos(const QString& texto);
QString FiltraAlfanumericos(const QString& texto);

// "Janeiro" .. "Dezembro"; outside 1..12, "Janeiro" and an empty text respectively.
QString RetornaNomeMes(int mes);
QString RetornaNomeMesOuVazio(int mes);

// Display pattern of product quantities for the configured decimal places (the setting
// AMB_CasasDecimais_ProdutoQuantidade, 0..3); empty for any other value. The default, 3, shows
// every decimal a stored quantity can have.
QString RetornaFormatoQuantidade(int casasDecimaisQuantidade = 3);

// "2/10" -> "002/010"; throws with the reason when the text is not an instalment.
QString FormataParcela(const QString& parcela);

// Throws "O nome da máquina não foi detectado;" when the system gives no name.
QString RetornaNomeComputador();

// MD5 as 32 upper-case hex digits; every non-ASCII character is hashed as "?", as the stored
// password and permission digests were made.
QString GeraMD5(const QString& texto);

}  // namespace core
