#include "purchasing/invoicing/FaturamentoPedidoCompra.h"

#include "purchasing/orders/DataModulePedidosCompras.h"

using F = dominio::FormaPagamentoVenda;
using M = dominio::Modulo;

const finalizacao::Tipo& FaturamentoPedidoCompra() {
    static const finalizacao::Tipo t{
        .documento = &TDmPedidosCompras::Documento(),
        .tabelaClientes = "fornecedores",
        .chaveCliente = "id_fornecedor",
        .formas = {{.forma = F::AVista,
                    .letra = QStringLiteral("V"),
                    .rotulo = QStringLiteral("A Vista"),
                    .extenso = QStringLiteral("A Vista    "),
                    .modulo = M::PedidoCompraVista,
                    .historico = QStringLiteral("Pedido de compra faturado a vista, cód.pedido:"),
                    .permissao = QStringLiteral("03.09.30")},
                   {.forma = F::APrazo,
                    .letra = QStringLiteral("P"),
                    .rotulo = QStringLiteral("Prazo"),
                    .extenso = QStringLiteral("A Prazo    "),
                    .modulo = M::PedidoCompraPrazo,
                    .historico = QStringLiteral("Pedido compra a prazo, código do pedido:"),
                    .permissao = QStringLiteral("03.09.31")},
                   {.forma = F::Cheque,
                    .letra = QStringLiteral("C"),
                    .rotulo = QStringLiteral("Cheque"),
                    .extenso = QStringLiteral("Cheque     "),
                    .modulo = M::PedidoCompraCheque,
                    .entrada = QStringLiteral("Entr.de ped.compra com cheques, cód.pedido:"),
                    .permissao = QStringLiteral("03.09.32")},
                   {.forma = F::Deposito,
                    .letra = QStringLiteral("T"),
                    .rotulo = QStringLiteral("PIX/Transferência"),
                    .extenso = QStringLiteral("Pix/Transf."),
                    .modulo = M::PedidoCompraTransferencia,
                    .historico = QStringLiteral("Pedido compra, código:"),
                    .permissao = QStringLiteral("03.09.33")}},
        .unidadeDesconto = "desc_rp",
        .valorDesconto = "desconto",
        .acrescimo = finalizacao::Acrescimo{"acre_rp", "acrescimo"},
        .totalLinhas =
            [](qint64 id, db::Connection& c) {
                return TDmPedidosCompras::ValorTotalProdutos(id, c);
            },
        .colunaAtivo = core::NomeSql("ativo_inativo_bloqueado"),
        .comissao = false,
        .situacaoFinal = std::nullopt,
        .sentido = dominio::DebitoCredito::Debito,
        .fornecedor = true,
        .colunaDataDeposito = std::nullopt,
        .naoEncontrado =
            QStringLiteral("Não foi possível encontrar o pedido de compra. Tente novamente."),
        .semTotal = {},
        .totalDiferente = QStringLiteral(
            "O valor total do pedido de compra não bate com o valor total dos produtos, tente "
            "novamente."),
        .naoAberto = QStringLiteral(
            "O pedido de compra já foi finalizado ou está cancelado, certifique-se de que o pedido "
            "de compra esteja em aberto e tente novamente."),
        .clienteNaoExiste = QStringLiteral(
            "O fornecedor não foi encontrado no cadastro, verifique se o fornecedor realmente "
            "existe e tente novamente."),
        .clienteInativo = QStringLiteral(
            "O fornecedor está inativo ou bloqueado, um fornecedor inativo ou bloqueado não pode "
            "faturar um pedido de compra."),
        .jaFaturado = QStringLiteral(
            "O pedido de compra já foi faturado, não é possível faturar um pedido de compra mais "
            "de uma vez."),
    };
    return t;
}
