#pragma once
#include <QString>

#include "platform/db/Connection.h"

// Issued cheques (`cheques_emitidos`): the undo that purchase orders, payables and seller
// payments call.
class TDmChequesEmitidos {
public:
    // Cancels ("cancelar") or deletes ("excluir"), compared without regard to case, one cheque;
    // a cleared one first loses its clearing debit and its account's balance is recomputed. In
    // the caller's transaction; throws "Cheque não encontrado" and "Não foi possível atualizar o
    // saldo da conta".
    static void CancelarExcluir(qint64 idChequeEmitido, const QString& operacao,
                                db::Connection& c = db::Connection::instance());
};
