/*
 * Describes to the shared finalising code how a purchase order is invoiced, and saves the invoices
 * paid in instalments or with cheques. GravaPrazo and GravaCheques first check the pieces and add
 * them up to the cent, then build a finalizacao::Pedido whose `gravaPagamento` writes the payment
 * rows, and hand it to finalizacao::Finaliza. Inside that callback entradaEConfere must come
 * first: it compares down payment and pieces with the order's net value and enters the down
 * payment in the cash book before payables or cheques are inserted. A broken rule is thrown as
 * core::Recusa with the words to show.
 */
#include "purchasing/invoicing/FaturamentoPedidoCompra.h"

#include "core/Caixa.h"
#include "core/Dominio.h"
#include "core/Recusa.h"
#include "documents/Pagamentos.h"
#include "finance/cheques_cards/DataModuleChequesEmitidos.h"
#include "finance/payables/DataModuleContasPagar.h"
#include "purchasing/orders/DataModulePedidosCompras.h"

using F = dominio::FormaPagamentoVenda;
using M = dominio::Modulo;

// `finalizado` follows "Pedido de compra [recebido e ]" on the order's entry form; `titulo`,
// `total` and `palavras` word the lists and their totals per form, which do not word a form
// alike (reports/purchasing/RelatoriosPedidosCompras.cpp).
const finalizacao::Tipo& FaturamentoPedidoCompra() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The shared type speaks of clients, but `tabelaClientes` and `chaveCliente` point it at the
    // suppliers: from here on `idCliente` in a Documento is the supplier's id. A form without a
    // text of its own in `palavras` leaves the caller to give the fallback, as the chooser does
    // for "semFornecedor".
    static const finalizacao::Tipo t = pagamento::ComDeclaradas({
        .documento = &TDmPedidosCompras::Documento(),
        .tabelaClientes = "fornecedores",
        .chaveCliente = "id_fornecedor",
        .formas = {{.forma = F::AVista,
                    .letra = QStringLiteral("V"),
                    .rotulo = QStringLiteral("A Vista"),
                    .extenso = QStringLiteral("A Vista    "),
                    .titulo = QStringLiteral("A Vista"),
                    .total = QStringLiteral("A Vista"),
                    .finalizado = QStringLiteral("faturado a vista"),
                    .modulo = M::PedidoCompraVista,
                    .historico = QStringLiteral("Pedido de compra faturado a vista, cód.pedido:"),
                    .permissao = QStringLiteral("03.09.30"),
                    .objeto = QStringLiteral("fFaturaPedidoCompraVista"),
                    .janela = QStringLiteral("Faturamento Ped.Compra a Vista"),
                    .consulta = QStringLiteral("Consulta Fat.Ped.Compra a Vista"),
                    .log = QStringLiteral("Pedido de compra %1 faturado a vista."),
                    .semFornecedor = true,
                    .palavras = {{"faturadosUmFornecedor",
                                  QStringLiteral("Pedidos de Compras Faturados A Vista de um "
                                                 "Fornecedor(Ord./Filtrado por D.Faturamento)")}}},
                   {.forma = F::APrazo,
                    .letra = QStringLiteral("P"),
                    .rotulo = QStringLiteral("Prazo"),
                    .extenso = QStringLiteral("A Prazo    "),
                    .titulo = QStringLiteral("A Prazo"),
                    .total = QStringLiteral("A Prazo"),
                    .finalizado = QStringLiteral("faturado a prazo"),
                    .modulo = M::PedidoCompraPrazo,
                    .historico = QStringLiteral("Pedido compra a prazo, código do pedido:"),
                    .entrada = QStringLiteral("Entrada de pedido de compra a prazo, cód.pedido:"),
                    .recusa = QStringLiteral(
                        "O valor total das parcelas + entrada deve ser igual ao valor total do "
                        "pedido de compra."),
                    .permissao = QStringLiteral("03.09.31"),
                    .objeto = QStringLiteral("fFaturaPedidoCompraPrazo"),
                    .janela = QStringLiteral("Faturamento de Pedido de Compra a Prazo"),
                    .consulta = QStringLiteral("Consulta de Faturamento de Pedido de Compra "
                                               "a Prazo"),
                    .log = QStringLiteral("Pedido de compra %1 faturado a prazo"),
                    .palavras = {{"semFornecedor",
                                  QStringLiteral("Para faturar um pedido a prazo é necessário que "
                                                 "o fornecedor esteja cadastrado.")}}},
                   {.forma = F::Cheque,
                    .letra = QStringLiteral("C"),
                    .rotulo = QStringLiteral("Cheque"),
                    .extenso = QStringLiteral("Cheque     "),
                    .titulo = QStringLiteral("com Cheque"),
                    .total = QStringLiteral("Com Cheque"),
                    .finalizado = QStringLiteral("faturado com cheques"),
                    .modulo = M::PedidoCompraCheque,
                    .entrada = QStringLiteral("Entr.de ped.compra com cheques, cód.pedido:"),
                    .recusa = QStringLiteral(
                        "O pedido de compra não pode ser finalizada, pois o valor total do(s) "
                        "cheque(s) é diferente do valor total do pedido."),
                    .permissao = QStringLiteral("03.09.32"),
                    .objeto = QStringLiteral("fFaturaPedidoCompraCheque"),
                    .janela = QStringLiteral("Faturamento de Pedido de Compra com Cheque"),
                    .consulta =
                        QStringLiteral("Consulta de Faturamento de Pedido de Compra com Cheque"),
                    .log = QStringLiteral("Pedido de compra %1 faturado com cheque."),
                    .palavras = {{"semFornecedor",
                                  QStringLiteral("Para faturar um pedido com cheques é necessário "
                                                 "que o fornecedor esteja cadastrado.")},
                                 {"recebidosUmFornecedor",
                                  QStringLiteral("Ped.Compras Recebidos e Fat.Com Cheque de um "
                                                 "Fornecedor(Ord./Filtrado por D.Entrega)")},
                                 {"faturadosUmFornecedor",
                                  QStringLiteral("Ped.Compras Faturados Com Cheque de um "
                                                 "Fornecedor(Ord./Filtrado por D.Faturamento)")}}},
                   {.forma = F::Deposito,
                    .letra = QStringLiteral("T"),
                    .rotulo = QStringLiteral("PIX/Transferência"),
                    .extenso = QStringLiteral("Pix/Transf."),
                    .titulo = QStringLiteral("com Depósito/Transf./PIX"),
                    .total = QStringLiteral("Com Dep./Transf./PIX"),
                    // No `finalizado`: the entry form names no transfer.
                    .comprovante = QStringLiteral("Pix/Transferência"),
                    .modulo = M::PedidoCompraTransferencia,
                    .historico = QStringLiteral("Pedido compra, código:"),
                    .permissao = QStringLiteral("03.09.33"),
                    .botao = QStringLiteral("btnTransferencia"),
                    .objeto = QStringLiteral("fFaturaPedidoCompraTransferencia"),
                    .janela =
                        QStringLiteral("Faturamento de Pedido de Compra com PIX/Transferência"),
                    .consulta = QStringLiteral(
                        "Consulta de Faturamento de Pedido de Compra com PIX/Transferência"),
                    .log = QStringLiteral("Pedido de compra %1 faturado com PIX/transferência."),
                    .palavras = {{"semFornecedor",
                                  QStringLiteral("Para faturar um pedido com PIX/transferência é "
                                                 "necessário que o fornecedor esteja "
                                                 "cadastrado.")},
                                 {"total", QStringLiteral("com Depósito/Transferência/PIX")},
                                 {"totalUmFornecedor", QStringLiteral("com Dep./Transf./PIX")},
                                 {"frase", QStringLiteral("com depósito/transferência/PIX")},
                                 {"recebidosUmFornecedor",
                                  QStringLiteral("Ped.Compras Recebidos e Fat.com Dep./Transf./PIX "
                                                 "de um Fornecedor(Ord./Filtr.por D.Entrega)")},
                                 {"faturadosUmFornecedor",
                                  QStringLiteral("Ped.Compras Faturados com Dep./Transf./PIX de um "
                                                 "Fornecedor(Ord./Filtr.por D.Faturamento)")}}}},
        .unidadeDesconto = "desc_rp",
        .valorDesconto = "desconto",
        .acrescimo = finalizacao::Acrescimo{"acre_rp", "acrescimo"},
        .totalLinhas =
            [](qint64 id, db::Connection& c) {
                // Summed over the connection handed in, not the program's shared instance, so
                // lines changed in a transaction still open on it are counted.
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
    });
    return t;
}

namespace compras {

namespace {

using db::Currency;
using F = dominio::FormaPagamentoVenda;

// Brings an amount to the cent, halves going away from zero: 10,005 becomes 10,01 and -10,005
// becomes -10,01. Amounts go through here before they are added, compared or stored, so that exact
// comparison is possible.
Currency centavos(Currency v) {
    return v.rounded(2, db::Rounding::HalfAwayFromZero);
}

// The part of the request that instalments and cheques share. Total, discount and surcharge pass
// as they came, unrounded; the callers then add their own columns and `gravaPagamento` before
// handing it to Finaliza.
finalizacao::Pedido pedido(const Fatura& f, F forma) {
    finalizacao::Pedido p;
    p.idDocumento = f.idPedido;
    p.total = f.total;
    p.desconto = f.desconto;
    p.acrescimo = f.acrescimo;
    p.formaPagamento = forma;
    // Columns to be stored with the order besides the amounts. The document number is cut to its
    // first ten characters, and the down payment is rounded just as entradaEConfere rounds it, so
    // the order and the cash entry show the same value.
    p.colunas = {{"documento", f.documento.left(10)},
                 {"data_faturamento", f.data},
                 {"entrada", centavos(f.entrada)}};
    return p;
}

// The down payment's cash debit, then the pieces (already to the cent) checked against what the
// invoice still owes.
void entradaEConfere(const Fatura& f, const finalizacao::FormaPagamento& forma,
                     const finalizacao::Documento& v, Currency pecas, const QString& entradaMaior,
                     db::Connection& c) {
    // Rounded once here, and this value serves the checks and the cash entry alike. With a net
    // value of 100,00, a down payment of 20,00 needs pieces of exactly 80,00 and leaves a cash
    // debit of 20,00.
    const Currency entrada = centavos(f.entrada);
    // The down payment may be zero but must stay below the net value, so something is left for the
    // pieces. A negative one is refused in the same words, and so is a net value of zero, since
    // 0,00 is not below 0,00.
    if (entrada < Currency() || entrada >= v.liquido) throw core::Recusa(entradaMaior);
    // No tolerance: 20,00 down and pieces of 79,99 against 100,00 are refused, with the form's own
    // text. This stands before the return for a zero down payment, so the pieces are checked even
    // when no cash changes hands.
    if (entrada + pecas != v.liquido) throw core::Recusa(forma.recusa);
    // Without a down payment the cash book gets no line, rather than one of 0,00.
    if (entrada.isZero()) return;
    TVOCaixa caixa;
    // The description carries the document number whole, while the `Documento` field below takes
    // only its first ten characters.
    caixa.Descricao = forma.entrada + v.documento() + QStringLiteral(" documento:") + f.documento;
    caixa.Data = f.data;
    caixa.Valor = entrada;
    caixa.Modulo = dominio::texto(forma.modulo);
    caixa.DC = dominio::texto(dominio::DebitoCredito::Debito);
    caixa.Documento = f.documento.left(10);
    // `idCliente` is the supplier, as the type's `tabelaClientes` says. The module text and the
    // order's id tie the cash line to the order it came from.
    caixa.IdFornecedor = int(v.idCliente);
    caixa.IdModulo = int(v.id);
    // Goes over the same connection as the rest of the invoice, after both checks, so a refusal
    // here leaves no cash line behind.
    core::InsereLancamentoCaixa(caixa, c);
}

}  // namespace

// Gathers an invoice from the cash window's data: total and discount come from the order part,
// surcharge, date and document from its `fatura`. The down payment is given apart because it is
// not read from `v`.
Fatura DaVista(const pagamento::VistaPedido& v, Currency entrada) {
    return {.idPedido = v.idDocumento,
            .total = v.total,
            .desconto = v.desconto,
            .acrescimo = v.fatura.acrescimo,
            .data = v.fatura.data,
            .documento = v.fatura.documento,
            .entrada = entrada};
}

// Turns the shared instalment plan into this module's Prazo and passes it to the overload below,
// which does the checking and saving.
void GravaPrazo(const Fatura& fatura, const pagamento::PrazoPedido& plano, db::Connection& c) {
    Prazo p;
    // Copies the common invoice fields into the base part of `p`. It has to come before the lines
    // below: `entrada` belongs to that part too, and the plan's down payment must replace the one
    // in `fatura`.
    static_cast<Fatura&>(p) = fatura;
    p.entrada = plano.entrada;
    p.todoDia = plano.todoDia;
    p.dias = plano.dias;
    p.carencia = plano.carencia;
    // The shared plan names its groups for receivables; for a purchase the same two fields carry
    // the payables group and subgroup.
    p.idGrupoContasPagar = plano.idGrupoContasReceber;
    p.idSubgrupoContasPagar = plano.idSubgrupoContasReceber;
    p.parcelas = plano.parcelas;
    p.forma = plano.forma;
    GravaPrazo(p, c);
}

// Checks the instalments before anything is written, then finalises the order with one payable per
// instalment. The down payment is not an instalment: it does not count in `numero_parcelas` and
// goes to the cash book.
void GravaPrazo(const Prazo& dados, db::Connection& c) {
    const finalizacao::FormaPagamento& forma = FaturamentoPedidoCompra().forma(dados.forma);
    const int n = int(dados.parcelas.size());
    if (n < 1)
        throw core::Recusa(QStringLiteral("O número de parcelas deve ser maior ou igual a 1."));
    // Rounded values in the order of `dados.parcelas`: the callback pairs the two by index, so
    // each pass of the loop must add exactly one or throw.
    std::vector<Currency> valores;
    Currency soma;
    for (const Prazo::Parcela& x : dados.parcelas) {
        if (!x.vencimento.isValid())
            throw core::Recusa(QStringLiteral("Data de vencimento inválida."));
        // Rounded before the test, so 0,004 becomes 0,00 and is refused, while 0,005 becomes 0,01
        // and passes.
        valores.push_back(centavos(x.valor));
        // A payable of nothing, or one the supplier would owe, is no instalment.
        if (valores.back() <= Currency())
            throw core::Recusa(QStringLiteral(
                "O valor de cada parcela deve ser maior que R$ 0,00, diminua o número de parcelas "
                "ou altere as parcelas."));
        // Adds the rounded values, not the typed ones, because those are what gets stored. Three
        // instalments of 33,335 count as 3 x 33,34 = 100,02, whereas rounding their sum would give
        // 100,01 and the payables would not add up to it.
        soma += valores.back();
    }
    finalizacao::Pedido p = pedido(dados, dados.forma);
    // How the due dates were planned is kept with the order in these columns; the payables below
    // take their dates from the instalments themselves and not from this plan.
    p.colunas.push_back({"nd", dados.todoDia ? QStringLiteral("T") : QStringLiteral("N")});
    p.colunas.push_back({"nro_nd", dados.dias});
    p.colunas.push_back({"carencia", dados.carencia});
    p.colunas.push_back({"numero_parcelas", n});
    // Captures by reference `dados`, `forma`, `valores`, `soma` and `n`, which live only as long
    // as this call: the callback must not be kept beyond Finaliza. The net value is known only
    // here, from `v`, so the comparison with the total cannot be made earlier. The inner `c` hides
    // the outer one.
    p.gravaPagamento = [&](const finalizacao::Documento& v, db::Connection& c) {
        // Ahead of the numbering below, so an invoice that does not add up is refused before a
        // batch number is asked for.
        entradaEConfere(dados, forma, v, soma,
                        QStringLiteral("O valor da entrada deve ser menor que o valor total com "
                                       "descontos e acréscimos."),
                        c);
        // The payables' numbering is held from here to the commit: another workstation
        // invoicing at the same time waits, then numbers after these rows.
        TDmContasPagar::NovaParcela r;
        // Asked for once: the instalments of one invoice share the batch number. The fields set
        // before the loop are common to them, and the loop overwrites the rest of `r` for each
        // row.
        r.idLote = TDmContasPagar::ProximoIdLote(c);
        r.dataEmissao = dados.data;
        r.idParte = v.idCliente;
        r.historico = forma.historico + v.documento();
        r.numeroParcelas = n;
        r.modulo = dominio::texto(forma.modulo);
        r.idModulo = v.id;
        r.idGrupo = dados.idGrupoContasPagar;
        r.idSubgrupo = dados.idSubgrupoContasPagar;
        for (int i = 0; i < n; ++i) {
            const Prazo::Parcela& x = dados.parcelas[size_t(i)];
            // Counted from 1: three instalments are numbered 1, 2 and 3, with `numeroParcelas` 3
            // in each row.
            r.numeroParcela = i + 1;
            // The rounded value that went into `soma`, not `x.valor`, so the stored payables add
            // up to what was checked against the order.
            r.valor = valores[size_t(i)];
            r.dataVencimento = x.vencimento;
            r.documento = x.documento.left(10);
            r.observacoes = x.observacoes;
            r.idTipoDocumento = x.idTipoDocumento;
            TDmContasPagar::InsereParcela(r, c);
        }
    };
    // The callback has to be in place by now, as this call takes the finished request; the
    // references it captured are still alive here.
    finalizacao::Finaliza(FaturamentoPedidoCompra(), p, c);
}

// Same path as the instalments, with issued cheques as the pieces. The list is checked in order
// and the first fault found stops the save, before any row is written.
void GravaCheques(const Cheques& dados, db::Connection& c) {
    const finalizacao::FormaPagamento& forma = FaturamentoPedidoCompra().forma(dados.forma);
    if (dados.cheques.empty())
        throw core::Recusa(QStringLiteral("Os cheques não foram preenchidos."));
    Currency soma;
    for (const Cheques::Cheque& ch : dados.cheques) {
        // The value is judged as it will be stored: 0,004 is 0,00 to the cent and counts as not
        // filled in.
        if (centavos(ch.valor) <= Currency())
            throw core::Recusa(QStringLiteral("O valor do cheque precisa ser preenchido."));
        // Zero or a negative id stands for no account chosen; a cheque is issued from an account,
        // so it cannot be saved without one.
        if (ch.idConta <= 0)
            throw core::Recusa(QStringLiteral(
                "A conta precisa ser escolhida, escolha a conta do cheque emitido."));
        if (!ch.bomPara.isValid())
            throw core::Recusa(
                QStringLiteral("A data \"Bom Para\" do cheque precisa ser preenchida."));
        // The same rounding is applied again when the cheque is inserted, so the sum checked
        // equals the sum stored.
        soma += centavos(ch.valor);
    }
    finalizacao::Pedido p = pedido(dados, dados.forma);
    // Runs within Finaliza, while the captured `dados`, `forma` and `soma` still exist. Cheques of
    // 50,00 and 30,00 with 20,00 down settle a net value of 100,00; the same cheques without a
    // down payment are refused.
    p.gravaPagamento = [&](const finalizacao::Documento& v, db::Connection& c) {
        // Cheques and down payment must add up to the total: a down payment of the whole total
        // leaves no room for a cheque of any value.
        entradaEConfere(dados, forma, v, soma,
                        QStringLiteral("O valor da entrada deve ser menor que o valor total do "
                                       "pedido com acréscimos e descontos, corrija o valor da "
                                       "entrada."),
                        c);
        // One issued cheque per entry, all with the invoice's document number and, through module
        // and id, tied to the order. Document and cheque numbers keep at most ten characters.
        for (const Cheques::Cheque& ch : dados.cheques)
            TDmChequesEmitidos::InsereAberto({.data = v.data,
                                              .bomPara = ch.bomPara,
                                              .idFornecedor = v.idCliente,
                                              .idConta = ch.idConta,
                                              .valor = centavos(ch.valor),
                                              .documento = dados.documento.left(10),
                                              .numero = ch.numero.left(10),
                                              .observacoes = ch.observacoes,
                                              .modulo = dominio::texto(forma.modulo),
                                              .idModulo = v.id},
                                             c);
    };
    // The shared code takes over with the purchase order's type, whose texts word its refusals;
    // the cheques are inserted by the callback set above.
    finalizacao::Finaliza(FaturamentoPedidoCompra(), p, c);
}

}  // namespace compras
