/*
 * Changes the lines of an existing consignment: a new quantity, one unit returned by barcode, a
 * kit added, or the whole consignment turned into a sale. The first three find what they need and
 * leave the writing to the shared document functions, under the consignment's definition.
 * Transforma works with two definitions at once, taking each line out of stock control as a
 * consignment and writing it again as a sale line. Nothing here commits or rolls back, so a
 * refusal thrown midway relies on the caller to undo the earlier steps.
 */
#include "sales/LinhasConsignadas.h"

#include <QDateTime>
#include <vector>

#include "core/Dominio.h"
#include "core/Identificadores.h"
#include "core/Numeracao.h"
#include "core/Recusa.h"
#include "core/ambiente/Decimais.h"
#include "core/ambiente/Vendas.h"
#include "core/usuarios/Log.h"
#include "documents/Documento.h"
#include "platform/db/Query.h"
#include "sales/AlteraItemVenda.h"
#include "sales/DataModuleVendas.h"
#include "sales/DataModuleVendasConsignadas.h"
#include "stock/DataModuleMovEstoque.h"

using db::Currency;

namespace consignadas {

namespace {

const documento::Definicao& doc() {
    return TdmVendasConsignadas::Documento();
}

// Read on each call and handed to the stock rule, which uses it for the quantity shown in a
// refusal.
int casas() {
    return AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade;
}

}  // namespace

// The two texts are the refusals for a consignment no longer open and for too little stock. The
// log comes last, so an exception from the change leaves no entry saying it happened.
void AlteraQuantidade(qint64 idLinha, Currency quantidade, bool deixarSemEstoque,
                      const QString& log, db::Connection& c) {
    documento::MudaQuantidade(
        doc(), idLinha, quantidade, {deixarSemEstoque, casas()},
        QStringLiteral("Não é possível alterar esse item da venda consignada, a venda "
                       "consignada não está em aberto."),
        QStringLiteral("A quantidade que está saindo é maior que a quantidade atual em estoque."),
        c);
    GeraLog(log);
}

// Gives back one unit of the product with this barcode. When several lines hold the product, the
// one with the lowest key is used, so repeated calls empty the lines in key order. The result
// carries the quantity as it was before the return.
Devolucao DevolveUm(qint64 idVendaConsignada, const QString& codigoBarras, db::Connection& c) {
    db::Query p(QStringLiteral("SELECT id_produto, codigo, descricao FROM produtos WHERE "
                               "codigo_barras = :codigo_barras"),
                c);
    p.bind(QStringLiteral("codigo_barras"), codigoBarras);
    p.exec();
    if (!p.next()) throw core::Recusa(QStringLiteral("Produto não encontrado."));
    Devolucao d{p.value(1).toString().trimmed(), p.value(2).toString(), {}};
    const qint64 idProduto = p.value(0).toInt();
    p.close();
    db::Query q(QStringLiteral("SELECT id_item_venda_consignada, quantidade FROM "
                               "itens_vendas_consignadas WHERE id_venda_consignada = "
                               ":id_venda_consignada AND id_produto = :id_produto ORDER BY "
                               "id_item_venda_consignada"),
                c);
    q.bind(QStringLiteral("id_venda_consignada"), idVendaConsignada);
    q.bind(QStringLiteral("id_produto"), idProduto);
    q.exec();
    if (!q.next())
        throw core::Recusa(
            QStringLiteral("Esse produto não correponde a um item da venda consignada."));
    const qint64 idLinha = q.value(0).toInt();
    d.quantidadeAntes = q.value(1).toCurrency();
    q.close();
    // A quantity of 3 becomes 2 and 1.5 becomes 0.5, but 1 or less removes the line, so no line is
    // left at zero or below. Goods are coming back, so the rule allows missing stock and the
    // shortage text is empty.
    if (d.quantidadeAntes > Currency::fromUnits(1))
        documento::MudaQuantidade(doc(), idLinha, d.quantidadeAntes - Currency::fromUnits(1),
                                  {true, casas()}, doc().naoAbertoExclusao, {}, c);
    else
        documento::ExcluiLinha(doc(), idLinha, doc().naoAbertoExclusao, c);
    return d;
}

// `idKit` and `kits` have the same type, so swapping the key and the number of kits would compile
// unnoticed.
void IncluiKit(qint64 idVendaConsignada, qint64 idKit, qint64 kits, bool deixarSemEstoque,
               const QString& log, db::Connection& c) {
    documento::IncluiKit(doc(), idVendaConsignada, idKit, kits, {deixarSemEstoque, casas()}, c);
    GeraLog(log, c);
}

// Returns the key and code of the new sale. An unknown key is not refused at the first read: it
// gets as far as the status check, after NovaVenda has run.
VendaGerada Transforma(qint64 idVendaConsignada, const std::function<void()>& aposLinha,
                       db::Connection& c) {
    const documento::Definicao& venda = TDmVendas::Documento();
    struct Linha {
        qint64 id, idProduto;
        Currency quantidade, valorUnitario;
    };
    // The consignment as it stands now (read again under its lock below).
    qint64 codigoConsignada = 0;
    // Kept as database values and not as integers, so a consignment without customer or seller
    // does not hand a key of 0 to the sale.
    db::Value idCliente, idVendedor;
    std::vector<Linha> linhas;
    {
        db::Query q(QStringLiteral("SELECT codigo, id_cliente, id_vendedor FROM "
                                   "vendas_consignadas WHERE id_venda_consignada = :id"),
                    c);
        q.bind(QStringLiteral("id"), idVendaConsignada);
        q.exec();
        if (q.next()) {
            codigoConsignada = q.value(0).toInt();
            idCliente = q.value(1);
            idVendedor = q.value(2);
        }
        q.close();
    }
    {
        db::Query q(QStringLiteral("SELECT id_item_venda_consignada, id_produto, quantidade, "
                                   "valor_unitario FROM itens_vendas_consignadas WHERE "
                                   "id_venda_consignada = :id ORDER BY id_item_venda_consignada"),
                    c);
        q.bind(QStringLiteral("id"), idVendaConsignada);
        q.exec();
        while (q.next())
            linhas.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toCurrency(),
                              q.value(3).toCurrency()});
    }
    // In the order every writer takes its locks: the sale's header, the item keys, the stock
    // marker, then the consignment's row, so a line typed into it meanwhile waits or is refused.
    std::vector<qint64> chaves;
    // Asks for as many item keys as there are lines; the loop below pairs `chaves[i]` with
    // `linhas[i]`.
    const vendas::VendaGerada nova =
        vendas::NovaVenda(idCliente, idVendedor, {}, linhas.size(), chaves, c);
    const qint64 idVenda = nova.id, codigo = nova.codigo;
    numeracao::Trava(numeracao::Marcador::MovEstoque, c);
    db::Query q(QStringLiteral("SELECT situacao FROM vendas_consignadas WHERE "
                               "id_venda_consignada = :id WITH LOCK"),
                c);
    q.bind(QStringLiteral("id"), idVendaConsignada);
    q.exec();
    // A missing row gives an empty status and is refused like one that is not open.
    const QString situacao = q.next() ? q.value(0).toString().trimmed() : QString();
    q.close();
    if (situacao != QLatin1String("A"))
        throw core::Recusa(
            QStringLiteral("Não é possível transformar essa venda consignada em "
                           "venda, ela não está em aberto."));
    // The lines are about to become sale lines, so the sales setting decides whether they may
    // leave without stock.
    const documento::RegraEstoque regra{AmbVendas().AMB_Vendas_DeixarVenderSemEstoque, casas()};
    // The consignment's movement must go before the sale's line is written. With 0 in stock and 5
    // consigned, removing it brings stock to 5 and the sale takes it back to 0; in the other order
    // the stock check would see 0.
    for (size_t i = 0; i < linhas.size(); ++i) {
        const Linha& l = linhas[i];
        // Its quantity leaves again in the sale's line below: the stock's value stays.
        if (!TDmMovEstoque::ExcluirMovimentacaoEstoque(doc().moduloEstoque, l.id, c, nullptr,
                                                       false))
            throw core::Recusa(
                QStringLiteral("Não foi possível excluir a movimentação de estoque da venda "
                               "consignada ao transformar em venda."));
        // The first three values are document, line and product keys of one type, so their order
        // matters. NaEscala receives the sale's definition because the line is stored in the
        // sale's tables.
        documento::GravaLinha(venda,
                              documento::NaEscala(venda, {idVenda, chaves[i], l.idProduto,
                                                          l.quantidade, l.valorUnitario}),
                              regra, c);
        // The callback is optional, and calling an empty std::function would throw.
        if (aposLinha) aposLinha();
    }
    // With 'T' stored, CancelarExcluir no longer returns these quantities, which now belong to the
    // sale's lines; `id_venda` keeps the link to that sale.
    db::Query::execute(
        QStringLiteral("UPDATE vendas_consignadas SET situacao = 'T', id_venda = "
                       ":id_venda WHERE id_venda_consignada = :id"),
        {{QStringLiteral("id_venda"), idVenda}, {QStringLiteral("id"), idVendaConsignada}}, c);
    GeraLog(QStringLiteral("Venda consignada transformada em venda, código da venda "
                           "consignada:") +
                QString::number(codigoConsignada) + QStringLiteral(", código da venda:") +
                QString::number(codigo) + QStringLiteral("."),
            c);
    return {idVenda, codigo};
}

}  // namespace consignadas
