#pragma once

// Which list screens were not shown yet in this run.
struct AmbienteListas {
    // True from start-up until the named list screen is first shown.
    bool AMB_OrdemServico_PrimeiroAcessoManut = false;
    bool AMB_Vendas_PrimeiroAcessoManut = false;
    bool AMB_ChequesEmitidos_PrimeiroAcessoManut = false;
    bool AMB_ChequesRecebidos_PrimeiroAcessoManut = false;
    bool AMB_OrcamentosOS_PrimeiroAcessoManut = false;
    bool AMB_PedidosCompras_PrimeiroAcessoManut = false;
    bool AMB_PagamentosVendedores_PrimeiroAcessoManut = false;
    bool AMB_Comissao_PrimeiroAcessoManut = false;
    bool AMB_LancamentosCartoes_PrimeiroAcessoManut = false;
    bool AMB_RecibosClientes_PrimeiroAcessoManut = false;
    bool AMB_ContasReceber_PrimeiroAcessoManut = false;
    bool AMB_ContasPagar_PrimeiroAcessoManut = false;
    bool AMB_OrcamentosVendas_PrimeiroAcessoManut = false;
    bool AMB_VendasConsignadas_PrimeiroAcessoManut = false;

    friend bool operator==(const AmbienteListas&, const AmbienteListas&) = default;
};

// The program's one instance (a part of AMB(), core/Ambiente.h).
AmbienteListas& AmbListas();
