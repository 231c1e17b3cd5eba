#pragma once
#include <QDate>
#include <QString>
#include <functional>

#include "core/Dominio.h"
#include "core/Identificadores.h"
#include "finance/Quitacao.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "platform/db/Value.h"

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

// The key of the row of `tabela` one payment wrote (tagged `modulo`, `idModulo`), or 0: the one
// its kept key `link` names while it is still the instalment's; a payment written before the key
// was kept, the first of the instalment with its value (as the row stores it) and date, so that
// another of the same value and day keeps its own.
qint64 LinhaDoPagamento(const QString& modulo, core::NomeSql tabela, core::NomeSql chave,
                        qint64 idModulo, const db::Value& link, db::Currency valor,
                        const QDate& data, db::Connection& c);

// Where one side keeps its instalments and their payments. Both tables share the columns
// `valor`, `data`, `forma_pagamento`, `id_lancamento` (the money row's key), `desconto_rateado`
// and `acrescimo_rateado` (always written since the earlier state is kept, NULL before); an
// empty name is a column the side does not have (payables charge no interest).
struct Tabelas {
    core::NomeSql parcelas, chaveParcela;
    core::NomeSql pago, juros, multa, jurosAReceber, multaAReceber, ultimo;
    core::NomeSql feitos, chaveFeito;
    core::NomeSql contaFeito;  // the bank account of a payment through one
    core::NomeSql jurosFeito, multaFeito, jurosAntes, multaAntes, ultimoAntes;
    QString trava;       // the counter the payments' keys are drawn under
    QString formaCaixa;  // the cash payment's code
    QString naoEncontrado, parcelaNaoEncontrada;
    // Refuses deleting a payment of a cancelled instalment: the cancellation already undid its
    // money and keeps it as history, and the instalment is never owed again.
    QString parcelaCancelada;
};

// One payment as its row is written: `forma` its code, `idConta` the bank account (0: none),
// `idLancamento` the key of the money row it wrote (0: none of its own), `antes` what it changed
// of the instalment.
struct NovoFeito {
    qint64 idParcela = 0;
    QDate data;
    db::Currency valor;
    QString forma;
    qint64 idConta = 0, idLancamento = 0;
    Divisao divisao;  // the charges it paid (none on payables)
    Antes antes;
};
// Writes the row with its key drawn under the side's counter, in the caller's transaction;
// returns the key.
qint64 GravaFeito(const Tabelas& t, const NovoFeito& f, db::Connection& c);

// The payment being deleted, as the side's own money rows need it.
struct Excluido {
    qint64 idParcela = 0;
    Feito feito;
    QString forma;
    db::Value link;
};
struct Exclusao {
    const Lado& lado;
    const Tabelas& tabelas;
    // Removes the money rows of the side's other forms (cheque, card); returns a warning.
    std::function<QString(const Excluido&)> outras;
    // The late charges of the instalment, read under its lock; none on a side without them.
    std::function<Encargos(qint64 idParcela)> encargos;
};
struct Excluiu {
    qint64 idParcela = 0;
    QString aviso;
    bool encargosZerados = false;  // see SemFeito
};
// Deletes one payment with the money row it wrote and gives its instalment back the state it
// would hold had the payment never been made (SemPagamento), the later payments' rows split
// again; the instalment is open again. Reads the instalment under its lock first, as every
// payment writer does, then the payment, which another workstation may have deleted meanwhile.
// In the caller's transaction; throws the side's texts when either is not found or the
// instalment is cancelled.
Excluiu ExcluiPagamento(const Exclusao& e, qint64 idFeito, db::Connection& c);

}  // namespace quitacao
