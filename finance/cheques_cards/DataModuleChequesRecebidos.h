#pragma once
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "finance/cheques_cards/Cheques.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

namespace db {
class DataSet;
}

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

// A received cheque as the entry form types it.
struct ChequeRecebidoDigitado : cheque::Digitado {
    std::optional<qint64> codigoCliente, codigoVendedor;  // unset: left empty
    qint64 idBanco = 0;
    QString agencia, cc, titular;
    db::Currency comissao;  // the seller's percentage
    bool naConta = false;   // cleared into a bank account (idConta) rather than the cash book
    qint64 idConta = 0;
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

    // The entry form's checks that need no database, in the order the user is told them;
    // throws cheque::Recusa naming the field.
    static void Confere(cheque::Operacao op, const ChequeRecebidoDigitado& ch);
    // Saves a cheque typed by hand ("CHERE") in the caller's transaction, with its clearing
    // credit (cash book, or the account's entry with its balance recomputed), its seller's
    // commission and the log line. A changed cheque is held and its status read again first:
    // one cleared or cancelled on another workstation meanwhile is refused. The code is checked
    // under the cheques' numbering, the customer and seller codes must exist, and a paid
    // commission keeps its seller and percentage. Throws cheque::Recusa; returns the key.
    static qint64 Grava(cheque::Operacao op, qint64 id, const ChequeRecebidoDigitado& ch,
                        db::Connection& c = db::Connection::instance());
    // The columns Grava writes from what the form shows (for the copy a change is checked on).
    static const QStringList& ColunasDigitadas();
    // "Cheque Voltou" of an open cheque, with its log line, in the caller's transaction; no
    // money row, the commission untouched. A cleared one first loses its clearing: its cash or
    // bank credit (the balance follows), where and when it was cleared, and its seller's share
    // is pending again unless paid; the clearing's own log line. Returns, for a cleared one,
    // what its clearing rows gave back (finance::DinheiroDosLancamentos, a blank when it had none);
    // empty for any other.
    static QString ChequeVoltou(qint64 id, db::Connection& c = db::Connection::instance());
    // "Cheque Voltou" whole, in the caller's transaction: the cheque marked (a cleared one's
    // clearing undone), and what it paid undone (DesfazPago) or, for a finished sale or service
    // order, left owed by the cheque. Returns what to tell the clerk: what was undone, or which
    // document the cheque paid and that its value is now collected through the returned
    // cheque; for a cleared one, in one sentence with what its clearing gave back.
    static QString Voltou(qint64 id, db::Connection& c = db::Connection::instance());
    // "Cancelar" or "Excluir" from the list, in the caller's transaction: what the cheque paid
    // undone (DesfazPago), then the cheque. One whose payment of a finished sale or service
    // order (or of its advance) stands is refused (core::Recusa) naming the document: that
    // value would be owed nowhere. A returned one cancelled writes off the value it was owed
    // for, and says so. Returns what to tell the clerk.
    static QString ExcluiCancelaDaLista(qint64 id, const QString& operacao,
                                        db::Connection& c = db::Connection::instance());
    // What cancelling the cheque from the list would write off, for the question before it: a
    // returned cheque that a finished sale's or service order's value is owed by. Empty
    // otherwise.
    // Also, for a cleared cheque of several instalments, that its money came in and the cash book
    // or account then reads that much less than it holds (as the cancel then says).
    static QString AvisoCancelar(qint64 id, db::Connection& c = db::Connection::instance());
    // The same words, of deleting it.
    static QString AvisoExcluir(qint64 id, db::Connection& c = db::Connection::instance());
    // Undoes what the cheque paid that is owed again without it, before it is cancelled,
    // returned or deleted: the receipts of instalments, and the advance of an open service
    // order. Returns what to tell the clerk (empty when nothing was undone).
    static QString DesfazPago(qint64 id, db::Connection& c = db::Connection::instance());
    // The refusal to clear or reopen a returned cheque ("V") that paid instalments or a service
    // order's advance: what it paid was undone and is owed again, so its money would be counted
    // twice. Empty otherwise: a good cheque whose receipts the clerk undid is cleared, and so is
    // a returned one whose receipts still stand (written before receipts named their cheque).
    static QString RecusaBaixa(qint64 id, db::Connection& c = db::Connection::instance());
    // The refusal to change the value of a cheque whose payment stands (instalments, a sale, a
    // service order or its advance), naming where that payment is undone; empty otherwise.
    static QString RecusaValor(qint64 id, db::Connection& c = db::Connection::instance());
    // The refusal to give a commission of its own to a cheque a receipt or a document wrote:
    // the commission on that money is the instalment's or the document's, and a second one
    // would be paid on the same value. Names what the cheque paid; empty for a cheque typed in.
    static QString RecusaComissao(qint64 id, db::Connection& c = db::Connection::instance());
    // Undoes the advance of an open service order that the cheque paid, as the cheque bounces,
    // leaving the cheque to the caller; returns what to tell the clerk. Set by the service
    // orders, which own advances; unset, nothing is undone.
    static std::function<QString(qint64 idCheque, db::Connection& c)>& desfazAdiantamento();
    // The refusal to delete here a cheque of a sale or service order, naming it; empty otherwise.
    static QString RecusaExclusao(qint64 id, db::Connection& c = db::Connection::instance());
    // The cheque's module tag; empty when there is no such cheque.
    static QString RetornaModulo(qint64 id, db::Connection& c = db::Connection::instance());

    // The list's rows, with the customer, bank and seller joined and the status in words.
    static db::DataSet& CdsChequesRecebidos();
};
