#include "core/Caixa.h"

#include <stdexcept>

#include "core/Identificadores.h"
#include "core/Log.h"
#include "platform/db/Query.h"
#include "platform/db/Retry.h"
#include "platform/db/Transaction.h"

namespace core {

namespace {

db::Value nuloSeZero(qint64 v) {
    return v == 0 ? db::Value() : db::Value(v);
}

// Runs the work in the caller's transaction, or in one of its own when the caller has none,
// so the entry and the balance are never committed apart.
template <class F>
void naTransacao(db::Connection& c, F&& trabalho) {
    if (c.inTransaction()) {
        trabalho();
        return;
    }
    db::Transaction t(c);
    trabalho();
    t.commit();
}

// Holds the account's row until the transaction ends. Every writer takes it before summing, so
// the sum that follows sees every entry committed by the others and none can commit a balance
// in between. Waiting on a writer that then commits is reported as a conflict; the retry sees
// its committed row.
void travaConta(qint64 idConta, db::Connection& c) {
    db::Query trava(QStringLiteral("UPDATE contas SET saldo = saldo WHERE id_conta = :id_conta"),
                    c);
    db::retryOnUpdateConflict([&] {
        trava.bind(QStringLiteral("id_conta"), idConta);
        trava.exec();
    });
}

}  // namespace

qint64 InsereLancamentoCaixa(const TVOCaixa& l, db::Connection& c) {
    try {
        const qint64 id = RetornaProximoIdTravado("caixa", "id_caixa", c);
        db::Query q(
            QStringLiteral("INSERT INTO caixa (id_caixa, descricao, data, valor, modulo, dc, "
                           "id_cliente, id_fornecedor, documento, id_modulo) VALUES (:id_caixa, "
                           ":descricao, :data, :valor, :modulo, :dc, :id_cliente, :id_fornecedor, "
                           ":documento, :id_modulo)"),
            c);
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
    } catch (const std::exception& e) {
        core::RegistraFalha(lcFinanceiro(),
                            QStringLiteral("Não foi possível gerar o lançamento de caixa."), e);
        throw std::runtime_error("Não foi possível gerar o lançamento de caixa.");
    }
}

void ExcluiLancamentosCaixa(const QString& modulo, qint64 idModulo, db::Connection& c) {
    db::Query::execute(
        QStringLiteral("DELETE FROM caixa WHERE modulo = :modulo AND id_modulo = :id_modulo"),
        {{QStringLiteral("modulo"), modulo}, {QStringLiteral("id_modulo"), idModulo}}, c);
}

void InsereLancamentoConta(const LancamentoConta& l, db::Connection& c) {
    const auto& [idLancamentoConta, idConta, dc, data, historico, valor, documento, modulo,
                 idModulo] = l;
    if (idConta == 0)
        throw std::runtime_error(
            "Não foi possível gerar o lançamento de conta bancária. A conta não foi "
            "identificada.");
    naTransacao(c, [&] {
        db::Query::execute(
            QStringLiteral("INSERT INTO lancamentos_contas (id_lancamento_conta, id_conta, data, "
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
        AtualizaSaldoConta(idConta, c);
    });
}

void AtualizaSaldoConta(qint64 idConta, db::Connection& c) {
    try {
        naTransacao(c, [&] {
            travaConta(idConta, c);
            db::Query soma(QStringLiteral("SELECT SUM(valor) AS saldo FROM lancamentos_contas "
                                          "WHERE id_conta = :id_conta"),
                           c);
            soma.bind(QStringLiteral("id_conta"), idConta);
            const db::Currency saldo = soma.scalar().toCurrency();  // no entries: NULL, 0
            db::Query::execute(
                QStringLiteral("UPDATE contas SET saldo = :saldo WHERE id_conta = :id_conta"),
                {{QStringLiteral("saldo"), saldo}, {QStringLiteral("id_conta"), idConta}}, c);
        });
    } catch (const db::Error& e) {
        core::RegistraFalha(lcFinanceiro(), QStringLiteral("Não foi possível atualizar o saldo"),
                            e);
        throw std::runtime_error("Não foi possível atualizar o saldo");
    }
}

db::Currency RetornaSaldoConta(qint64 idConta, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT saldo FROM contas WHERE id_conta = :id_conta"), c);
    q.bind(QStringLiteral("id_conta"), idConta);
    return q.scalar().toCurrency();
}

}  // namespace core
