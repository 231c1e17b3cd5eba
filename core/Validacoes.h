#pragma once
#include <QString>

// Brazilian identity numbers and EAN barcodes. The callers show their own messages.
namespace core {

// Digits and letters only are kept; 11 characters are checked as a CPF, 14 as a CNPJ.
bool ValidaCPFCNPJ(const QString& texto);
bool ValidaCPF(const QString& cpf);
// The alphanumeric CNPJ: letters allowed in the first twelve positions, in either case.
bool ValidaCNPJ(const QString& cnpj);

// EAN-13 or EAN-8 (trimmed); a code holding anything but digits is not an EAN.
bool ValidaEAN(const QString& codigo);
// The check digit of 12 digits as one character; throws when the text is not 12 digits.
QString CalculaDigitoEAN13(const QString& doze);
// "2", 11 random digits and the check digit; uniqueness is the caller's concern.
QString GeraCodigoBarrasInterno();

}  // namespace core
