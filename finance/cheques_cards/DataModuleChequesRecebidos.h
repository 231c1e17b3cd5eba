#pragma once
#include <QDate>
#include <QString>

#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

// One received cheque as a document records it, open ("A") and tagged with the document.
struct ChequeRecebido {
    QDate data, bomPara;
    qint64 idCliente = 0;  // none when below 1
    qint64 idBanco = 0;
    QString agencia, cc, numero, titular, observacoes;
    db::Currency valor;
    QString documento, modulo;
    qint64 idModulo = 0;
    qint64 idVendedor = 0;  // none when below 1
    db::Currency comissao;  // the seller's percentage
};

// Received cheques (`cheques_recebidos`): the writer documents record their cheques with, the undo
// that sales, service orders, advances and receivable receipts call, and the code the writers other
// than the entry form give a cheque.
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
    // The next key, held the same way: a caller may tie rows (a commission) to it before the
    // cheque is inserted.
    static qint64 ProximoId(db::Connection& c = db::Connection::instance());
    // Inserts the cheque under `id` (0: the next key) and the next code; returns the key.
    static qint64 InsereChequeRecebido(const ChequeRecebido& cheque, qint64 id = 0,
                                       db::Connection& c = db::Connection::instance());
};
