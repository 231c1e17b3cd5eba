#include "finance/cash_bank/DataModuleCaixa.h"

#include "core/Caixa.h"
#include "core/Dominio.h"
#include "core/Identificadores.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

void TDmCaixa::ExcluiCaixaById(qint64 idCaixa, db::Connection& c) {
    db::Query::execute(QStringLiteral("DELETE FROM caixa WHERE id_caixa = :id_caixa"),
                       {{QStringLiteral("id_caixa"), idCaixa}}, c);
}

db::Currency TDmCaixa::TotalCaixa(const QDate& dataInicial, const QDate& dataFinal,
                                  const QString& dc, bool comSaldoAnterior, db::Connection& c) {
    db::Query q(comSaldoAnterior
                    ? QStringLiteral("SELECT SUM(valor) AS total FROM caixa WHERE dc = :dc "
                                     "AND data <= :datafinal")
                    : QStringLiteral("SELECT SUM(valor) AS total FROM caixa WHERE dc = :dc "
                                     "AND data BETWEEN :datainicial AND :datafinal"),
                c);
    q.bind(QStringLiteral("dc"), dc).bind(QStringLiteral("datafinal"), dataFinal);
    if (!comSaldoAnterior) q.bind(QStringLiteral("datainicial"), dataInicial);
    return q.scalar().toCurrency();
}

bool TDmCaixa::TransferirCaixaConta(qint64 idConta, const QString& historicoConta,
                                    const QString& historicoCaixa, db::Currency valor,
                                    const QDate& data, db::Connection& c) {
    try {
        db::Transaction t(c);
        TVOCaixa caixa;
        caixa.Descricao = historicoCaixa;
        caixa.Data = data;
        caixa.Valor = valor;
        caixa.Modulo = QStringLiteral("CAIXA");
        caixa.DC = QStringLiteral("D");
        core::InsereLancamentoCaixa(caixa, c);
        core::InsereLancamentoConta({.idLancamentoConta = core::RetornaProximoIdTravado(
                                         "lancamentos_contas", "id_lancamento_conta", c),
                                     .idConta = idConta,
                                     .dc = dominio::DebitoCredito::Credito,
                                     .data = data,
                                     .historico = historicoConta,
                                     .valor = valor,
                                     .modulo = dominio::Modulo::Conta},
                                    c);
        t.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
