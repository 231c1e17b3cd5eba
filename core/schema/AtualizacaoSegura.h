#pragma once
#include <QString>

namespace schema {

// The files of an upgrade, beside the database `arquivo` (the path its owner sees).
QString ArquivoCopiaAtualizacao(const QString& arquivo);  // the copy being upgraded
QString ArquivoBackupAtualizacao(const QString& arquivo, const QString& versao);  // kept after it

// Upgrades the database the connection is open on without ever changing it in place: a backup
// of it is taken (through the service manager, so this works where a server owns the file),
// restored under another name, upgraded there and renamed over the original only once the
// chain has run to its end. A crash or a failed step at any moment leaves the original as it
// was, so the next start-up simply runs the upgrade again. The backup stays beside the database.
// The connection is open on the (new or untouched) database afterwards. False when the upgrade
// did not happen (the user was told why).
bool AtualizaBancoDadosEmCopia(const QString& versaoBanco, const QString& versaoPrograma);

// Other attachments to the database the connection is open on (other workstations, tools).
int OutrasConexoes();

// Turns the database's forced writes on when they are off (without them a power cut can corrupt
// it). False when they are off and could not be turned on (the user was told why).
bool GaranteEscritaForcada();

}  // namespace schema
