#pragma once
#include <QDate>
#include <QString>
#include <span>

namespace schema {

// The program's own version, as the main window shows it and as the upgrade stamps it.
inline constexpr const char* VersaoSistema = "23.0.2-10082026";

// The version a fresh database is created with, before any upgrade step runs.
inline constexpr const char* VersaoBase = "1.0.0-23022015";

// Every version a database may carry, oldest first. Versions are matched as whole strings.
std::span<const char* const> VersoesConhecidas();

// Position in VersoesConhecidas(), or -1.
int PosicaoVersao(const QString& versao);

// The build date: the last eight characters of the trimmed text as DDMMYYYY (invalid if not).
QDate DataVersao(const QString& versao);

}  // namespace schema
