#pragma once
#include <QString>
#include <span>
#include <string>

// The seal of a permission row: a digest bound to the row's key, its profile and its grant
// flag, so that a seal copied from another row, or a flag edited outside the program, reads as
// denied. The one formation used by every writer and by the check; databases already hold it,
// so it never changes.
QString SeloPermissao(int idPermissaoPerfil, int idPerfil, bool concedida);

// Inserts one granted, sealed row for the profile. Opens no transaction: callers run it inside
// theirs, and database errors reach them.
void InsertPermissaoPerfil(int idPerfil, const QString& codigoModulo, const QString& modulo);

// "S" when the stored seal is the granted seal of that row and profile, else "N".
QString RetornaPermissao(int idPermissaoPerfil, int idPerfil, const QString& permissaoMD5);

// May the logged-in user use the code? Always with login off ("N") and for the administrator
// profile (1); otherwise the profile's first row of the code (by key) must hold the granted
// seal. Every call reads the database again. A refusal shows "Sem permissão para entrar nesse
// módulo." when `mostraMensagem` is set. Database errors reach the caller.
bool TemPermissao(const QString& codigoModulo, bool mostraMensagem);

// The full table of permission codes, in ascending code order: what a new profile receives.
struct CodigoPermissao {
    const char* codigo;
    const char* modulo;  // the path of menu captions shown to the administrator (UTF-8)
};
std::span<const CodigoPermissao> CodigosPermissao();
// A code added while the program starts (a payment form declared beside the program's own),
// kept in code order; std::logic_error for a code the table has.
void DeclaraCodigoPermissao(const std::string& codigo, const char* modulo);
// Those codes alone, in code order. No upgrade step need bring them: a profile made before one
// was declared may have no row of it until the administrator grants it.
std::span<const CodigoPermissao> CodigosPermissaoDeclarados();
