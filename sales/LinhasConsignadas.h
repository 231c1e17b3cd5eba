#pragma once
#include <QString>
#include <functional>

#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

// What changes the lines of an open consignment sale beyond one typed line, each inside the
// caller's transaction with the stored total rewritten there: a line's new quantity, one unit
// back by its barcode, a whole kit, and the conversion into an open sale. All throw
// core::Recusa with the user's sentence for the caller to show after its rollback.
namespace consignadas {

// The line's new quantity under its key (the stock check, when asked for, under the product's
// lock) and the log line.
void AlteraQuantidade(qint64 idLinha, db::Currency quantidade, bool deixarSemEstoque,
                      const QString& log, db::Connection& c = db::Connection::instance());

// What one scan gave back: the product and the line's quantity before it.
struct Devolucao {
    QString codigo, descricao;
    db::Currency quantidadeAntes;
};
// One unit of the product with that barcode back from the consignment: its line shortened by
// one, or taken off when it held 1 or less.
Devolucao DevolveUm(qint64 idVendaConsignada, const QString& codigoBarras,
                    db::Connection& c = db::Connection::instance());

// Every product of the kit, `kits` times its kit quantity at the kit's unit values, through the
// line writer (merging with equal lines), and the log line.
void IncluiKit(qint64 idVendaConsignada, qint64 idKit, qint64 kits, bool deixarSemEstoque,
               const QString& log, db::Connection& c = db::Connection::instance());

struct VendaGerada {
    qint64 id = 0, codigo = 0;
};
// A new open sale of today with the consignment's customer, seller and lines: each line's
// "VENCO" exit given back and taken again as the sale item's "VENDA" exit (the stock level
// unchanged), the consignment "T" with the sale's key, and the log line. `aposLinha` runs after
// each line is moved (progress).
VendaGerada Transforma(qint64 idVendaConsignada, const std::function<void()>& aposLinha = {},
                       db::Connection& c = db::Connection::instance());

}  // namespace consignadas
