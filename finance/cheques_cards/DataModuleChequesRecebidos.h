#pragma once
#include <QString>

#include "platform/db/Connection.h"

// Received cheques (`cheques_recebidos`): the undo that sales, service orders, advances and
// receivable receipts call, and the code the writers other than the entry form give a cheque.
class TDmChequesRecebidos {
public:
    // Cancels ("Cancelar") or deletes ("Excluir") one cheque with its clearing rows (cash or
    // bank, the balance recomputed) and its commission. In the caller's transaction; any
    // failure throws ("Cheque não encontrado" when the row is gone), so the caller rolls the
    // whole reversal back instead of committing half of it.
    static void ExcluirCancelarChequesRecebidos(qint64 idChequeRecebido, const QString& operacao,
                                                db::Connection& c = db::Connection::instance());

    // The next cheque code, held for the caller's transaction so two workstations writing
    // cheques at once never take the same one.
    static qint64 ProximoCodigo(db::Connection& c = db::Connection::instance());
};
