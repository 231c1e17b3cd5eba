/*
 * Writes and deletes cash-book rows and bank-account entries, and keeps account balances in step
 * with the entries. A cash-book row is a plain insert or delete. A bank entry goes through three
 * layers: naTransacao supplies a transaction, TravaContas holds the account rows, and
 * escreveLancamentos turns a refusal by the balance trigger into the clerk's sentence. The balance
 * is not computed by these writers, since the trigger moves it; RecalculaSaldosContas rebuilds it
 * from the entries and ConfereSaldosContas reports the accounts that disagree.
 */
#include "core/Caixa.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/Log.h"
#include "core/schema/SaldosContas.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/db/Waiting.h"

namespace core {

namespace {

// Id 0 stands for "none" in the value objects and is stored as NULL, so that no row points to a
// record numbered 0.
db::Value nuloSeZero(qint64 v) {
    return v == 0 ? db::Value() : db::Value(v);
}

// Runs the work in the caller's transaction, or in one of its own when the caller has none,
// so the entry and the balance are never committed apart.
template <class F>
void naTransacao(db::Connection& c, F&& trabalho) {
    db::transact(c, [&] { trabalho(); });
}

// Logs the database's own cause first, because the exception thrown here carries only the fixed
// sentence and the cause would otherwise be lost to the caller.
[[noreturn]] void falhaSaldo(const std::exception& e) {
    core::RegistraFalha(lcFinanceiro(), QStringLiteral("Não foi possível atualizar o saldo"), e);
    throw std::runtime_error("Não foi possível atualizar o saldo");
}

// A write of bank entries whose balance change the database refused speaks as the balance;
// any other refusal of the row comes through unchanged.
template <class F>
void escreveLancamentos(F&& escrita) {
    try {
        escrita();
    } catch (const db::Error& e) {
        // The trigger is recognized by its name inside the error text, whatever the case, so the
        // name must come from the same constant that the schema uses.
        if (e.message().contains(QLatin1String(schema::kGatilhoSaldo), Qt::CaseInsensitive))
            falhaSaldo(e);
        throw;
    }
}

using Parametros = std::initializer_list<std::pair<QString, db::Value>>;

// Deletes the entries a condition picks, their accounts held first; returns how many.
int excluiLancamentos(const QString& condicao, Parametros parametros, db::Connection& c) {
    // The condition is pasted into both statements, so it must be fixed SQL text with its values
    // passed as named parameters. The same parameters are bound twice, once to find the accounts
    // and once to delete.
    int excluidos = 0;
    naTransacao(c, [&] {
        db::Query contas(
            QStringLiteral("SELECT DISTINCT id_conta FROM lancamentos_contas WHERE ") + condicao,
            c);
        for (const auto& [nome, valor] : parametros) contas.bind(nome, valor);
        contas.exec();
        std::vector<qint64> ids;
        // An entry without an account has no balance row to hold, but the delete below still
        // removes it.
        while (contas.next())
            if (!contas.value(0).isNull()) ids.push_back(contas.value(0).toInt());
        // Taken before the delete, because the trigger changes these balances while the rows go.
        TravaContas(std::move(ids), c);
        escreveLancamentos([&] {
            db::Query apaga(QStringLiteral("DELETE FROM lancamentos_contas WHERE ") + condicao, c);
            for (const auto& [nome, valor] : parametros) apaga.bind(nome, valor);
            apaga.exec();
            excluidos = apaga.rowsAffected();
        });
    });
    return excluidos;
}

}  // namespace

qint64 InsereLancamentoCaixa(const TVOCaixa& l, db::Connection& c) {
    // The direction is the row's "D" or "C": an amount below zero would turn it.
    RecusaNegativo(l.Valor, QStringLiteral("Valor"));
    try {
        const qint64 id = RetornaProximoIdTravado("caixa", "id_caixa", c);
        db::Query q(
            QStringLiteral("INSERT INTO caixa (id_caixa, descricao, data, valor, modulo, dc, "
                           "id_cliente, id_fornecedor, documento, id_modulo) VALUES (:id_caixa, "
                           ":descricao, :data, :valor, :modulo, :dc, :id_cliente, :id_fornecedor, "
                           ":documento, :id_modulo)"),
            c);
        // The description is cut to its first 50 characters instead of failing the insert. A
        // supplier id of -1 means none, just like 0: both -1 and 0 are stored as NULL, while 7 is
        // stored as 7.
        q.bind(QStringLiteral("id_caixa"), id)
            .bind(QStringLiteral("descricao"), l.Descricao.left(50))
            .bind(QStringLiteral("data"), l.Data)
            .bind(QStringLiteral("valor"), l.Valor)
            .bind(QStringLiteral("modulo"), l.Modulo)
            .bind(QStringLiteral("dc"), l.DC)
            .bind(QStringLiteral("id_cliente"), nuloSeZero(l.IdCliente))
            .bind(QStringLiteral("id_fornecedor"),
                  l.IdFornecedor == -1 ? db::Value() : nuloSeZero(l.IdFornecedor))
            .bind(QStringLiteral("documento"), l.Documento)
            .bind(QStringLiteral("id_modulo"), nuloSeZero(l.IdModulo));
        q.exec();
        return id;
    } catch (const db::Error& e) {
        // Another workstation's lock restarts the whole save, and a wait given up ends it: this
        // row did not fail, so nothing is logged or reworded here.
        if (db::isLockConflict(e) || db::isCancelled(e)) throw;
        // Nesting keeps the database error inside the new exception, so the clerk's sentence and
        // the technical cause travel together.
        std::throw_with_nested(std::runtime_error("Não foi possível gerar o lançamento de caixa."));
    } catch (const std::exception&) {
        // The form that catches it logs the cause wrapped here (core::CausaNoLog).
        std::throw_with_nested(std::runtime_error("Não foi possível gerar o lançamento de caixa."));
    }
}

// A single delete with no account rows held, unlike the bank-entry deletions below.
void ExcluiLancamentosCaixa(const QString& modulo, qint64 idModulo, db::Connection& c) {
    db::Query::execute(
        QStringLiteral("DELETE FROM caixa WHERE modulo = :modulo AND id_modulo = :id_modulo"),
        {{QStringLiteral("modulo"), modulo}, {QStringLiteral("id_modulo"), idModulo}}, c);
}

void TravaContas(std::vector<qint64> idsConta, db::Connection& c) {
    // Sorting must come before unique, which drops only neighbouring duplicates: {7, 3, 7} becomes
    // {3, 7, 7} and then {3, 7}.
    std::sort(idsConta.begin(), idsConta.end());
    idsConta.erase(std::unique(idsConta.begin(), idsConta.end()), idsConta.end());
    try {
        // Setting the balance to itself changes no amount but makes the transaction own the row.
        // An id with no account updates nothing and passes silently, and an empty list runs no
        // statement.
        db::Query trava(
            QStringLiteral("UPDATE contas SET saldo = saldo WHERE id_conta = :id_conta"), c);
        for (qint64 idConta : idsConta) {
            trava.bind(QStringLiteral("id_conta"), idConta);
            trava.exec();
        }
    } catch (const db::Error& e) {
        if (db::isLockConflict(e)) throw;  // the save gives its rows back and starts again
        falhaSaldo(e);                     // logs the cause and throws the clerk's sentence
    }
}

void InsereLancamentoConta(const LancamentoConta& l, db::Connection& c) {
    // These names bind by position, not by name, so they must follow the field order of
    // LancamentoConta. Two swapped fields of the same type would compile and store the wrong
    // values.
    const auto& [idLancamentoConta, idConta, dc, data, historico, valor, documento, modulo,
                 idModulo] = l;
    if (idConta == 0)
        throw std::runtime_error(
            "Não foi possível gerar o lançamento de conta bancária. A conta não foi "
            "identificada.");
    // The sign is given only by dc: a debit of 50 is stored as -50 and a credit of 50 as 50. A
    // debit of -50 would be stored as 50 and raise the balance.
    RecusaNegativo(valor, QStringLiteral("Valor"));
    naTransacao(c, [&] {
        // Inside the same transaction as the insert, so the account row is still held when the
        // trigger moves its balance.
        TravaContas({idConta}, c);
        escreveLancamentos([&] {
            db::Query::execute(
                QStringLiteral(
                    "INSERT INTO lancamentos_contas (id_lancamento_conta, id_conta, data, "
                    "dc, historico, valor, documento, modulo, id_modulo) VALUES "
                    "(:id_lancamento_conta, :id_conta, :data, :dc, :historico, :valor, "
                    ":documento, :modulo, :id_modulo)"),
                {{QStringLiteral("id_lancamento_conta"), idLancamentoConta},
                 {QStringLiteral("id_conta"), idConta},
                 {QStringLiteral("data"), data},
                 {QStringLiteral("dc"), dominio::texto(dc)},
                 {QStringLiteral("historico"), historico},
                 {QStringLiteral("valor"), dc == dominio::DebitoCredito::Credito ? valor : -valor},
                 {QStringLiteral("documento"), documento},
                 {QStringLiteral("modulo"), dominio::texto(modulo)},
                 {QStringLiteral("id_modulo"), idModulo}},
                c);
        });
    });
}

bool ExcluiLancamentoConta(qint64 idLancamentoConta, db::Connection& c) {
    return excluiLancamentos(QStringLiteral("id_lancamento_conta = :id_lancamento_conta"),
                             {{QStringLiteral("id_lancamento_conta"), idLancamentoConta}}, c) > 0;
}

int ExcluiLancamentosContaModulo(const QString& modulo, qint64 idModulo, db::Connection& c) {
    return excluiLancamentos(
        QStringLiteral("modulo = :modulo AND id_modulo = :id_modulo"),
        {{QStringLiteral("modulo"), modulo}, {QStringLiteral("id_modulo"), idModulo}}, c);
}

void RecalculaSaldosContas(db::Connection& c) {
    naTransacao(c, [&] {
        // With no WHERE on the outer update, all accounts are rewritten. Entries of 100 and -30
        // give 70, and an account without entries gets 0 rather than NULL.
        db::Query::execute(
            QStringLiteral("UPDATE contas c SET saldo = (SELECT COALESCE(SUM(l.valor), 0) FROM "
                           "lancamentos_contas l WHERE l.id_conta = c.id_conta)"),
            {}, c);
    });
}

std::vector<DiferencaSaldo> ConfereSaldosContas(db::Connection& c) {
    // The left join keeps accounts that have no entries: a stored balance of 5 with none is
    // reported as 5 against 0. A NULL balance counts as 0, so it agrees with an empty account.
    db::Query q(
        QStringLiteral("SELECT c.id_conta, COALESCE(c.saldo, 0), COALESCE(s.soma, 0) FROM contas c "
                       "LEFT JOIN (SELECT id_conta, SUM(valor) AS soma FROM lancamentos_contas "
                       "GROUP BY id_conta) s ON s.id_conta = c.id_conta "
                       "WHERE COALESCE(c.saldo, 0) <> COALESCE(s.soma, 0) ORDER BY c.id_conta"),
        c);
    q.exec();
    std::vector<DiferencaSaldo> diferencas;
    while (q.next())
        diferencas.push_back(
            {q.value(0).toInt(), q.value(1).toCurrency(), q.value(2).toCurrency()});
    return diferencas;
}

db::Currency RetornaSaldoConta(qint64 idConta, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT saldo FROM contas WHERE id_conta = :id_conta"), c);
    q.bind(QStringLiteral("id_conta"), idConta);
    return q.scalar().toCurrency();
}

}  // namespace core
