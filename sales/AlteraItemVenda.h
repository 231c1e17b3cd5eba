#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "documents/Documento.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "platform/db/Value.h"

// Changes to the items of an open sale beyond one typed line: a line's quantity and price
// replaced, and every product of a kit added at once. Each writes under the sale's row, held
// after the stock marker as a line writer holds them, so a finishing or a reversal on another
// workstation either sees the change whole or waits for it.
namespace vendas {

// The line written again with the new quantity and unit price under its own key: its stock
// exit undone and taken again, merged into a line of the same product at the new price. The
// log line is written inside. In the caller's transaction; throws core::Recusa ("Não é
// possível alterar o item da venda, a venda não está em aberto." and the item writer's).
void AlteraItem(qint64 idVenda, qint64 idItem, qint64 idProduto, db::Currency quantidade,
                db::Currency valorUnitario, const QString& log,
                db::Connection& c = db::Connection::instance());

// Every product line of the kit, `kits` times its quantity at the kit's unit value, through the
// item writer, and the log line. In the caller's transaction; throws core::Recusa ("A venda não
// pode ser alterada, ela não está aberta." and the item writer's).
void IncluiKit(qint64 idVenda, qint64 idKit, qint64 kits, const QString& log,
               db::Connection& c = db::Connection::instance());

struct VendaGerada {
    qint64 id = 0, codigo = 0;
};
// A new open sale of now with total 0, a customer and a seller (none when not positive) and the
// caller's further columns, inside the caller's transaction (a conversion's), with `itens` item
// keys from the sale's counter taken after it, as every writer takes them.
VendaGerada NovaVenda(const db::Value& idCliente, const db::Value& idVendedor,
                      std::vector<documento::Coluna> colunas, size_t itens,
                      std::vector<qint64>& chaves, db::Connection& c);

}  // namespace vendas
