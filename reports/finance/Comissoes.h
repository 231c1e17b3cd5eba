#pragma once
#include <span>

#include "reports/road/Relatorio.h"

// The commission reports, each a declaration run by relatorio::Gera.
namespace comissoes {

std::span<const relatorio::Declaracao> Declaracoes();
// The lists of payments to sellers.
std::span<const relatorio::Declaracao> PagamentosVendedores();
void RegistraColunas();

}  // namespace comissoes

// Binds the commission and seller-payment report routines and their column sets to their names
// in the key tables.
void RegistraRelatoriosComissoes();
