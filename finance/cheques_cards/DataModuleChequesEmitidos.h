#pragma once
#include <QDate>
#include <QString>
#include <optional>

#include "finance/cheques_cards/Cheques.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

namespace db {
class DataSet;
}

// An issued cheque as the entry form types it.
struct ChequeEmitidoDigitado : cheque::Digitado {
    std::optional<qint64> codigoFornecedor;  // unset: left empty
    qint64 idConta = 0;
};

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

    // What RecusaPagamento refuses: cancelling or deleting the cheque, changing its value or
    // account, or marking it "Voltou".
    enum class Mudanca { CancelarExcluir, Dinheiro, Voltou };
    // The refusal to do `m` here to a cheque whose payment still stands (of payables, a seller or
    // a purchase order), naming where that payment is undone, which takes the cheque with it
    // (the one cheque of several payables or commissions stays until the last of its payments is
    // undone);
    // empty when the cheque paid nothing that stands.
    static QString RecusaPagamento(qint64 idChequeEmitido,
                                   db::Connection& c = db::Connection::instance(),
                                   Mudanca m = Mudanca::CancelarExcluir);
    // The list's "Cancelar" and "Excluir": refused (core::Recusa) while a payment it made
    // stands, else CancelarExcluir. The one cheque of several payments the bank already cleared
    // goes with its clearing debit though the bank paid it: the clerk is told that the account in
    // the program then reads that much more than the bank's, logged.
    static void DesfazDaLista(qint64 idChequeEmitido, const QString& operacao,
                              db::Connection& c = db::Connection::instance());
    // What the list's question before that cancel or delete (`operacao`) says first: for the one
    // cheque of several payments the bank cleared, that its money is with whom the bank paid and
    // the account in the program will read that much more. Empty otherwise.
    static QString AvisoDesfazer(qint64 idChequeEmitido, const QString& operacao,
                                 db::Connection& c = db::Connection::instance());
    // The refusal to clear or reopen a cheque that paid payables, sellers or a purchase order
    // and bounced: its payments were undone, or a payable was written for the order's debt, and
    // what it paid is owed again, so its money would leave twice. Empty otherwise.
    static QString RecusaVoltou(qint64 idChequeEmitido,
                                db::Connection& c = db::Connection::instance());

    // The entry form's checks that need no database; throws cheque::Recusa naming the field.
    static void Confere(cheque::Operacao op, const ChequeEmitidoDigitado& ch);
    // Saves a cheque typed by hand (a new one "CHEEM"; a changed one keeps its own tag) with its
    // log line, in the caller's transaction. A changed cheque is held and its status read again
    // first: one cleared or cancelled on another workstation is refused. The code is checked
    // under the issued cheques' numbering. Cleared, its debit ("CHEEM", the cheque's key) goes
    // through the bank-entry writer, which recomputes the balance under the account's lock.
    // Throws cheque::Recusa; returns the key.
    static qint64 Grava(cheque::Operacao op, qint64 id, const ChequeEmitidoDigitado& ch,
                        db::Connection& c = db::Connection::instance());
    // The columns Grava writes from what the form shows (for the copy a change is checked on).
    static const QStringList& ColunasDigitadas();
    // "Cheque Voltou" of an open cheque with its log line, in the caller's transaction; no bank
    // row. Refused (core::Recusa, after the status's own refusals) for a cheque whose payment is
    // not undone by its return: of a purchase order that stands with no payable written for the
    // cheque (pagar::ChequeDePedidoVoltou), or of seller payments written before they kept the
    // cheque's key; the payments of the others are the caller's to undo.
    // A cleared one first loses its clearing debit (the balance follows) and its clearing date,
    // with the clearing's own log line, and returns what that gave back
    // (finance::DinheiroDosLancamentos, a blank when it had no debit); empty for any other.
    static QString ChequeVoltou(qint64 id, db::Connection& c = db::Connection::instance());

    // An open cheque ("A") a payment writer issues; keys of 0 or less are stored as NULL.
    struct NovoCheque {
        QDate data, bomPara;
        qint64 idFornecedor = 0, idConta = 0;
        db::Currency valor;
        QString documento, numero, observacoes, modulo;
        qint64 idModulo = 0;
    };
    // Inserts it with its key and code drawn under the issued cheques' numbering (held until the
    // caller's transaction ends, so two workstations never draw the same); returns the key.
    static qint64 InsereAberto(const NovoCheque& ch,
                               db::Connection& c = db::Connection::instance());

    // The list's rows, with the supplier and the account's nickname joined.
    static db::DataSet& CdsChequesEmitidos();
};
