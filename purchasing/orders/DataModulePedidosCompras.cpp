/*
 * Reads purchase orders and changes their situation: it supplies the queries and data sets behind
 * the order and item lists, totals the products, and receives, cancels or deletes an order. An
 * order is open ('A'), received ('R') or cancelled ('C'), and counts as invoiced once
 * forma_pagamento is filled, which receiving requires. The operations that write take the stock
 * marker, lock the order's row, test what they read and then work on the caller's connection. They
 * neither commit nor roll back: a refusal is thrown, and undoing the partial work is left to the
 * caller.
 */
#include "purchasing/orders/DataModulePedidosCompras.h"

#include <algorithm>

#include "core/Dominio.h"
#include "core/Frases.h"
#include "core/LimiteValor.h"
#include "core/Numeracao.h"
#include "core/Recusa.h"
#include "core/ambiente/Decimais.h"
#include "documents/Pagamentos.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "purchasing/invoicing/FaturamentoPedidoCompra.h"
#include "stock/DataModuleMovEstoque.h"
#include "stock/ErroEstoque.h"

using db::Currency;
using db::Rounding;
using T = db::Value::Type;

namespace {

// Quantity x unit value, both of four decimals, to cents.
Currency centavos(Currency quantidade, Currency unitario, Rounding r) {
    // Needs 128 bits: 1.000.000 times 1.000.000 is 10^10 times 10^10 once scaled, and 10^20 does
    // not fit in 64 bits.
    const __int128 produto = __int128(quantidade.scaled()) * unitario.scaled();
    // Ten-thousandths squared down to cents, then back to ten-thousandths.
    const qint64 c = db::divRound(produto, __int128(Currency::Scale) * 100, r);
    // For 1,5 x 2,35 the scaled product 15.000 x 23.500 is 352,5 cents: half away from zero gives
    // 3,53 and half-even 3,52, so the rounding mode passed in matters on exact ties.
    return Currency::fromScaled(c * 100);
}

// Quantity x unit value kept at four decimals: the stock entry's value.
Currency produto(Currency quantidade, Currency unitario) {
    // Dividing by the scale once leaves ten-thousandths: 1,5 x 2,35 stays 3,5250 here, where
    // centavos must round it to a cent.
    const __int128 p = __int128(quantidade.scaled()) * unitario.scaled();
    return Currency::fromScaled(
        db::divRound(p, __int128(Currency::Scale), Rounding::HalfAwayFromZero));
}

// What receiving and cancelling need to know of an order. existe stays false when there is no row,
// an empty forma means not invoiced, and idFornecedor 0 means no supplier.
struct Cabecalho {
    bool existe = false;
    QString situacao, forma;
    qint64 idFornecedor = 0;
    Currency entrada;
};

// The order's row held for the caller's transaction: another workstation's receipt, invoice,
// cancellation or item waits for it and then reads what this one wrote.
Cabecalho leTravado(qint64 id, db::Connection& c) {
    // Runs on the caller's connection so that the lock belongs to the transaction that goes on to
    // write; what is tested on the result then holds until that transaction ends.
    db::Query q(QStringLiteral("SELECT situacao, forma_pagamento, id_fornecedor, entrada FROM "
                               "pedidos_compras WHERE id_pedido_compra = :id_pedido_compra "
                               "WITH LOCK"),
                c);
    q.bind(QStringLiteral("id_pedido_compra"), id);
    q.exec();
    Cabecalho h;
    // Trimmed because blank padding would break the comparisons with single letters, and a blank
    // payment form would not count as empty.
    if (q.next())
        h = {true, q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
             q.value(2).isNull() ? 0 : q.value(2).toInt(), q.value(3).toCurrency()};
    q.close();
    return h;
}

// Collects the first column of a query whose parameter is named :id. The whole list is read and
// the query closed before the caller starts changing rows.
std::vector<qint64> chaves(const QString& sql, qint64 id, db::Connection& c) {
    db::Query q(sql, c);
    q.bind(QStringLiteral("id"), id);
    q.exec();
    std::vector<qint64> r;
    while (q.next()) r.push_back(q.value(0).toInt());
    q.close();
    return r;
}

// Limited to 0 to 4 because Currency carries four decimals. The listing's SQL applies the same
// limits to the same setting, and the two must stay equal for their totals to agree.
int casasCusto() {
    return std::clamp(AmbDecimais().AMB_CasasDecimais_ProdutoPrecoCusto, 0, 4);
}

}  // namespace

// Ends after the joins with a trailing space and no WHERE, so a caller can append its own
// condition, as the constructor does.
const QString& TDmPedidosCompras::SelectPedidosCompras() {
    // Built once, so the payment form names are fixed at the first call. The number of decimals is
    // not: it is a subquery, read whenever the statement runs.
    static const QString s =
        QStringLiteral(
            "SELECT p.id_pedido_compra, p.codigo, p.data, p.id_fornecedor, p.prazo_entrega, "
            "p.situacao, p.documento, p.forma_pagamento, p.numero_parcelas, ") +
        // Stored at the invoice; until then the order is worth its products, each unit value to
        // the cost prices' decimals and each product to cents, as the invoice starts from (none
        // past the largest value, read as the form reads it).
        core::TotalAceitoSql(
            QStringLiteral("CASE WHEN p.forma_pagamento IS NULL THEN (SELECT ") +
            core::SomaProdutosSql(
                QStringLiteral("i.quantidade"),
                QStringLiteral("ROUND(i.valor_unitario, COALESCE((SELECT FIRST 1 "
                               "MINVALUE(MAXVALUE(produto_preco_custo, 0), 4) FROM "
                               "configuracoes_casas_decimais), 0))"),
                2) +
            QStringLiteral(" FROM itens_pedidos_compras i WHERE i.id_pedido_compra = "
                           "p.id_pedido_compra) ELSE COALESCE(p.valor_total, 0) END")) +
        QStringLiteral(
            " AS valor_total, "
            "p.desc_rp, p.desconto, p.data_entrega, p.nd, p.nro_nd, p.carencia, p.entrada, "
            "p.data_faturamento, p.acre_rp, p.acrescimo, CASE p.situacao WHEN 'A' THEN "
            "'Em Aberto' WHEN 'R' THEN 'Recebido ' WHEN 'C' THEN 'Cancelado' END AS "
            "situacao_extenso, COALESCE(") +
        FaturamentoPedidoCompra().casoExtenso(QStringLiteral("p.forma_pagamento")) +
        QStringLiteral(
            ", '') AS forma_pagamento_extenso, f.codigo AS codigo_fornecedor, f.razao FROM "
            "pedidos_compras p LEFT OUTER JOIN fornecedores f ON (p.id_fornecedor = "
            "f.id_fornecedor) ");
    return s;
}

const documento::Definicao& TDmPedidosCompras::Documento() {
    // Describes the order's tables, limits and texts to the shared document code. casasValorDe
    // holds the function and not its result, so this object, built once, does not freeze the
    // configured decimals. colunaFaturado names the same column that RecebePedidoCompra tests to
    // know whether the order is invoiced.
    static const documento::Definicao d{
        .tabela = "pedidos_compras",
        .chave = "id_pedido_compra",
        .tabelaLinhas = "itens_pedidos_compras",
        .chaveLinha = "id_item_pedido_compra",
        .contadorLinhas = {},
        .moduloEstoque = QStringLiteral("PCF"),
        .naoAbertoLinha = QStringLiteral(
            "O pedido de compra não está em aberto, não é possível incluir um novo produto em um "
            "pedido de compra que não está em aberto."),
        .naoAbertoExclusao =
            QStringLiteral("O pedido de compra não pode ser alterado, ele não está aberto."),
        .naoIncluido = {},
        .rotulos = {{"mov_estoque", QStringLiteral("PCF"), true}},
        .rotulosPagamento =
            [] {
                // Kept inside a function so that the payment forms are asked for when the labels
                // are wanted, not while this static object is being built. The tables are those of
                // the paying side: payables and issued cheques.
                return finalizacao::RotulosPagamento(FaturamentoPedidoCompra(), "contas_pagar",
                                                     "cheques_emitidos");
            },
        .tipoLinha = documento::TipoLinha::SemEstoque,
        .junta = false,
        .casasQuantidade = 3,
        .casasValor = 4,
        .casasValorDe = casasCusto,
        .colunaCusto = std::nullopt,
        .colunaComissao = std::nullopt,
        .itemInativo = QStringLiteral(
            "Produto inativo, um produto inativo não pode ser incluído em um pedido de compra."),
        .colunaFaturado = core::NomeSql("forma_pagamento"),
        .mudamFaturado = {"documento", "data_entrega", "observacoes"},
        .faturadoLinha = QStringLiteral(
            "O pedido de compra já foi faturado, não é possível incluir, alterar ou excluir "
            "produtos de um pedido de compra faturado."),
    };
    return d;
}

// Prepares both data sets, owned by this object, with their keys, captions and calculated column;
// no query is opened here.
TDmPedidosCompras::TDmPedidosCompras(QObject* parent)
    : QObject(parent),
      CdsPedidosCompras(new db::DataSet(this)),
      CDSItensPedidosCompras(new db::DataSet(this)) {
    db::DataSet& p = *CdsPedidosCompras;
    p.setKeyFields({QStringLiteral("ID_PEDIDO_COMPRA")});
    p.setLabels({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                 {QStringLiteral("DATA"), QStringLiteral("D.Emissão")},
                 {QStringLiteral("PRAZO_ENTREGA"), QStringLiteral("Prazo Entrega")},
                 {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento")},
                 {QStringLiteral("VALOR_TOTAL"), QStringLiteral("Valor Total")},
                 {QStringLiteral("DATA_ENTREGA"), QStringLiteral("Data Entrega")},
                 {QStringLiteral("DATA_FATURAMENTO"), QStringLiteral("Data Faturamento")},
                 {QStringLiteral("SITUACAO_EXTENSO"), QStringLiteral("Situação")},
                 {QStringLiteral("FORMA_PAGAMENTO_EXTENSO"), QStringLiteral("F.Pagamento")},
                 {QStringLiteral("CODIGO_FORNECEDOR"), QStringLiteral("Cód.Fornecedor")},
                 {QStringLiteral("RAZAO"), QStringLiteral("Razão Social/Nome do Fornecedor")}});
    p.def(QStringLiteral("VALOR_TOTAL")).currency = true;
    // Opened as it stands, this gives the columns and no rows, since no positive key equals -1.
    p.setCommandText(SelectPedidosCompras() + QStringLiteral("WHERE p.id_pedido_compra = -1"));
    // A sort order chosen on an earlier result does not carry over to the next opening.
    p.setBeforeOpen([](db::DataSet& ds) { ds.setIndex(db::DataSet::DefaultOrder); });

    db::DataSet& i = *CDSItensPedidosCompras;
    i.setKeyFields({QStringLiteral("ID_ITEM_PEDIDO_COMPRA")});
    // The outer join keeps an item whose product row is gone, with blank product columns, and
    // ordering by key makes the sequence of lines repeatable.
    i.setCommandText(QStringLiteral(
        "SELECT i.id_item_pedido_compra, i.id_pedido_compra, i.quantidade, i.valor_unitario, "
        "i.id_produto, p.codigo, p.descricao, p.unidade FROM itens_pedidos_compras i LEFT OUTER "
        "JOIN produtos p ON (i.id_produto = p.id_produto) WHERE i.id_pedido_compra = "
        ":id_pedido_compra ORDER BY i.id_item_pedido_compra"));
    i.setLabels({{QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade")},
                 {QStringLiteral("VALOR_UNITARIO"), QStringLiteral("Valor Unitário")},
                 {QStringLiteral("CODIGO"), QStringLiteral("Cód.Produto")},
                 {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição do Produto")},
                 {QStringLiteral("UNIDADE"), QStringLiteral("Unidade")}});
    i.def(QStringLiteral("CODIGO")).alignment = int(Qt::AlignRight | Qt::AlignVCenter);
    // Worked out from the row's own fields because the query does not return a line total.
    i.addCalculated(QStringLiteral("VALOR_TOTAL"), T::Currency, QStringLiteral("Valor Total"),
                    [](const db::RowRef& r) -> db::Value {
                        // A line still missing its quantity or unit value shows an empty total,
                        // not zero.
                        if (r[QStringLiteral("QUANTIDADE")].isNull() ||
                            r[QStringLiteral("VALOR_UNITARIO")].isNull())
                            return {};
                        const Currency q = r[QStringLiteral("QUANTIDADE")].toCurrency();
                        const Currency v = r[QStringLiteral("VALOR_UNITARIO")].toCurrency();
                        // Beyond the largest value: empty, read as the lines grid marks it.
                        if (!core::ProdutoAceito(q, v, Rounding::HalfEven)) return {};
                        // Uses the half-even rounding that the limit was just tested with, so the
                        // value accepted and the value shown are the same.
                        return ValorTotalLinha(q, v);
                    })
        .currency = true;
    // The formats are taken at each opening and not in the constructor, so a changed decimals
    // setting shows at the next one.
    i.setBeforeOpen([](db::DataSet& ds) {
        ds.def(QStringLiteral("QUANTIDADE")).displayFormat =
            AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat;
        ds.def(QStringLiteral("VALOR_UNITARIO")).displayFormat =
            AmbDecimais().AMB_ProdutoPrecoCustoDisplayFormat;
    });
}

// One instance, created at the first call and kept until the program ends; its data sets are
// therefore shared by all who call this.
TDmPedidosCompras& DmPedidosCompras() {
    static auto* dm = new TDmPedidosCompras;
    return *dm;
}

// Reads on the caller's connection, so changes made earlier in the same transaction are seen.
QString TDmPedidosCompras::RetornaSituacao(qint64 IdPedidoCompra, db::Connection& c) {
    return documento::Situacao(Documento(), IdPedidoCompra, c);
}

// Adds the items one by one, with each line rounded to cents before it is summed. This has to
// follow the same steps as the total in SelectPedidosCompras, which shows it for orders not yet
// invoiced. An order without items gives zero.
Currency TDmPedidosCompras::ValorTotalProdutos(qint64 IdPedidoCompra, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT quantidade, valor_unitario FROM itens_pedidos_compras "
                               "WHERE id_pedido_compra = :id_pedido_compra"),
                c);
    q.bind(QStringLiteral("id_pedido_compra"), IdPedidoCompra);
    q.exec();
    // Read once before the loop, so that all lines are rounded to the same number of decimals.
    const int casas = casasCusto();
    Currency total;
    while (q.next()) {
        // Rounding the unit value first changes the result: with 2 decimals, 1,2350 becomes 1,24
        // and 3 units cost 3,72, whereas 3 x 1,2350 rounded at the end would be 3,71.
        const Currency unitario =
            q.value(1).toCurrency().rounded(casas, Rounding::HalfAwayFromZero);
        total += centavos(q.value(0).toCurrency(), unitario, Rounding::HalfAwayFromZero);
    }
    return total;
}

// Takes the unit value as given and rounds half-even, unlike ValorTotalProdutos, which rounds the
// unit value first and then half away from zero. On an exact tie they differ by a cent, so one
// cannot stand in for the other.
Currency TDmPedidosCompras::ValorTotalLinha(Currency quantidade, Currency valorUnitario) {
    return centavos(quantidade, valorUnitario, Rounding::HalfEven);
}

// The text is the one CancelarExcluir stores when it cancels; a deleted order leaves no row to
// read it from.
QString TDmPedidosCompras::RetornaMotivoCancelamento(qint64 IdPedidoCompra) {
    db::Query q(
        QStringLiteral("SELECT motivo_cancelamento FROM pedidos_compras WHERE "
                       "id_pedido_compra = :id_pedido_compra"));
    q.bind(QStringLiteral("id_pedido_compra"), IdPedidoCompra);
    return q.scalar().toString();
}

// Tests the order and its supplier before any stock moves, makes one stock entry for each item and
// marks the order received last. A refusal halfway leaves the earlier entries pending in the
// caller's transaction, which must then be rolled back.
void TDmPedidosCompras::RecebePedidoCompra(qint64 IdPedidoCompra, const QDate& DataEntrega,
                                           const QString& Documento, db::Connection& c) {
    // Every stock writer takes this marker before the rows it moves.
    numeracao::Trava(numeracao::Marcador::MovEstoque, c);
    // Locked after the stock marker, in the same sequence as CancelarExcluir: with opposite
    // sequences two workstations could each hold what the other waits for.
    const Cabecalho h = leTravado(IdPedidoCompra, c);
    if (!h.existe)
        throw core::Recusa(
            QStringLiteral("Não foi possível encontrar o pedido de compra de fornecedores."));
    // Tested under the lock, so of two simultaneous receipts the second finds 'R' and the goods do
    // not enter stock twice.
    if (h.situacao != QLatin1String("A"))
        throw core::Recusa(QStringLiteral("O pedido está cancelado ou já foi recebido."));
    // An empty payment form is what marks an order as not invoiced.
    if (h.forma.isEmpty())
        throw core::Recusa(
            QStringLiteral("O pedido não foi faturado, para receber um pedido é "
                           "necessário que ele esteja faturado."));
    // An order without a supplier skips this check and can still be received.
    if (h.idFornecedor > 0) {
        db::Query f(QStringLiteral("SELECT ativo_inativo_bloqueado FROM fornecedores WHERE "
                                   "id_fornecedor = :id_fornecedor"),
                    c);
        f.bind(QStringLiteral("id_fornecedor"), h.idFornecedor);
        // Just the letter 'A' passes; a blank or any other state is refused.
        if (f.scalar().toString().trimmed() != QLatin1String("A"))
            throw core::Recusa(QStringLiteral(
                "O fornecedor está inativo ou bloqueado,  não é possível fazer um recebimento de "
                "um pedido de compra de um fornecedor bloqueado ou inativo."));
    }
    struct Item {
        qint64 id, idProduto;
        Currency quantidade, unitario;
    };
    // The items are copied out first, and the block ends the query before the stock entries begin
    // to write on the same connection.
    std::vector<Item> itens;
    {
        db::Query q(QStringLiteral("SELECT id_item_pedido_compra, id_produto, quantidade, "
                                   "valor_unitario FROM itens_pedidos_compras WHERE "
                                   "id_pedido_compra = :id ORDER BY id_item_pedido_compra"),
                    c);
        q.bind(QStringLiteral("id"), IdPedidoCompra);
        q.exec();
        while (q.next())
            itens.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toCurrency(),
                             q.value(3).toCurrency()});
    }
    for (const Item& i : itens) {
        try {
            // The movement is tied to the item's key, not the order's. CancelarExcluir looks
            // movements up by this same module and item key, so changing either here would keep a
            // cancellation from finding them. The value keeps four decimals: 3 x 1,2345 enters as
            // 3,7035.
            TDmMovEstoque::MovimentaEstoque({.idMovEstoque = TDmMovEstoque::ProximoIdMovEstoque(c),
                                             .idProduto = i.idProduto,
                                             .documento = Documento,
                                             .oper = dominio::OperacaoEstoque::Entrada,
                                             .quantidade = i.quantidade,
                                             .data = QDateTime(DataEntrega, QTime(0, 0)),
                                             .idFornecedor = h.idFornecedor,
                                             .valor = produto(i.quantidade, i.unitario),
                                             .modulo = dominio::Modulo::PedidoCompra,
                                             .idModulo = i.id},
                                            c);
        } catch (const ErroEstoque& e) {
            // Turns the stock error into the kind of refusal used by the checks above while
            // keeping its reason in the message. The loop ends at the first item that fails.
            throw core::Recusa(core::Frases(
                {QStringLiteral("Não foi possível fazer a entrada do produto no estoque. "),
                 e.texto()}));
        }
    }
    // Written after the stock entries, and replaces the order's document number with the one given
    // at the receipt.
    db::Query::execute(QStringLiteral("UPDATE pedidos_compras SET situacao = 'R', documento = "
                                      ":documento, data_entrega = :data_entrega WHERE "
                                      "id_pedido_compra = :id_pedido_compra"),
                       {{QStringLiteral("documento"), Documento},
                        {QStringLiteral("data_entrega"), DataEntrega},
                        {QStringLiteral("id_pedido_compra"), IdPedidoCompra}},
                       c);
}

// Both operations undo the payment and then the stock; after that Cancelar keeps the order with
// its reason while Excluir removes it with its items.
void TDmPedidosCompras::CancelarExcluir(qint64 IdPedidoCompra, const QString& Operacao,
                                        const QString& Motivo, db::Connection& c,
                                        const std::function<void()>& passo) {
    // The operation is matched by its exact text. Another word is a programming error, not a
    // refusal for the user, and is thrown before anything is locked.
    const bool cancelar = Operacao == QLatin1String("Cancelar");
    if (!cancelar && Operacao != QLatin1String("Excluir"))
        throw std::invalid_argument("CancelarExcluir: operação desconhecida");
    // An empty std::function throws when called, hence the test. Progress is reported after the
    // payment and after each item's stock: an invoiced and received order with 3 items reports 4
    // times, an open one not invoiced reports none.
    auto feito = [&] {
        if (passo) passo();
    };
    // Taken even for an order that was not received, since its situation is not known until the
    // row is locked, and the marker must come before that lock.
    numeracao::Trava(numeracao::Marcador::MovEstoque, c);
    const Cabecalho h = leTravado(IdPedidoCompra, c);
    if (!h.existe)
        throw core::Recusa(QStringLiteral("Não foi possível encontrar o pedido de compra."));
    // Cancelling twice is refused, but deleting a cancelled order is allowed, so the steps below
    // must cope with one whose effects are already undone.
    if (h.situacao == QLatin1String("C") && cancelar)
        throw core::Recusa(QStringLiteral("Pedido de compra já cancelado"));
    using M = dominio::Modulo;
    // A cancelled order's cash rows went with its cancellation.
    if (const finalizacao::FormaPagamento* forma = FaturamentoPedidoCompra().porLetra(h.forma)) {
        // The two flags are opposites: a received order gives cancelado false and finalizado true,
        // a cancelled one now being deleted gives the reverse. Desfaz needs the difference so as
        // not to treat the earlier undoing as still to be done.
        const bool cancelado = h.situacao == QLatin1String("C");
        pagamento::Desfaz(*forma,
                          {.idDocumento = IdPedidoCompra,
                           .operacao = Operacao,
                           .cancelado = cancelado,
                           .finalizado = !cancelado,
                           .entrada = h.entrada,
                           .fornecedor = true},
                          c);
        feito();
    }
    // A received order that was later cancelled now has 'C', and its stock was taken back then, so
    // deleting it does not take the goods out a second time.
    if (h.situacao == QLatin1String("R"))
        for (qint64 item : chaves(QStringLiteral("SELECT id_item_pedido_compra FROM "
                                                 "itens_pedidos_compras WHERE id_pedido_compra = "
                                                 ":id ORDER BY id_item_pedido_compra"),
                                  IdPedidoCompra, c)) {
            // Looks for the movement under the module and item key that RecebePedidoCompra stored.
            // A false result stops the whole operation, leaving the steps already done to the
            // caller's rollback.
            if (!TDmMovEstoque::ExcluirMovimentacaoEstoque(dominio::texto(M::PedidoCompra), item,
                                                           c))
                throw core::Recusa(
                    QStringLiteral("Não foi possível excluir a movimentação de estoque"));
            feito();
        }
    // One parameter pair serves the update and both deletions, which all use this name.
    const auto id = std::pair{QStringLiteral("id_pedido_compra"), db::Value(IdPedidoCompra)};
    if (cancelar) {
        // Items and forma_pagamento are kept: the payment form is how a later Excluir still finds
        // which payment records to deal with.
        db::Query::execute(QStringLiteral("UPDATE pedidos_compras SET situacao = 'C', "
                                          "motivo_cancelamento = :motivo_cancelamento WHERE "
                                          "id_pedido_compra = :id_pedido_compra"),
                           {{QStringLiteral("motivo_cancelamento"), Motivo}, id}, c);
        return;
    }
    // Items go before the order they refer to; the other way round they would be left pointing to
    // a missing order, or a foreign key would refuse the deletion.
    db::Query::execute(QStringLiteral("DELETE FROM itens_pedidos_compras WHERE id_pedido_compra "
                                      "= :id_pedido_compra"),
                       {id}, c);
    db::Query::execute(
        QStringLiteral("DELETE FROM pedidos_compras WHERE id_pedido_compra = :id_pedido_compra"),
        {id}, c);
}
