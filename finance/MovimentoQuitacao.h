#pragma once
#include <QDate>
#include <QString>

#include "core/Dominio.h"
#include "core/Identificadores.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

// The cash-book or bank row that one instalment's payment writes, shared by receivables and
// payables: each side declares its direction and tags, the writer is one.
namespace quitacao {

// What sets one side's rows apart.
struct Lado {
    QString prefixo;  // of the cash row's description, before the entry number
    QString modulo;   // the cash row's tag
    dominio::DebitoCredito dc;
    dominio::Modulo moduloConta;  // the bank row's tag
};

// One instalment's share, as its money row needs it; `idParte` is the customer for money in,
// the supplier for money out.
struct Origem {
    qint64 idModulo = 0, lancamento = 0, idParte = 0;
    QString documento, historico;
};

// The cash-book row of the share, in the caller's transaction; returns its key.
qint64 LinhaCaixa(const Lado& lado, const QDate& data, db::Currency valor, const Origem& o,
                  db::Connection& c);
// The bank row of the share on account `idConta`, in the caller's transaction; returns its key.
qint64 LinhaConta(const Lado& lado, qint64 idConta, const QDate& data, db::Currency valor,
                  const Origem& o, db::Connection& c);

// The key of the first row of `tabela` tagged with the instalment (`modulo`, `idModulo`), the
// value and the date, or 0: the row one payment wrote, so that another of the same value and
// day keeps its own when that payment is deleted.
qint64 PrimeiraLinha(const QString& modulo, core::NomeSql tabela, core::NomeSql chave,
                     qint64 idModulo, db::Currency valor, const QDate& data, db::Connection& c);

}  // namespace quitacao
