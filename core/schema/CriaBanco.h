#pragma once
#include <QString>
#include <QStringList>

#include "core/schema/Versoes.h"

namespace schema {

// The statements of the base script (a 1.0.0 database), in the order they run.
QStringList ComandosScriptBase();

// Runs the base script on the open connection, which must be on a new, empty database.
void ExecutaScriptBase();

// Creates a database file at `caminho`: the base script, then the whole upgrade chain in strict
// mode, stamped `versaoPrograma`. It is built under ArquivoEmCriacao(caminho) and renamed into
// place when complete, so `caminho` never holds a partial database. Files the steps write for a
// workstation go to a temporary folder. On any failure nothing is left and std::runtime_error
// carries the reason; a file already at `caminho` is never touched. The connection is closed
// afterwards. Without forced writes only for throw-away copies (tests).
QString ArquivoEmCriacao(const QString& caminho);
void CriaBancoDados(const QString& caminho, const QString& versaoPrograma = VersaoSistema,
                    bool forcedWrites = true);

}  // namespace schema
