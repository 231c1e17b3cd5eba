#pragma once
#include <QString>

#include "platform/db/Currency.h"

// The shared settings and the run-time state that every module reads: filled once per run by
// the main window's start-up, refreshed by the settings screen that saves them, and never
// queried again by the modules for a cached value. A flag counts as on only when it is "S".
struct Ambiente {
    // Service orders.
    QString AMB_OrdemServico_LabelCampo1, AMB_OrdemServico_LabelCampo2,
        AMB_OrdemServico_LabelCampo3, AMB_OrdemServico_LabelCampo4, AMB_OrdemServico_LabelCampo5;
    QString AMB_OrdemServico_ImprimirDiretoImpressora;
    int AMB_OrdemServico_Copias = 0;
    int AMB_OrdemServico_IdTipoDocumento = 0;
    int AMB_OrdemServico_IdGrupoContasReceber = 0;
    int AMB_OrdemServico_IdSubgrupoContasReceber = 0;
    QString AMB_OrdemServico_AlterarPrecoProduto;
    QString AMB_OrdemServico_AlterarPrecoServico;
    QString AMB_OrdemServico_DeixarFinalizarContaAtrasada;
    QString AMB_OrdemServico_ImprimirSoCodigoNomeCliente;
    QString AMB_OrdemServico_DeixarAlterarDataHora;
    QString AMB_OrdemServico_LimitarDescontoP;
    QString AMB_OrdemServico_LimitarDescontoS;
    db::Currency AMB_OrdemServico_DescontoMaximoP;
    db::Currency AMB_OrdemServico_DescontoMaximoS;
    QString AMB_OrdemServico_DeixarVenderSemEstoque;
    QString AMB_OrdemServico_ImprimirCodigoTitulo;
    QString AMB_OrdemServico_ImprimirObservacoesServico;
    QString AMB_OrdemServico_DeixarAlterarCodigo;
    QString AMB_OrdemServico_FocoInicioOrdemServicos;
    int AMB_OrdemServico_NumeroMaxParcelasPrazo = 0;
    QString AMB_OrdemServico_ImprimirVendedor;
    QString AMB_OrdemServico_AvisarProdutoEMinimo;
    QString AMB_OrdemServico_NroDiasTodoDia;
    int AMB_OrdemServico_Dias = 0;
    QString AMB_OrdemServico_ImprimirTotalComAdiantamento;

    // General.
    QString AMB_MostrarNovasVersoes;
    QString AMB_Login;  // "S" when users must log in

    // Receivables and payables.
    double AMB_ContasReceber_Juros = 0;  // percent per day
    double AMB_ContasReceber_Multa = 0;  // percent
    int AMB_ContasReceber_Carencia = 0;  // days
    int AMB_ContasReceber_IdTipoDocumento = 0;
    int AMB_ContasReceber_IdGrupoContasReceber = 0;
    int AMB_ContasReceber_IdSubgrupoContasReceber = 0;
    QString AMB_ContasReceber_CbNroTodo;
    int AMB_ContasReceber_NroTodo = 0;
    QString AMB_ContasReceber_FormaRecebimento;
    int AMB_ContasPagar_IdTipoDocumento = 0;
    int AMB_ContasPagar_IdGrupoContasPagar = 0;
    int AMB_ContasPagar_IdSubgrupoContasPagar = 0;
    QString AMB_ContasPagar_CbNroTodo;
    int AMB_ContasPagar_NroTodo = 0;
    QString AMB_ContasPagar_FormaPagamento;

    // Decimal places and the texts derived from them.
    int AMB_CasasDecimais_ProdutoPrecoCusto = 0;
    QString AMB_ProdutoPrecoCustoZero;
    QString AMB_ProdutoPrecoCustoDisplayFormat;
    int AMB_CasasDecimais_ProdutoQuantidade = 0;
    QString AMB_ProdutoQuantidadeZero;
    QString AMB_ProdutoQuantidadeDisplayFormat;
    QString AMB_ProdutoQuantidadeUm;
    int AMB_CasasDecimais_ServicoQuantidade = 0;
    QString AMB_ServicoQuantidadeZero;
    QString AMB_ServicoQuantidadeDisplayFormat;
    QString AMB_ServicoQuantidadeUm;

    // Product and service search.
    QString AMB_BuscaProdutos_MostrarPCusto;
    QString AMB_BuscaProdutos_MostrarMargem;
    QString AMB_BuscaProdutos_MostrarQuantidade;
    QString AMB_BuscaProdutos_PadraoFiltrarPor;
    QString AMB_BuscaProdutos_MostrarInativos;
    QString AMB_BuscaServicos_MostrarInativos;

    // Sales.
    QString AMB_Vendas_FocoInicioVenda;
    QString AMB_Vendas_FocoCodProCodBar;
    QString AMB_Vendas_IncluirProdutoSair;
    QString AMB_Vendas_DeixarVenderSemEstoque;
    QString AMB_Vendas_ImprimirDiretoImpressora;
    QString AMB_Vendas_TotalizarQuantidade;
    int AMB_Vendas_Copias = 0;
    int AMB_Vendas_IdTipoDocumento = 0;
    int AMB_Vendas_IdGrupoContasReceber = 0;
    int AMB_Vendas_IdSubgrupoContasReceber = 0;
    QString AMB_Vendas_ImprimirAssinatura;
    QString AMB_Vendas_AlterarPreco;
    QString AMB_Vendas_DeixarVenderContaAtrasada;
    QString AMB_Vendas_ImprimirSoCodigoNomeCliente;
    QString AMB_Vendas_LimitarDesconto;
    db::Currency AMB_Vendas_DescontoMaximo;
    QString AMB_Vendas_DeixarAlterarData;
    QString AMB_Vendas_DeixarAlterarCodigo;
    QString AMB_Vendas_MostrarTotaisVendas;
    int AMB_Vendas_NumeroMaxParcelasPrazo = 0;
    QString AMB_Vendas_AvisarProdutoEMinimo;
    QString AMB_Vendas_NroDiasTodoDia;
    int AMB_Vendas_Dias = 0;

    // Customers, suppliers, stock movement.
    QString AMB_Clientes_ChecarCPF;
    QString AMB_Clientes_CpfObrigatorio;
    QString AMB_Clientes_ClienteRepetido;
    QString AMB_Clientes_CidadePadrao;
    QString AMB_Clientes_EstadoPadrao;
    QString AMB_Fornecedores_ChecarCNPJ;
    QString AMB_Fornecedores_CNPJObrigatorio;
    QString AMB_Fornecedores_FornecedorRepetido;
    QString AMB_MovEstoque_ManterMargemPVenda;
    QString AMB_MovEstoque_CustoMedio_UltimoPCusto;

    // Workstation printing.
    int AMB_Impressora_MargemE = 0;  // mm

    // Read by the product register and stock entry when they open, not at start-up.
    QString AMB_Produtos_Margem_Porcentagem;

    // The logged-in user: 0 when none; profile 1 is the administrator.
    int AMB_IdUsuario = 0;
    int AMB_IdPerfilUsuario = 0;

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
    bool AMB_OrcamentosVendas_PrimeiroAcessoManut = false;
    bool AMB_VendasConsignadas_PrimeiroAcessoManut = false;
};

// The program's one instance. Tests reset it with `AMB() = Ambiente{}`.
Ambiente& AMB();
