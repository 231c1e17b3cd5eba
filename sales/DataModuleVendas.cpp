/*
 * Provides the queries, the data sets and the document definition on which the sales screens and
 * writers rest. Two variants of one SELECT come from selectVendas: one gives the stored total with
 * the items' sum beside it, the other a single total chosen by the sale's status. Documento()
 * tells the shared documento functions which tables, counter, stock module and messages belong to
 * a sale, and the quotes' conversion writes its items through it. The remaining methods are short
 * reads by the sale's key.
 */
#include "sales/DataModuleVendas.h"

#include "core/LimiteValor.h"
#include "documents/Linhas.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "sales/FinalizaVenda.h"

using db::Currency;

namespace {

// Only a fragment: it must stand in a SELECT whose itens_vendas has the alias i.
QString somaItens() {
    return core::SomaProdutosSql(QStringLiteral("i.quantidade"),
                                 QStringLiteral("i.valor_unitario"));
}

// The payment form's text comes from the sale's table of payment forms.
QString selectVendas(const QString& valorTotal, const QString& totalProdutos) {
    // Both arguments are pasted in as SQL. valorTotal must yield a column named valor_total, and
    // totalProdutos follows the last column directly, so it is either empty or starts with its own
    // comma.
    return QStringLiteral("SELECT v.id_venda, v.codigo, v.data,") + valorTotal +
           QStringLiteral(
               ", v.id_cliente, v.id_vendedor, "
               "CASE v.situacao WHEN 'F' THEN 'Finalizada' WHEN 'A' THEN 'Em Aberto' WHEN 'C' "
               "THEN 'Cancelada' END AS situacaoextenso, ") +
           FinalizacaoVenda().casoExtenso(QStringLiteral("v.forma_pagamento")) +
           QStringLiteral(
               " AS forma_pagamento_extenso, v.forma_pagamento, v.situacao, v.descrp, "
               "v.desconto, v.entrada, v.juros, v.nro_todo_dia, v.dias, v.carencia, "
               "v.numero_parcelas, v.id_cartao, v.hora, c.codigo AS codcli, c.nome, "
               "vendedores.codigo as codigo_vendedor, vendedores.nome as nome_vendedor") +
           totalProdutos +
           QStringLiteral(
               " FROM vendas v LEFT OUTER JOIN "
               "clientes c ON (v.id_cliente = c.id_cliente)LEFT OUTER JOIN vendedores "
               "ON (v.id_vendedor = vendedores.id_vendedor) ");
}

// Binds the key under the fixed name id_venda, so the SQL passed in must use :id_venda.
db::Value scalar(const QString& sql, qint64 id) {
    db::Query q(sql);
    q.bind(QStringLiteral("id_venda"), id);
    return q.scalar();
}

}  // namespace

const QString& TDmVendas::SelectVendas() {
    static const QString s = selectVendas(
        QStringLiteral("v.valor_total"),
        QStringLiteral(",(SELECT ") + somaItens() +
            QStringLiteral(
                " FROM itens_vendas i WHERE i.id_venda = v.id_venda) AS total_produtos"));
    return s;
}

// An open sale is valued by its items, and so is a cancelled one whose stored total is null or
// zero; the others show the stored total. An open sale with items of 2 x 10.00 and 1 x 5.00 shows
// 25.00, while a finished one stored as 22.50 shows 22.50 whatever its items add up to. The
// expression carries no column name and relies on the alias v for vendas.
const QString& TDmVendas::ValorTotalLista() {
    static const QString s =
        QStringLiteral("CAST(") +
        core::TotalAceitoSql(
            QStringLiteral("CASE WHEN v.situacao = 'A' OR (v.situacao = 'C' AND "
                           "COALESCE(v.valor_total, 0) = 0) THEN (SELECT ") +
            somaItens() +
            QStringLiteral(" FROM itens_vendas i WHERE i.id_venda = v.id_venda) ELSE "
                           "COALESCE(v.valor_total, 0) END")) +
        QStringLiteral(" AS DECIMAL(18,4))");
    return s;
}

// Passes no second sum, so the items are not added up again for a total_produtos column.
const QString& TDmVendas::SelectListaVendas() {
    // The items' sum is VALOR_TOTAL itself here, only where it is shown.
    static const QString s =
        selectVendas(ValorTotalLista() + QStringLiteral(" AS valor_total"), QString());
    return s;
}

// Names a line counter and a stock module, which the quotes' definition does not: writing a sale's
// item also moves stock. Its price column is left at the structure's default.
const documento::Definicao& TDmVendas::Documento() {
    static const documento::Definicao d{
        .tabela = "vendas",
        .chave = "id_venda",
        .tabelaLinhas = "itens_vendas",
        .chaveLinha = "id_item_venda",
        .contadorLinhas = QStringLiteral("ID_ITEM_VENDA"),
        .moduloEstoque = QStringLiteral("VENDA"),
        .naoAbertoLinha = QStringLiteral(
            "A venda não está em aberto, não é possível incluir um novo produto em uma venda "
            "que não está em aberto."),
        .naoAbertoExclusao =
            QStringLiteral("Não é possível excluir o item da venda, a venda não está em aberto."),
        .naoIncluido = QStringLiteral("foi incluído na venda pois possui apenas "),
        .rotulos = {{"mov_estoque", QStringLiteral("VENDA"), true}},
        .rotulosPagamento =
            [] {
                // Kept as a function, so FinalizacaoVenda() is consulted when the labels are asked
                // for and not while this definition is being built.
                return finalizacao::RotulosPagamento(FinalizacaoVenda(), "contas_receber",
                                                     "cheques_recebidos");
            },
    };
    return d;
}

TDmVendas::TDmVendas(QObject* parent)
    : QObject(parent), CdsVendas(new db::DataSet(this)), CDSItensVendas(new db::DataSet(this)) {
    db::DataSet& v = *CdsVendas;
    v.setKeyFields({QStringLiteral("ID_VENDA")});
    v.setLabels({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                 {QStringLiteral("FORMA_PAGAMENTO_EXTENSO"), QStringLiteral("F.Pagamento")},
                 {QStringLiteral("DATA"), QStringLiteral("Data")},
                 {QStringLiteral("CODCLI"), QStringLiteral("Cód.Cli.")},
                 {QStringLiteral("NOME"), QStringLiteral("Nome/R.Social do Cliente")},
                 {QStringLiteral("VALOR_TOTAL"), QStringLiteral("Valor Total")},
                 {QStringLiteral("SITUACAOEXTENSO"), QStringLiteral("Situação")}});
    v.def(QStringLiteral("VALOR_TOTAL")).currency = true;
    v.setCommandText(SelectVendas());
    v.setBeforeOpen([](db::DataSet& ds) { ds.setIndex(db::DataSet::DefaultOrder); });

    // The quotes' lines go through the same preparation, which is why their SELECT renames valor
    // to valor_unitario.
    TDmVendas::PreparaItens(*CDSItensVendas, QStringLiteral("ID_ITEM_VENDA"),
                            QStringLiteral("SELECT i.id_item_venda, i.id_venda, i.quantidade, "
                                           "i.valor_unitario, i.id_produto, p.codigo, "
                                           "p.descricao, p.unidade FROM itens_vendas i LEFT "
                                           "OUTER JOIN produtos p ON (i.id_produto = "
                                           "p.id_produto) WHERE i.id_venda = :id_venda ORDER BY "
                                           "i.id_item_venda"));
}

void TDmVendas::PreparaItens(db::DataSet& i, const QString& chave, const QString& select) {
    documento::PreparaLinhas(i, chave, select);
}

// Created on first use and kept until the program ends; the object belongs to the thread of that
// first call.
TDmVendas& DmVendas() {
    static auto* dm = new TDmVendas;
    return *dm;
}

Currency TDmVendas::CalculaComissao(qint64 IdVenda) {
    return documento::CalculaComissao(Documento(), IdVenda);
}

qint64 TDmVendas::RetornaCodigo(qint64 IdVenda) {
    const db::Value v =
        scalar(QStringLiteral("SELECT codigo FROM vendas WHERE id_venda = :id_venda"), IdVenda);
    // A null result becomes -1, so a caller must test for it before showing the code.
    return v.isNull() ? -1 : v.toInt();
}

QString TDmVendas::RetornaSituacao(qint64 IdVenda) {
    return documento::Situacao(Documento(), IdVenda);
}

Currency TDmVendas::TotalProdutos(qint64 IdVenda) {
    // Adds up the items only; the discount kept in the sale's header is not taken off.
    return documento::TotalLinhas(Documento(), IdVenda);
}

QString TDmVendas::RetornaMotivoCancelamento(qint64 IdVenda) {
    return scalar(
               QStringLiteral("SELECT motivo_cancelamento FROM vendas WHERE id_venda = :id_venda"),
               IdVenda)
        .toString();
}
