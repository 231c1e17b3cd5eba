#pragma once
#include <QString>
#include <span>

#include "core/schema/Passo.h"

namespace schema {

// How failures are reported. Interactive: the step's message box, then false. Strict (creating
// a fresh database): an exception carrying the same text.
enum class Modo { Interativo, Estrito };

// Runs the chain (the program's, or a test's with a step of its own after it) for a database
// whose stored version is `versaoBanco`: first whatever data actions the last committed step left
// pending, then every step that runs from that version, then stamps `versaoPrograma`. False as
// soon as something fails (already reported).
bool AtualizaBancoDados(const QString& versaoBanco, const QString& versaoPrograma,
                        Modo modo = Modo::Interativo, std::span<const Passo> cadeia = Passos());

// One step: its schema actions, permission rows and version row in one transaction, then its
// data actions.
bool ExecutaPasso(const Passo& passo, Modo modo = Modo::Interativo);

// Data actions a committed step has not finished (a failure or a crash in between); runs them
// from where they stopped. True when nothing is pending any more.
bool ConcluiDadosPendentes(Modo modo = Modo::Interativo, std::span<const Passo> cadeia = Passos());

// Writes the version row; on failure shows the message and asks the program to end.
bool GravaVersaoBancoDados(const QString& versao);

// A version the chain can start from: one of VersoesConhecidas(), which holds every step's
// target and every version a program stamped.
bool VersaoAtualizavel(const QString& versao);

// The version row, trimmed; empty when the table has no row.
QString LeVersaoBancoDados();

QString MensagemErroGravarVersao(const QString& erro);
QString MensagemVersaoDesconhecida(const QString& versao);

}  // namespace schema
