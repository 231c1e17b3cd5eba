/*
 * Holds the sales' settings and the codes for where the entry of a sale and of its items begins.
 * Code that reads a setting goes through the one shared instance, so a change made there is seen
 * by its other readers at once.
 */
#pragma once

#include "core/ambiente/Vencimentos.h"
#include "platform/db/Currency.h"

// Nenhum doubles as the reading of an unknown or empty stored text, which takes the first value.
enum class FocoVenda { Nenhum, Codigo, Data, CodCli, CodVen, CodPro, CodBar };
// The item's first field, in sales, quotes and consignments.
enum class FocoItem { CodigoBarras, CodigoProduto };  // only "CODPRO" is the product code

// The sales' settings.
struct AmbienteVendas {
    FocoVenda AMB_Vendas_FocoInicioVenda = FocoVenda::Nenhum;
    // Starts at the enum's first value, so a setting not yet loaded and one with an unknown text
    // behave alike. The instalment code further down follows the same rule.
    FocoItem AMB_Vendas_FocoCodProCodBar = FocoItem::CodigoBarras;
    bool AMB_Vendas_IncluirProdutoSair = false;
    bool AMB_Vendas_DeixarVenderSemEstoque = false;
    bool AMB_Vendas_ImprimirDiretoImpressora = false;
    bool AMB_Vendas_TotalizarQuantidade = false;
    int AMB_Vendas_Copias = 0;
    int AMB_Vendas_IdTipoDocumento = 0;
    int AMB_Vendas_IdGrupoContasReceber = 0;
    int AMB_Vendas_IdSubgrupoContasReceber = 0;
    bool AMB_Vendas_ImprimirAssinatura = false;
    bool AMB_Vendas_AlterarPreco = false;
    bool AMB_Vendas_DeixarVenderContaAtrasada = false;
    bool AMB_Vendas_ImprimirSoCodigoNomeCliente = false;
    bool AMB_Vendas_LimitarDesconto = false;
    db::Currency AMB_Vendas_DescontoMaximo;
    bool AMB_Vendas_DeixarAlterarData = false;
    bool AMB_Vendas_DeixarAlterarCodigo = false;
    bool AMB_Vendas_MostrarTotaisVendas = false;
    int AMB_Vendas_NumeroMaxParcelasPrazo = 0;
    bool AMB_Vendas_AvisarProdutoEMinimo = false;
    Vencimentos AMB_Vendas_NroDiasTodoDia = Vencimentos::TodoDia;
    int AMB_Vendas_Dias = 0;

    friend bool operator==(const AmbienteVendas&, const AmbienteVendas&) = default;
};

// The program's one instance (a part of AMB(), core/Ambiente.h).
AmbienteVendas& AmbVendas();
