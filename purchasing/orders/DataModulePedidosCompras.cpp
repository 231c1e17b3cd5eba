#include "purchasing/orders/DataModulePedidosCompras.h"

#include <algorithm>

#include "core/Ambiente.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

using db::Currency;
using db::Rounding;
using T = db::Value::Type;

namespace {

// Quantity x unit value, both of four decimals, to cents.
Currency centavos(Currency quantidade, Currency unitario, Rounding r) {
    const __int128 produto = __int128(quantidade.scaled()) * unitario.scaled();
    // Ten-thousandths squared down to cents, then back to ten-thousandths.
    const qint64 c = db::divRound(produto, __int128(Currency::Scale) * 100, r);
    return Currency::fromScaled(c * 100);
}

int casasCusto() {
    return std::clamp(AMB().AMB_CasasDecimais_ProdutoPrecoCusto, 0, 4);
}

}  // namespace

const QString& TDmPedidosCompras::SelectPedidosCompras() {
    static const QString s = QStringLiteral(
        "SELECT p.id_pedido_compra, p.codigo, p.data, p.id_fornecedor, p.prazo_entrega, "
        "p.situacao, p.documento, p.forma_pagamento, p.numero_parcelas, p.valor_total, "
        "p.desc_rp, p.desconto, p.data_entrega, p.nd, p.nro_nd, p.carencia, p.entrada, "
        "p.data_faturamento, p.acre_rp, p.acrescimo, CASE p.situacao WHEN 'A' THEN 'Em Aberto' "
        "WHEN 'R' THEN 'Recebido ' WHEN 'C' THEN 'Cancelado' END AS situacao_extenso, "
        "CASE p.forma_pagamento WHEN 'V' THEN 'A Vista    ' WHEN 'P' THEN 'A Prazo    ' WHEN "
        "'C' THEN 'Cheque     ' WHEN 'T' THEN 'Pix/Transf.' ELSE '' END AS "
        "forma_pagamento_extenso, f.codigo AS codigo_fornecedor, f.razao FROM pedidos_compras p "
        "LEFT OUTER JOIN fornecedores f ON (p.id_fornecedor = f.id_fornecedor) ");
    return s;
}

const documento::Definicao& TDmPedidosCompras::Documento() {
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
        .rotulos = {{"mov_estoque", QStringLiteral("PCF"), true},
                    {"cheques_emitidos", QStringLiteral("PCFCH"), false},
                    {"contas_pagar", QStringLiteral("PCFPR"), false}},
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
    p.setCommandText(SelectPedidosCompras() + QStringLiteral("WHERE p.id_pedido_compra = -1"));
    p.setBeforeOpen([](db::DataSet& ds) { ds.setIndex(db::DataSet::DefaultOrder); });

    db::DataSet& i = *CDSItensPedidosCompras;
    i.setKeyFields({QStringLiteral("ID_ITEM_PEDIDO_COMPRA")});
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
    i.addCalculated(QStringLiteral("VALOR_TOTAL"), T::Currency, QStringLiteral("Valor Total"),
                    [](const db::RowRef& r) -> db::Value {
                        if (r[QStringLiteral("QUANTIDADE")].isNull() ||
                            r[QStringLiteral("VALOR_UNITARIO")].isNull())
                            return {};
                        return ValorTotalLinha(r[QStringLiteral("QUANTIDADE")].toCurrency(),
                                               r[QStringLiteral("VALOR_UNITARIO")].toCurrency());
                    })
        .currency = true;
    i.setBeforeOpen([](db::DataSet& ds) {
        ds.def(QStringLiteral("QUANTIDADE")).displayFormat =
            AMB().AMB_ProdutoQuantidadeDisplayFormat;
        ds.def(QStringLiteral("VALOR_UNITARIO")).displayFormat =
            AMB().AMB_ProdutoPrecoCustoDisplayFormat;
    });
}

TDmPedidosCompras& DmPedidosCompras() {
    static auto* dm = new TDmPedidosCompras;
    return *dm;
}

QString TDmPedidosCompras::RetornaSituacao(qint64 IdPedidoCompra, db::Connection& c) {
    return documento::Situacao(Documento(), IdPedidoCompra, c);
}

Currency TDmPedidosCompras::ValorTotalProdutos(qint64 IdPedidoCompra, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT quantidade, valor_unitario FROM itens_pedidos_compras "
                               "WHERE id_pedido_compra = :id_pedido_compra"),
                c);
    q.bind(QStringLiteral("id_pedido_compra"), IdPedidoCompra);
    q.exec();
    const int casas = casasCusto();
    Currency total;
    while (q.next()) {
        const Currency unitario =
            q.value(1).toCurrency().rounded(casas, Rounding::HalfAwayFromZero);
        total += centavos(q.value(0).toCurrency(), unitario, Rounding::HalfAwayFromZero);
    }
    return total;
}

Currency TDmPedidosCompras::ValorTotalLinha(Currency quantidade, Currency valorUnitario) {
    return centavos(quantidade, valorUnitario, Rounding::HalfEven);
}

QString TDmPedidosCompras::RetornaMotivoCancelamento(qint64 IdPedidoCompra) {
    db::Query q(
        QStringLiteral("SELECT motivo_cancelamento FROM pedidos_compras WHERE "
                       "id_pedido_compra = :id_pedido_compra"));
    q.bind(QStringLiteral("id_pedido_compra"), IdPedidoCompra);
    return q.scalar().toString();
}
