#pragma once
#include "settings/TelaConfiguracoes.h"

// Lists that several settings screens share.
namespace configuracoes {

inline constexpr Opcao OpcoesVencimentos[] = {{"NÚMERO DE DIAS", "N"}, {"TODO DIA", "T"}};
inline constexpr Opcao OpcoesFocoItem[] = {{"Código do Produto", "CODPRO"},
                                           {"Código de Barras ", "CODBAR"}};

// Paper sizes of the sale receipt and of sales quotes.
inline constexpr Opcao OpcoesTamanhoVenda[] = {
    {"A4", "A4"},
    {"A5(metade de uma folha A4)", "A5"},
    {"Bobina de 80mm", "8M"},
    {"Bobina de 48 colunas(Com Driver Generic/Text Only)", "48"},
    {"Bobina de 40 colunas(Com Driver Generic/Text Only)", "40"},
};

}  // namespace configuracoes
