/*
 * Builds the texts, limits and defaults with which the shared finishing form closes a sale, for
 * one form of payment. The sentences are fixed when the function runs, while the discount limit,
 * the maximum number of instalments and the credit defaults are lambdas that read the sales
 * settings when the form calls them. The form of payment changes only the caption of the
 * discounted total, the title of the cheques layout and the refusal of a zero total.
 */
#include "core/ambiente/Vencimentos.h"
#include "core/ambiente/Vendas.h"
#include "core/cadastro/Cadastro.h"
#include "documents/BlocoPrazo.h"
#include "documents/Pagamentos.h"
#include "sales/uFinalizaVenda.h"
#include "sales/uManutVendas.h"

using F = dominio::FormaPagamentoVenda;

// Returns a new value on each call. The lambdas capture nothing, so the result may outlive `forma`
// and `cheque`, which are used only while the texts are built.
TfFinalizaDocumento::Palavras PalavrasFinalizacaoVenda(F forma) {
    // The cheques screen words its totals and refusals in its own captions.
    const bool cheque = pagamento::DaForma(forma).cheques();
    // Designated initializers must follow the order in which the members are declared in Palavras,
    // so a new entry goes at its declared place, not at the end.
    return {
        .totais = {.descontoMaior = QStringLiteral(
                       "O valor dos descontos deve ser menor que o valor total da venda, corrija "
                       "o valor total do desconto."),
                   .rotuloResultado = cheque ? QStringLiteral("Valor Total C/Descontos")
                                             : QStringLiteral("Valor Total com Descontos")},
        // Any refusal too: the sale's words, the cause only where the clerk can act on it.
        .falhas = {.sentenca =
                       QStringLiteral("Não foi possível finalizar a venda, tente novamente.")},
        .leiaute = {.grupoCheques = QStringLiteral("Dados da Venda"),
                    .tituloCheques = QStringLiteral("Forma de Pagamento: ") +
                                     QString::fromUtf8(pagamento::DaForma(forma).nome)},
        .semItens = QStringLiteral("Nenhum item cadastrado na venda, para finalizar uma venda é "
                                   "necessário ter pelo menos um produto na venda."),
        .totalZero = cheque ? QStringLiteral("Essa venda não pode ser finalizada, para finalizar "
                                             "uma venda ela deve ter valor total maior que R$ 0,00")
                            : QStringLiteral("Essa venda não pode ser finalizada, uma venda só "
                                             "pode ser finalizada se o valor total for maior que "
                                             "R$ 0,00."),
        .sucesso = QStringLiteral("Venda finalizada com sucesso"),
        .comprovante = QStringLiteral("Deseja imprimir o comprovante de venda ?"),
        .maximos = {{{[] {
                          // The pair holds the switch first and the maximum second. Both come from
                          // the settings in the same call, so a limit is not paired with a switch
                          // read at another moment.
                          return std::pair{AmbVendas().AMB_Vendas_LimitarDesconto,
                                           AmbVendas().AMB_Vendas_DescontoMaximo};
                      },
                      QStringLiteral("Desconto maior que o desconto máximo permitido.")}}},
        .cheque = {QStringLiteral("O valor da entrada deve ser menor que o valor total da venda "
                                  "com descontos, corrija o valor da entrada."),
                   QStringLiteral("A venda não pode ser finalizada, pois o valor total do(s) "
                                  "cheque(s) é diferente do valor total da venda.")},
        .prazo = {.tituloParcela =
                      QStringLiteral("Alteração de Parcela de Venda Finalizada a Prazo"),
                  .somaDiferente = SomaParcelasDiferente(*DefinicaoVendas().substantivo, false),
                  .semRestante = QStringLiteral(
                      "O valor da entrada deve ser menor que o valor total com descontos."),
                  .maximoParcelas = [] { return AmbVendas().AMB_Vendas_NumeroMaxParcelasPrazo; }},
        .padroesPrazo =
            [] {
                // The reference is local to the lambda and the values are copied into Padroes, so
                // what is returned does not hang on the settings object.
                const auto& a = AmbVendas();
                return BlocoPrazo::Padroes{
                    .idTipoDocumento = a.AMB_Vendas_IdTipoDocumento,
                    .idGrupo = a.AMB_Vendas_IdGrupoContasReceber,
                    .idSubgrupo = a.AMB_Vendas_IdSubgrupoContasReceber,
                    .todoDia = a.AMB_Vendas_NroDiasTodoDia != Vencimentos::NumeroDias,
                    .dias = a.AMB_Vendas_Dias};
            },
        .falhaDeposito = QStringLiteral(
            "Não foi possível finalizar a venda, tente novamente, mensagem de erro:"),
        .contasSimples = true,
        .cartaoPrimeiro = true,
        .semCartao = QStringLiteral(
            "Nenhum cartão/convênio cadastrado, antes de finalizar a venda com cartão/convênio é "
            "necessário ter pelo menos 1 cartão/convênio cadastrado no sistema.")};
}
