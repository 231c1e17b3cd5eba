#pragma once
#include <QString>
#include <optional>
#include <span>

#include "reports/road/Relatorio.h"

// The lists of issued and received cheques: all of them with one sum per situation, or one
// situation with its total, over a period of the good-for, issue or clearing date, for everyone,
// one supplier, one bank account or one customer.
namespace cheques {

enum class Tabela { Emitidos, Recebidos };
enum class Escopo { Todos, Pessoa, Conta };  // Pessoa: the supplier or customer typed

struct Modelo {
    const char* rotina;
    const char* layout;
    Tabela tabela;
    Escopo escopo;
    bool geral;  // every situation, one sum each; else the key's situation alone
    // The date of the two issued lists that take no argument; else the key's.
    std::optional<relatorio::OrdenadoPor> data = std::nullopt;
    relatorio::Texto titulo;
    relatorio::Texto vazio;
};

std::span<const Modelo> Modelos();

// The declaration of one list for the key's date column: the query pieces are literals picked by
// the enum, never text from the key.
relatorio::Declaracao Declara(const Modelo& m, relatorio::OrdenadoPor data);

void RegistraColunas();

}  // namespace cheques

// Binds the cheque routines and the column sets of their layouts.
void RegistraRelatoriosCheques();
