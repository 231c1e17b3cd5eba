#pragma once
#include <QDate>
#include <QString>
#include <span>

namespace schema {

// The program's own version, as the main window shows it and as the upgrade stamps it: the last
// of the releases beside the newest upgrade steps (VersoesRecentes()), so raising it keeps the
// one before it known.
extern const char* const VersaoSistema;

// The version a fresh database is created with, before any upgrade step runs.
inline constexpr const char* VersaoBase = "1.0.0-23022015";

// Every version a database may carry, oldest first: the fixed history up to 23.0.0, then
// VersoesRecentes(). Versions are matched as whole strings.
std::span<const char* const> VersoesConhecidas();

// The releases after the fixed history, oldest first, kept beside the newest upgrade steps: every
// step's target and every version a program stamped; the last is VersaoSistema.
std::span<const char* const> VersoesRecentes();

// Position in VersoesConhecidas(), or -1.
int PosicaoVersao(const QString& versao);

// The build date: the last eight characters of the trimmed text as DDMMYYYY (invalid if not).
QDate DataVersao(const QString& versao);

}  // namespace schema
