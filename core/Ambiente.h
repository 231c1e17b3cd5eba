#pragma once
#include <QString>

#include "platform/db/Currency.h"

// The coded settings, each read once from its stored text. A text outside the list (an empty
// column too) reads as the first value: for the two-way codes, the one the screens fall back to.
enum class ChaveLogin { NaoLida, Ligado, Desligado };  // "S", "N"
enum class FocoOrdemServico { Nenhum, Codigo, Data, Hora, CodCli };
enum class FocoVenda { Nenhum, Codigo, Data, CodCli, CodVen, CodPro, CodBar };
enum class FocoItem { CodigoBarras, CodigoProduto };  // only "CODPRO" is the product code
enum class Vencimentos { TodoDia, NumeroDias };       // only "N" is every N days
enum class FormaRecebimento { Nenhuma, Dinheiro, Convenio, Cheque, Cartao };  // DIN CON CHE CAR
enum class FormaPagamento { Nenhuma, Dinheiro, Debito, Cheque };              // DIN DEB CHE
enum class FiltroBuscaProdutos { Nenhum, Codigo, Descricao, CodigoBarras, Referencia };
enum class PrecoNaEntrada { Nenhum, MantemMargem, MantemPrecoVenda };  // "M", "P"
enum class CustoNaEntrada { Nenhum, CustoMedio, UltimoPreco };         // "M", "U"
enum class ModoPreco { Porcentagem, Margem };                          // only "M" is the margin

// The typed value of a stored code (a flag is on only when it is "S").
template <typename T>
T LeCodigo(const QString& texto);
template <>
bool LeCodigo<bool>(const QString&);
template <>
ChaveLogin LeCodigo<ChaveLogin>(const QString&);
template <>
FocoOrdemServico LeCodigo<FocoOrdemServico>(const QString&);
template <>
FocoVenda LeCodigo<FocoVenda>(const QString&);
template <>
FocoItem LeCodigo<FocoItem>(const QString&);
template <>
Vencimentos LeCodigo<Vencimentos>(const QString&);
template <>
FormaRecebimento LeCodigo<FormaRecebimento>(const QString&);
template <>
FormaPagamento LeCodigo<FormaPagamento>(const QString&);
template <>
FiltroBuscaProdutos LeCodigo<FiltroBuscaProdutos>(const QString&);
template <>
PrecoNaEntrada LeCodigo<PrecoNaEntrada>(const QString&);
template <>
CustoNaEntrada LeCodigo<CustoNaEntrada>(const QString&);
template <>
ModoPreco LeCodigo<ModoPreco>(const QString&);

// The shared settings and the run-time state that every module reads: filled once per run by
// the main window's start-up, refreshed by the settings screen that saves them, and never
// queried again by the modules for a cached value. Flags and codes are typed once, at load.
struct Ambiente {
    // Service orders.
    QString AMB_OrdemServico_LabelCampo1, AMB_OrdemServico_LabelCampo2,
        AMB_OrdemServico_LabelCampo3, AMB_OrdemServico_LabelCampo4, AMB_OrdemServico_LabelCampo5;
    bool AMB_OrdemServico_ImprimirDiretoImpressora = false;
    int AMB_OrdemServico_Copias = 0;
    int AMB_OrdemServico_IdTipoDocumento = 0;
    int AMB_OrdemServico_IdGrupoContasReceber = 0;
    int AMB_OrdemServico_IdSubgrupoContasReceber = 0;
    bool AMB_OrdemServico_AlterarPrecoProduto = false;
    bool AMB_OrdemServico_AlterarPrecoServico = false;
    bool AMB_OrdemServico_DeixarFinalizarContaAtrasada = false;
    bool AMB_OrdemServico_ImprimirSoCodigoNomeCliente = false;
    bool AMB_OrdemServico_DeixarAlterarDataHora = false;
    bool AMB_OrdemServico_LimitarDescontoP = false;
    bool AMB_OrdemServico_LimitarDescontoS = false;
    db::Currency AMB_OrdemServico_DescontoMaximoP;
    db::Currency AMB_OrdemServico_DescontoMaximoS;
    bool AMB_OrdemServico_DeixarVenderSemEstoque = false;
    bool AMB_OrdemServico_ImprimirCodigoTitulo = false;
    bool AMB_OrdemServico_ImprimirObservacoesServico = false;
    bool AMB_OrdemServico_DeixarAlterarCodigo = false;
    FocoOrdemServico AMB_OrdemServico_FocoInicioOrdemServicos = FocoOrdemServico::Nenhum;
    int AMB_OrdemServico_NumeroMaxParcelasPrazo = 0;
    bool AMB_OrdemServico_ImprimirVendedor = false;
    bool AMB_OrdemServico_AvisarProdutoEMinimo = false;
    Vencimentos AMB_OrdemServico_NroDiasTodoDia = Vencimentos::TodoDia;
    int AMB_OrdemServico_Dias = 0;
    bool AMB_OrdemServico_ImprimirTotalComAdiantamento = false;

    // General.
    bool AMB_MostrarNovasVersoes = false;
    // Not read yet is neither on nor off: the permission checks stay on until it is.
    ChaveLogin AMB_Login = ChaveLogin::NaoLida;

    // Receivables and payables.
    // Exact to the four decimals of their columns: they are copied onto every receivable.
    db::Currency AMB_ContasReceber_Juros;  // percent per day
    db::Currency AMB_ContasReceber_Multa;  // percent
    int AMB_ContasReceber_Carencia = 0;    // days
    int AMB_ContasReceber_IdTipoDocumento = 0;
    int AMB_ContasReceber_IdGrupoContasReceber = 0;
    int AMB_ContasReceber_IdSubgrupoContasReceber = 0;
    Vencimentos AMB_ContasReceber_CbNroTodo = Vencimentos::TodoDia;
    int AMB_ContasReceber_NroTodo = 0;
    FormaRecebimento AMB_ContasReceber_FormaRecebimento = FormaRecebimento::Nenhuma;
    int AMB_ContasPagar_IdTipoDocumento = 0;
    int AMB_ContasPagar_IdGrupoContasPagar = 0;
    int AMB_ContasPagar_IdSubgrupoContasPagar = 0;
    Vencimentos AMB_ContasPagar_CbNroTodo = Vencimentos::TodoDia;
    int AMB_ContasPagar_NroTodo = 0;
    FormaPagamento AMB_ContasPagar_FormaPagamento = FormaPagamento::Nenhuma;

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
    bool AMB_BuscaProdutos_MostrarPCusto = false;
    bool AMB_BuscaProdutos_MostrarMargem = false;
    bool AMB_BuscaProdutos_MostrarQuantidade = false;
    FiltroBuscaProdutos AMB_BuscaProdutos_PadraoFiltrarPor = FiltroBuscaProdutos::Nenhum;
    bool AMB_BuscaProdutos_MostrarInativos = false;
    bool AMB_BuscaServicos_MostrarInativos = false;

    // Sales.
    FocoVenda AMB_Vendas_FocoInicioVenda = FocoVenda::Nenhum;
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

    // Customers, suppliers, stock movement.
    bool AMB_Clientes_ChecarCPF = false;
    bool AMB_Clientes_CpfObrigatorio = false;
    bool AMB_Clientes_ClienteRepetido = false;
    QString AMB_Clientes_CidadePadrao;
    QString AMB_Clientes_EstadoPadrao;
    bool AMB_Fornecedores_ChecarCNPJ = false;
    bool AMB_Fornecedores_CNPJObrigatorio = false;
    bool AMB_Fornecedores_FornecedorRepetido = false;
    PrecoNaEntrada AMB_MovEstoque_ManterMargemPVenda = PrecoNaEntrada::Nenhum;
    CustoNaEntrada AMB_MovEstoque_CustoMedio_UltimoPCusto = CustoNaEntrada::Nenhum;

    // Workstation printing.
    int AMB_Impressora_MargemE = 0;  // mm

    // Read by the product register and stock entry when they open, not at start-up.
    ModoPreco AMB_Produtos_Margem_Porcentagem = ModoPreco::Porcentagem;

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
    bool AMB_ContasReceber_PrimeiroAcessoManut = false;
    bool AMB_ContasPagar_PrimeiroAcessoManut = false;
    bool AMB_OrcamentosVendas_PrimeiroAcessoManut = false;
    bool AMB_VendasConsignadas_PrimeiroAcessoManut = false;

    friend bool operator==(const Ambiente&, const Ambiente&) = default;
};

// The program's one instance. Tests reset it with `AMB() = Ambiente{}`.
Ambiente& AMB();
