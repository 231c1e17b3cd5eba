#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

// The words a reversal notes (core::Anota) for the money it gave back, so the clerk reads what
// left or came back to the cash book and the accounts after the form's own sentence, and what
// its question says first.
namespace finance {

// "lançamento 4" or "lançamentos 4, 5".
QString LancamentosTexto(const QStringList& lancamentos);

// What the question before deleting one payment (`ato`: "pagamento", "recebimento") made by the
// one cheque or card payment of several debts says first: "Esse pagamento foi feito com o
// <nome>, que pagou também o lançamento 12: só esse pagamento é excluído, e <qual> fica, pagando
// esse lançamento." (`outros`: the entries its other payments paid), or, when it pays no other,
// "…, que pagou vários lançamentos de uma vez: só o pagamento é excluído, e <qual> fica.".
QString AvisoDeVarias(const QString& ato, const QString& nome, const QString& qual,
                      const QStringList& outros);

// The money the cash-book and bank rows of tag `modulo` over keys `ids` hold: the cash book's
// net (a credit above zero) and each account's (signed as stored), in the accounts' order.
struct DinheiroDasLinhas {
    db::Currency caixa;
    std::vector<std::pair<QString, db::Currency>> contas;
};
DinheiroDasLinhas LeDinheiroDasLinhas(const QString& modulo, const std::vector<qint64>& ids,
                                      db::Connection& c);

// What the cash-book and bank rows of tag `modulo` and key `idModulo` did to each place, as
// their undoing changes it: "R$ 150,00 saíram do caixa" for a credit, "R$ 150,00 voltaram à
// conta BB" for a debit, joined by " e "; empty when there is none. Read before they go.
QString DinheiroDosLancamentos(const QString& modulo, qint64 idModulo, db::Connection& c);

// One money row as its undoing changes its place: `valor` signed as the cash book keeps it (a
// debit below zero), `conta` the account's nickname, or empty for the cash book.
QString DinheiroDaLinha(db::Currency valor, const QString& conta);

// An issued cheque as the clerk finds it on its list: "número 000123", or "de código 40" when it
// was written without a number.
QString NomeChequeEmitido(const QString& numero, const QString& codigo);
// The same, of the row `idCheque`; empty when it is gone.
QString NomeChequeEmitido(qint64 idCheque, db::Connection& c);
// A received cheque, named the same way as its list shows it.
QString NomeChequeRecebido(const QString& numero, const QString& codigo);
QString NomeChequeRecebido(qint64 idCheque, db::Connection& c);

// An issued cheque the bank already cleared. Undoing the payment it made deletes or cancels it
// with its clearing debit, though the bank paid it: the account in the program then reads that
// much more than the bank's.
struct ChequeCompensado {
    QString nome;        // NomeChequeEmitido
    QString conta;       // the account's nickname
    db::Currency valor;  // the clearing debit, as a positive amount
};
// Read before the cheque goes; none for a cheque not cleared or whose debit is gone.
std::optional<ChequeCompensado> ChequeEmitidoCompensado(qint64 idCheque, db::Connection& c);
// What stays wrong after it goes: "o saldo da conta BB no programa fica R$ 5,00 acima do saldo
// do banco" (`fica`: "fica" or "ficará"). Who holds the money is the caller's to say before it.
QString SaldoAcimaDoBanco(const ChequeCompensado& ch, const QString& fica);

// The one issued cheque of several debts, which stays when one of them is undone: what the clerk
// is told of it once that debt's payment is gone.
struct ChequeQueFica {
    QString pagou;  // "o lançamento 11 junto com outros"; empty when the words before named it
    QString quem;   // whom the bank pays it to: "fornecedor"
    QString onde;   // where its payments are kept: "em Contas a Pagar"
    db::Currency coberto;  // what its payments that stand still pay
    QString itens;         // and of what: "lançamento 12"; empty when none stands
};
// "O cheque emitido número 000123 (R$ 300,00), que pagou <pagou>, não foi desfeito e continua
// baixado: o banco já pagou os R$ 300,00 dele ao <quem>, da conta BB; agora ele cobre só
// <coberto> de pagamentos <onde> (<itens>)." (or "continua em aberto: o banco ainda não o pagou,
// e quando o <quem> o depositar os R$ 300,00 sairão da conta BB"), noted and logged; nothing for
// a cheque gone, returned or cancelled, which holds no payment.
void AnotaChequeQueFica(qint64 idCheque, const ChequeQueFica& f, db::Connection& c);

// Notes "O dinheiro foi estornado: <dinheiro>." in the caller's transaction; nothing for an
// empty `dinheiro`.
void AnotaEstorno(const QString& dinheiro, db::Connection& c);

}  // namespace finance
