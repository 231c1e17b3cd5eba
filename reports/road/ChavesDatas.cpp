// The period dialog's keys: each names the routine it runs and what it passes.
#include "reports/road/Chaves.h"

namespace relatorio {

namespace {

using O = OrdenadoPor;
using VQ = ValorQuantidade;
using DP = DataPrazo;
using Op = Operacao;

// Shorthand for the due-date order, used by the payables and receivables rows below. Its type is
// OrdenadoPor, so a row can put it straight into the optional ordenadoPor, and texto() turns it
// into the column name "data_vencimento". The order comes from this argument and is never parsed
// out of the key: ContasAPagarDataVencimentoI and ContasAPagarDataEmissaoI both run
// GeraContasAPagarI and differ only in passing VENC or EMIS. A row that leaves ordenadoPor out
// hands its routine an empty optional, not a default order.
constexpr auto VENC = O::DataVencimento;
// Shorthand for the issue-date order, which texto() renders as "data_emissao". It does not fit
// every key with DataEmissao in its name: PedidosComprasAbertosDataEmissaoI and
// PedidosComprasCanceladosDataEmissaoI pass O::Data, whose column is "data", and the cheque rows
// order by their issue date with O::DataCheque, which gives "Data". Swapping EMIS into those rows
// would hand the routine a different column name, so pick the constant by the column wanted and
// not by the wording of the key.
constexpr auto EMIS = O::DataEmissao;

// One key a line, as the menu writes them.
// clang-format off
const Chave kChaves[] = {
    // Service-order charts.
    {"GraficoProdutosVendidosOSPorQuantidade", "TfGraficosOrdensServicos.GeraGraficoProdutosVendidos", {.valorQuantidade = VQ::Quantidade}},
    {"GraficoProdutosVendidosOSPorValor", "TfGraficosOrdensServicos.GeraGraficoProdutosVendidos", {.valorQuantidade = VQ::Valor}},
    {"GraficoServicosPrestadosOSPorQuantidade", "TfGraficosOrdensServicos.GeraGraficoServicosPrestados", {.valorQuantidade = VQ::Quantidade}},
    {"GraficoServicosPrestadosOSPorValor", "TfGraficosOrdensServicos.GeraGraficoServicosPrestados", {.valorQuantidade = VQ::Valor}},
    {"GraficoOrdensServicosClientes", "TfGraficosOrdensServicos.GeraGraficoOrdensServicosClientes", {}},
    {"GraficoOrdensServicosVendedores", "TfGraficosOrdensServicos.GeraGraficoOrdensServicosVendedores", {}},
    {"GraficoOrdensServicosDia", "TfGraficosOrdensServicos.GeraGraficoOrdensServicosDia", {}},
    {"GraficoOrdensServicosMes", "TfGraficosOrdensServicos.GeraGraficoOrdensServicosMes", {}},
    {"GraficoOrdensServicosDiaPorData", "TfGraficosOrdensServicos.GeraGraficoOrdensServicosDiaPorData", {}},
    {"GraficoOrdensServicosMesPorData", "TfGraficosOrdensServicos.GeraGraficoOrdensServicosMesPorData", {}},

    // Payables.
    {"ContasAPagarDataVencimentoI", "TfRelatoriosContasAPagar.GeraContasAPagarI", {.ordenadoPor = VENC}},
    {"ContasAPagarDataEmissaoI", "TfRelatoriosContasAPagar.GeraContasAPagarI", {.ordenadoPor = EMIS}},
    {"ContasAPagarGruposContasPagarDataVencimentoI", "TfRelatoriosContasAPagar.GeraContasAPagarGruposContasPagarI", {.ordenadoPor = VENC}},
    {"ContasAPagarGruposContasPagarDataEmissaoI", "TfRelatoriosContasAPagar.GeraContasAPagarGruposContasPagarI", {.ordenadoPor = EMIS}},
    {"ContasAPagarTiposDocumentosDataVencimentoI", "TfRelatoriosContasAPagar.GeraContasAPagarTiposDocumentosI", {.ordenadoPor = VENC}},
    {"ContasAPagarTiposDocumentosDataEmissaoI", "TfRelatoriosContasAPagar.GeraContasAPagarTiposDocumentosI", {.ordenadoPor = EMIS}},
    {"ContasAPagarFornecedoresDataVencimentoI", "TfRelatoriosContasAPagar.GeraContasAPagarFornecedoresI", {.ordenadoPor = VENC}},
    {"ContasAPagarFornecedoresDataEmissaoI", "TfRelatoriosContasAPagar.GeraContasAPagarFornecedoresI", {.ordenadoPor = EMIS}},
    {"ContasAPagarGruposContasPagarDataVencimentoII", "TfRelatoriosContasAPagar.GeraContasAPagarGruposContasPagarII", {.ordenadoPor = VENC}},
    {"ContasAPagarGruposContasPagarDataEmissaoII", "TfRelatoriosContasAPagar.GeraContasAPagarGruposContasPagarII", {.ordenadoPor = EMIS}},
    {"ResumoContasAPagarDataVencimento", "TfRelatoriosContasAPagar.GeraResumoContasAPagar", {}},
    {"ContasAPagarDia", "TfRelatoriosContasAPagar.GeraContasAPagarDia", {}},
    {"ContasAPagarGruposFornecedoresDataVencimentoI", "TfRelatoriosContasAPagar.GeraContasAPagarGruposFornecedoresI", {.ordenadoPor = VENC}},
    {"ContasAPagarGruposFornecedoresDataEmissaoI", "TfRelatoriosContasAPagar.GeraContasAPagarGruposFornecedoresI", {.ordenadoPor = EMIS}},
    {"ContasAPagarPagasDataVencimentoI", "TfRelatoriosContasAPagar.GeraContasAPagarPagasI", {.ordenadoPor = VENC}},
    {"ContasAPagarPagasDataEmissaoI", "TfRelatoriosContasAPagar.GeraContasAPagarPagasI", {.ordenadoPor = EMIS}},

    // Receivables.
    {"ContasAReceberDataVencimentoI", "TfRelatoriosContasAReceber.GeraContasAReceberI", {.ordenadoPor = VENC}},
    {"ContasAReceberDataEmissaoI", "TfRelatoriosContasAReceber.GeraContasAReceberI", {.ordenadoPor = EMIS}},
    {"ContasAReceberGruposContasReceberDataVencimentoI", "TfRelatoriosContasAReceber.GeraContasAReceberGruposContasReceberI", {.ordenadoPor = VENC}},
    {"ContasAReceberGruposContasReceberDataEmissaoI", "TfRelatoriosContasAReceber.GeraContasAReceberGruposContasReceberI", {.ordenadoPor = EMIS}},
    {"ContasAReceberGruposContasReceberDataVencimentoII", "TfRelatoriosContasAReceber.GeraContasAReceberGruposContasReceberII", {.ordenadoPor = VENC}},
    {"ContasAReceberGruposContasReceberDataEmissaoII", "TfRelatoriosContasAReceber.GeraContasAReceberGruposContasReceberII", {.ordenadoPor = EMIS}},
    {"ContasAReceberTiposDocumentosDataVencimentoI", "TfRelatoriosContasAReceber.GeraContasAReceberTiposDocumentosI", {.ordenadoPor = VENC}},
    {"ContasAReceberTiposDocumentosDataEmissaoI", "TfRelatoriosContasAReceber.GeraContasAReceberTiposDocumentosI", {.ordenadoPor = EMIS}},
    {"ContasAReceberClientesDataVencimentoI", "TfRelatoriosContasAReceber.GeraContasAReceberClientesI", {.ordenadoPor = VENC}},
    {"ContasAReceberClientesDataEmissaoI", "TfRelatoriosContasAReceber.GeraContasAReceberClientesI", {.ordenadoPor = EMIS}},
    {"ContasAReceberGruposClientesDataVencimentoI", "TfRelatoriosContasAReceber.GeraContasAReceberGruposClientesI", {.ordenadoPor = VENC}},
    {"ContasAReceberGruposClientesDataEmissaoI", "TfRelatoriosContasAReceber.GeraContasAReceberGruposClientesI", {.ordenadoPor = EMIS}},
    {"ResumoContasAReceberDataVencimento", "TfRelatoriosContasAReceber.GeraResumoContasAReceber", {.ordenadoPor = VENC}},
    {"ContasAReceberRecebidasDataVencimentoI", "TfRelatoriosContasAReceber.GeraContasAReceberRecebidasI", {.ordenadoPor = VENC}},
    {"ContasAReceberRecebidasDataEmissaoI", "TfRelatoriosContasAReceber.GeraContasAReceberRecebidasI", {.ordenadoPor = EMIS}},

    // Paid accounts.
    {"ContasPagasDataPagamentoI", "TfRelatoriosContasPagas.GeraContasPagasI", {}},
    {"ContasPagasFornecedoresDataPagamentoI", "TfRelatoriosContasPagas.GeraContasPagasFornecedoresI", {}},
    {"ContasPagasGruposContasPagarDataPagamentoI", "TfRelatoriosContasPagas.GeraContasPagasGruposContasPagarI", {}},
    {"ContasPagasGruposContasPagarDataPagamentoII", "TfRelatoriosContasPagas.GeraContasPagasGruposContasPagarII", {}},
    {"ContasPagasTiposDocumentosDataPagamentoI", "TfRelatoriosContasPagas.GeraContasPagasTiposDocumentosI", {}},
    {"ResumoContasPagasDataPagamento", "TfRelatoriosContasPagas.GeraResumoContasPagas", {}},
    {"ContasPagasGruposFornecedoresDataPagamentoI", "TfRelatoriosContasPagas.GeraContasPagasGruposFornecedoresI", {}},

    // Received accounts.
    {"ContasRecebidasDataRecebimentoI", "TfRelatoriosContasRecebidas.GeraContasRecebidasI", {}},
    {"ContasRecebidasClientesDataRecebimentoI", "TfRelatoriosContasRecebidas.GeraContasRecebidasClientesI", {}},
    {"ContasRecebidasGruposContasReceberDataRecebimentoI", "TfRelatoriosContasRecebidas.GeraContasRecebidasGruposContasReceberI", {}},
    {"ContasRecebidasGruposContasReceberDataRecebimentoII", "TfRelatoriosContasRecebidas.GeraContasRecebidasGruposContasReceberII", {}},
    {"ContasRecebidasTiposDocumentosDataRecebimentoI", "TfRelatoriosContasRecebidas.GeraContasRecebidasTiposDocumentosI", {}},
    {"ContasRecebidasGruposClientesI", "TfRelatoriosContasRecebidas.GeraContasRecebidasGruposClientesI", {}},
    {"ResumoContasRecebidasDataRecebimento", "TfRelatoriosContasRecebidas.GeraResumoContasRecebidas", {}},

    // Cheques issued.
    {"ChequesEmitidosGeralBomParaI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosGeralBomParaI", {}},
    {"ChequesEmitidosGeralDataI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosGeralDataI", {}},
    {"ChequesEmitidosEmAbertoBomParaI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosI", {.ordenadoPor = O::BomPara, .situacao = 'A'}},
    {"ChequesEmitidosEmAbertoDataI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosI", {.ordenadoPor = O::DataCheque, .situacao = 'A'}},
    {"ChequesEmitidosBaixadosBomParaI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosI", {.ordenadoPor = O::BomPara, .situacao = 'B'}},
    {"ChequesEmitidosBaixadosDataI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosI", {.ordenadoPor = O::DataCheque, .situacao = 'B'}},
    {"ChequesEmitidosBaixadosDataBaixaI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosI", {.ordenadoPor = O::DataBaixa, .situacao = 'B'}},
    {"ChequesEmitidosCanceladosBomParaI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosI", {.ordenadoPor = O::BomPara, .situacao = 'C'}},
    {"ChequesEmitidosCanceladosDataI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosI", {.ordenadoPor = O::DataCheque, .situacao = 'C'}},
    {"ChequesEmitidosVoltaramBomParaI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosI", {.ordenadoPor = O::BomPara, .situacao = 'V'}},
    {"ChequesEmitidosVoltaramDataI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosI", {.ordenadoPor = O::DataCheque, .situacao = 'V'}},

    // Cheques received.
    {"ChequesRecebidosGeralBomParaI", "TfRelatoriosChequesRecebidos.GeraChequesRecebidosGeralI", {.ordenadoPor = O::BomPara}},
    {"ChequesRecebidosGeralDataI", "TfRelatoriosChequesRecebidos.GeraChequesRecebidosGeralI", {.ordenadoPor = O::DataCheque}},
    {"ChequesRecebidosEmAbertoBomParaI", "TfRelatoriosChequesRecebidos.GeraChequesRecebidosI", {.ordenadoPor = O::BomPara, .situacao = 'A'}},
    {"ChequesRecebidosEmAbertoDataI", "TfRelatoriosChequesRecebidos.GeraChequesRecebidosI", {.ordenadoPor = O::DataCheque, .situacao = 'A'}},
    {"ChequesRecebidosBaixadosBomParaI", "TfRelatoriosChequesRecebidos.GeraChequesRecebidosI", {.ordenadoPor = O::BomPara, .situacao = 'B'}},
    {"ChequesRecebidosBaixadosDataI", "TfRelatoriosChequesRecebidos.GeraChequesRecebidosI", {.ordenadoPor = O::DataCheque, .situacao = 'B'}},
    {"ChequesRecebidosBaixadosDataBaixaI", "TfRelatoriosChequesRecebidos.GeraChequesRecebidosI", {.ordenadoPor = O::DataBaixa, .situacao = 'B'}},
    {"ChequesRecebidosCanceladosBomParaI", "TfRelatoriosChequesRecebidos.GeraChequesRecebidosI", {.ordenadoPor = O::BomPara, .situacao = 'C'}},
    {"ChequesRecebidosCanceladosDataI", "TfRelatoriosChequesRecebidos.GeraChequesRecebidosI", {.ordenadoPor = O::DataCheque, .situacao = 'C'}},
    {"ChequesRecebidosVoltaramBomParaI", "TfRelatoriosChequesRecebidos.GeraChequesRecebidosI", {.ordenadoPor = O::BomPara, .situacao = 'V'}},
    {"ChequesRecebidosVoltaramDataI", "TfRelatoriosChequesRecebidos.GeraChequesRecebidosI", {.ordenadoPor = O::DataCheque, .situacao = 'V'}},

    // Cash book.
    {"CaixaISemSaldo", "TfRelatoriosCaixa.GeraCaixaI", {.comSaldoAnterior = false}},
    {"CaixaIComSaldo", "TfRelatoriosCaixa.GeraCaixaI", {.comSaldoAnterior = true}},
    {"CaixaCreditosI", "TfRelatoriosCaixa.GeraCaixaDCI", {.dc = 'C'}},
    {"CaixaDebitosI", "TfRelatoriosCaixa.GeraCaixaDCI", {.dc = 'D'}},

    // Payables and receivables together.
    {"ContasAPagarAReceber", "TfRelatoriosContasAPagarAReceber.GeraContasAPagarAReceberI", {}},
    {"ContasPagasRecebidas", "TfRelatoriosContasAPagarAReceber.GeraContasPagasRecebidasI", {}},

    // Commissions.
    {"ComissoesI", "TfRelatoriosComissoes.GeraComissoesI", {}},
    {"ComissoesAI", "TfRelatoriosComissoes.GeraComissoesAPCI", {.situacao = 'A'}},
    {"ComissoesPI", "TfRelatoriosComissoes.GeraComissoesAPCI", {.situacao = 'P'}},
    {"ComissoesCI", "TfRelatoriosComissoes.GeraComissoesAPCI", {.situacao = 'C'}},
    {"ComissoesQI", "TfRelatoriosComissoes.GeraComissoesQI", {}},
    {"ComissoesVendedoresI", "TfRelatoriosComissoes.GeraComissoesVendedoresI", {}},
    {"ComissoesVendedoresAI", "TfRelatoriosComissoes.GeraComissoesVendedoresAPCI", {.situacao = 'A'}},
    {"ComissoesVendedoresPI", "TfRelatoriosComissoes.GeraComissoesVendedoresAPCI", {.situacao = 'P'}},
    {"ComissoesVendedoresCI", "TfRelatoriosComissoes.GeraComissoesVendedoresAPCI", {.situacao = 'C'}},
    {"ComissoesVendedoresQI", "TfRelatoriosComissoes.GeraComissoesVendedoresQI", {}},

    // Card transactions.
    {"LancamentosCartoesI", "TfRelatoriosLancamentosCartoes.GeraLancamentosI", {}},
    {"LancamentosCartoesDataAI", "TfRelatoriosLancamentosCartoes.GeraLancamentosACDataI", {.situacao = 'A'}},
    {"LancamentosCartoesDataCI", "TfRelatoriosLancamentosCartoes.GeraLancamentosACDataI", {.situacao = 'C'}},
    {"LancamentosCartoesDataRI", "TfRelatoriosLancamentosCartoes.GeraLancamentosRDataI", {}},
    {"LancamentosCartoesDataRecebimentoRI", "TfRelatoriosLancamentosCartoes.GeraLancamentosRDataRecebimentoI", {}},
    {"LancamentosCartoesCartoesI", "TfRelatoriosLancamentosCartoes.GeraLancamentosCartoesI", {}},
    {"LancamentosCartoesADataCartoesI", "TfRelatoriosLancamentosCartoes.GeraLancamentosACDataCartoesI", {.situacao = 'A'}},
    {"LancamentosCartoesCDataCartoesI", "TfRelatoriosLancamentosCartoes.GeraLancamentosACDataCartoesI", {.situacao = 'C'}},
    {"LancamentosCartoesRDataCartoesI", "TfRelatoriosLancamentosCartoes.GeraLancamentosRDataCartoesI", {}},
    {"LancamentosCartoesRDataRecebimentoCartoesI", "TfRelatoriosLancamentosCartoes.GeraLancamentosRDataRecebimentoCartoesI", {}},

    // Payments to sellers.
    {"PagamentosVendedoresI", "TfRelatoriosPagamentosVendedores.GeraPagamentosVendedoresI", {}},
    {"PagamentosVendedoresVendedoresI", "TfRelatoriosPagamentosVendedores.GeraPagVendedoresVendedoresI", {}},

    // Sales.
    {"VendasFinalizadasI", "TfRelatoriosVendas.GeraVendasFinalizadasI", {}},
    {"VendasAbertas", "TfRelatoriosVendas.GeraVendasAbertas", {}},
    {"ResumoVendas", "TfRelatoriosVendas.GeraResumoVendas", {}},
    {"VendasFinalizadasV", "TfRelatoriosVendas.GeraVendasFinalizadasVPXCI", {.formaPagamento = 'V'}},
    {"VendasFinalizadasP", "TfRelatoriosVendas.GeraVendasFinalizadasVPXCI", {.formaPagamento = 'P'}},
    {"VendasFinalizadasC", "TfRelatoriosVendas.GeraVendasFinalizadasVPXCI", {.formaPagamento = 'C'}},
    {"VendasFinalizadasX", "TfRelatoriosVendas.GeraVendasFinalizadasVPXCI", {.formaPagamento = 'X'}},
    {"VendasFinalizadasD", "TfRelatoriosVendas.GeraVendasFinalizadasVPXCI", {.formaPagamento = 'D'}},
    {"EntradasVendas", "TfRelatoriosVendas.GeraEntradasVendasI", {}},
    {"VendasFinalizadasCartoes", "TfRelatoriosVendas.GeraVendasFinalizadasCartoes", {}},

    // Products sold.
    {"ProdutosVendidosI", "TfRelatoriosVendas.GeraProdutosVendidosI", {}},
    {"ProdutosVendidosII", "TfRelatoriosVendas.GeraProdutosVendidosII", {}},
    {"ProdutosVendidosPCustoI", "TfRelatoriosVendas.GeraProdutosVendidosPCustoI", {}},
    {"ProdutosVendidosPCustoII", "TfRelatoriosVendas.GeraProdutosVendidosPCustoII", {}},
    {"ProdutosVendidosGruposClientesI", "TfRelatoriosVendas.GeraProdutosVendidosGruposClientesI", {}},
    {"ProdutosVendidosPCustoGruposClientesI", "TfRelatoriosVendas.GeraProdutosVendidosPCustoGruposClientesI", {}},
    {"ProdutosVendidosGruposProdutosI", "TfRelatoriosVendas.GeraProdutosVendidosGruposProdutosI", {}},
    {"ProdutosVendidosPCustoGruposProdutosI", "TfRelatoriosVendas.GeraProdutosVendidosPCustoGruposProdutosI", {}},

    // Sales quotes.
    {"OrcamentosDataI", "TfRelatoriosOrcamentosVendas.GeraOrcamentosVendasI", {.ordenadoPor = O::Data}},
    {"OrcamentosValidadeI", "TfRelatoriosOrcamentosVendas.GeraOrcamentosVendasI", {.ordenadoPor = O::Validade}},
    {"OrcamentosAbertosDataI", "TfRelatoriosOrcamentosVendas.GeraOrcamentosVendasACI", {.ordenadoPor = O::Data, .situacao = 'A'}},
    {"OrcamentosAbertosValidadeI", "TfRelatoriosOrcamentosVendas.GeraOrcamentosVendasACI", {.ordenadoPor = O::Validade, .situacao = 'A'}},
    {"OrcamentosCanceladosDataI", "TfRelatoriosOrcamentosVendas.GeraOrcamentosVendasACI", {.ordenadoPor = O::Data, .situacao = 'C'}},
    {"OrcamentosCanceladosValidadeI", "TfRelatoriosOrcamentosVendas.GeraOrcamentosVendasACI", {.ordenadoPor = O::Validade, .situacao = 'C'}},
    {"OrcamentosTransformadosDataI", "TfRelatoriosOrcamentosVendas.GeraOrcamentosVendasTI", {.ordenadoPor = O::Data}},
    {"OrcamentosTransformadosValidadeI", "TfRelatoriosOrcamentosVendas.GeraOrcamentosVendasTI", {.ordenadoPor = O::Validade}},

    // Consignment sales.
    {"VendasConsignadasDataI", "TfRelatoriosVendasConsignadas.GeraVendasConsignadasDataI", {}},
    {"VendasConsignadasPrazoI", "TfRelatoriosVendasConsignadas.GeraVendasConsignadasPrazoI", {}},
    {"VendasConsignadasTDataI", "TfRelatoriosVendasConsignadas.GeraVendasConsignadasTDataI", {}},
    {"VendasConsignadasTPrazoI", "TfRelatoriosVendasConsignadas.GeraVendasConsignadasTPrazoI", {}},
    {"VendasConsignadasADataI", "TfRelatoriosVendasConsignadas.GeraVendasConsignadasACDataI", {.situacao = 'A'}},
    {"VendasConsignadasCDataI", "TfRelatoriosVendasConsignadas.GeraVendasConsignadasACDataI", {.situacao = 'C'}},
    {"VendasConsignadasAPrazoI", "TfRelatoriosVendasConsignadas.GeraVendasConsignadasACPrazoI", {.situacao = 'A'}},
    {"VendasConsignadasCPrazoI", "TfRelatoriosVendasConsignadas.GeraVendasConsignadasACPrazoI", {.situacao = 'C'}},
    {"ProdutosConsignadosDataI", "TfRelatoriosVendasConsignadas.GeraProdutosConsignadosI", {.dataPrazo = DP::Data}},
    {"ProdutosConsignadosPrazoI", "TfRelatoriosVendasConsignadas.GeraProdutosConsignadosI", {.dataPrazo = DP::Prazo}},
    {"ResumoProdutosConsignadosDataI", "TfRelatoriosVendasConsignadas.GeraResumoProdutosConsignadosI", {.dataPrazo = DP::Data}},
    {"ResumoProdutosConsignadosPrazoI", "TfRelatoriosVendasConsignadas.GeraResumoProdutosConsignadosI", {.dataPrazo = DP::Prazo}},

    // Purchase orders.
    {"PedidosComprasRecebidosI", "TfRelatoriosPedidosCompras.GeraRecebidosI", {}},
    {"PedidosComprasRecebidosV", "TfRelatoriosPedidosCompras.GeraRecebidosVPCT", {.formaPagamento = 'V'}},
    {"PedidosComprasRecebidosP", "TfRelatoriosPedidosCompras.GeraRecebidosVPCT", {.formaPagamento = 'P'}},
    {"PedidosComprasRecebidosC", "TfRelatoriosPedidosCompras.GeraRecebidosVPCT", {.formaPagamento = 'C'}},
    {"PedidosComprasRecebidosT", "TfRelatoriosPedidosCompras.GeraRecebidosVPCT", {.formaPagamento = 'T'}},
    {"PedidosComprasFaturadosV", "TfRelatoriosPedidosCompras.GeraFaturadosVPCT", {.formaPagamento = 'V'}},
    {"PedidosComprasFaturadosP", "TfRelatoriosPedidosCompras.GeraFaturadosVPCT", {.formaPagamento = 'P'}},
    {"PedidosComprasFaturadosC", "TfRelatoriosPedidosCompras.GeraFaturadosVPCT", {.formaPagamento = 'C'}},
    {"PedidosComprasFaturadosT", "TfRelatoriosPedidosCompras.GeraFaturadosVPCT", {.formaPagamento = 'T'}},
    {"PedidosComprasFaturadosI", "TfRelatoriosPedidosCompras.GeraFaturadosI", {}},
    {"PedidosComprasAbertosDataEmissaoI", "TfRelatoriosPedidosCompras.PedidosComprasACI", {.ordenadoPor = O::Data, .situacao = 'A'}},
    {"PedidosComprasAbertosPrazoEntregaI", "TfRelatoriosPedidosCompras.PedidosComprasACI", {.ordenadoPor = O::PrazoEntrega, .situacao = 'A'}},
    {"PedidosComprasAbertosDataFaturamentoI", "TfRelatoriosPedidosCompras.PedidosComprasACI", {.ordenadoPor = O::DataFaturamento, .situacao = 'A'}},
    {"PedidosComprasCanceladosDataEmissaoI", "TfRelatoriosPedidosCompras.PedidosComprasACI", {.ordenadoPor = O::Data, .situacao = 'C'}},

    // Stock movements.
    {"MovEstoqueGeralI", "TfRelatoriosMovEstoque.GeraMovEstoqueGeralI", {}},
    {"MovEstoqueEI", "TfRelatoriosMovEstoque.GeraMovEstoqueESI", {.passaChave = true}},
    {"MovEstoqueSI", "TfRelatoriosMovEstoque.GeraMovEstoqueESI", {.passaChave = true}},
    {"MovEstqResumidoGeralI", "TfRelatoriosMovEstoque.GeraMovEstqResumidoGeralI", {}},
    {"MovEstoqueFornecedoresI", "TfRelatoriosMovEstoque.GeraMovEstoqueFornecedoresI", {}},

    // Stock movements by product group.
    {"MovEstoqueGruposProdutosI", "TfRelatoriosMovEstoqueGruposProdutos.GeraMovEstoqueGruposProdutosI", {}},
    {"MovEstoqueGruposProdutosEI", "TfRelatoriosMovEstoqueGruposProdutos.GeraMovEstoqueGruposProdutosESI", {.operacao = Op::Entradas}},
    {"MovEstoqueGruposProdutosSI", "TfRelatoriosMovEstoqueGruposProdutos.GeraMovEstoqueGruposProdutosESI", {.operacao = Op::Saidas}},
    {"MovEstoqueGruposProdutosResumidoI", "TfRelatoriosMovEstoqueGruposProdutos.GeraMovEstoqueGruposProdutosResumidoI", {}},
    {"MovEstoqueGruposProdutosResumidoEI", "TfRelatoriosMovEstoqueGruposProdutos.GeraMovEstoqueGruposProdutosResumidoESI", {.operacao = Op::Entradas}},
    {"MovEstoqueGruposProdutosResumidoSI", "TfRelatoriosMovEstoqueGruposProdutos.GeraMovEstoqueGruposProdutosResumidoESI", {.operacao = Op::Saidas}},

    // Sales charts.
    {"GraficoProdutosVendidosPorQuantidade", "TfGraficosVendas.GeraGraficoProdutosVendidos", {.valorQuantidade = VQ::Quantidade}},
    {"GraficoProdutosVendidosPorValor", "TfGraficosVendas.GeraGraficoProdutosVendidos", {.valorQuantidade = VQ::Valor}},
    {"GraficoVendasClientes", "TfGraficosVendas.GeraGraficoVendasClientes", {}},
    {"GraficoVendasVendedores", "TfGraficosVendas.GeraGraficoVendasVendedores", {}},
    {"GraficoVendasDia", "TfGraficosVendas.GeraGraficoVendasDia", {}},
    {"GraficoVendasMes", "TfGraficosVendas.GeraGraficoVendasMes", {}},
    {"GraficoVendasMesPorData", "TfGraficosVendas.GeraGraficoVendasMesPorData", {}},
    {"GraficoVendasDiaPorData", "TfGraficosVendas.GeraGraficoVendasDiaPorData", {}},

    // Products-sold summaries.
    {"ResumoProdutosVendidosDatasI", "TfRelatoriosResumoProdutosVendidos.GeraResumoProdutosVendidosI", {}},
    {"ResumoProdutosVendidosPCustoDatasI", "TfRelatoriosResumoProdutosVendidos.GeraResumoProdutosVendidosPCustoI", {}},

    // Visits.
    {"AgendamentosVisitasDataI", "TfRelatoriosAgendamentosVisitas.GeraAVDataI", {}},
    {"AgendamentosVisitasPendentesI", "TfRelatoriosAgendamentosVisitas.GeraAVPCVI", {.situacao = 'P'}},
    {"AgendamentosVisitasCanceladosI", "TfRelatoriosAgendamentosVisitas.GeraAVPCVI", {.situacao = 'C'}},
    {"AgendamentosVisitasVisitadosI", "TfRelatoriosAgendamentosVisitas.GeraAVPCVI", {.situacao = 'V'}},

    // Service-order quotes.
    {"OrcamentosOSDataI", "TfRelatoriosOrcamentosOS.GeraOrcamentosOSI", {.ordenadoPor = O::Data}},
    {"OrcamentosOSValidadeI", "TfRelatoriosOrcamentosOS.GeraOrcamentosOSI", {.ordenadoPor = O::Validade}},
    {"OrcamentosOSAbertosDataI", "TfRelatoriosOrcamentosOS.GeraOrcamentosOSACI", {.ordenadoPor = O::Data, .situacao = 'A'}},
    {"OrcamentosOSAbertosValidadeI", "TfRelatoriosOrcamentosOS.GeraOrcamentosOSACI", {.ordenadoPor = O::Validade, .situacao = 'A'}},
    {"OrcamentosOSCanceladosDataI", "TfRelatoriosOrcamentosOS.GeraOrcamentosOSACI", {.ordenadoPor = O::Data, .situacao = 'C'}},
    {"OrcamentosOSCanceladosValidadeI", "TfRelatoriosOrcamentosOS.GeraOrcamentosOSACI", {.ordenadoPor = O::Validade, .situacao = 'C'}},
    {"OrcamentosOSTransformadosDataI", "TfRelatoriosOrcamentosOS.GeraOrcamentosOSTI", {.ordenadoPor = O::Data}},
    {"OrcamentosOSTransformadosValidadeI", "TfRelatoriosOrcamentosOS.GeraOrcamentosOSTI", {.ordenadoPor = O::Validade}},

    // Service orders.
    {"OrdensServicosFinalizadasI", "TfRelatoriosOrdensServicos.GeraOrdensServicosFinalizadasI", {}},
    {"OrdensServicosEmAbertoDataI", "TfRelatoriosOrdensServicos.GeraOrdensServicosEmAbertoData", {}},
    {"OrdensServicosEmAbertoPrazoI", "TfRelatoriosOrdensServicos.GeraOrdensServicosEmAbertoPrazo", {}},
    {"OSFinalizadasDataFinalizacao", "TfRelatoriosOrdensServicos.GeraOSFinalizadasDataFinalizacao", {}},
    {"OSFinalizadasDataFinalizacaoV", "TfRelatoriosOrdensServicos.GeraOrdensServicosFinalizadasVPXC", {.formaPagamento = 'V'}},
    {"OSFinalizadasDataFinalizacaoP", "TfRelatoriosOrdensServicos.GeraOrdensServicosFinalizadasVPXC", {.formaPagamento = 'P'}},
    {"OSFinalizadasDataFinalizacaoC", "TfRelatoriosOrdensServicos.GeraOrdensServicosFinalizadasVPXC", {.formaPagamento = 'C'}},
    {"OSFinalizadasDataFinalizacaoX", "TfRelatoriosOrdensServicos.GeraOrdensServicosFinalizadasVPXC", {.formaPagamento = 'X'}},
    {"OSFinalizadasDataFinalizacaoD", "TfRelatoriosOrdensServicos.GeraOrdensServicosFinalizadasVPXC", {.formaPagamento = 'D'}},
    {"OSFinalizadasDataFinalizacaoCartoes", "TfRelatoriosOrdensServicos.GeraOrdensServicosFinalizadasCartoes", {}},
    {"ProdutosOrdensServicosAbertas", "TfRelatoriosOrdensServicos.GeraProdutosOrdensServicosAbertas", {}},
    {"ProdutosVendidosOSI", "TfRelatoriosOrdensServicos.GeraProdutosVendidosI", {}},
    {"ProdutosVendidosPCustoOSI", "TfRelatoriosOrdensServicos.GeraProdutosVendidosPCustoI", {}},

    // Service-order product and service summaries.
    {"ResumoProdutosOSDatasI", "TfRelatoriosResumoProdutosServicosOS.GeraResumoProdutosOSI", {}},
    {"ResumoProdutosOSPCustoDatasI", "TfRelatoriosResumoProdutosServicosOS.GeraResumoProdutosOSPCustoI", {}},
    {"ResumoServicosOSDatasI", "TfRelatoriosResumoProdutosServicosOS.GeraResumoServicosOSI", {}},

    // Services rendered.
    {"ServicosPrestadosI", "TfRelatoriosServicosPrestados.GeraServicosPrestadosI", {}},
};
// clang-format on

}  // namespace

// Chaves() returns this table for Dialogo::Datas. The function stays outside the unnamed namespace
// because Chaves.cpp declares it by hand rather than through the header, so a change of signature
// must be made in both places. Resolve() scans the rows in order and stops at the first exact
// match, which means a repeated key would hide its later row. Routine names are plain strings the
// compiler cannot check: one that matches no registered name still builds, but Executa() returns
// false for its key and ChavesSemRotina() lists that key.
std::span<const Chave> ChavesDatas() {
    // The span takes its length from the array, so a new row is picked up with no count to update.
    // It only points at the rows, which is sound because kChaves has static storage; Resolve()
    // relies on this too when it returns the address of a row. The rows are const and shared by
    // every call, so Executa() copies a row's arguments before filling in chave: for MovEstoqueEI,
    // whose row sets passaChave, the copy carries "MovEstoqueEI" to GeraMovEstoqueESI while the
    // row itself keeps an empty chave. Designated initializers in a row must follow the field
    // order of Argumentos, such as ordenadoPor before situacao.
    return kChaves;
}

}  // namespace relatorio
