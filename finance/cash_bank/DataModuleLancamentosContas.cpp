/*
 * Writes, deletes and sums the rows of lancamentos_contas, the entries of the bank accounts.
 * Deletions and inserts go through the core routines, while the totals and the module tag are read
 * here with plain queries. TransferirContaConta and TransferirContaCaixa run their steps in
 * db::transact and pass the same connection down, so both rows stand or fall together. A new row
 * has its key drawn before the insert. The list behind the statement is one shared data set, built
 * on first use.
 */
#include "finance/cash_bank/DataModuleLancamentosContas.h"

#include <stdexcept>
#include <vector>

#include "core/Caixa.h"
#include "core/Identificadores.h"
#include "core/Log.h"
#include "core/usuarios/Log.h"
#include "finance/ErroFinanceiro.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

void TDmLancamentosContas::ExcluirLancamentoConta(qint64 idLancamentoConta, db::Connection& c) {
    if (idLancamentoConta == 0) throw ErroFinanceiro("Lançamento de conta não selecionado.");
    // The core routine answers false when the row is gone, for instance when another user deleted
    // the entry after the list was read. The throw lets the caller's transaction roll back.
    if (!core::ExcluiLancamentoConta(idLancamentoConta, c))
        throw ErroFinanceiro(
            "Lançamento de conta não cadastrado, verifique se o lançamento não foi excluído.");
}

void TDmLancamentosContas::ExcluiLancamentosContasByModulo(const QString& modulo, qint64 idModulo,
                                                           db::Connection& c) {
    core::ExcluiLancamentosContaModulo(modulo, idModulo, c);
}

db::Currency TDmLancamentosContas::TotalConta(qint64 idConta, const QDate& dataInicial,
                                              const QDate& dataFinal, const QString& dc,
                                              db::Connection& c) {
    // BETWEEN takes in both end dates: for 1 to 31 March, entries of the 1st and of the 31st
    // count. With no row SUM gives NULL, which is read as 0.
    db::Query q(QStringLiteral("SELECT SUM(valor) AS total FROM lancamentos_contas WHERE dc = :dc "
                               "AND data BETWEEN :datainicial AND :datafinal "
                               "AND id_conta = :id_conta"),
                c);
    q.bind(QStringLiteral("dc"), dc)
        .bind(QStringLiteral("datainicial"), dataInicial)
        .bind(QStringLiteral("datafinal"), dataFinal)
        .bind(QStringLiteral("id_conta"), idConta);
    return q.scalar().toCurrency();
}

db::Currency TDmLancamentosContas::RetornaSaldoAnterior(qint64 idConta, const QDate& dataInicial,
                                                        db::Connection& c) {
    // The date test is strict, so this sum ends where TotalConta's period begins: for a period
    // from 1 March, an entry of 28 February counts here and one of 1 March counts there. Debits
    // are stored negative, so one sum is enough: 100 and -30 give 70.
    db::Query q(QStringLiteral("SELECT SUM(valor) AS total FROM lancamentos_contas "
                               "WHERE dc IN ('C', 'D') AND data < :datainicial "
                               "AND id_conta = :id_conta"),
                c);
    q.bind(QStringLiteral("datainicial"), dataInicial).bind(QStringLiteral("id_conta"), idConta);
    return q.scalar().toCurrency();
}

QString TDmLancamentosContas::RetornaModulo(qint64 idLancamentoConta, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT modulo FROM lancamentos_contas "
                               "WHERE id_lancamento_conta = :id_lancamento_conta"),
                c);
    q.bind(QStringLiteral("id_lancamento_conta"), idLancamentoConta);
    return q.scalar().toString();
}

db::DataSet& TDmLancamentosContas::CdsLancamentosContas() {
    // Created at the first call and kept for the whole run. Callers get the same object, so its
    // rows, cursor and running total are shared between them.
    static auto* ds = [] {
        auto* d = new db::DataSet;
        d->setKeyFields({QStringLiteral("ID_LANCAMENTO_CONTA")});
        d->setPacketRows(100);
        // A sort left by an earlier use is dropped before each opening, because the running
        // balance makes sense only in the order of the query.
        d->setBeforeOpen([](db::DataSet& ds) { ds.setIndex(db::DataSet::DefaultOrder); });
        d->setLabels({{QStringLiteral("DATA"), QStringLiteral("Data")},
                      {QStringLiteral("HISTORICO"), QStringLiteral("Histórico")},
                      {QStringLiteral("VALOR"), QStringLiteral("Valor")},
                      {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento")},
                      {QStringLiteral("SALDO"), QStringLiteral("Saldo")}});
        d->def(QStringLiteral("VALOR")).currency = true;
        d->def(QStringLiteral("SALDO")).currency = true;
        return d;
    }();
    return *ds;
}

qint64 TDmLancamentosContas::GravaLancamentoManual(core::LancamentoConta l, const QString& log,
                                                   db::Connection& c) {
    l.idLancamentoConta =
        core::RetornaProximoIdTravado("lancamentos_contas", "id_lancamento_conta", c);
    core::InsereLancamentoConta(l, c);
    GeraLog(log);
    return l.idLancamentoConta;
}

namespace {

// Builds one side of a transfer without inserting it. Building has an effect of its own: it draws
// the key, so it must run inside the transaction that inserts the row. The amount is passed as
// given, with the direction in dc, and the text is cut at 80 characters.
core::LancamentoConta transferencia(qint64 idConta, dominio::DebitoCredito dc,
                                    const QString& historico, db::Currency valor, const QDate& data,
                                    db::Connection& c) {
    return {.idLancamentoConta =
                core::RetornaProximoIdTravado("lancamentos_contas", "id_lancamento_conta", c),
            .idConta = idConta,
            .dc = dc,
            .data = data,
            .historico = historico.left(80),
            .valor = valor,
            .modulo = dominio::Modulo::Conta};
}

}  // namespace

void TDmLancamentosContas::TransfereComCaixa(qint64 idConta, dominio::DebitoCredito caixa,
                                             const QString& historicoConta,
                                             const QString& historicoCaixa, db::Currency valor,
                                             const QDate& data, db::Connection& c) {
    const bool saiDoCaixa = caixa == dominio::DebitoCredito::Debito;
    TVOCaixa l;
    l.Descricao = historicoCaixa;
    l.Data = data;
    l.Valor = valor;
    // For a cash debit of 100,00 the cash row is D, tagged CAIXA, and the account row below is a
    // credit of 100,00; for a cash credit they are C, CONTA and a debit.
    l.Modulo = saiDoCaixa ? QStringLiteral("CAIXA") : QStringLiteral("CONTA");
    l.DC = saiDoCaixa ? QStringLiteral("D") : QStringLiteral("C");
    core::InsereLancamentoCaixa(l, c);
    core::InsereLancamentoConta(
        transferencia(idConta,
                      saiDoCaixa ? dominio::DebitoCredito::Credito : dominio::DebitoCredito::Debito,
                      historicoConta, valor, data, c),
        c);
}

void TDmLancamentosContas::TransferirContaConta(qint64 idContaOrigem, qint64 idContaDestino,
                                                const QString& historicoOrigem,
                                                const QString& historicoDestino, db::Currency valor,
                                                const QDate& data, db::Connection& c) {
    db::transact(c, [&] {
        const core::LancamentoConta debito = transferencia(
            idContaOrigem, dominio::DebitoCredito::Debito, historicoOrigem, valor, data, c);
        // Both accounts in key order: two transfers between the same accounts in opposite
        // directions wait for each other instead of each holding one.
        core::TravaContas({idContaOrigem, idContaDestino}, c);
        core::InsereLancamentoConta(debito, c);
        // Built after the debit is inserted, so its key is drawn with the first row already in the
        // table.
        core::InsereLancamentoConta(transferencia(idContaDestino, dominio::DebitoCredito::Credito,
                                                  historicoDestino, valor, data, c),
                                    c);
    });
}

void TDmLancamentosContas::TransferirContaCaixa(qint64 idConta, const QString& historicoConta,
                                                const QString& historicoCaixa, db::Currency valor,
                                                const QDate& data, db::Connection& c) {
    db::transact(c, [&] {
        // Credit is the direction of the cash side: money comes into the cash book, and
        // TransfereComCaixa turns it round to debit the account.
        TransfereComCaixa(idConta, dominio::DebitoCredito::Credito, historicoConta, historicoCaixa,
                          valor, data, c);
    });
}
