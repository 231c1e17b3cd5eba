/*
 * Describes a sale to the finishing engine as data and starts the engine with it. FinalizacaoVenda
 * builds one table holding the payment forms, their texts and permission codes, and the messages
 * for a sale that cannot be finished. Finaliza passes that table on together with the caller's
 * request and connection. No total is computed and no status tested here: the engine does the
 * work, so a change in this table alters what it shows, records and asks permission for, without
 * touching its steps.
 */
#include "sales/FinalizaVenda.h"

#include "documents/Pagamentos.h"
#include "sales/DataModuleVendas.h"

using F = dominio::FormaPagamentoVenda;
using M = dominio::Modulo;

// The table is built on the first call and the same object is returned from then on, so callers
// may keep the reference. It stores the address of the sale's document definition, not a copy, so
// that definition has to live as long as the table. The five forms written here are the input of
// pagamento::ComDeclaradas; what callers receive is its result, so they should go through this
// function and not assume the list is exactly the one below.
const finalizacao::Tipo& FinalizacaoVenda() {
    // Designated initialisers must follow the member order of the struct, or the code does not
    // compile. A text left out keeps its member's default: cheque and card have no `historico`,
    // only credit, cheque and card have an `entrada`, only cheque has a `recusa`, and only the
    // deposit form has a `comprovante`. Each `extenso` is padded to 16 characters ("A Vista" is 7
    // plus 9 spaces, "Pix/Dep./Transf." is already 16), so a new one should keep that width. Each
    // `letra` comes from the same enum value as its `forma`, so the two cannot drift apart. The
    // `log` texts need their "%1", the place of the sale's code.
    static const finalizacao::Tipo t = pagamento::ComDeclaradas({
        .documento = &TDmVendas::Documento(),
        .tabelaClientes = "clientes",
        .chaveCliente = "id_cliente",
        .formas = {{.forma = F::AVista,
                    .letra = dominio::texto(F::AVista),
                    .rotulo = QStringLiteral("A Vista"),
                    .extenso = QStringLiteral("A Vista         "),
                    .titulo = QStringLiteral("A Vista"),
                    .total = QStringLiteral("a Vista"),
                    .resumo = QStringLiteral("A Vista"),
                    .finalizado = QStringLiteral("Venda finalizada a vista"),
                    .modulo = M::VendaVista,
                    .historico = QStringLiteral("Venda a vista, cód.venda:"),
                    .permissao = QStringLiteral("03.00.30"),
                    .objeto = QStringLiteral("fFinalizaVendaVista"),
                    .janela = QStringLiteral("Finalização da Venda a Vista"),
                    .log = QStringLiteral("Venda %1 finalizada a vista.")},
                   {.forma = F::APrazo,
                    .letra = dominio::texto(F::APrazo),
                    .rotulo = QStringLiteral("Prazo"),
                    .extenso = QStringLiteral("A Prazo         "),
                    .titulo = QStringLiteral("A Prazo"),
                    .total = QStringLiteral("a Prazo"),
                    .resumo = QStringLiteral("A Prazo"),
                    .finalizado = QStringLiteral("Venda finalizada a prazo"),
                    .modulo = M::VendaPrazo,
                    .historico = QStringLiteral("Venda a prazo, código da venda:"),
                    .entrada = QStringLiteral("Entrada de venda a prazo, cód.venda:"),
                    .permissao = QStringLiteral("03.00.31"),
                    .objeto = QStringLiteral("fFinalizaVendaPrazo"),
                    .janela = QStringLiteral("Finalização da Venda a Prazo"),
                    .log = QStringLiteral("Venda %1 finalizada a prazo.")},
                   {.forma = F::Cheque,
                    .letra = dominio::texto(F::Cheque),
                    .rotulo = QStringLiteral("Cheque"),
                    .extenso = QStringLiteral("Cheque          "),
                    .titulo = QStringLiteral("Com Cheque"),
                    .total = QStringLiteral("com Cheque"),
                    .resumo = QStringLiteral("Com Cheque(s)"),
                    .finalizado = QStringLiteral("Venda finalizada com cheques"),
                    .modulo = M::VendaCheque,
                    .entrada = QStringLiteral("Entrada de venda com cheque, cód.venda:"),
                    .recusa =
                        QStringLiteral("O valor total dos cheques é diferente do valor da venda."),
                    .permissao = QStringLiteral("03.00.32"),
                    .objeto = QStringLiteral("fFinalizaVendaCheque"),
                    .janela = QStringLiteral("Finalização da Venda com Cheque"),
                    .log = QStringLiteral("Venda %1 finalizada com cheque.")},
                   {.forma = F::Cartao,
                    .letra = dominio::texto(F::Cartao),
                    .rotulo = QStringLiteral("Cartão/Convênio"),
                    .extenso = QStringLiteral("Cartão          "),
                    .titulo = QStringLiteral("Com Cartão/Convênio"),
                    .total = QStringLiteral("com Cartão"),
                    .resumo = QStringLiteral("Cartão"),
                    .finalizado = QStringLiteral("Venda finalizada com cartão/convênio"),
                    .modulo = M::VendaCartao,
                    .entrada = QStringLiteral("Entrada de venda com cartão, cód.venda:"),
                    .permissao = QStringLiteral("03.00.33"),
                    .objeto = QStringLiteral("fFinalizaVendaCartao"),
                    .janela = QStringLiteral("Finalização da Venda com Cartão/Convênio"),
                    .log = QStringLiteral("Venda %1 finalizada com cartão/convênio.")},
                   {.forma = F::Deposito,
                    .letra = dominio::texto(F::Deposito),
                    .rotulo = QStringLiteral("Pix/Depósito/Transferência"),
                    .extenso = QStringLiteral("Pix/Dep./Transf."),
                    .titulo = QStringLiteral("Com Pix/Depósito/Transferência"),
                    .total = QStringLiteral("com Pix/Dep./Transf."),
                    .resumo = QStringLiteral("Depósito/Transferência"),
                    .finalizado = QStringLiteral("Venda finalizada com pix/depósito/tansferência"),
                    .comprovante = QStringLiteral("Pix/Dep./Transf."),
                    .modulo = M::VendaDeposito,
                    .historico = QStringLiteral("Venda, código:"),
                    .permissao = QStringLiteral("03.00.34"),
                    .objeto = QStringLiteral("fFinalizaVendaDeposito"),
                    .janela = QStringLiteral("Finalização da Venda com Pix/Depósito/Transferência"),
                    .log = QStringLiteral("Venda %1 finalizada com pix/depósito/transferência.")}},
        .naoEncontrado = QStringLiteral("Não foi possível encontrar a venda. Tente novamente."),
        .semTotal = QStringLiteral("Não foi possível calcular o valor total da venda."),
        .totalDiferente = QStringLiteral(
            "O valor total da venda não bate com o valor total dos produtos, tente novamente."),
        .naoAberto = QStringLiteral(
            "A venda já foi finalizada ou está cancelada, certifique-se de que a venda esteja "
            "em aberto e tente novamente."),
        .clienteNaoExiste = QStringLiteral(
            "O cliente não foi encontrado no cadastro, verifique se o cliente realmente existe e "
            "tente novamente."),
    });
    return t;
}

namespace finalizacao {

// Overload for callers that deal only with sales: it adds the sale's table as first argument and
// calls the three-argument Finaliza, so it does not call itself. The connection is passed through
// unchanged, which keeps the engine's work on the one the caller chose. The result and whatever
// the engine throws reach the caller untouched.
Documento Finaliza(const Pedido& p, db::Connection& c) {
    return Finaliza(FinalizacaoVenda(), p, c);
}

}  // namespace finalizacao
