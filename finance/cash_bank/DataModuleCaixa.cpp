/*
 * Holds the cash book's shared data set and the statements that add, delete, total and transfer
 * its entries. CdsCaixa hands the same data set to each caller, while the other methods work
 * directly on the connection they are given. Inserting and transferring are passed on to core and
 * to the bank entries module.
 */
#include "finance/cash_bank/DataModuleCaixa.h"

#include "core/Caixa.h"
#include "core/Dominio.h"
#include "core/usuarios/Log.h"
#include "finance/cash_bank/DataModuleLancamentosContas.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

db::DataSet& TDmCaixa::CdsCaixa() {
    // Built on the first call and kept for the whole run, so its keys, labels and formats are set
    // once.
    static auto* ds = [] {
        auto* d = new db::DataSet;
        d->setKeyFields({QStringLiteral("ID_CAIXA")});
        // Runs before each opening, so an order chosen earlier does not carry over to the next
        // query.
        d->setBeforeOpen([](db::DataSet& ds) { ds.setIndex(db::DataSet::DefaultOrder); });
        d->setLabels({{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                      {QStringLiteral("DATA"), QStringLiteral("Data")},
                      {QStringLiteral("VALOR"), QStringLiteral("Valor")},
                      {QStringLiteral("DC"), QStringLiteral("Déb/Créd.")},
                      {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento")}});
        d->def(QStringLiteral("VALOR")).currency = true;
        d->def(QStringLiteral("DC")).alignment = int(Qt::AlignHCenter | Qt::AlignVCenter);
        return d;
    }();
    return *ds;
}

void TDmCaixa::GravaLancamentoManual(const TVOCaixa& lancamento, const QString& log,
                                     db::Connection& c) {
    // The entry goes in first: if the insert throws, no log line is written for it.
    core::InsereLancamentoCaixa(lancamento, c);
    GeraLog(log);
}

void TDmCaixa::ExcluiCaixaById(qint64 idCaixa, db::Connection& c) {
    db::Query::execute(QStringLiteral("DELETE FROM caixa WHERE id_caixa = :id_caixa"),
                       {{QStringLiteral("id_caixa"), idCaixa}}, c);
}

db::Currency TDmCaixa::TotalCaixa(const QDate& dataInicial, const QDate& dataFinal,
                                  const QString& dc, bool comSaldoAnterior, db::Connection& c) {
    // With the earlier balance the lower date bound is dropped. Given 100 in January and 30 in
    // February, a February range totals 30 without it and 130 with it. Only one side, dc, is
    // summed, so a balance takes two calls.
    db::Query q(comSaldoAnterior
                    ? QStringLiteral("SELECT SUM(valor) AS total FROM caixa WHERE dc = :dc "
                                     "AND data <= :datafinal")
                    : QStringLiteral("SELECT SUM(valor) AS total FROM caixa WHERE dc = :dc "
                                     "AND data BETWEEN :datainicial AND :datafinal"),
                c);
    q.bind(QStringLiteral("dc"), dc).bind(QStringLiteral("datafinal"), dataFinal);
    // Bound only when the chosen statement has this parameter.
    if (!comSaldoAnterior) q.bind(QStringLiteral("datainicial"), dataInicial);
    return q.scalar().toCurrency();
}

void TDmCaixa::TransferirCaixaConta(qint64 idConta, const QString& historicoConta,
                                    const QString& historicoCaixa, db::Currency valor,
                                    const QDate& data, db::Connection& c) {
    // The account side is fixed as a debit here. The two histories are adjacent strings, account
    // first and cash second, so swapping them would still compile.
    TDmLancamentosContas::TransfereComCaixa(idConta, dominio::DebitoCredito::Debito, historicoConta,
                                            historicoCaixa, valor, data, c);
}
