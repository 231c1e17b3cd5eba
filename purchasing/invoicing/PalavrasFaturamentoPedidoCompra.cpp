/*
 * Builds the texts, labels and switches with which the purchase order's invoicing window speaks in
 * one payment form. The form's declaration in `pagamento` sorts it into cheques, instalments or
 * neither, and that choice picks the wording in each block below. The result is one aggregate that
 * the window's constructor hands to its base class. It is plain data except for the instalment
 * defaults, a function that queries the purchase settings when it is called.
 */
#include "core/Log.h"
#include "platform/db/Query.h"
#include "purchasing/invoicing/FaturamentoPedidoCompra.h"
#include "purchasing/invoicing/uFaturaPedidoCompra.h"

using F = dominio::FormaPagamentoVenda;

// Works from two questions about the form rather than from its enum value, so a new form declared
// with instalments or cheques gets the matching words without a change here. A form with neither
// gets the wording of the last branch in each choice.
TfFinalizaDocumento::Palavras PalavrasFaturamentoPedidoCompra(F forma) {
    const pagamento::Forma& f = pagamento::DaForma(forma);
    const bool cheque = f.cheques(), prazo = f.parcelas();
    // The instalments' refusal: an instalment form's own, else the first instalment form's.
    const finalizacao::FormaPagamento& linha = FaturamentoPedidoCompra().forma(forma);
    // The choice is between pointers to rows, so the reference binds to a text inside the order's
    // own type and not to a temporary list. Cheques and cash also take the second branch, so the
    // order's type must declare at least one instalment form, or `front()` would read an empty
    // list.
    const QString& somaDiferente =
        (prazo && !linha.recusa.isEmpty()
             ? &linha
             : pagamento::Linhas(FaturamentoPedidoCompra(), &pagamento::Forma::parcelas).front())
            ->recusa;
    // Starts with the wording for forms without instalments or cheques; the two blocks below
    // replace only what differs.
    TfFinalizaDocumento::Totais totais{
        .acrescimo = true,
        .descontoMaior = QStringLiteral(
            "O valor dos descontos deve ser menor que o valor total do pedido de compra, corrija o "
            "valor total do desconto."),
        .rotuloResultado = QStringLiteral("Valor Total a Pagar"),
        .nomeResultado = "edValorTotalAPagar"};
    // Both forms show the result under the same name, but the label is worded differently for
    // each.
    if (cheque || prazo) {
        totais.rotuloResultado = cheque ? QStringLiteral("Valor Total c/Descontos e Acréscimos")
                                        : QStringLiteral("V.Total c/ Descontos e Acréscimos");
        totais.nomeResultado = "edValorTotalComDescontosAcrescimos";
    }
    // Cheques say "pedido" where the starting text says "pedido de compra", and they alone set
    // `descontoAteAcrescimo`; the other forms keep its declared default.
    if (cheque) {
        totais.descontoMaior = QStringLiteral(
            "O valor dos descontos deve ser menor que o valor total do pedido, corrija o valor "
            "total do desconto.");
        totais.descontoAteAcrescimo = true;
    }
    // Designated initialisers must follow the order in which the members are declared, so a new
    // entry has to go in its declared place or this does not compile.
    return {
        .totais = totais,
        // A refusal in its own words; any other failure as the engine words it, the action named
        // before a lost server.
        .falhas = {.causa = true,
                   .acao = QStringLiteral("Não foi possível faturar o pedido de compra."),
                   .recusa = true,
                   .area = lcCompras},
        .leiaute = {.prazoNaOrdemFeita = true},
        .semItens = cheque || prazo
                        ? QStringLiteral("Nenhum item cadastrado no pedido, para faturar um pedido "
                                         "é necessário ter pelo menos um produto no pedido.")
                        : QStringLiteral("Nenhum item cadastrado no pedido, para faturar/receber "
                                         "um pedido é necessário ter pelo menos um produto no "
                                         "pedido."),
        .totalZero = cheque  ? QStringLiteral("Esse pedido de compra não pode ser faturado, para "
                                               "pedido de compra só pode ser faturado se o valor "
                                               "total for maior que R$ 0,00")
                     : prazo ? QStringLiteral("Esse pedido de compra não pode ser finalizado, um "
                                              "pedido de compra só pode ser finalizado se o valor "
                                              "total for maior que R$ 0,00.")
                             : QStringLiteral("Esse pedido de compra não pode ser faturado, um "
                                              "pedido de compra só pode ser faturado se o valor "
                                              "total for maior que R$ 0,00."),
        .sucesso = QStringLiteral("Pedido de compra faturado com sucesso."),
        .cheque = {.entradaMaior = QStringLiteral(
                       "O valor da entrada deve ser menor que o valor total do pedido com "
                       "acréscimos e descontos, corrija o valor da entrada.")},
        .prazo = {.tituloParcela =
                      QStringLiteral("Alteração de Parcela de Pedido de Compra Faturado a Prazo"),
                  .somaDiferente = somaDiferente,
                  .tipoPrimeiro = true,
                  .rotuloNumero = QStringLiteral("Nro. de Parcelas"),
                  .pagar = true,
                  .entradaMaior = QStringLiteral("O valor da entrada deve ser menor que o valor "
                                                 "total com descontos e acréscimos.")},
        // Read anew: another workstation may have changed the purchase settings.
        .padroesPrazo = [] {
            // The lambda captures nothing, so it can outlive this call without holding a reference
            // to the locals above.
            db::Query q(
                QStringLiteral("SELECT id_tipo_documento, id_grupo_contas_pagar, "
                               "id_subgrupo_contas_pagar FROM configuracoes_pedidos_compras"));
            q.exec();
            // Without a settings row the block gets its own default values instead of an error.
            if (!q.next()) return BlocoPrazo::Padroes{};
            // Columns are read by position: a change to the SELECT list must be matched here.
            return BlocoPrazo::Padroes{.idTipoDocumento = int(q.value(0).toInt()),
                                       .idGrupo = int(q.value(1).toInt()),
                                       .idSubgrupo = int(q.value(2).toInt())};
        }};
}
