/*
 * Runs the checks, locked reads and updates common to two cheque tables, taking the table and key
 * names as parameters so that one SQL text serves both. A save goes through the checks of typed
 * data first, then LeTravado, RecusaSituacao and ConfereLido against the stored row, and
 * ConfereCodigo before writing. A return goes through MarcaVoltou and, if the cheque had been
 * cleared, DesfazBaixa. Refusals leave as exceptions that carry the field to focus, and the
 * transaction belongs to the caller, who has to roll it back when one is thrown.
 */
#include "finance/cheques_cards/Cheques.h"

#include "core/usuarios/Log.h"
#include "finance/Travas.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

namespace cheque {

void ConfereInicio(const Digitado& d) {
    // The first failing check throws, so with both code and value missing the user hears of the
    // code alone.
    if (d.codigo <= 0)
        throw Recusa(QStringLiteral("O campo do código precisa ser preenchido, preencha o campo "
                                    "do código e tente novamente."),
                     Campo::Codigo);
    if (!d.bomPara.isValid())
        throw Recusa(
            QStringLiteral("O campo bom para precisa ser preenchido, preencha o campo e tente "
                           "novamente."),
            Campo::BomPara);
    // A default Currency is zero, so zero and negative values are both refused.
    if (d.valor <= db::Currency())
        throw Recusa(QStringLiteral("O valor do cheque deve ser maior que 0, preencha o valor do "
                                    "cheque e tente novamente."),
                     Campo::Valor);
}

void ConfereBaixa(Operacao op, const Digitado& d) {
    // Outside "Baixar" the date is optional, but typing one still clears the cheque (see Baixa).
    if (op == Operacao::Baixar && !d.dataBaixa.isValid())
        throw Recusa(QStringLiteral("A data da baixa precisa ser preenchida, preencha a data da "
                                    "baixa e tente novamente."),
                     Campo::DataBaixa);
}

// The comparison is exact, so the status must arrive trimmed, as LeTravado and ConfereVoltou pass
// it: "B " would match nothing and be let through.
QString RecusaSituacao(Acao acao, const QString& situacao) {
    const bool cancelado = situacao == QLatin1String("C");
    const bool baixado = situacao == QLatin1String("B");
    switch (acao) {
        case Acao::Alterar:
            if (cancelado)
                return QStringLiteral(
                    "Cheque cancelado, um cheque cancelado não pode ser alterado.");
            if (baixado)
                return QStringLiteral("Cheque baixado, um cheque baixado não pode ser alterado.");
            break;
        case Acao::Baixar:
            if (cancelado)
                return QStringLiteral(
                    "Cheque cancelado, um cheque cancelado não pode ser baixado.");
            if (baixado) return QStringLiteral("Cheque já foi baixado.");
            break;
        case Acao::Voltou:
            if (cancelado)
                return QStringLiteral(
                    "Cheque cancelado, um cheque cancelado não pode ser colocado na siatuação "
                    "\"voltou\".");
            // A cleared one returns too: the bank took the money back, so its clearing is
            // undone with it (each kind's writer).
            // Twice would undo again what it paid, or say it did.
            if (situacao == QLatin1String("V"))
                return QStringLiteral("Cheque já foi colocado na situação \"Voltou\".");
            break;
    }
    // Reached by "A" for the three actions and by "V" for Alterar and Baixar. Whether a returned
    // cheque may really be reopened is left to the kind's own writer.
    return {};
}

namespace {

Recusa NaoEncontrado() {
    return Recusa(QStringLiteral("Cheque não encontrado, verifique se o cheque não foi excluído "
                                 "em outro computador."),
                  Campo::Situacao);
}

}  // namespace

Atual LeTravado(core::NomeSql tabela, core::NomeSql chave, qint64 id, db::Connection& c) {
    // Table and key names cannot be bound as parameters, so they are spliced in as NomeSql; the id
    // is bound.
    db::Query le(QStringLiteral("SELECT situacao, codigo FROM %1 WHERE %2 = :id WITH LOCK")
                     .arg(tabela.texto(), chave.texto()),
                 c);
    le.bind(QStringLiteral("id"), id);
    if (!finance::LeTravado(le)) throw NaoEncontrado();
    // The values are copied out before the query closes. The row stays held after that, because
    // the lock lasts as long as the transaction and not the query.
    Atual a{le.value(0).toString().trimmed(), le.value(1).toInt()};
    le.close();
    return a;
}

void ConfereVoltou(core::NomeSql tabela, core::NomeSql chave, qint64 id, db::Connection& c) {
    db::Query le(
        QStringLiteral("SELECT situacao FROM %1 WHERE %2 = :id").arg(tabela.texto(), chave.texto()),
        c);
    le.bind(QStringLiteral("id"), id);
    le.exec();
    if (!le.next()) throw NaoEncontrado();
    if (const QString r = RecusaSituacao(Acao::Voltou, le.value(0).toString().trimmed());
        !r.isEmpty())
        throw Recusa(r, Campo::Situacao);
}

void ConfereLido(core::NomeSql tabela, core::NomeSql chave, qint64 id, const Digitado& d,
                 const QStringList& colunas, const QString& tipo, db::Connection& c) {
    // Without a copy from the form, as for a new cheque, there is nothing to compare.
    if (!d.lido) return;
    cadastro::ConfereComoLido(tabela, chave, id, colunas, *d.lido,
                              cadastro::Substantivo{QStringLiteral("cheque ") + tipo,
                                                    QStringLiteral("cheques ") + tipo + u's'},
                              c);
}

void ConfereCodigo(core::NomeSql tabela, core::NomeSql chave, qint64 codigo, qint64 id,
                   const QString& emUso, db::Connection& c) {
    // `id` is the cheque's own row, so keeping its code is no conflict; a new cheque passes 0.
    if (core::VerificaCodigoEmUso(tabela, codigo, chave, id, c)) throw Recusa(emUso, Campo::Codigo);
}

Atual MarcaVoltou(core::NomeSql tabela, core::NomeSql chave, qint64 id, const QString& log,
                  db::Connection& c) {
    const Atual a = LeTravado(tabela, chave, id, c);
    // Tested after the lock, so two workstations returning the same cheque cannot both pass: the
    // second one reads "V" and is refused.
    if (const QString r = RecusaSituacao(Acao::Voltou, a.situacao); !r.isEmpty())
        throw Recusa(r, Campo::Situacao);
    db::Query::execute(QStringLiteral("UPDATE %1 SET situacao = 'V' WHERE %2 = :id")
                           .arg(tabela.texto(), chave.texto()),
                       {{QStringLiteral("id"), id}}, c);
    // The code is appended to `log`, which therefore has to end where a number fits, such as
    // "código:".
    GeraLog(log + QString::number(a.codigo), c);
    return a;
}

void DesfazBaixa(core::NomeSql tabela, core::NomeSql chave, qint64 id, const QString& log,
                 db::Connection& c) {
    // Empties the date alone. The status is expected to be "V" already, set by MarcaVoltou in the
    // same transaction.
    db::Query::execute(QStringLiteral("UPDATE %1 SET data_baixa = NULL WHERE %2 = :id")
                           .arg(tabela.texto(), chave.texto()),
                       {{QStringLiteral("id"), id}}, c);
    GeraLog(log, c);
}

QString BaixaDesfeita(const QString& dinheiro, const QString& depois) {
    QString r = QStringLiteral("A baixa desse cheque foi desfeita");
    if (!dinheiro.isEmpty()) r += QStringLiteral(" (") + dinheiro + QLatin1Char(')');
    const QString resto = depois.trimmed();
    // With nothing to add the full stop is put here; otherwise `depois` brings its own. "O pedido
    // foi reaberto." gives "A baixa desse cheque foi desfeita; o pedido foi reaberto."
    if (resto.isEmpty()) return r + QLatin1Char('.');
    return r + QStringLiteral("; ") + resto.left(1).toLower() + resto.mid(1);
}

QString TextoLog(const QString& inicio, qint64 antigo, qint64 novo, const QString& separador,
                 const QString& fim) {
    // With inicio "Cheque emitido baixado, código" and separador ", novo ", going from 12 to 15
    // gives "Cheque emitido baixado, código antigo:12, novo código:15". An unchanged 12 with fim
    // "." gives "Cheque emitido baixado, código:12."
    if (antigo != novo)
        return inicio + QStringLiteral(" antigo:") + QString::number(antigo) + separador +
               QStringLiteral("código:") + QString::number(novo);
    return inicio + QLatin1Char(':') + QString::number(novo) + fim;
}

db::DataSet* NovaLista(const QString& chave,
                       std::initializer_list<std::pair<QString, QString>> rotulos) {
    auto* d = new db::DataSet;
    d->setKeyFields({chave});
    // Goes back to the default order at each opening, so a sort chosen on an earlier one does not
    // carry over.
    d->setBeforeOpen([](db::DataSet& ds) { ds.setIndex(db::DataSet::DefaultOrder); });
    d->setLabels({{QStringLiteral("CODIGO"), QStringLiteral("Cód.Cheque")},
                  {QStringLiteral("DATA"), QStringLiteral("Data Emissão")},
                  {QStringLiteral("BOM_PARA"), QStringLiteral("Bom Para")},
                  {QStringLiteral("VALOR"), QStringLiteral("Valor")},
                  {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento")},
                  {QStringLiteral("DATA_BAIXA"), QStringLiteral("Data Baixa")},
                  {QStringLiteral("SITUACAOEXTENSO"), QStringLiteral("Situação")}});
    for (const auto& [campo, rotulo] : rotulos) d->def(campo).label = rotulo;
    d->def(QStringLiteral("VALOR")).currency = true;
    d->setPacketRows(100);
    return d;
}

Falta Proposta(db::Currency aPagar, db::Currency listado, int numero, int listados) {
    Falta f;
    f.restante = aPagar - listado;
    // This also keeps the divisor below at 1 or more.
    f.incluir = listados < numero;
    if (f.incluir) {
        // To pay 100,00 with 3 cheques and 40,00 listed in the first, 60,00 remains and 60 / 2
        // proposes 30,00. Since the share is worked out again from what remains, the last cheque
        // is offered the whole remainder, including earlier rounding differences.
        const db::Currency p = db::Currency::div(
            f.restante, db::Currency::fromUnits(numero - listados), db::Rounding::HalfAwayFromZero);
        // When the list already reaches or passes the total, the proposal keeps its zero instead
        // of turning negative.
        if (p > db::Currency()) f.proposta = p;
    }
    return f;
}

}  // namespace cheque
