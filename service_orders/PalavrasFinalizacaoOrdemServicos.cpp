/*
 * Builds the wording and settings with which the shared finishing screen closes a service order,
 * for whichever payment form it is given. The form's traits choose the totals block, with a
 * products side and a services side; the rest is texts, switches and callbacks common to the five
 * forms. Texts are fixed when the structure is built, while discount limits, the instalment
 * maximum and the term defaults sit in callbacks that read the service-order settings when called.
 * The result is returned by value and keeps no link to the form it was built from.
 */
#include <array>

#include "core/Log.h"
#include "core/ambiente/OrdemServico.h"
#include "core/ambiente/Vencimentos.h"
#include "core/cadastro/Cadastro.h"
#include "documents/BlocoPrazo.h"
#include "documents/Descontos.h"
#include "documents/Pagamentos.h"
#include "service_orders/uFinalizaOrdemServicos.h"
#include "service_orders/uManutOrdensServicos.h"

using F = dominio::FormaPagamentoVenda;
using Totais = TfFinalizaDocumento::Totais;

namespace {

// The captions of the totals block; `curtos`: the cheque form's ("Desconto nos
// Produtos(R$)"), else the others' ("Desconto nos Produtos em R$").
Totais totais(bool curtos, const QString& rotuloTotal, const QString& rotuloResultado,
              const char* liquidoP, const char* liquidoS, const QString& rotuloLiquidoP,
              const QString& rotuloLiquidoS) {
    // Gives the pair of captions for one side, the one in R$ first and the one in percentage
    // second; swapping them would label an amount as a percentage.
    auto rotulos = [curtos](const QString& lado) -> TfFinalizaDocumento::Rotulos {
        const QString base = QStringLiteral("Desconto nos ") + lado;
        if (curtos) return {base + QStringLiteral("(R$)"), base + QStringLiteral("(%)")};
        return {base + QStringLiteral(" em R$"), base + QStringLiteral(" em %")};
    };
    // `nomes`: total, unit, caption, discount.
    auto lado = [&](const QString& grupo, std::array<const char*, 4> nomes,
                    const QString& rotuloLiquido, const char* nomeLiquido) {
        // The caption doubles as the selector here: the services range is picked only when `grupo`
        // is exactly "Serviços". Rewording that caption in the call below without changing this
        // comparison would give the services side the products' range.
        const descontos::Faixa faixa = descontos::FaixaLado(grupo == u"Serviços");
        return TfFinalizaDocumento::Lado{
            .rotuloTotal = QStringLiteral("Valor Total dos ") + grupo,
            .nomeTotal = nomes[0],
            .rotuloUnidade = (curtos ? QStringLiteral("Desc. em R$ ou em % no ")
                                     : QStringLiteral("Desconto em R$ ou em % nos ")) +
                             grupo,
            .nomeUnidade = nomes[1],
            .nomeRotulo = nomes[2],
            .nomeDesconto = nomes[3],
            .rotulos = rotulos(grupo),
            .rotuloLiquido = rotuloLiquido,
            .nomeLiquido = nomeLiquido,
            .acima100 = faixa.acima100,
            .acimaTotal = faixa.acimaTotal};
    };
    // The sides are positional, products at index 0 and services at index 1, and the two entries
    // of `maximos` further down follow the same order. Within each side the four names must match
    // the order that `lado` reads: total, unit, caption, discount. For products that makes
    // "cbDescRPP" the unit and "edDescontoP" the discount.
    Totais t;
    t.rotuloTotal = rotuloTotal;
    t.rotuloResultado = rotuloResultado;
    t.lados = std::array<TfFinalizaDocumento::Lado, 2>{
        lado(QStringLiteral("Produtos"),
             {"edValorTotalProdutos", "cbDescRPP", "lbDescontoP", "edDescontoP"}, rotuloLiquidoP,
             liquidoP),
        lado(QStringLiteral("Serviços"),
             {"edValorTotalServicos", "cbDescRPS", "lbDescontoS", "edDescontoS"}, rotuloLiquidoS,
             liquidoS)};
    return t;
}

// Each form's totals block: the cheques screen's short captions; the forms whose screen takes
// the advances off show the total with discounts; the others charge what the advances leave.
Totais totaisDe(const pagamento::Forma& forma) {
    const bool aPagar = forma.abateAdiantamentos;
    // Cheques are tested first, so a form that takes cheques gets this block whatever `aPagar`
    // says. The object names of the net fields also differ from those of the other forms:
    // "edValorTotalProdutosComDescontos" here, "edValorTotalComDescontosProdutos" below. They are
    // two distinct names, so code that looks a field up by name must use the one of its form.
    if (forma.cheques())
        return totais(true, QStringLiteral("Valor Total(Produtos + Serviços)"),
                      QStringLiteral("Valor Total com Descontos"),
                      "edValorTotalProdutosComDescontos", "edValorTotalServicosComDescontos",
                      QStringLiteral("Valor Total dos Produtos c/ Desconto"),
                      QStringLiteral("Valor Total dos Serviços c/ Desconto"));
    // `aPagar` changes two captions, the result's and the products' net total; the services'
    // caption and the object names are the same either way. A form that takes the advances off
    // reads "Valor Total a Pagar", the others "Valor Total com Descontos".
    return totais(false, QStringLiteral("Valor Total dos Produtos + Serviços"),
                  aPagar ? QStringLiteral("Valor Total a Pagar")
                         : QStringLiteral("Valor Total com Descontos"),
                  "edValorTotalComDescontosProdutos", "edValorTotalComDescontosServicos",
                  aPagar ? QStringLiteral("Valor Total com Descontos dos Produtos")
                         : QStringLiteral("V.Total c/ Descontos dos Produtos"),
                  QStringLiteral("Valor Total com Descontos dos Serviços"));
}

}  // namespace

TfFinalizaDocumento::Palavras PalavrasFinalizacaoOrdemServicos(F forma) {
    const pagamento::Forma& f = pagamento::DaForma(forma);
    // Makes one discount limit out of two members of the settings, the switch and the maximum,
    // plus the sentence that refuses. The callback copies both member pointers, so it stays valid
    // after this function returns, and it reads the settings at each call: with the limit on and a
    // maximum of 10 it gives {true, 10}. Comparing the discount with it is left to whoever calls
    // it. The sentence goes through fromUtf8 because it carries accents.
    auto maximo = [](bool AmbienteOrdemServico::*limitar, db::Currency AmbienteOrdemServico::*valor,
                     const char* recusa) {
        return TfFinalizaDocumento::Palavras::Maximo{
            [=] {
                return std::pair{AmbOrdemServico().*limitar, AmbOrdemServico().*valor};
            },
            QString::fromUtf8(recusa)};
    };
    // Only `totais` and `abateAdiantado` depend on the payment form; every other entry is the same
    // for all, so the cheque and term texts are filled in even for a form that has no use for
    // them. The fields are named initializers, which C++ requires in the order the structure
    // declares them; a new one has to go in its declared place.
    return {
        .totais = totaisDe(f),
        .falhas = {.sentenca = kOrdemNaoFinalizada, .area = lcOrdensServicos},
        .leiaute = {.grupoCheques = QStringLiteral("Dados da Ordem de Serviço"),
                    .totalDescontos = true,
                    .duasColunas = true},
        .totalZero = QStringLiteral(
            "Essa ordem de serviço não pode ser finalizada, para finalizar uma ordem de serviço "
            "ela deve ter valor total maior que R$ 0,00."),
        .sucesso = QStringLiteral("Ordem de serviços finalizada com sucesso."),
        .comprovante = QStringLiteral("Deseja imprimir o comprovante de ordem de serviços ?"),
        // An order whose unit was never stored opens in percentage, unlike a sale.
        .porcentagemSemUnidade = true,
        .abateAdiantado = f.abateAdiantamentos,
        .maximos = {maximo(&AmbienteOrdemServico::AMB_OrdemServico_LimitarDescontoP,
                           &AmbienteOrdemServico::AMB_OrdemServico_DescontoMaximoP,
                           "Desconto nos produtos maior que o desconto máximo permitido."),
                    maximo(&AmbienteOrdemServico::AMB_OrdemServico_LimitarDescontoS,
                           &AmbienteOrdemServico::AMB_OrdemServico_DescontoMaximoS,
                           "Desconto nos serviços maior que o desconto máximo permitido.")},
        .cheque = {.entradaMaior = QStringLiteral(
                       "O valor da entrada + adiantamento deve ser menor que o valor total da "
                       "ordem de serviços com descontos, corrija os valores.")},
        .prazo = {.tituloParcela =
                      QStringLiteral("Alteração de Parcela de Venda Finalizada a Prazo"),
                  .somaDiferente =
                      SomaParcelasDiferente(*DefinicaoOrdensServicos().substantivo, true),
                  .semRestante = QStringLiteral("O valor total - descontos - entrada - "
                                                "adiantamento deve ser maior que 0."),
                  .tipoPrimeiro = true,
                  .maximoParcelas =
                      [] { return AmbOrdemServico().AMB_OrdemServico_NumeroMaxParcelasPrazo; },
                  .rotuloNumero = QStringLiteral("Nro. de Parcelas"),
                  .rotuloEspacamento = QStringLiteral("Nro.Dias/Todo Dia"),
                  .esperaPlano = false},
        .padroesPrazo =
            [] {
                // Runs when the defaults are asked for, not when the words are built, so it gives
                // the settings as they stand at that moment.
                const AmbienteOrdemServico& a = AmbOrdemServico();
                return BlocoPrazo::Padroes{
                    .idTipoDocumento = a.AMB_OrdemServico_IdTipoDocumento,
                    .idGrupo = a.AMB_OrdemServico_IdGrupoContasReceber,
                    .idSubgrupo = a.AMB_OrdemServico_IdSubgrupoContasReceber,
                    .todoDia = a.AMB_OrdemServico_NroDiasTodoDia != Vencimentos::NumeroDias,
                    .dias = a.AMB_OrdemServico_Dias};
            },
        .falhaDeposito = QStringLiteral("Erro ao finalizar a ordem de serviços, mensagem de erro:"),
        .semCartao = QStringLiteral(
            "Nenhum cartão/convênio cadastrado, antes de finalizar a ordem de de serviços com "
            "cartão/convênio é necessário ter pelo menos 1 cartão/convênio cadastrado no "
            "sistema.")};
}
