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

// Other registers' records a settings screen offers; a subgroup list follows its group's choice.
inline constexpr ListaTabela TiposDocumentos{"tipos_documentos", "id_tipo_documento"};
inline constexpr ListaTabela GruposReceber{"grupos_contas_receber", "id_grupo_contas_receber"};
inline constexpr ListaTabela SubgruposReceber{"subgrupos_contas_receber",
                                              "id_subgrupo_contas_receber", "descricao",
                                              "id_grupo_contas_receber"};
inline constexpr ListaTabela GruposPagar{"grupos_contas_pagar", "id_grupo_contas_pagar"};
inline constexpr ListaTabela SubgruposPagar{"subgrupos_contas_pagar", "id_subgrupo_contas_pagar",
                                            "descricao", "id_grupo_contas_pagar"};

}  // namespace configuracoes
