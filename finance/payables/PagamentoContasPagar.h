#pragma once
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "core/ambiente/Codigos.h"
#include "finance/Lado.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

// Paying payable instalments: the save of the entry form (a new instalment, possibly paid at
// once, a change, a payment of one instalment) and one payment over several instalments of a
// supplier. The writers run in the caller's transaction, read each instalment under its row lock
// (so of two workstations paying it at once the second sees the first's payment, or its status,
// and is refused) and throw core::Recusa with the text to show after the rollback.
namespace pagar {

// The forms of payment in the order the screens list them.
enum class Forma { Dinheiro, Conta, Cheque };
// "CAI", "CON", "CHE".
QString Codigo(Forma f);
// The settings' default: "DIN" cash, "DEB" bank debit, anything else a cheque.
Forma DaConfiguracao(FormaPagamento f);

// The issued cheque as its dialog collected it; its key and code are drawn when written.
struct Cheque {
    QDate data, bomPara;
    qint64 idConta = 0;
    QString documento, numero, observacoes;
};
// How the money goes out, collected before the transaction.
struct Pagamento {
    Forma forma = Forma::Dinheiro;
    qint64 idConta = 0;  // the bank account debited, for Conta
    std::optional<Cheque> cheque;
};

// One instalment as the entry form has it typed.
// `lido`: of ColunasDigitadas().
struct Lancamento : contas::Digitado {
    QDate dataPagamento;  // may be null
    qint64 codigoFornecedor = 0;
    db::Currency pagoAgora;  // "Novo": the paid value; "Quitar": the value paid now
};

// The columns a save writes from what the form shows; a change or payment is refused with
// cadastro::RegistroAlterado when another workstation changed one since the form read it.
const QStringList& ColunasDigitadas();

enum class Operacao { Novo, Alterar, Quitar };

// Saves the instalment ("Novo" returns its new key) with what is paid now: its columns, notes,
// the money row of the form of payment (cash or bank debit, or an issued cheque of its own),
// the payment row and the log line. A supplier code that matches nobody, an entry number of
// another instalment, an amount above what is owed or below zero, and an instalment no longer
// open are refused.
qint64 Grava(Operacao op, qint64 idContaPagar, const Lancamento& l, const Pagamento& p,
             db::Connection& c = db::Connection::instance());

// One payment to a supplier against several open instalments.
using Varias = contas::Varias<Pagamento>;
// Settles the instalments in order while something of the payment is left: the whole addition
// onto the first, the discount onto each up to what it owes, each with its cash or bank row,
// its payment row and its log line; a cheque is one for the whole payment, of no single
// instalment. Throws for an instalment deleted, cancelled or paid meanwhile, and for a payment
// above what the instalments owe. Returns how many instalments took a share.
int PagaVarias(const Varias& v, db::Connection& c = db::Connection::instance());

// Deletes one payment with the money row it wrote (its cash row, bank debit with the balance,
// or its own issued cheque) and gives the instalment back exactly what it held before it: the
// amount paid, the last payment date, and the discount and addition a several-at-once payment
// shared onto it; it is open again. The one cheque of several instalments stays as it is, with
// the other payments it made (ChequeDeVariasFica). In the caller's transaction; throws
// "Pagamento não encontrado." and "O lançamento de contas a pagar não foi encontrado.".
QString ExcluiPagamento(qint64 idPagamento, db::Connection& c = db::Connection::instance());
// What the question before that deletion says first: for a payment of the one cheque of several
// instalments, that it stays and the instalments it keeps paying; empty otherwise. Reads only.
QString AvisoExclusao(qint64 idPagamento, db::Connection& c = db::Connection::instance());

// The one issued cheque of several instalments stays whatever undoes one of them (its payment
// deleted, the instalment cancelled or deleted, alone or with its purchase order): open, the
// supplier may still deposit it; cleared, the bank has paid the supplier. Notes and logs what
// stays: the cheque, its status, the money the bank paid or will pay, and the payments it still
// makes. `lancamento`: the instalment undone; `nomeado`: the words before already named the
// cheque as one of several instalments.
void ChequeDeVariasFica(qint64 idCheque, const QString& lancamento, bool nomeado,
                        db::Connection& c = db::Connection::instance());

// Cancels or deletes the issued cheque of an instalment's payment (TDmChequesEmitidos::
// CancelarExcluir); one the bank already cleared goes with its clearing debit though the bank
// paid the supplier, which is noted and logged.
void DesfazChequeDaParcela(qint64 idCheque, const QString& operacao,
                           db::Connection& c = db::Connection::instance());

// Undoes, as their deletion would, the payments that issued cheque `idCheque` made, when it
// bounced: the instalments are owed again and the cheque row is left to the caller. In the
// caller's transaction; returns what to tell the clerk (empty when the cheque paid nothing).
QString DesfazCheque(qint64 idCheque, db::Connection& c = db::Connection::instance());

// What a purchase order still owes its supplier when issued cheque `idCheque`, which paid it,
// bounced: the order's row held (as its cancellation holds it), and, while the order stands, one
// open payable of the cheque's value for the supplier, due today, tagged with the cheque
// ("CHEEM", its key). `texto` tells the clerk where the debt now is, `log` is the line to write
// once the save has taken its last lock; both empty for a cheque of no standing order.
struct DividaDoPedido {
    QString texto, log;
};
DividaDoPedido ChequeDePedidoVoltou(qint64 idCheque,
                                    db::Connection& c = db::Connection::instance());
// The open payable that stands for a purchase order's returned cheque, as its entry number;
// empty when none.
QString LancamentoDoChequeQueVoltou(qint64 idCheque,
                                    db::Connection& c = db::Connection::instance());

}  // namespace pagar
