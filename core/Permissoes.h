#pragma once
#include <QString>

// The seal of a permission row: a digest bound to the row's key, its profile and its grant
// flag, so that a seal copied from another row, or a flag edited outside the program, reads as
// denied. The one formation used by every writer and by the check.
QString SeloPermissao(int idPermissaoPerfil, int idPerfil, bool concedida);

// Inserts one granted, sealed row for the profile. Opens no transaction: callers run it inside
// theirs, and database errors reach them.
void InsertPermissaoPerfil(int idPerfil, const QString& codigoModulo, const QString& modulo);
