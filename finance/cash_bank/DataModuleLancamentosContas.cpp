#include "finance/cash_bank/DataModuleLancamentosContas.h"

#include <stdexcept>
#include <vector>

#include "core/Caixa.h"
#include "finance/ErroFinanceiro.h"
#include "platform/db/Query.h"

void TDmLancamentosContas::ExcluirLancamentoConta(qint64 idLancamentoConta, db::Connection& c) {
    if (idLancamentoConta == 0) throw ErroFinanceiro("Lançamento de conta não selecionado.");
    db::Query le(QStringLiteral("SELECT id_conta FROM lancamentos_contas "
                                "WHERE id_lancamento_conta = :id_lancamento_conta"),
                 c);
    le.bind(QStringLiteral("id_lancamento_conta"), idLancamentoConta);
    le.exec();
    if (!le.next())
        throw ErroFinanceiro(
            "Lançamento de conta não cadastrado, verifique se o lançamento não foi excluído.");
    const qint64 idConta = le.value(0).toInt();
    le.close();
    db::Query::execute(QStringLiteral("DELETE FROM lancamentos_contas "
                                      "WHERE id_lancamento_conta = :id_lancamento_conta"),
                       {{QStringLiteral("id_lancamento_conta"), idLancamentoConta}}, c);
    core::AtualizaSaldoConta(idConta, c);
}

void TDmLancamentosContas::ExcluiLancamentosContasByModulo(const QString& modulo, qint64 idModulo,
                                                           db::Connection& c) {
    db::Query q(QStringLiteral("SELECT id_lancamento_conta FROM lancamentos_contas "
                               "WHERE modulo = :modulo AND id_modulo = :id_modulo "
                               "ORDER BY id_lancamento_conta"),
                c);
    q.bind(QStringLiteral("modulo"), modulo).bind(QStringLiteral("id_modulo"), idModulo);
    q.exec();
    std::vector<qint64> ids;
    while (q.next()) ids.push_back(q.value(0).toInt());
    for (qint64 id : ids) ExcluirLancamentoConta(id, c);
}

db::Currency TDmLancamentosContas::TotalConta(qint64 idConta, const QDate& dataInicial,
                                              const QDate& dataFinal, const QString& dc,
                                              db::Connection& c) {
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
