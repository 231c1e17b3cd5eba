/*
 * Describes, as one table of data, how a service order is finished: cash, instalments, cheque,
 * card or deposit, each with its texts, permission code, window and module. The table holds no
 * steps of its own; the shared finishing code reads it to learn which columns hold the discounts,
 * the advance and the finishing date and time, and what to tell the user on refusal. It builds on
 * the line definitions in TDmOrdensServicos, whose list SQL and payment labels in turn read this
 * table, so the two depend on each other.
 */
#include "service_orders/FinalizaOrdemServicos.h"

#include "documents/Pagamentos.h"
#include "service_orders/DmOrdensServicos.h"

using F = dominio::FormaPagamentoVenda;
using M = dominio::Modulo;

// Building the table calls Produtos() and Servicos() and keeps their addresses, which stay valid
// because both return function-level statics. Neither may call back here while it is being built,
// since that would re-enter this unfinished static; Produtos() therefore reaches this function
// only from a lambda that runs later. The list's SELECT also comes here, for its payment text, so
// the table may be built well before any order is finished.
const finalizacao::Tipo& FinalizacaoOrdemServicos() {
    // The forms differ in which texts they carry. Cash and deposit have a historico but no
    // entrada, instalments have both, and cheque and card have only an entrada; cheque alone has a
    // recusa, for cheques that do not add up to the order's total. The %1 in each log text is a
    // placeholder to be filled in and must be kept when rewording. The first discount pair,
    // descrpp and descontop, belongs to the product lines and segundoDesconto to the service
    // lines. By the advance's text, what is left must exceed 0: a total of 200 less 20 discount
    // and 180 advance leaves 0, which is too little.
    static const finalizacao::Tipo t = pagamento::ComDeclaradas({
        .documento = &TDmOrdensServicos::Produtos(),
        .tabelaClientes = "clientes",
        .chaveCliente = "id_cliente",
        .formas = {{.forma = F::AVista,
                    .letra = dominio::texto(F::AVista),
                    .rotulo = QStringLiteral("A Vista"),
                    .extenso = QStringLiteral("A Vista"),
                    .titulo = QStringLiteral("A Vista"),
                    .total = QStringLiteral("a Vista"),
                    .finalizado = QStringLiteral("Ordem de serviços finalizada a vista"),
                    .modulo = M::OrdemServicoVista,
                    .historico = QStringLiteral("Ordem de Serviços a vista, código:"),
                    .permissao = QStringLiteral("03.01.30"),
                    .objeto = QStringLiteral("fFinalizaOrdemServicoVista"),
                    .janela = QStringLiteral("Finalização da Ordem de Serviço a Vista"),
                    .log = QStringLiteral("Ordem de serviços %1 finalizada a vista.")},
                   {.forma = F::APrazo,
                    .letra = dominio::texto(F::APrazo),
                    .rotulo = QStringLiteral("A Prazo"),
                    .extenso = QStringLiteral("A Prazo"),
                    .titulo = QStringLiteral("A Prazo"),
                    .total = QStringLiteral("a Prazo"),
                    .finalizado = QStringLiteral("Ordem de serviços finalizada a prazo"),
                    .modulo = M::OrdemServicoPrazo,
                    .historico = QStringLiteral("Ordem de serviços a prazo, código:"),
                    .entrada = QStringLiteral("Entrada de ordem de serviços a prazo, código:"),
                    .permissao = QStringLiteral("03.01.31"),
                    .objeto = QStringLiteral("fFinalizaOrdemServicoPrazo"),
                    .janela = QStringLiteral("Finalização da Ordem de Serviço a Prazo"),
                    .log = QStringLiteral("Ordem de serviços %1 finalizada a prazo.")},
                   {.forma = F::Cheque,
                    .letra = dominio::texto(F::Cheque),
                    .rotulo = QStringLiteral("Cheque"),
                    .extenso = QStringLiteral("Cheque"),
                    .titulo = QStringLiteral("Com Cheque"),
                    .total = QStringLiteral("com Cheque"),
                    .finalizado = QStringLiteral("Ordem de serviços finalizada com cheque"),
                    .modulo = M::OrdemServicoCheque,
                    .entrada = QStringLiteral("Entrada de ordem de serviços, código:"),
                    .recusa = QStringLiteral(
                        "A ordem de serviços não pode ser finalizada, pois o valor total do(s) "
                        "cheque(s) é diferente do valor total da ordem de serviços."),
                    .permissao = QStringLiteral("03.01.32"),
                    .objeto = QStringLiteral("fFinalizaOrdemServicosCheque"),
                    .janela = QStringLiteral("Finalização da Ordem de Serviços com Cheque"),
                    .log = QStringLiteral("Ordem de serviços %1 finalizada com cheque.")},
                   {.forma = F::Cartao,
                    .letra = dominio::texto(F::Cartao),
                    .rotulo = QStringLiteral("Cartão/Convênio"),
                    .extenso = QStringLiteral("Cartão"),
                    .titulo = QStringLiteral("Com Cartão/Convênio"),
                    .total = QStringLiteral("com Cartão/Convênio"),
                    .finalizado =
                        QStringLiteral("Ordem de serviços finalizada com cartão/convênio"),
                    .modulo = M::OrdemServicoCartao,
                    .entrada = QStringLiteral("Entrada de ordem de serviços com cartão, código:"),
                    .permissao = QStringLiteral("03.01.33"),
                    .objeto = QStringLiteral("fFinalizaOrdemServicoCartao"),
                    .janela = QStringLiteral("Finalização da Ordem de Serviço com Cartão/Convênio"),
                    .log = QStringLiteral("Ordem de serviços %1 finalizada com cartão/convênio.")},
                   {.forma = F::Deposito,
                    .letra = dominio::texto(F::Deposito),
                    .rotulo = QStringLiteral("Pix/Depósito/Transferência"),
                    .extenso = QStringLiteral("Pix/Dep./Transf."),
                    .titulo = QStringLiteral("Com Pix/Dep./Transf."),
                    .total = QStringLiteral("com Pix/Depósito/Transferência"),
                    .finalizado = QStringLiteral(
                        "Ordem de serviços finalizada com pix/depósito/transferência"),
                    .modulo = M::OrdemServicoDeposito,
                    .historico = QStringLiteral("Ordem de serviços, código:"),
                    .permissao = QStringLiteral("03.01.34"),
                    .objeto = QStringLiteral("fFinalizaOrdemServicosDeposito"),
                    .janela = QStringLiteral(
                        "Finalização da Ordem de Serviço com Pix/Depósito/Transferência"),
                    .log = QStringLiteral(
                        "Ordem de serviços %1 finalizada com pix/depósito/transferência.")}},
        .unidadeDesconto = "descrpp",
        .valorDesconto = "descontop",
        .segundoDesconto =
            finalizacao::SegundoDesconto{&TDmOrdensServicos::Servicos(), "descrps", "descontos"},
        .adiantamentos =
            finalizacao::Adiantamentos{
                "adiantamento", M::OrdemServico,
                QStringLiteral("O valor total -  descontos - adiantamento deve ser maior que 0.")},
        .finalizacao = finalizacao::ColunasFinalizacao{"data_finalizacao", "hora_finalizacao"},
        .grupoVazio = true,
        .naoEncontrado = QStringLiteral("Não foi possível encontrar a ordem de serviços."),
        .semTotal = {},
        .totalDiferente = QStringLiteral(
            "O valor total da ordem de serviços não bate com o valor total dos produtos+serviços."),
        .naoAberto = QStringLiteral(
            "A ordem de serviços já foi finalizada ou está cancelada, certifique-se de que a "
            "ordem de serviçosa esteja em aberto e tente novamente."),
        .clienteNaoExiste = QStringLiteral(
            "O cliente não foi encontrado no cadastro, verifique se o cliente realmente existe e "
            "tente novamente."),
    });
    // The same object comes back on each call, so callers may hold on to the reference and the
    // texts in it. Since it is filled once per run, nothing that varies with a setting, a user or
    // an order belongs in it. A new extenso must also fit the 16 characters that
    // SelectOrdensServicos() allows for the payment text.
    return t;
}
