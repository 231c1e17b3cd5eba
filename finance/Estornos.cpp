/*
 * Words what a reversal does to money and cheques, for messages, notes and the log.
 * `LeDinheiroDasLinhas` sums the cash and bank entries of a movement, `DinheiroDaLinha` turns each
 * sum into a phrase and `DinheiroDosLancamentos` joins them into the text that `AnotaEstorno` can
 * record. The sums come from the entries themselves, so they have to be read before those rows are
 * deleted. The other functions name cheques and describe the one that stays after its payment is
 * undone.
 */
#include "finance/Estornos.h"

#include <QStringList>
#include <algorithm>

#include "core/Anotacoes.h"
#include "core/usuarios/Log.h"
#include "platform/db/Currency.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"

namespace finance {

QString LancamentosTexto(const QStringList& l) {
    // The parentheses keep the numbers joined to both forms; without them a plural would lose its
    // list. "12" and "15" give "lançamentos 12, 15".
    return (l.size() > 1 ? QStringLiteral("lançamentos ") : QStringLiteral("lançamento ")) +
           l.join(QStringLiteral(", "));
}

// `outros` holds the other entries paid by the same means. When it is empty the sentence says only
// that several were paid; with one, "12", it names "lançamento 12" and ends in "pagando esse
// lançamento". The texts go in through a single `arg` call, so a "%1" inside a name is not taken
// for a place to fill.
QString AvisoDeVarias(const QString& ato, const QString& nome, const QString& qual,
                      const QStringList& outros) {
    if (outros.isEmpty())
        return QStringLiteral(
                   "Esse %1 foi feito com o %2, que pagou vários lançamentos de uma vez: só o %1 "
                   "é excluído, e %3 fica.")
            .arg(ato, nome, qual);
    return QStringLiteral(
               "Esse %1 foi feito com o %2, que pagou também o %3: só esse %1 é excluído, e %4 "
               "fica, pagando %5.")
        .arg(ato, nome, LancamentosTexto(outros), qual,
             outros.size() > 1 ? QStringLiteral("esses lançamentos")
                               : QStringLiteral("esse lançamento"));
}

// An empty `conta` stands for the cash box. A sum of 150 with no account reads "saíram do caixa",
// and -80 with account "Banco" reads "voltaram à conta Banco". Zero gives an empty text, which
// callers leave out.
QString DinheiroDaLinha(db::Currency v, const QString& conta) {
    if (v.isZero()) return {};
    const bool caixa = conta.isEmpty();
    // A credit undone leaves the place; a debit undone comes back to it.
    if (v > db::Currency())
        return QStringLiteral("%1 saíram %2")
            .arg(report::currencyText(v),
                 caixa ? QStringLiteral("do caixa") : QStringLiteral("da conta ") + conta);
    // The verb already tells the direction, so the amount is shown without its minus sign.
    return QStringLiteral("%1 voltaram %2")
        .arg(report::currencyText(-v),
             caixa ? QStringLiteral("ao caixa") : QStringLiteral("à conta ") + conta);
}

// Adds up over all `ids`, keeping the sign: credits positive, debits negative. An account credited
// 100 under one id and debited 100 under another ends at zero, and `DinheiroDaLinha` then says
// nothing about it.
DinheiroDasLinhas LeDinheiroDasLinhas(const QString& modulo, const std::vector<qint64>& ids,
                                      db::Connection& c) {
    DinheiroDasLinhas r;
    for (qint64 id : ids) {
        // The sign comes from `dc`, not from the stored value: a 'D' row of 50 or of -50 counts as
        // -50 either way.
        db::Query caixa(
            QStringLiteral("SELECT SUM(CASE WHEN dc = 'D' THEN -ABS(valor) ELSE ABS(valor) END) "
                           "FROM caixa WHERE modulo = :modulo AND id_modulo = :id"),
            c);
        caixa.bind(QStringLiteral("modulo"), modulo).bind(QStringLiteral("id"), id);
        // `SUM` over no rows is NULL, not zero, so a movement without cash entries is skipped
        // here.
        if (const db::Value v = caixa.scalar(); !v.isNull()) r.caixa += v.toCurrency();
        // Bank entries are stored signed.
        db::Query contas(QStringLiteral("SELECT co.apelido, SUM(l.valor) FROM lancamentos_contas "
                                        "l JOIN contas co ON co.id_conta = l.id_conta WHERE "
                                        "l.modulo = :modulo AND l.id_modulo = :id GROUP BY "
                                        "co.id_conta, co.apelido ORDER BY co.id_conta"),
                         c);
        contas.bind(QStringLiteral("modulo"), modulo).bind(QStringLiteral("id"), id);
        contas.exec();
        while (contas.next()) {
            const QString conta = contas.value(0).toString().trimmed();
            // Accounts are matched by trimmed nickname, so several ids touching one account share
            // a single total. New ones go at the end, in the order first met, which
            // `DinheiroDosLancamentos` keeps in its sentence.
            auto it = std::find_if(r.contas.begin(), r.contas.end(),
                                   [&](const auto& x) { return x.first == conta; });
            if (it == r.contas.end()) it = r.contas.emplace(r.contas.end(), conta, db::Currency());
            it->second += contas.value(1).toCurrency();
        }
    }
    return r;
}

// Cash comes first, then the accounts. A cash sum of 100 and -40 on "Banco" give one phrase with
// "saíram do caixa" and one with "voltaram à conta Banco", joined by " e ". Without entries, or
// when all sums are zero, the text is empty.
QString DinheiroDosLancamentos(const QString& modulo, qint64 idModulo, db::Connection& c) {
    const DinheiroDasLinhas d = LeDinheiroDasLinhas(modulo, {idModulo}, c);
    QStringList partes;
    const auto diz = [&](db::Currency v, const QString& conta) {
        if (const QString t = DinheiroDaLinha(v, conta); !t.isEmpty()) partes << t;
    };
    diz(d.caixa, QString());
    for (const auto& [conta, valor] : d.contas) diz(valor, conta);
    return partes.join(QStringLiteral(" e "));
}

// A number of blanks only counts as missing, and the cheque is then named by its code.
QString NomeChequeEmitido(const QString& numero, const QString& codigo) {
    return numero.trimmed().isEmpty() ? QStringLiteral("de código ") + codigo.trimmed()
                                      : QStringLiteral("número ") + numero.trimmed();
}

namespace {

// A cheque's name read from its row (`sql` selects its number and code by :id).
QString nomeDoCheque(const QString& sql, qint64 idCheque, db::Connection& c) {
    db::Query q(sql, c);
    q.bind(QStringLiteral("id"), idCheque);
    q.exec();
    // An id with no row gives an empty name, not "de código" with nothing after it.
    if (!q.next()) return {};
    return NomeChequeEmitido(q.value(0).toString(), q.value(1).toString());
}

}  // namespace

QString NomeChequeEmitido(qint64 idCheque, db::Connection& c) {
    return nomeDoCheque(QStringLiteral("SELECT numero, codigo FROM cheques_emitidos WHERE "
                                       "id_cheque_emitido = :id"),
                        idCheque, c);
}

// Received cheques follow the same naming rule as issued ones, so a change to that rule reaches
// both.
QString NomeChequeRecebido(const QString& numero, const QString& codigo) {
    return NomeChequeEmitido(numero, codigo);
}

QString NomeChequeRecebido(qint64 idCheque, db::Connection& c) {
    return nomeDoCheque(QStringLiteral("SELECT numero, codigo FROM cheques_recebidos WHERE "
                                       "id_cheque_recebido = :id"),
                        idCheque, c);
}

// Gives a value only for a cheque in situation 'B' that also has a 'CHEEM' bank entry on an
// existing account; the inner joins drop the rest. The amount is the sum of those entries, not the
// cheque's own value.
std::optional<ChequeCompensado> ChequeEmitidoCompensado(qint64 idCheque, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT ch.numero, ch.codigo, co.apelido, SUM(l.valor) FROM "
                               "cheques_emitidos ch JOIN lancamentos_contas l ON l.modulo = "
                               "'CHEEM' AND l.id_modulo = ch.id_cheque_emitido JOIN contas co ON "
                               "co.id_conta = l.id_conta WHERE ch.id_cheque_emitido = :id AND "
                               "ch.situacao = 'B' GROUP BY ch.numero, ch.codigo, co.apelido"),
                c);
    q.bind(QStringLiteral("id"), idCheque);
    q.exec();
    if (!q.next()) return std::nullopt;
    ChequeCompensado r{NomeChequeEmitido(q.value(0).toString(), q.value(1).toString()),
                       q.value(2).toString().trimmed(), q.value(3).toCurrency()};
    q.close();
    // A bank debit of -300 is handed on as 300, the form `SaldoAcimaDoBanco` needs for its "acima
    // do saldo".
    if (r.valor < db::Currency()) r.valor = -r.valor;  // bank entries are stored signed
    return r;
}

// `fica` is the verb phrase, so the caller sets the tense of the sentence.
QString SaldoAcimaDoBanco(const ChequeCompensado& ch, const QString& fica) {
    return QStringLiteral("o saldo da conta %1 no programa %2 %3 acima do saldo do banco")
        .arg(ch.conta, fica, report::currencyText(ch.valor));
}

// Writes one sentence made of the cheque's name and value, what it had paid, its state and what it
// still covers. It describes the cheque as stored at the time of the call and does not alter it.
void AnotaChequeQueFica(qint64 idCheque, const ChequeQueFica& f, db::Connection& c) {
    db::Query le(QStringLiteral("SELECT ch.numero, ch.codigo, ch.valor, ch.situacao, co.apelido "
                                "FROM cheques_emitidos ch LEFT JOIN contas co ON co.id_conta = "
                                "ch.id_conta WHERE ch.id_cheque_emitido = :id"),
                 c);
    le.bind(QStringLiteral("id"), idCheque);
    le.exec();
    if (!le.next()) return;
    const QString nome = NomeChequeEmitido(le.value(0).toString(), le.value(1).toString());
    const QString valor = report::currencyText(le.value(2).toCurrency());
    const QString situacao = le.value(3).toString().trimmed();
    const QString conta = le.value(4).toString().trimmed();
    // Everything needed has been copied out, so the query is closed before the note and the log
    // use the same connection.
    le.close();
    // Only an open ('A') or cleared ('B') cheque has a wording below; in another situation nothing
    // is written.
    if (situacao != u"A" && situacao != u"B") return;
    const QString estado =
        situacao == u"B"
            ? QStringLiteral("continua baixado: o banco já pagou os %1 dele ao %2, da conta %3")
                  .arg(valor, f.quem, conta)
            : QStringLiteral(
                  "continua em aberto: o banco ainda não o pagou, e quando o %1 o depositar os "
                  "%2 sairão da conta %3")
                  .arg(f.quem, valor, conta);
    // `itens` decides the wording: when it is empty, `coberto` is not looked at and the cheque is
    // said to cover no payment.
    const QString cobre =
        f.itens.isEmpty() ? QStringLiteral("agora ele não cobre nenhum pagamento %1").arg(f.onde)
                          : QStringLiteral("agora ele cobre só %1 de pagamentos %2 (%3)")
                                .arg(report::currencyText(f.coberto), f.onde, f.itens);
    const QString nota =
        (f.pagou.isEmpty() ? QStringLiteral("O cheque emitido %1 (%2) %3").arg(nome, valor, estado)
                           : QStringLiteral("O cheque emitido %1 (%2), que pagou %3, não foi "
                                            "desfeito e %4")
                                 .arg(nome, valor, f.pagou, estado)) +
        QStringLiteral("; ") + cobre + QLatin1Char('.');
    core::Anota(nota, c);
    GeraLog(nota, c);
}

// Expects a phrase such as `DinheiroDosLancamentos` returns. An empty one means no money moved,
// and no note is made.
void AnotaEstorno(const QString& dinheiro, db::Connection& c) {
    if (!dinheiro.isEmpty())
        core::Anota(QStringLiteral("O dinheiro foi estornado: ") + dinheiro + QLatin1Char('.'), c);
}

}  // namespace finance
