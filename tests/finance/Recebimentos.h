/*
 * Gives the receivables tests their starting rows, a filled entry and short ways to save and read
 * back. A test usually inserts an instalment with parcela, builds the matching entry with typed,
 * saves it with grava and checks columns with coluna or moeda. The same small id runs through all
 * of these calls, so the instalment must be inserted before an entry is built from it.
 */
#pragma once
#include <QDate>

#include "finance/receivables/Recebimento.h"
#include "platform/db/Transaction.h"
#include "tests/finance/FinanceiroFixture.h"

namespace fin {

namespace rec = recebimento;
using db::Currency;

// Adds instalments and cards to the base fixture, whose database and customer 7 these rows rely
// on.
class Recebimentos : public Financeiro {
protected:
    // Read once per test object, so all dates within a test are counted from the same day.
    const QDate hoje = QDate::currentDate();

    // An open instalment of customer 7 (code 70) issued 15 days ago, due `vencimento` days from
    // today, number `id` of 3.
    void parcela(int id, const char* valor, int vencimento, const char* juros = "0",
                 const char* multa = "0") {
        // One id fills the row's keys, its lancamento and its number of 3, which lets tests refer
        // to everything by that id. A negative vencimento makes it overdue: -10 was due ten days
        // ago. Received and owed amounts all start at 0.
        db::Query::execute(
            QStringLiteral(
                "INSERT INTO contas_receber (id_conta_receber, id_contas_receber, lancamento, "
                "data_emissao, data_vencimento, valor, situacao, valor_recebido, id_cliente, "
                "modulo, juros, multa, desconto, acrescimo, juros_recebido, multa_recebida, "
                "valor_a_receber_juros, valor_a_receber_multa, historico, documento, "
                "numero_parcela, numero_parcelas) VALUES (:id, :id, :id, :emissao, :vencimento, "
                ":valor, 'A', 0, 7, 'CRECE', :juros, :multa, 0, 0, 0, 0, 0, 0, :historico, "
                "'DOC', :id, 3)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("emissao"), hoje.addDays(-15)},
             {QStringLiteral("vencimento"), hoje.addDays(vencimento)},
             {QStringLiteral("valor"), R(valor)},
             {QStringLiteral("juros"), R(juros)},
             {QStringLiteral("multa"), R(multa)},
             {QStringLiteral("historico"), QStringLiteral("PARCELA %1").arg(id)}});
    }
    // `dividir` is "S" to spread the fees over the card's instalments or "N" to put them on the
    // first.
    void cartao(int id, const char* dividir) {
        db::Query::execute(
            QStringLiteral("INSERT INTO cartoes (id_cartao, nome, tarifa_r, tarifa_p, "
                           "nro_max_parcelas, dividir_tarifa, quitar, ai) VALUES (:id, 'CARTAO', "
                           "1, 2, 12, :dividir, 'N', 'A')"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("dividir"), QString::fromLatin1(dividir)}});
    }
    // The instalment as the entry form shows it for "Quitar" with `recebido` typed.
    rec::Lancamento typed(int id, const char* recebido) {
        db::Query q(
            QStringLiteral("SELECT lancamento, data_emissao, data_vencimento, valor, "
                           "juros, multa, historico, documento FROM contas_receber "
                           "WHERE id_conta_receber = :id"));
        q.bind(QStringLiteral("id"), id);
        q.exec();
        // The values below come from this one row, so an id that was not inserted gives no usable
        // entry.
        q.next();
        rec::Lancamento l;
        l.lancamento = q.value(0).toInt();
        l.dataEmissao = q.value(1).toDate();
        l.dataVencimento = q.value(2).toDate();
        l.dataRecebimento = hoje;
        l.documento = q.value(7).toString();
        l.historico = q.value(6).toString();
        // The entry takes the customer's code, 70, while the table holds the id, 7.
        l.codigoCliente = 70;
        l.valor = q.value(3).toCurrency();
        l.multa = q.value(5).toCurrency();
        l.juros = q.value(4).toCurrency();
        l.valorRecebido = R(recebido);
        return l;
    }
    // Saves in a transaction of its own and returns the id from rec::Grava, which for a new
    // instalment is how the test learns it.
    qint64 grava(rec::Operacao op, qint64 id, const rec::Lancamento& l,
                 const rec::Pagamento& p = {}) {
        return db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            return rec::Grava(op, id, l, p, t.connection());
        });
    }
    // The column name is placed into the SQL text because a bound parameter cannot stand for a
    // name.
    QString coluna(const char* c, int id) {
        return escalar(QStringLiteral("SELECT %1 FROM contas_receber WHERE id_conta_receber = %2")
                           .arg(QLatin1String(c))
                           .arg(id))
            .toString();
    }
    Currency moeda(const char* c, int id) {
        return escalar(QStringLiteral("SELECT %1 FROM contas_receber WHERE id_conta_receber = %2")
                           .arg(QLatin1String(c))
                           .arg(id))
            .toCurrency();
    }
};

}  // namespace fin
