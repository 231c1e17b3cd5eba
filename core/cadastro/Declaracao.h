#pragma once
#include "core/Identificadores.h"

// The words register and settings declarations are made of. Everything here is a literal type,
// so a settings screen's fields stay constexpr arrays.
namespace cadastro {

// One item of a fixed drop-down: its caption (UTF-8) and the value stored.
struct Opcao {
    const char* texto;
    const char* valor;
};

inline constexpr Opcao SimNao[] = {{"SIM", "S"}, {"NÃO", "N"}};

// What a field's control holds and how its value is read back.
enum class TipoCampo {
    Texto,
    Inteiro,  // an edit that keeps only digits
    Moeda,    // "R$ 1.234,50"
    Porcentagem,
    Data,           // dd/mm/yyyy, empty is NULL
    Memo,           // several lines
    Opcoes,         // a fixed drop-down of the field's `Opcao`s, storing the chosen one's value
    Senha,          // shown as '*' and never filled in from the record
    DataRequerida,  // a date the edit refuses to leave empty or wrong (today's date put in)
    Numero,         // a quantity with `casas` decimals
    TextoInteiro,   // a text edit holding an integer, read back strictly
    Marca,          // a check box: checked "S", else "N"
};

// Another register's records offered in a drop-down and stored by their key: the table, its
// key and the column shown. `dependeDe` (when set) names the field, and the column of these
// records, holding the key chosen in another such drop-down: a subgroup within its group.
struct ListaTabela {
    core::NomeSql tabela, chave, exibe = "descricao";
    core::NomeSql dependeDe = {};
};

}  // namespace cadastro
