#pragma once
#include <span>

#include "reports/road/Relatorio.h"

// The card and agreement transactions of a period: each with its gross amount, its fee
// (fixed + percentage) and the net amount; all cards in one list or grouped by card, or one card;
// every situation, open, cancelled or received, by transaction or receipt date.
namespace cartoes {

std::span<const relatorio::Declaracao> Declaracoes();

}  // namespace cartoes

void RegistraRelatoriosLancamentosCartoes();
