#pragma once
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "core/JurosMulta.h"
#include "core/ambiente/Codigos.h"
#include "finance/Lado.h"
#include "finance/Quitacao.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

// Receiving money against receivable instalments: the save of the entry form (a new instalment,
// possibly received at once, a change, a receipt of one instalment) and the receipt of several
// instalments of one customer with one payment. The writers run in the caller's transaction,
// read each instalment under its row lock (so of two workstations receiving it at once the
// second sees the first's receipt, or its status, and is refused) and throw core::Recusa with
// the text to show after the rollback.
namespace recebimento {

// The forms of payment in the order the screens list them.
enum class Forma { Dinheiro, Conta, Cheque, Cartao };
// "DIN", "CON", "CHE", "CAR".
QString Codigo(Forma f);
// The settings' default ("DIN", "CON", "CHE", anything else the card).
Forma DaConfiguracao(FormaRecebimento codigo);

// The received cheque as its dialog collected it.
struct Cheque {
    QDate data, bomPara;
    qint64 idBanco = 0;
    QString agencia, cc, documento, numero, observacoes, titular;
};
// The card as its dialog collected it; the fees are read from the card when writing.
struct Cartao {
    qint64 idCartao = 0;
    int parcelas = 1;
};
// How the money came in, collected before the transaction.
struct Pagamento {
    Forma forma = Forma::Dinheiro;
    qint64 idConta = 0;  // the bank account credited, for Conta
    std::optional<Cheque> cheque;
    std::optional<Cartao> cartao;
};

// One instalment as the entry form has it typed; `lido`: of ColunasDigitadas().
struct Lancamento : contas::Digitado {
    QDate dataRecebimento;  // may be null
    qint64 codigoCliente = 0;
    std::optional<qint64> codigoVendedor;
    db::Currency comissao;       // percent
    db::Currency multa, juros;   // percent
    db::Currency valorRecebido;  // received now
};

// The columns a save writes from what the form shows; a change or receipt is refused with
// cadastro::RegistroAlterado when another workstation changed one since the form read it.
const QStringList& ColunasDigitadas();

enum class Operacao { Novo, Alterar, Quitar };

// What an instalment holds of earlier receipts (nothing for a new one).
struct Guardado {
    QString situacao = QStringLiteral("A");
    db::Currency valorRecebido, jurosRecebido, multaRecebida, jurosAReceber, multaAReceber;
    QDate ultimoRecebimento;
};
// The late charges and amount due of the instalment as typed, on its receipt date (today when
// null), from its due date or from its last receipt when that came later: the screen shows it
// and the save checks the amount received against it.
core::ResultadoJurosMulta Calcula(const Guardado& g, const Lancamento& l);

// Saves the instalment ("Novo" returns its new key) with what is received now: its columns,
// notes, seller's commission, the money row of the form of payment, the receipt history row,
// the commission released when nothing remains due, and the log line. An instalment changed
// or received since it was listed is read again here; a customer or seller code that matches
// nobody, an entry number of another instalment, an amount above what is due, and an
// instalment no longer open are refused.
qint64 Grava(Operacao op, qint64 idContaReceber, const Lancamento& l, const Pagamento& p,
             db::Connection& c = db::Connection::instance());

// One payment of a customer against several open instalments.
using Varias = contas::Varias<Pagamento>;
struct ResultadoVarias {
    QString texto;                     // the customer receipt's description
    qint64 idCliente = 0;              // of the last instalment reached
    int recebidas = 0;                 // instalments that took a share
    std::vector<qint64> recebimentos;  // the receipt rows written
};
// Writes the one cheque or the card instalments of the whole payment (key 0), then settles the
// instalments in order while something of the payment is left, each with its late charges as
// of the date, its share of the discount and the addition (quitacao::Rateio), its cash or bank
// row, its history row, its commission released when settled and its log line. Throws for an
// instalment deleted, cancelled or settled meanwhile.
ResultadoVarias RecebeVarias(const Varias& v, db::Connection& c = db::Connection::instance());

// Deletes one receipt with the money row it wrote (its own card rows, all of them; a card row
// the card company already paid refuses the deletion), the customer receipt that acknowledged it,
// and gives the instalment back exactly what it
// held before it: its amounts, the interest and fine it owed, its last receipt date, the
// discount and addition the receipt shared onto it. Receipts made after it are split again, in
// their order, as if it had never been made. A receipt written before the instalment's earlier
// state was kept only takes its amounts off and zeroes the owed charges, with a warning when
// others remain. In the caller's transaction; returns warnings for the user (empty when none).
// The one cheque or card payment of several instalments stays as it is, with the other
// receipts it made: the clerk is told (noted and logged) its status, where its money is or
// what the card company has still to pay, and the receipts it still makes. Throws "Recebimento
// não encontrado." and "O lançamento de contas a receber não foi encontrado.".
QString ExcluiRecebimento(qint64 idRecebimento, db::Connection& c = db::Connection::instance());
// What the question before that deletion says first: for a receipt of the one cheque or card
// payment of several instalments, that it stays and the instalments it keeps paying; empty
// otherwise. Reads only.
QString AvisoExclusao(qint64 idRecebimento, db::Connection& c = db::Connection::instance());

// Undoes, as their deletion would, the receipts that received cheque `idCheque` paid, before the
// cheque is cancelled, marked as bounced or deleted: the instalments are owed again and the
// cheque row is left to the caller. In the caller's transaction; returns what to tell the clerk
// (empty when the cheque paid no instalment).
QString DesfazCheque(qint64 idCheque, db::Connection& c = db::Connection::instance());

// Ties customer receipt `idRecibo` to the receipts it acknowledges, so that it goes with them.
void VinculaRecibo(qint64 idRecibo, const std::vector<qint64>& recebimentos,
                   db::Connection& c = db::Connection::instance());
// The instalment's receipts, newest first; only the newest with `soUltimo`.
std::vector<qint64> RecebimentosDaParcela(qint64 idContaReceber, bool soUltimo,
                                          db::Connection& c = db::Connection::instance());

}  // namespace recebimento
