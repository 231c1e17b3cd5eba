// The keys of the report dialogs other than the period dialog: each names the routine it runs
// and what it passes, one table per dialog, in its order.
#include "reports/road/Chaves.h"

namespace relatorio {

namespace {

using O = OrdenadoPor;
using DP = DataPrazo;
using Op = Operacao;

// clang-format off
const Chave kDatasCliente[] = {
    {"ContasAReceberUmClienteDataVencimentoI", "TfRelatoriosContasAReceber.GeraContasAReceberUmClienteI", {.ordenadoPor = O::DataVencimento}},
    {"ContasAReceberUmClienteDataEmissaoI", "TfRelatoriosContasAReceber.GeraContasAReceberUmClienteI", {.ordenadoPor = O::DataEmissao}},
    {"ContasAReceberRecebidasUmClienteDataVencimentoI", "TfRelatoriosContasAReceber.GeraContasAReceberRecebidasUmClienteI", {.ordenadoPor = O::DataVencimento}},
    {"ContasAReceberRecebidasUmClienteDataEmissaoI", "TfRelatoriosContasAReceber.GeraContasAReceberRecebidasUmClienteI", {.ordenadoPor = O::DataEmissao}},
    {"ContasRecebidasUmClienteDataRecebimentoI", "TfRelatoriosContasRecebidas.GeraContasRecebidasUmClienteI", {}},
    {"ChequesRecebidosUmClienteGeralBomParaI", "TfRelatoriosChequesRecebidos.GeraChequesRecebidosUmClienteGeralI", {.ordenadoPor = O::BomPara}},
    {"ChequesRecebidosUmClienteGeralDataI", "TfRelatoriosChequesRecebidos.GeraChequesRecebidosUmClienteGeralI", {.ordenadoPor = O::DataCheque}},
    {"ChequesRecebidosEmAbertoUmClienteBomParaI", "TfRelatoriosChequesRecebidos.GeraChequesRecebidosUmClienteI", {.ordenadoPor = O::BomPara, .situacao = 'A'}},
    {"ChequesRecebidosEmAbertoUmClienteDataI", "TfRelatoriosChequesRecebidos.GeraChequesRecebidosUmClienteI", {.ordenadoPor = O::DataCheque, .situacao = 'A'}},
    {"ChequesRecebidosBaixadosUmClienteBomParaI", "TfRelatoriosChequesRecebidos.GeraChequesRecebidosUmClienteI", {.ordenadoPor = O::BomPara, .situacao = 'B'}},
    {"ChequesRecebidosBaixadosUmClienteDataI", "TfRelatoriosChequesRecebidos.GeraChequesRecebidosUmClienteI", {.ordenadoPor = O::DataCheque, .situacao = 'B'}},
    {"ChequesRecebidosBaixadosUmClienteDataBaixaI", "TfRelatoriosChequesRecebidos.GeraChequesRecebidosUmClienteI", {.ordenadoPor = O::DataBaixa, .situacao = 'B'}},
    {"ChequesRecebidosCanceladosUmClienteBomParaI", "TfRelatoriosChequesRecebidos.GeraChequesRecebidosUmClienteI", {.ordenadoPor = O::BomPara, .situacao = 'C'}},
    {"ChequesRecebidosCanceladosUmClienteDataI", "TfRelatoriosChequesRecebidos.GeraChequesRecebidosUmClienteI", {.ordenadoPor = O::DataCheque, .situacao = 'C'}},
    {"ChequesRecebidosVoltaramUmClienteBomParaI", "TfRelatoriosChequesRecebidos.GeraChequesRecebidosUmClienteI", {.ordenadoPor = O::BomPara, .situacao = 'V'}},
    {"ChequesRecebidosVoltaramUmClienteDataI", "TfRelatoriosChequesRecebidos.GeraChequesRecebidosUmClienteI", {.ordenadoPor = O::DataCheque, .situacao = 'V'}},
    {"VendasFinalizadasUmClienteI", "TfRelatoriosVendas.GeraVendasFinalizadasUmClienteI", {}},
    {"ProdutosVendidosUmClienteI", "TfRelatoriosVendas.GeraProdutosVendidosUmClienteI", {}},
    {"ProdutosVendidosPCustoUmClienteI", "TfRelatoriosVendas.GeraProdutosVendidosPCustoUmClienteI", {}},
    {"OrcamentosUmClienteData", "TfRelatoriosOrcamentosVendas.GeraOrcamentosVendasUmCliente", {.ordenadoPor = O::Data}},
    {"OrcamentosUmClienteValidade", "TfRelatoriosOrcamentosVendas.GeraOrcamentosVendasUmCliente", {.ordenadoPor = O::Validade}},
    {"OrcamentosAbertosUmClienteData", "TfRelatoriosOrcamentosVendas.GeraOrcamentosVendasUmClienteAC", {.ordenadoPor = O::Data, .situacao = 'A'}},
    {"OrcamentosAbertosUmClienteValidade", "TfRelatoriosOrcamentosVendas.GeraOrcamentosVendasUmClienteAC", {.ordenadoPor = O::Validade, .situacao = 'A'}},
    {"OrcamentosCanceladosUmClienteData", "TfRelatoriosOrcamentosVendas.GeraOrcamentosVendasUmClienteAC", {.ordenadoPor = O::Data, .situacao = 'C'}},
    {"OrcamentosCanceladosUmClienteValidade", "TfRelatoriosOrcamentosVendas.GeraOrcamentosVendasUmClienteAC", {.ordenadoPor = O::Validade, .situacao = 'C'}},
    {"OrcamentosTransformadosUmClienteData", "TfRelatoriosOrcamentosVendas.GeraOrcamentosVendasUmClienteT", {.ordenadoPor = O::Data}},
    {"OrcamentosTransformadosUmClienteValidade", "TfRelatoriosOrcamentosVendas.GeraOrcamentosVendasUmClienteT", {.ordenadoPor = O::Validade}},
    {"VendasConsignadasUmClienteDataI", "TfRelatoriosVendasConsignadasCliente.GeraVCUmClienteDataI", {}},
    {"VendasConsignadasUmClientePrazoI", "TfRelatoriosVendasConsignadasCliente.GeraVCUmClientePrazoI", {}},
    {"VendasConsignadasUmClienteTDataI", "TfRelatoriosVendasConsignadasCliente.GeraVCUmClienteTDataI", {}},
    {"VendasConsignadasUmClienteTPrazoI", "TfRelatoriosVendasConsignadasCliente.GeraVCUmClienteTPrazoI", {}},
    {"VendasConsignadasUmClienteADataI", "TfRelatoriosVendasConsignadasCliente.GeraVCUmClienteACDataI", {.situacao = 'A'}},
    {"VendasConsignadasUmClienteCDataI", "TfRelatoriosVendasConsignadasCliente.GeraVCUmClienteACDataI", {.situacao = 'C'}},
    {"VendasConsignadasUmClienteAPrazoI", "TfRelatoriosVendasConsignadasCliente.GeraVCUmClienteACPrazoI", {.situacao = 'A'}},
    {"VendasConsignadasUmClienteCPrazoI", "TfRelatoriosVendasConsignadasCliente.GeraVCUmClienteACPrazoI", {.situacao = 'C'}},
    {"ProdutosConsignadosUmClienteDataI", "TfRelatoriosVendasConsignadasCliente.GeraProdutosConsignadosUmClienteI", {.dataPrazo = DP::Data}},
    {"ProdutosConsignadosUmClientePrazoI", "TfRelatoriosVendasConsignadasCliente.GeraProdutosConsignadosUmClienteI", {.dataPrazo = DP::Prazo}},
    {"ResumoProdutosConsignadosUmClienteDataI", "TfRelatoriosVendasConsignadasCliente.GeraResumoProdutosConsignadosUmClienteI", {.dataPrazo = DP::Data}},
    {"ResumoProdutosConsignadosUmClientePrazoI", "TfRelatoriosVendasConsignadasCliente.GeraResumoProdutosConsignadosUmClienteI", {.dataPrazo = DP::Prazo}},
    {"ResumoProdutosVendidosDatasUmClienteI", "TfRelatoriosResumoProdutosVendidos.GeraResumoProdutosVendidosUmClienteI", {}},
    {"ResumoProdutosVendidosDatasUmClientePCustoI", "TfRelatoriosResumoProdutosVendidos.GeraResumoProdutosVendidosPCustoUmClienteI", {}},
    {"AgendamentosVisitasUmClienteI", "TfRelatoriosAgendamentosVisitas.GeraAVDataUmClienteI", {}},
    {"AgendamentosVisitasUmClientePendentesI", "TfRelatoriosAgendamentosVisitas.GeraAVPCVUmClienteI", {.situacao = 'P'}},
    {"AgendamentosVisitasUmClienteCanceladosI", "TfRelatoriosAgendamentosVisitas.GeraAVPCVUmClienteI", {.situacao = 'C'}},
    {"AgendamentosVisitasUmClienteVisitadosI", "TfRelatoriosAgendamentosVisitas.GeraAVPCVUmClienteI", {.situacao = 'V'}},
    {"OrcamentosOSUmClienteData", "TfRelatoriosOrcamentosOS.GeraOrcamentosOSUmCliente", {.ordenadoPor = O::Data}},
    {"OrcamentosOSUmClienteValidade", "TfRelatoriosOrcamentosOS.GeraOrcamentosOSUmCliente", {.ordenadoPor = O::Validade}},
    {"OrcamentosOSAbertosUmClienteData", "TfRelatoriosOrcamentosOS.GeraOrcamentosOSUmClienteAC", {.ordenadoPor = O::Data, .situacao = 'A'}},
    {"OrcamentosOSAbertosUmClienteValidade", "TfRelatoriosOrcamentosOS.GeraOrcamentosOSUmClienteAC", {.ordenadoPor = O::Validade, .situacao = 'A'}},
    {"OrcamentosOSCanceladosUmClienteData", "TfRelatoriosOrcamentosOS.GeraOrcamentosOSUmClienteAC", {.ordenadoPor = O::Data, .situacao = 'C'}},
    {"OrcamentosOSCanceladosUmClienteValidade", "TfRelatoriosOrcamentosOS.GeraOrcamentosOSUmClienteAC", {.ordenadoPor = O::Validade, .situacao = 'C'}},
    {"OrcamentosOSTransformadosUmClienteData", "TfRelatoriosOrcamentosOS.GeraOrcamentosOSUmClienteT", {.ordenadoPor = O::Data}},
    {"OrcamentosOSTransformadosUmClienteValidade", "TfRelatoriosOrcamentosOS.GeraOrcamentosOSUmClienteT", {.ordenadoPor = O::Validade}},
    {"OrdensServicosFinalizadasUmClienteI", "TfRelatoriosOrdensServicos.GeraOrdensServicosFinalizadasUmClienteI", {}},
    {"OSFinalizadasDataFinalizacaoUmCliente", "TfRelatoriosOrdensServicos.GeraOSFinalizadasDataFinalizacaoUmClienteI", {}},
    {"OrdensServicosEmAbertoUmClienteDataI", "TfRelatoriosOrdensServicos.GeraOrdensServicosEmAbertoUmClienteData", {}},
    {"OrdensServicosEmAbertoUmClientePrazoI", "TfRelatoriosOrdensServicos.GeraOrdensServicosEmAbertoUmClientePrazo", {}},
    {"ProdutosVendidosUmClienteOSI", "TfRelatoriosOrdensServicos.GeraProdutosVendidosUmClienteI", {}},
    {"ProdutosVendidosUmClientePCustoOSI", "TfRelatoriosOrdensServicos.GeraProdutosVendidosPCustoUmClienteI", {}},
    {"ResumoProdutosOSUmClienteDatasI", "TfRelatoriosResumoProdutosServicosOS.GeraResumoProdutosOSUmClienteI", {}},
    {"ResumoProdutosOSUmClienteDatasPCustoI", "TfRelatoriosResumoProdutosServicosOS.GeraResumoProdutosOSPCustoUmClienteI", {}},
    {"ResumoServicosOSDatasUmClienteI", "TfRelatoriosResumoProdutosServicosOS.GeraResumoServicosOSUmClienteI", {}},
    {"ServicosPrestadosUmClienteI", "TfRelatoriosServicosPrestados.GeraServicosPrestadosUmClienteI", {}},
};

// Wherever an entry ends in {}, the routine gets the argument fields at their defaults, so the
// choice has to be in the routine name itself. That is how DataI and PrazoI are told apart for
// consigned sales here, while A and C share one routine and differ in .situacao. For example,
// VendasConsignadasUmVendedorAPrazoI and VendasConsignadasUmVendedorCPrazoI both run
// GeraVCUmVendedorACPrazoI, with 'A' and 'C'. The letters belong to the routine that receives
// them: the commission routines take A, P or C, and the visit routine takes P, C or V.
const Chave kDatasVendedor[] = {
    {"OrdensServicosFinalizadasUmVendedorDataI", "TfRelatoriosOrdensServicosVendedores.GeraOrdensServicosFinalizadasUmVendedorI", {}},
    {"OrdensServicosFinalizadasUmVendedorDataFinalizacaoI", "TfRelatoriosOrdensServicosVendedores.GeraOrdensServicosFinalizadasUmVendedorDataFinalizacaoI", {}},
    {"OrdensServicosEmAbertoUmVendedorDataI", "TfRelatoriosOrdensServicosVendedores.GeraOrdensServicosEmAbertoUmVendedorData", {}},
    {"OrdensServicosEmAbertoUmVendedorPrazoI", "TfRelatoriosOrdensServicosVendedores.GeraOrdensServicosEmAbertoUmVendedorPrazo", {}},
    {"ComissoesUmVendedorI", "TfRelatoriosComissoes.GeraComissoesUmVendedorI", {}},
    {"ComissoesUmVendedorII", "TfRelatoriosComissoes.GeraComissoesUmVendedorII", {}},
    {"ComissoesUmVendedorAI", "TfRelatoriosComissoes.GeraComissoesUmVendedorAPCI", {.situacao = 'A'}},
    {"ComissoesUmVendedorPI", "TfRelatoriosComissoes.GeraComissoesUmVendedorAPCI", {.situacao = 'P'}},
    {"ComissoesUmVendedorCI", "TfRelatoriosComissoes.GeraComissoesUmVendedorAPCI", {.situacao = 'C'}},
    {"ComissoesUmVendedorAII", "TfRelatoriosComissoes.GeraComissoesUmVendedorAPCII", {.situacao = 'A'}},
    {"ComissoesUmVendedorPII", "TfRelatoriosComissoes.GeraComissoesUmVendedorAPCII", {.situacao = 'P'}},
    {"ComissoesUmVendedorCII", "TfRelatoriosComissoes.GeraComissoesUmVendedorAPCII", {.situacao = 'C'}},
    {"ComissoesUmVendedorQI", "TfRelatoriosComissoes.GeraComissoesUmVendedorQI", {}},
    {"ComissoesUmVendedorQII", "TfRelatoriosComissoes.GeraComissoesUmVendedorQII", {}},
    {"PagamentosVendedoresUmVendedorI", "TfRelatoriosPagamentosVendedores.GeraPagVendedoresUmVendedorI", {}},
    {"VendasFinalizadasUmVendedorI", "TfRelatoriosVendas.GeraVendasFinalizadasUmVendedorI", {}},
    {"ProdutosVendidosUmVendedorI", "TfRelatoriosVendas.GeraProdutosVendidosUmVendedorI", {}},
    {"ProdutosVendidosPCustoUmVendedorI", "TfRelatoriosVendas.GeraProdutosVendidosPCustoUmVendedorI", {}},
    {"VendasConsignadasUmVendedorDataI", "TfRelatoriosVendasConsignadasVendedor.GeraVCUmVendedorDataI", {}},
    {"VendasConsignadasUmVendedorPrazoI", "TfRelatoriosVendasConsignadasVendedor.GeraVCUmVendedorPrazoI", {}},
    {"VendasConsignadasUmVendedorTDataI", "TfRelatoriosVendasConsignadasVendedor.GeraVCUmVendedorTDataI", {}},
    {"VendasConsignadasUmVendedorTPrazoI", "TfRelatoriosVendasConsignadasVendedor.GeraVCUmVendedorTPrazoI", {}},
    {"VendasConsignadasUmVendedorADataI", "TfRelatoriosVendasConsignadasVendedor.GeraVCUmVendedorACDataI", {.situacao = 'A'}},
    {"VendasConsignadasUmVendedorCDataI", "TfRelatoriosVendasConsignadasVendedor.GeraVCUmVendedorACDataI", {.situacao = 'C'}},
    {"VendasConsignadasUmVendedorAPrazoI", "TfRelatoriosVendasConsignadasVendedor.GeraVCUmVendedorACPrazoI", {.situacao = 'A'}},
    {"VendasConsignadasUmVendedorCPrazoI", "TfRelatoriosVendasConsignadasVendedor.GeraVCUmVendedorACPrazoI", {.situacao = 'C'}},
    {"ResumoProdutosVendidosDatasUmVendedorI", "TfRelatoriosResumoProdutosVendidos.GeraResumoProdutosVendidosUmVendedorI", {}},
    {"ResumoProdutosVendidosDatasUmVendedorPCustoI", "TfRelatoriosResumoProdutosVendidos.GeraResumoProdutosVendidosPCustoUmVendedorI", {}},
    {"AgendamentosVisitasUmVendedorI", "TfRelatoriosAgendamentosVisitas.GeraAVDataUmVendedorI", {}},
    {"AgendamentosVisitasUmVendedorPendentesI", "TfRelatoriosAgendamentosVisitas.GeraAVPCVUmVendedorI", {.situacao = 'P'}},
    {"AgendamentosVisitasUmVendedorCanceladosI", "TfRelatoriosAgendamentosVisitas.GeraAVPCVUmVendedorI", {.situacao = 'C'}},
    {"AgendamentosVisitasUmVendedorVisitadosI", "TfRelatoriosAgendamentosVisitas.GeraAVPCVUmVendedorI", {.situacao = 'V'}},
    {"ProdutosVendidosOSUmVendedorI", "TfRelatoriosOrdensServicos.GeraProdutosVendidosUmVendedorI", {}},
    {"ProdutosVendidosPCustoOSUmVendedorI", "TfRelatoriosOrdensServicos.GeraProdutosVendidosPCustoUmVendedorI", {}},
    {"ResumoProdutosOSUmVendedorDatasI", "TfRelatoriosResumoProdutosServicosOS.GeraResumoProdutosOSUmVendedorI", {}},
    {"ResumoProdutosOSUmVendedorDatasPCustoI", "TfRelatoriosResumoProdutosServicosOS.GeraResumoProdutosOSPCustoUmVendedorI", {}},
    {"ResumoServicosOSDatasUmVendedorI", "TfRelatoriosResumoProdutosServicosOS.GeraResumoServicosOSUmVendedorI", {}},
    {"ServicosPrestadosUmVendedorI", "TfRelatoriosServicosPrestados.GeraServicosPrestadosUmVendedorI", {}},
};

// Two argument fields carry letters here and must not be mixed up. Cheques and open or cancelled
// purchase orders use .situacao, whereas the VPCT routines read V, P, C or T from .formaPagamento,
// so 'C' means Cancelados in the first case and is a payment form in the second. The issue date
// also has two spellings: the ContasAPagar keys ending in DataEmissaoI pass O::DataEmissao, but
// PedidosComprasEmAbertoUmFornecedorDataEmissaoI passes O::Data. Copying an entry from one group
// to the other therefore needs its ordering checked too.
const Chave kDatasFornecedor[] = {
    {"ContasAPagarUmFornecedorDataVencimentoI", "TfRelatoriosContasAPagar.GeraContasAPagarUmFornecedorI", {.ordenadoPor = O::DataVencimento}},
    {"ContasAPagarUmFornecedorDataEmissaoI", "TfRelatoriosContasAPagar.GeraContasAPagarUmFornecedorI", {.ordenadoPor = O::DataEmissao}},
    {"ContasAPagarPagasUmFornecedorDataVencimentoI", "TfRelatoriosContasAPagar.GeraContasAPagarPagasUmFornecedorI", {.ordenadoPor = O::DataVencimento}},
    {"ContasAPagarPagasUmFornecedorDataEmissaoI", "TfRelatoriosContasAPagar.GeraContasAPagarPagasUmFornecedorI", {.ordenadoPor = O::DataEmissao}},
    {"ContasPagasUmFornecedorDataPagamentoI", "TfRelatoriosContasPagas.GeraContasPagasUmFornecedorI", {}},
    {"ChequesEmitidosUmFornecedorGeralBomParaI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosUmFornecedorGeralI", {.ordenadoPor = O::BomPara}},
    {"ChequesEmitidosUmFornecedorGeralDataI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosUmFornecedorGeralI", {.ordenadoPor = O::DataCheque}},
    {"ChequesEmitidosEmAbertoUmFornecedorBomParaI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosUmFornecedorI", {.ordenadoPor = O::BomPara, .situacao = 'A'}},
    {"ChequesEmitidosEmAbertoUmFornecedorDataI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosUmFornecedorI", {.ordenadoPor = O::DataCheque, .situacao = 'A'}},
    {"ChequesEmitidosBaixadosUmFornecedorBomParaI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosUmFornecedorI", {.ordenadoPor = O::BomPara, .situacao = 'B'}},
    {"ChequesEmitidosBaixadosUmFornecedorDataI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosUmFornecedorI", {.ordenadoPor = O::DataCheque, .situacao = 'B'}},
    {"ChequesEmitidosBaixadosUmFornecedorDataBaixaI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosUmFornecedorI", {.ordenadoPor = O::DataBaixa, .situacao = 'B'}},
    {"ChequesEmitidosCanceladosUmFornecedorBomParaI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosUmFornecedorI", {.ordenadoPor = O::BomPara, .situacao = 'C'}},
    {"ChequesEmitidosCanceladosUmFornecedorDataI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosUmFornecedorI", {.ordenadoPor = O::DataCheque, .situacao = 'C'}},
    {"ChequesEmitidosVoltaramUmFornecedorBomParaI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosUmFornecedorI", {.ordenadoPor = O::BomPara, .situacao = 'V'}},
    {"ChequesEmitidosVoltaramUmFornecedorDataI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosUmFornecedorI", {.ordenadoPor = O::DataCheque, .situacao = 'V'}},
    {"PedidosComprasRecebidosUmFornecedorI", "TfRelatoriosPedidosCompras.GeraRecebidosUmFornecedorI", {}},
    {"PedidosComprasRecebidosUmFornecedorV", "TfRelatoriosPedidosCompras.GeraRecebidosUmFornecedorVPCT", {.formaPagamento = 'V'}},
    {"PedidosComprasRecebidosUmFornecedorP", "TfRelatoriosPedidosCompras.GeraRecebidosUmFornecedorVPCT", {.formaPagamento = 'P'}},
    {"PedidosComprasRecebidosUmFornecedorC", "TfRelatoriosPedidosCompras.GeraRecebidosUmFornecedorVPCT", {.formaPagamento = 'C'}},
    {"PedidosComprasRecebidosUmFornecedorT", "TfRelatoriosPedidosCompras.GeraRecebidosUmFornecedorVPCT", {.formaPagamento = 'T'}},
    {"PedidosComprasFaturadosUmFornecedorI", "TfRelatoriosPedidosCompras.GeraFaturadosUmFornecedorI", {}},
    {"PedidosComprasFaturadosUmFornecedorV", "TfRelatoriosPedidosCompras.GeraFaturadosUmFornecedorVPCT", {.formaPagamento = 'V'}},
    {"PedidosComprasFaturadosUmFornecedorP", "TfRelatoriosPedidosCompras.GeraFaturadosUmFornecedorVPCT", {.formaPagamento = 'P'}},
    {"PedidosComprasFaturadosUmFornecedorC", "TfRelatoriosPedidosCompras.GeraFaturadosUmFornecedorVPCT", {.formaPagamento = 'C'}},
    {"PedidosComprasFaturadosUmFornecedorT", "TfRelatoriosPedidosCompras.GeraFaturadosUmFornecedorVPCT", {.formaPagamento = 'T'}},
    {"PedidosComprasEmAbertoUmFornecedorDataEmissaoI", "TfRelatoriosPedidosCompras.PedidosComprasACUmFornecedorI", {.ordenadoPor = O::Data, .situacao = 'A'}},
    {"PedidosComprasEmAbertoUmFornecedorPrazoEntregaI", "TfRelatoriosPedidosCompras.PedidosComprasACUmFornecedorI", {.ordenadoPor = O::PrazoEntrega, .situacao = 'A'}},
    {"PedidosComprasEmAbertoUmFornecedorDataFaturamentoI", "TfRelatoriosPedidosCompras.PedidosComprasACUmFornecedorI", {.ordenadoPor = O::DataFaturamento, .situacao = 'A'}},
    {"PedidosComprasCanceladosUmFornecedorDataEmissaoI", "TfRelatoriosPedidosCompras.PedidosComprasACUmFornecedorI", {.ordenadoPor = O::Data, .situacao = 'C'}},
    {"MovEstoqueUmFornecedorI", "TfRelatoriosMovEstoque.GeraMovEstoqueUmFornecedorI", {}},
    {"ProdutosUmFornecedor", "TfRelatoriosMovEstoque.GeraProdutosUmFornecedor", {}},
};

// Entries and exits of a single product have a routine each, MovEstoqueProdutoEI and
// MovEstoqueProdutoSI, so no .operacao is passed. The product group table does it the other way,
// with one ESI routine told by .operacao which side to list.
const Chave kDatasProduto[] = {
    {"VendasUmProduto", "TfRelatoriosVendas.GeraVendasUmProduto", {}},
    {"MovEstoqueProdutoSI", "TfRelatoriosMovEstoque.GeraMovEstoqueProdutoSI", {}},
    {"MovEstoqueProdutoEI", "TfRelatoriosMovEstoque.GeraMovEstoqueProdutoEI", {}},
    {"MovEstoqueGeralProdutoI", "TfRelatoriosMovEstoque.GeraMovEstoqueGeralProdutoI", {}},
};

const Chave kDatasCidade[] = {
    {"VendasFinalizadasUmaCidadeI", "TfRelatoriosVendas.GeraVendasFinalizadasUmaCidadeI", {}},
    {"OrdensServicosFinalizadasUmaCidadeI", "TfRelatoriosOrdensServicosCidades.GeraOrdensServicosFinalizadasUmaCidadeI", {}},
    {"OrdensServicosEmAbertoUmaCidadeDataI", "TfRelatoriosOrdensServicosCidades.GeraOrdensServicosEmAbertoUmaCidadeData", {}},
    {"OrdensServicosEmAbertoUmaCidadePrazoI", "TfRelatoriosOrdensServicosCidades.GeraOrdensServicosEmAbertoUmaCidadePrazo", {}},
};

// The class before the dot matters as much as the method after it.
// ProdutosVendidosUmGrupoClientesI and ProdutosVendidosOSUmGrupoClientesI both name a method
// GeraProdutosVendidosUmGrupoClientesI, the first in TfRelatoriosVendas and the second in
// TfRelatoriosOrdensServicos, so a wrong prefix would still look plausible but point at another
// report. Word order in the keys varies as well: PCusto comes before Datas in the summary key
// here, but after UmCliente in the client table.
const Chave kDatasGrupoClientes[] = {
    {"ContasAReceberUmGrupoClientesDataVencimentoI", "TfRelatoriosContasAReceber.GeraContasAReceberUmGrupoClientesI", {.ordenadoPor = O::DataVencimento}},
    {"ContasAReceberUmGrupoClientesDataEmissaoI", "TfRelatoriosContasAReceber.GeraContasAReceberUmGrupoClientesI", {.ordenadoPor = O::DataEmissao}},
    {"ContasRecebidasUmGrupoClientesI", "TfRelatoriosContasRecebidas.GeraContasRecebidasUmGrupoClientesI", {}},
    {"VendasFinalizadasUmGrupoClientesI", "TfRelatoriosVendas.GeraVendasFinalizadasUmGrupoClientesI", {}},
    {"ProdutosVendidosUmGrupoClientesI", "TfRelatoriosVendas.GeraProdutosVendidosUmGrupoClientesI", {}},
    {"ProdutosVendidosPCustoUmGrupoClientesI", "TfRelatoriosVendas.GeraProdutosVendidosPCustoUmGrupoClientesI", {}},
    {"ResumoProdutosVendidosDatasUmGrupoClientesI", "TfRelatoriosResumoProdutosVendidos.GeraResumoProdutosVendidosUmGrupoClientesI", {}},
    {"ResumoProdutosVendidosPCustoDatasUmGrupoClientesI", "TfRelatoriosResumoProdutosVendidos.GeraResumoProdutosVendidosPCustoUmGrupoClientesI", {}},
    {"ProdutosVendidosOSUmGrupoClientesI", "TfRelatoriosOrdensServicos.GeraProdutosVendidosUmGrupoClientesI", {}},
    {"ProdutosVendidosPCustoOSUmGrupoClientesI", "TfRelatoriosOrdensServicos.GeraProdutosVendidosPCustoUmGrupoClientesI", {}},
    {"OrdensServicosFinalizadasUmGrupoClientesI", "TfRelatoriosOrdensServicosGruposClientes.GeraOrdensServicosFinalizadasUmGrupoClientesI", {}},
    {"OrdensServicosEmAbertoUmGrupoClientesDataI", "TfRelatoriosOrdensServicosGruposClientes.GeraOrdensServicosEmAbertoUmGrupoClientesData", {}},
    {"OrdensServicosEmAbertoUmGrupoClientesPrazoI", "TfRelatoriosOrdensServicosGruposClientes.GeraOrdensServicosEmAbertoUmGrupoClientesPrazo", {}},
    {"ResumoProdutosOSUmGrupoClientesDatasI", "TfRelatoriosResumoProdutosServicosOS.GeraResumoProdutosOSUmGrupoClientesI", {}},
    {"ResumoProdutosOSUmGrupoClientesDatasPCustoI", "TfRelatoriosResumoProdutosServicosOS.GeraResumoProdutosOSPCustoUmGrupoClientesI", {}},
    {"ResumoServicosOSDatasUmGrupoClientesI", "TfRelatoriosResumoProdutosServicosOS.GeraResumoServicosOSUmGrupoClientesI", {}},
    {"ServicosPrestadosUmGrupoClientesI", "TfRelatoriosServicosPrestados.GeraServicosPrestadosUmGrupoClientesI", {}},
};

// Stock movement comes in threes: a key with no argument that has its own routine, then an EI and
// an SI key that share an ESI routine and differ only in .operacao. MovEstoqueUmGrupoProdutosEI,
// for instance, runs GeraMovEstoqueUmGrupoProdutosESI with Op::Entradas, and the SI key runs the
// same routine with Op::Saidas. Swapping the two values would swap the reports without any compile
// error. The ProdutosOS keys run methods named GeraProdutosVendidos in TfRelatoriosOrdensServicos,
// so key and method differ in more than the prefix.
const Chave kDatasGrupoProdutos[] = {
    {"ProdutosVendidosUmGrupoProdutosI", "TfRelatoriosVendas.GeraProdutosVendidosUmGrupoProdutosI", {}},
    {"ProdutosVendidosPCustoUmGrupoProdutosI", "TfRelatoriosVendas.GeraProdutosVendidosPCustoUmGrupoProdutosI", {}},
    {"MovEstoqueUmGrupoProdutosI", "TfRelatoriosMovEstoqueGruposProdutos.GeraMovEstoqueUmGrupoProdutosI", {}},
    {"MovEstoqueUmGrupoProdutosEI", "TfRelatoriosMovEstoqueGruposProdutos.GeraMovEstoqueUmGrupoProdutosESI", {.operacao = Op::Entradas}},
    {"MovEstoqueUmGrupoProdutosSI", "TfRelatoriosMovEstoqueGruposProdutos.GeraMovEstoqueUmGrupoProdutosESI", {.operacao = Op::Saidas}},
    {"MovEstoqueUmGrupoProdutosResumidoI", "TfRelatoriosMovEstoqueGruposProdutos.GeraMovEstoqueUmGrupoProdutosResumidoI", {}},
    {"MovEstoqueUmGrupoProdutosResumidoEI", "TfRelatoriosMovEstoqueGruposProdutos.GeraMovEstoqueUmGrupoProdutosResumidoESI", {.operacao = Op::Entradas}},
    {"MovEstoqueUmGrupoProdutosResumidoSI", "TfRelatoriosMovEstoqueGruposProdutos.GeraMovEstoqueUmGrupoProdutosResumidoESI", {.operacao = Op::Saidas}},
    {"ResumoProdutosVendidosDatasUmGrupoProdutosI", "TfRelatoriosResumoProdutosVendidos.GeraResumoProdutosVendidosUmGrupoProdutosI", {}},
    {"ResumoProdutosVendidosPCustoDatasUmGrupoProdutosI", "TfRelatoriosResumoProdutosVendidos.GeraResumoProdutosVendidosPCustoUmGrupoProdutosI", {}},
    {"ProdutosOSUmGrupoProdutosDatasI", "TfRelatoriosOrdensServicos.GeraProdutosVendidosUmGrupoProdutosI", {}},
    {"ProdutosOSUmGrupoProdutosDatasPCustoI", "TfRelatoriosOrdensServicos.GeraProdutosVendidosPCustoUmGrupoProdutosI", {}},
    {"ResumoProdutosOSUmGrupoProdutosDatasI", "TfRelatoriosResumoProdutosServicosOS.GeraResumoProdutosOSUmGrupoProdutosI", {}},
    {"ResumoProdutosOSUmGrupoProdutosDatasPCustoI", "TfRelatoriosResumoProdutosServicosOS.GeraResumoProdutosOSPCustoUmGrupoProdutosI", {}},
};

const Chave kTelaGrupoProdutos[] = {
    {"EstoqueMinimoUmGrupoI", "TfRelatoriosItensEstoque.GeraEstoqueMinimoUmGrupoI", {}},
    {"EstoqueMinimoUmGrupoII", "TfRelatoriosItensEstoque.GeraEstoqueMinimoUmGrupoII", {}},
    {"ItensEstoqueUmGrupoProdutosI", "TfRelatoriosItensEstoqueGruposProdutos.GeraItensEstoqueUmGrupoProdutosI", {}},
    {"ItensEstoqueUmGrupoProdutosII", "TfRelatoriosItensEstoqueGruposProdutos.GeraItensEstoqueUmGrupoProdutosII", {}},
    {"ItensEstoqueUmGrupoSubgruposProdutosI", "TfRelatoriosItensEstoqueGruposProdutos.GeraItensEstoqueUmGrupoSubgruposProdutosI", {}},
    {"ItensEstoqueUmGrupoSubgruposProdutosII", "TfRelatoriosItensEstoqueGruposProdutos.GeraItensEstoqueUmGrupoSubgruposProdutosII", {}},
    {"ListaPrecosUmGrupoI", "TfRelatoriosListasPrecos.GeraListaPrecosUmGrupoI", {}},
    {"ListaPrecosUmGrupoII", "TfRelatoriosListasPrecos.GeraListaPrecosUmGrupoII", {}},
    {"ListaPrecosUmGrupoSubgruposI", "TfRelatoriosListasPrecos.GeraListaPrecosUmGrupoSubGruposI", {}},
    {"ListaPrecosUmGrupoSubgruposII", "TfRelatoriosListasPrecos.GeraListaPrecosUmGrupoSubGruposII", {}},
};

const Chave kTelaSubgrupoProdutos[] = {
    {"EstoqueMinimoUmSubgrupoI", "TfRelatoriosItensEstoque.GeraEstoqueMinimoUmSubgrupoI", {}},
    {"ItensEstoqueUmGrupoUmSubgrupoI", "TfRelatoriosItensEstoqueGruposProdutos.GeraItensEstoqueUmGrupoUmSubgrupoProdutosI", {}},
    {"ItensEstoqueUmGrupoUmSubgrupoII", "TfRelatoriosItensEstoqueGruposProdutos.GeraItensEstoqueUmGrupoUmSubgrupoProdutosII", {}},
    {"ListaPrecosUmSubgrupoI", "TfRelatoriosListasPrecos.GeraListaPrecosUmSubGrupoI", {}},
    {"ListaPrecosUmSubgrupoII", "TfRelatoriosListasPrecos.GeraListaPrecosUmSubGrupoII", {}},
};

// The three variants are three routines, not one routine with a parameter, so adding a fourth
// layout would mean naming a further routine here.
const Chave kTelaGrupoClientes[] = {
    {"ClientesUmGrupoI", "TfRelatoriosClientes.GeraClientesUmGrupoI", {}},
    {"ClientesUmGrupoII", "TfRelatoriosClientes.GeraClientesUmGrupoII", {}},
    {"ClientesUmGrupoIII", "TfRelatoriosClientes.GeraClientesUmGrupoIII", {}},
};

// The doubled letters in the keys, EEI and SSI, do not appear in the routine name. Both run
// GeraMovEstoqueDocumentoESI, and .operacao alone decides between Op::Entradas and Op::Saidas. The
// first key runs a different routine and leaves .operacao at its default.
const Chave kTelaDocumento[] = {
    {"MovEstoqueDocumentoI", "TfRelatoriosMovEstoqueDocumento.GeraMovEstoqueDocumentoI", {}},
    {"MovEstoqueDocumentoEEI", "TfRelatoriosMovEstoqueDocumento.GeraMovEstoqueDocumentoESI", {.operacao = Op::Entradas}},
    {"MovEstoqueDocumentoSSI", "TfRelatoriosMovEstoqueDocumento.GeraMovEstoqueDocumentoESI", {.operacao = Op::Saidas}},
};

// A table of one entry is still declared as an array, because ChavesDialogo hands out a span and
// an array converts to it directly, here with a length of 1.
const Chave kTelaCliente[] = {
    {"FichaCliente", "TfRelatoriosClientes.GeraFichaCliente", {}},
};

// The routine name drops the Mes of the key, and the entry passes nothing in its arguments. The
// month is therefore not something this table can supply.
const Chave kTelaMes[] = {
    {"AniversariantesMes", "TfRelatoriosClientes.GeraAniversariantes", {}},
};

// The key has no PCusto in it, yet the routine it runs is the PCusto one. The table for a single
// service order further down pairs its key and routine in the same way.
const Chave kTelaCodigoVenda[] = {
    {"ProdutosVendidosUmaVenda", "TfRelatoriosVendas.GeraProdutosVendidosPCustoUmaVenda", {}},
};

// The pattern shared by the accounts tables from here on: two keys for open accounts run one
// routine and differ in .ordenadoPor, and the key for settled accounts runs a routine of another
// class with no argument. Here DataVencimentoI and DataEmissaoI both lead to
// GeraContasAReceberUmGrupoContasReceberI, while the received accounts go to
// TfRelatoriosContasRecebidas. Dropping .ordenadoPor from one of the first two would compile and
// leave the ordering at its default.
const Chave kDatasGrupoContasReceber[] = {
    {"ContasAReceberUmGrupoContasReceberDataVencimentoI", "TfRelatoriosContasAReceber.GeraContasAReceberUmGrupoContasReceberI", {.ordenadoPor = O::DataVencimento}},
    {"ContasAReceberUmGrupoContasReceberDataEmissaoI", "TfRelatoriosContasAReceber.GeraContasAReceberUmGrupoContasReceberI", {.ordenadoPor = O::DataEmissao}},
    {"ContasRecebidasUmGrupoContasReceberDataRecebimentoI", "TfRelatoriosContasRecebidas.GeraContasRecebidasUmGrupoContasReceberI", {}},
};

// Same shape as the group table, but each routine has Subgrupo in its name. The routines are
// distinct, not the group ones with a narrower filter, so a change to an entry in one table does
// not carry over to the other.
const Chave kDatasSubgrupoContasReceber[] = {
    {"ContasAReceberUmSubgrupoContasReceberDataVencimentoI", "TfRelatoriosContasAReceber.GeraContasAReceberUmSubgrupoContasReceberI", {.ordenadoPor = O::DataVencimento}},
    {"ContasAReceberUmSubgrupoContasReceberDataEmissaoI", "TfRelatoriosContasAReceber.GeraContasAReceberUmSubgrupoContasReceberI", {.ordenadoPor = O::DataEmissao}},
    {"ContasRecebidasUmSubgrupoContasReceberDataRecebimentoI", "TfRelatoriosContasRecebidas.GeraContasRecebidasUmSubgrupoContasReceberI", {}},
};

// Group and client are combined in this dialog, and its keys and routines carry no final I, unlike
// the two tables above. The key for received accounts also leaves out the date, since its routine
// has just one entry and takes no ordering from here.
const Chave kDatasGrupoContasReceberCliente[] = {
    {"ContasAReceberUmGrupoUmClienteDataVencimento", "TfRelatoriosContasAReceber.GeraContasAReceberUmGrupoUmCliente", {.ordenadoPor = O::DataVencimento}},
    {"ContasAReceberUmGrupoUmClienteDataEmissao", "TfRelatoriosContasAReceber.GeraContasAReceberUmGrupoUmCliente", {.ordenadoPor = O::DataEmissao}},
    {"ContasRecebidasUmGrupoUmCliente", "TfRelatoriosContasRecebidas.GeraContasRecebidasUmGrupoUmCliente", {}},
};

// The two classes write the subgroup differently: the open accounts method says
// UmSubgrupoContasPagarI, the paid accounts method says UmSubGrupoContasPagarI with a capital G.
// The routine is held as text, so the compiler cannot notice if one spelling is changed to match
// the other.
const Chave kDatasSubgrupoContasPagar[] = {
    {"ContasAPagarUmSubgrupoContasPagarDataVencimentoI", "TfRelatoriosContasAPagar.GeraContasAPagarUmSubgrupoContasPagarI", {.ordenadoPor = O::DataVencimento}},
    {"ContasAPagarUmSubgrupoContasPagarDataEmissaoI", "TfRelatoriosContasAPagar.GeraContasAPagarUmSubgrupoContasPagarI", {.ordenadoPor = O::DataEmissao}},
    {"ContasPagasUmSubgrupoContasPagarDataPagamentoI", "TfRelatoriosContasPagas.GeraContasPagasUmSubGrupoContasPagarI", {}},
};

const Chave kDatasGrupoContasPagarFornecedor[] = {
    {"ContasAPagarUmGrupoUmFornecedorDataVencimento", "TfRelatoriosContasAPagar.GeraContasAPagarUmGrupoUmFornecedor", {.ordenadoPor = O::DataVencimento}},
    {"ContasAPagarUmGrupoUmFornecedorDataEmissao", "TfRelatoriosContasAPagar.GeraContasAPagarUmGrupoUmFornecedor", {.ordenadoPor = O::DataEmissao}},
    {"ContasPagasUmGrupoUmFornecedor", "TfRelatoriosContasPagas.GeraContasPagasUmGrupoUmFornecedor", {}},
};

// Grouping here is by group of suppliers, whereas the next table groups by group of accounts
// payable. The keys differ just in that middle part, UmGrupoFornecedores against
// UmGrupoContasPagar, so check it when copying an entry between the two.
const Chave kDatasGrupoFornecedores[] = {
    {"ContasAPagarUmGrupoFornecedoresDataVencimentoI", "TfRelatoriosContasAPagar.GeraContasAPagarUmGrupoFornecedoresI", {.ordenadoPor = O::DataVencimento}},
    {"ContasAPagarUmGrupoFornecedoresDataEmissaoI", "TfRelatoriosContasAPagar.GeraContasAPagarUmGrupoFornecedoresI", {.ordenadoPor = O::DataEmissao}},
    {"ContasPagasUmGrupoFornecedoresDataPagamentoI", "TfRelatoriosContasPagas.GeraContasPagasUmGrupoFornecedoresI", {}},
};

// Open and paid accounts are split between TfRelatoriosContasAPagar and TfRelatoriosContasPagas.
// The paid entry names its date in the key, DataPagamentoI, but passes no .ordenadoPor, so that
// date is not a choice made through the arguments.
const Chave kDatasGrupoContasPagar[] = {
    {"ContasAPagarUmGrupoContasPagarDataVencimentoI", "TfRelatoriosContasAPagar.GeraContasAPagarUmGrupoContasPagarI", {.ordenadoPor = O::DataVencimento}},
    {"ContasAPagarUmGrupoContasPagarDataEmissaoI", "TfRelatoriosContasAPagar.GeraContasAPagarUmGrupoContasPagarI", {.ordenadoPor = O::DataEmissao}},
    {"ContasPagasUmGrupoContasPagarDataPagamentoI", "TfRelatoriosContasPagas.GeraContasPagasUmGrupoContasPagarI", {}},
};

// This dialog serves both sides of the accounts, payable and receivable, so it draws on four
// report classes. The two pairs of open account keys take the same orderings but differ in APagar
// and AReceber, in the key and in both halves of the routine name. All three places have to agree
// when an entry is edited.
const Chave kDatasTipoDocumento[] = {
    {"ContasAPagarUmTipoDocumentoDataVencimentoI", "TfRelatoriosContasAPagar.GeraContasAPagarUmTipoDocumentoI", {.ordenadoPor = O::DataVencimento}},
    {"ContasAPagarUmTipoDocumentoDataEmissaoI", "TfRelatoriosContasAPagar.GeraContasAPagarUmTipoDocumentoI", {.ordenadoPor = O::DataEmissao}},
    {"ContasAReceberUmTipoDocumentoDataVencimentoI", "TfRelatoriosContasAReceber.GeraContasAReceberUmTipoDocumentoI", {.ordenadoPor = O::DataVencimento}},
    {"ContasAReceberUmTipoDocumentoDataEmissaoI", "TfRelatoriosContasAReceber.GeraContasAReceberUmTipoDocumentoI", {.ordenadoPor = O::DataEmissao}},
    {"ContasPagasUmTipoDocumentoDataPagamentoI", "TfRelatoriosContasPagas.GeraContasPagasUmTipoDocumentoI", {}},
    {"ContasRecebidasUmTipoDocumentoDataRecebimentoI", "TfRelatoriosContasRecebidas.GeraContasRecebidasUmTipoDocumentoI", {}},
};

// Cheques of one account follow the same scheme as those of one supplier. The Geral routine gets
// an ordering and no .situacao, and the other cheque routine gets both: A for EmAberto, B for
// Baixados, C for Cancelados, V for Voltaram. O::DataBaixa is paired with 'B' alone. So
// ChequesEmitidosBaixadosUmaContaDataBaixaI becomes GeraChequesEmitidosUmaContaI with DataBaixa
// and 'B'. The designators must stay in the order the fields are declared, .ordenadoPor before
// .situacao, or C++20 rejects the entry.
const Chave kDatasConta[] = {
    {"ChequesEmitidosUmaContaGeralBomParaI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosUmaContaGeralI", {.ordenadoPor = O::BomPara}},
    {"ChequesEmitidosUmaContaGeralDataI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosUmaContaGeralI", {.ordenadoPor = O::DataCheque}},
    {"ChequesEmitidosEmAbertoUmaContaBomParaI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosUmaContaI", {.ordenadoPor = O::BomPara, .situacao = 'A'}},
    {"ChequesEmitidosEmAbertoUmaContaDataI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosUmaContaI", {.ordenadoPor = O::DataCheque, .situacao = 'A'}},
    {"ChequesEmitidosBaixadosUmaContaBomParaI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosUmaContaI", {.ordenadoPor = O::BomPara, .situacao = 'B'}},
    {"ChequesEmitidosBaixadosUmaContaDataI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosUmaContaI", {.ordenadoPor = O::DataCheque, .situacao = 'B'}},
    {"ChequesEmitidosBaixadosUmaContaDataBaixaI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosUmaContaI", {.ordenadoPor = O::DataBaixa, .situacao = 'B'}},
    {"ChequesEmitidosCanceladosUmaContaBomParaI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosUmaContaI", {.ordenadoPor = O::BomPara, .situacao = 'C'}},
    {"ChequesEmitidosCanceladosUmaContaDataI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosUmaContaI", {.ordenadoPor = O::DataCheque, .situacao = 'C'}},
    {"ChequesEmitidosVoltaramUmaContaBomParaI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosUmaContaI", {.ordenadoPor = O::BomPara, .situacao = 'V'}},
    {"ChequesEmitidosVoltaramUmaContaDataI", "TfRelatoriosChequesEmitidos.GeraChequesEmitidosUmaContaI", {.ordenadoPor = O::DataCheque, .situacao = 'V'}},
    {"LancamentosContasI", "TfRelatoriosContas.GeraLancamentosContasI", {}},
};

// A and C share the ACData routine and are told apart by .situacao. The R keys take no letter, as
// each has its own routine, one for DataI and one for DataRecebimentoI. A new state would thus
// need either a letter the ACData routine accepts or a routine of its own.
const Chave kDatasCartao[] = {
    {"LancamentosCartoesUmCartaoI", "TfRelatoriosLancamentosCartoes.GeraLancamentosUmCartaoI", {}},
    {"LancamentosCartoesADataUmCartaoI", "TfRelatoriosLancamentosCartoes.GeraLancamentosACDataUmCartaoI", {.situacao = 'A'}},
    {"LancamentosCartoesCDataUmCartaoI", "TfRelatoriosLancamentosCartoes.GeraLancamentosACDataUmCartaoI", {.situacao = 'C'}},
    {"LancamentosCartoesRDataUmCartaoI", "TfRelatoriosLancamentosCartoes.GeraLancamentosRDataUmCartaoI", {}},
    {"LancamentosCartoesRDataRecebimentoUmCartaoI", "TfRelatoriosLancamentosCartoes.GeraLancamentosRDataRecebimentoUmCartaoI", {}},
};

// The entry passes no argument, so the number of days is not set here.
const Chave kTelaDias[] = {
    {"FluxoCaixa", "TfRelatoriosFluxoCaixa.GeraFluxoCaixa", {}},
};

// Separate from the table below although both concern a group of services: this one belongs to the
// Tela dialog and the next to the Datas dialog, and each has its own Dialogo value and its own
// class name in kClasses.
const Chave kTelaGrupoServicos[] = {
    {"ServicosUmGrupoServicosI", "TfRelatoriosServicos.GeraServicosUmGrupoServicosI", {}},
};
// The place of this table among the others has no effect, since ChavesDialogo refers to it by
// name. Its class name, by contrast, sits at the very end of kClasses, and that position does
// count.
const Chave kDatasGrupoServicos[] = {
    {"ServicosPrestadosUmGrupoServicosI", "TfRelatoriosServicosPrestados.GeraServicosPrestadosUmGrupoServicosI", {}},
    {"ResumoServicosOSDatasUmGrupoServicosI", "TfRelatoriosResumoProdutosServicosOS.GeraResumoServicosOSUmGrupoServicosI", {}},
};
// Filters by one service, not by a group of them. The routine lives in TfRelatoriosOrdensServicos,
// as it lists service orders, whereas the group table above uses the classes for services rendered
// and for summaries.
const Chave kDatasServico[] = {
    {"OrdensServicosUmServico", "TfRelatoriosOrdensServicos.GeraOrdensServicosUmServico", {}},
};
// Counterpart of the single sale table: the key mentions no PCusto but the routine is
// GeraProdutosVendidosPCustoUmaOrdemServicos.
const Chave kTelaCodigoOrdemServicos[] = {
    {"ProdutosUmaOrdemServicos", "TfRelatoriosOrdensServicos.GeraProdutosVendidosPCustoUmaOrdemServicos", {}},
};

// A macro and not a constant, because the compiler joins neighbouring string literals only when
// both are literals. CAMPOS "GeraProdutosVendidosCampo" becomes
// "TfRelatoriosOrdensServicosCampos.GeraProdutosVendidosCampo", so the final dot here is needed to
// separate class and method. No comma may stand between the macro and the method name, as that
// would make them two initializers. The name is undefined after the last table that uses it.
#define CAMPOS "TfRelatoriosOrdensServicosCampos."
// The four service order keys each have their own routine and still pass .ordenadoPor, with a
// value that agrees with the routine chosen. For example, OrdensServicosEmAbertoCampoPrazo runs
// GeraOrdensServicosEmAbertoCampoPrazo and passes O::Prazo. When one of them is changed, keep the
// routine and the ordering in step. The product and service keys pass nothing.
const Chave kDatasCampoOS[] = {
    {"OrdensServicosFinalizadasCampoData", CAMPOS "GeraOrdensServicosFinalizadasCampo", {.ordenadoPor = O::Data}},
    {"OrdensServicosFinalizadasCampoDataFinalizacao", CAMPOS "GeraOrdensServicosFinalizadasCampoDataFinalizacao", {.ordenadoPor = O::DataFinalizacao}},
    {"OrdensServicosEmAbertoCampoData", CAMPOS "GeraOrdensServicosEmAbertoCampoData", {.ordenadoPor = O::Data}},
    {"OrdensServicosEmAbertoCampoPrazo", CAMPOS "GeraOrdensServicosEmAbertoCampoPrazo", {.ordenadoPor = O::Prazo}},
    {"ProdutosVendidosOSCampo", CAMPOS "GeraProdutosVendidosCampo", {}},
    {"ProdutosVendidosOSCampoPCusto", CAMPOS "GeraProdutosVendidosPCustoCampo", {}},
    {"ResumoProdutosVendidosOSCampo", CAMPOS "GeraResumoProdutosOSCampo", {}},
    {"ResumoProdutosVendidosOSCampoPCusto", CAMPOS "GeraResumoProdutosOSPCustoCampo", {}},
    {"ServicosPrestadosOSCampo", CAMPOS "GeraServicosPrestadosCampo", {}},
    {"ResumoServicosPrestadosOSCampo", CAMPOS "GeraResumoServicosOSCampo", {}},
};
// Differs from the table above by more than the plural. Here each pair of service order keys
// shares one routine, so .ordenadoPor is all that separates them: both
// OrdensServicosFinalizadasCampos keys run GeraOrdensServicosFinalizadasCampos, one with O::Data
// and one with O::DataFinalizacao. Leaving the argument out would make the two keys produce the
// same request. The PCusto part also comes before Campos here, but after Campo in the table above.
const Chave kDatasNomeCampoOS[] = {
    {"OrdensServicosFinalizadasCamposData", CAMPOS "GeraOrdensServicosFinalizadasCampos", {.ordenadoPor = O::Data}},
    {"OrdensServicosFinalizadasCamposDataFinalizacao", CAMPOS "GeraOrdensServicosFinalizadasCampos", {.ordenadoPor = O::DataFinalizacao}},
    {"OrdensServicosEmAbertoCamposData", CAMPOS "GeraOrdensServicosEmAbertoCampos", {.ordenadoPor = O::Data}},
    {"OrdensServicosEmAbertoCamposPrazo", CAMPOS "GeraOrdensServicosEmAbertoCampos", {.ordenadoPor = O::Prazo}},
    {"ProdutosVendidosOSCampos", CAMPOS "GeraProdutosVendidosCampos", {}},
    {"ProdutosVendidosOSPCustoCampos", CAMPOS "GeraProdutosVendidosPCustoCampos", {}},
    {"ResumoProdutosVendidosOSCampos", CAMPOS "GeraResumoProdutosOSCampos", {}},
    {"ResumoProdutosVendidosOSPCustoCampos", CAMPOS "GeraResumoProdutosOSPCustoCampos", {}},
    {"ServicosPrestadosOSCampos", CAMPOS "GeraServicosPrestadosCampos", {}},
    {"ResumoServicosPrestadoOSCampos", CAMPOS "GeraResumoServicosOSCampos", {}},
};
// Adds a client to the field filter, and covers finished service orders only. Even though this
// table belongs to the singular Campo family, its two keys share one routine and rely on
// .ordenadoPor, as the plural tables do.
const Chave kDatasClienteCampoOS[] = {
    {"OrdensServicosFinalizadasUmClienteCampoData", CAMPOS "GeraOrdensServicosFinalizadasUmClienteCampo", {.ordenadoPor = O::Data}},
    {"OrdensServicosFinalizadasUmClienteCampoDataFinalizacao", CAMPOS "GeraOrdensServicosFinalizadasUmClienteCampo", {.ordenadoPor = O::DataFinalizacao}},
};
// One letter separates these entries from the ones above, Campos against Campo, in both key and
// routine. Each dialog reaches its own table through its own case in ChavesDialogo, so pasting an
// entry into the wrong one changes which dialog offers it.
const Chave kDatasClienteNomeCampoOS[] = {
    {"OrdensServicosFinalizadasUmClienteCamposData", CAMPOS "GeraOrdensServicosFinalizadasUmClienteCampos", {.ordenadoPor = O::Data}},
    {"OrdensServicosFinalizadasUmClienteCamposDataFinalizacao", CAMPOS "GeraOrdensServicosFinalizadasUmClienteCampos", {.ordenadoPor = O::DataFinalizacao}},
};
#undef CAMPOS
// clang-format on

}  // namespace

// Indexed by the numeric value of Dialogo, in both directions: ClasseDialogo reads
// kClasses[int(d)] and DialogoPorClasse turns an index back into a Dialogo. The order must
// therefore match that of the enumeration, starting with Datas at 0 and ending with
// DatasGrupoServicos at 33. Inserting or moving a name without the same move in the enumeration
// shifts every later dialog to a wrong class, with no compile error. A new dialog needs its
// enumerator, its name at the matching position here, and its case in ChavesDialogo.
const char* const kClasses[] = {
    "TfDatas",
    "TfDatasCliente",
    "TfDatasVendedor",
    "TfDatasFornecedor",
    "TfDatasProduto",
    "TfDatasCidade",
    "TfDatasGrupoClientes",
    "TfDatasGrupoProdutos",
    "TfTelaGrupoProdutos",
    "TfTelaSubgrupoProdutos",
    "TfTelaGrupoClientes",
    "TfTelaDocumento",
    "TfTelaCliente",
    "TfTelaMes",
    "TfTelaCodigoVenda",
    "TfDatasGrupoContasReceber",
    "TfDatasSubgrupoContasReceber",
    "TfDatasGrupoContasReceberCliente",
    "TfDatasSubgrupoContasPagar",
    "TfDatasGrupoContasPagarFornecedor",
    "TfDatasGrupoFornecedores",
    "TfDatasGrupoContasPagar",
    "TfDatasTipoDocumento",
    "TfDatasConta",
    "TfDatasCartao",
    "TfTelaDias",
    "TfTelaGrupoServicos",
    "TfDatasServico",
    "TfTelaCodigoOrdemServicos",
    "TfDatasCampoOS",
    "TfDatasNomeCampoOS",
    "TfDatasClienteCampoOS",
    "TfDatasClienteNomeCampoOS",
    "TfDatasGrupoServicos",
};

// Picks the key table of a dialog without copying it. The span points at one of the constant
// arrays above, which last as long as the program, so callers may keep it and need not free
// anything. Its entries come in the order they are written in the table.
std::span<const Chave> ChavesDialogo(Dialogo d) {
    // There is no default label, so a compiler that warns about unhandled enumerators can report a
    // Dialogo value added without a case. The order of the cases is free, unlike that of kClasses:
    // DatasGrupoServicos stands in the middle here and last there.
    switch (d) {
        // Each return converts the array to a span, which takes its length from the array type.
        // Adding or removing an entry in a table thus needs no count to be updated;
        // kDatasGrupoContasReceber, for example, gives a span of 3.
        case Dialogo::DatasCliente: return kDatasCliente;
        case Dialogo::DatasVendedor: return kDatasVendedor;
        case Dialogo::DatasFornecedor: return kDatasFornecedor;
        case Dialogo::DatasProduto: return kDatasProduto;
        case Dialogo::DatasCidade: return kDatasCidade;
        case Dialogo::DatasGrupoClientes: return kDatasGrupoClientes;
        case Dialogo::DatasGrupoProdutos: return kDatasGrupoProdutos;
        // From here on, the Tela and Datas prefixes matter: TelaGrupoProdutos and
        // DatasGrupoProdutos are different dialogs with different tables, and so are the two for
        // groups of clients and the two for groups of services. Returning the wrong one of a pair
        // would compile, as all tables have the same element type.
        case Dialogo::TelaGrupoProdutos: return kTelaGrupoProdutos;
        case Dialogo::TelaSubgrupoProdutos: return kTelaSubgrupoProdutos;
        case Dialogo::TelaGrupoClientes: return kTelaGrupoClientes;
        case Dialogo::TelaDocumento: return kTelaDocumento;
        case Dialogo::TelaCliente: return kTelaCliente;
        case Dialogo::TelaMes: return kTelaMes;
        case Dialogo::TelaCodigoVenda: return kTelaCodigoVenda;
        // The accounts cases that follow have names that differ in a single part, such as Grupo or
        // Subgrupo, Receber or Pagar. In each, the enumerator and the table share the same name
        // after the k, which is the quickest way to check a line.
        case Dialogo::DatasGrupoContasReceber: return kDatasGrupoContasReceber;
        case Dialogo::DatasSubgrupoContasReceber: return kDatasSubgrupoContasReceber;
        case Dialogo::DatasGrupoContasReceberCliente: return kDatasGrupoContasReceberCliente;
        case Dialogo::DatasSubgrupoContasPagar: return kDatasSubgrupoContasPagar;
        case Dialogo::DatasGrupoContasPagarFornecedor: return kDatasGrupoContasPagarFornecedor;
        case Dialogo::DatasGrupoFornecedores: return kDatasGrupoFornecedores;
        case Dialogo::DatasGrupoContasPagar: return kDatasGrupoContasPagar;
        case Dialogo::DatasTipoDocumento: return kDatasTipoDocumento;
        case Dialogo::DatasConta: return kDatasConta;
        case Dialogo::DatasCartao: return kDatasCartao;
        case Dialogo::TelaDias: return kTelaDias;
        case Dialogo::TelaGrupoServicos: return kTelaGrupoServicos;
        case Dialogo::DatasServico: return kDatasServico;
        case Dialogo::DatasGrupoServicos: return kDatasGrupoServicos;
        case Dialogo::TelaCodigoOrdemServicos: return kTelaCodigoOrdemServicos;
        // The four CampoOS dialogs are a two by two set: Campo or NomeCampo, each with and without
        // Cliente. Their tables hold different routines, so the four cases cannot be merged.
        case Dialogo::DatasCampoOS: return kDatasCampoOS;
        case Dialogo::DatasNomeCampoOS: return kDatasNomeCampoOS;
        case Dialogo::DatasClienteCampoOS: return kDatasClienteCampoOS;
        case Dialogo::DatasClienteNomeCampoOS: return kDatasClienteNomeCampoOS;
        // The period dialog has no table here, so it leaves the switch and gets the empty span
        // below. It is listed all the same, to keep every known dialog visible in the switch.
        case Dialogo::Datas: break;
    }
    // Reached for Datas, and for a number cast to Dialogo that matches no case. The result is a
    // span of length 0, over which a loop simply does nothing. A caller that gets it for Datas
    // must not conclude that the dialog has no keys, only that they are not in these tables.
    return {};
}

// Gives the class name of a dialog, the reverse of DialogoPorClasse. Unlike ChavesDialogo, it also
// has an answer for Datas, because kClasses includes the period dialog.
QString ClasseDialogo(Dialogo d) {
    // The value is used as an index with no range check, so d must be a real Dialogo value, from 0
    // to 33 with the present names. The explicit QLatin1String makes the conversion to QString
    // independent of Qt settings that forbid implicit ones from char pointers, and it suits these
    // names because they are plain ASCII.
    return QLatin1String(kClasses[int(d)]);
}

// Finds the dialog that has a given class name by trying the names in order. The comparison is
// exact and sensitive to case, over the whole string: "TfDatas" matches the first name alone,
// although many others begin with it, and "tfdatas" matches none. With "TfDatasCidade" the loop
// stops at i = 5 and returns Dialogo(5), which ClasseDialogo turns back into the same name.
std::optional<Dialogo> DialogoPorClasse(const QString& classe) {
    // The limit comes from the array, so a name added to kClasses is searched without any change
    // here. The size is cast to int to match the index, which avoids comparing signed with
    // unsigned and lets i be converted to Dialogo directly.
    for (int i = 0; i < int(std::size(kClasses)); ++i)
        if (classe == QLatin1String(kClasses[i])) return Dialogo(i);
    // An unknown name, or an empty one, ends here, since no entry in kClasses is empty. Callers
    // must test the optional before using it, because value 0 is a valid answer, the period
    // dialog, and cannot serve as a sign of failure.
    return std::nullopt;
}

}  // namespace relatorio
