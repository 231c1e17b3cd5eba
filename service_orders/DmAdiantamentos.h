#pragma once
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "finance/receivables/Recebimento.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

// An advance on an open service order: the row of `adiantamentos_ordens_servicos`, the money it
// brought in (a cash credit, a received cheque, a card entry or a bank credit, tagged with the
// order) and an optional customer receipt. The advance keeps the key of its money row
// (`id_lancamento`), so deleting it removes exactly that row even when another advance has the
// same date and value or the cheque's dialog changed the date.
namespace adiantamentos {

// The receipt forms in the drop-down's order: the stored code and its caption.
struct Forma {
    const char* codigo;
    const char* rotulo;
};
extern const Forma kFormas[4];
// The caption of a stored code; empty for an unknown one.
QString Rotulo(const QString& codigo);

// An advance as the form collected it, before its transaction.
struct Pedido {
    qint64 idOrdemServicos = 0;
    QDate data;
    QString forma;  // "DIN", "CHE", "CAR" or "DEP"
    db::Currency valor;
    qint64 idCliente = 0;                       // the entry form's customer; 0 = none
    bool recibo = false;                        // a customer receipt is written too
    std::optional<recebimento::Cheque> cheque;  // "CHE"
    qint64 idCartao = 0;                        // "CAR"
    qint64 idConta = 0;                         // "DEP"
};

struct Registrado {
    qint64 idAdiantamento = 0;
    qint64 idRecibo = 0;  // 0 when no receipt was asked
};

// The money row, the receipt when asked, the log line and the advance, in the caller's
// transaction; the order's row is held first, so a finishing or a cancellation at another
// workstation either committed before (and the order is refused as not open) or waits for this
// one. Throws core::Recusa with the user's text ("Cartão não encontrado, ...", "Cartão
// inativo.", "A ordem de serviços não está em aberto") or the writers' errors.
// `passo` runs after each row (the money, the receipt, the log line), for the crash tests.
Registrado Registra(const Pedido& p, db::Connection& c = db::Connection::instance(),
                    const std::function<void()>& passo = {});

// The customer's receipt of advance `idAdiantamento`, asked once it is written, in the caller's
// transaction; its key. Throws core::Recusa when the advance went meanwhile.
qint64 GeraRecibo(qint64 idAdiantamento, qint64 idCliente,
                  db::Connection& c = db::Connection::instance());

// The advance with its money row (TDmOrdensServicos::ExcluiAdiantamento) and its receipt, in
// the caller's transaction.
void Exclui(qint64 idAdiantamento, db::Connection& c = db::Connection::instance());

// As received cheque `idCheque` bounces: the advance of an open order it paid goes, with its
// receipt, and the order charges that value again; the cheque is the caller's. A finished
// order's advance stands. In the caller's transaction; returns what to tell the clerk (empty
// when nothing was undone).
QString DesfazCheque(qint64 idCheque, db::Connection& c = db::Connection::instance());

}  // namespace adiantamentos
