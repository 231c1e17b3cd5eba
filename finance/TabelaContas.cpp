/*
 * Builds and runs the SQL common to the instalment tables, with table and column names taken from
 * a Tabela or NomeSql and values passed as bound parameters. Names go into the text through arg
 * because SQL parameters can stand only for values. Each function works on the caller's connection
 * and neither starts nor commits a transaction, so grouping several steps into one unit is up to
 * the caller.
 */
#include "finance/TabelaContas.h"

#include <QStringList>
#include <stdexcept>

#include "finance/ErroFinanceiro.h"
#include "finance/Travas.h"
#include "platform/db/Query.h"

namespace contas {

void GravaObservacoes(const Tabela& t, qint64 id, const QString& observacoes, db::Connection& c) {
    db::Query::execute(QStringLiteral("UPDATE %1 SET observacoes = :observacoes WHERE %2 = :id")
                           .arg(t.tabela.texto(), t.chave.texto()),
                       {{QStringLiteral("observacoes"), observacoes}, {QStringLiteral("id"), id}},
                       c);
}

QString Observacoes(const Tabela& t, qint64 id, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT observacoes FROM %1 WHERE %2 = :id")
                    .arg(t.tabela.texto(), t.chave.texto()),
                c);
    q.bind(QStringLiteral("id"), id);
    return q.scalar().toString();
}

// Call it inside the transaction that inserts the row: the counter is locked only there, and
// without the lock two callers could read the same next number.
qint64 ProximoLancamento(const Tabela& t, db::Connection& c) {
    return finance::ProximoNumeroSerializado(t.trava, t.tabela, "lancamento", c);
}

// Keys share the counter t.trava with the entry numbers, so drawing either one waits for a
// transaction that holds it.
qint64 ProximaChave(const Tabela& t, core::NomeSql coluna, db::Connection& c) {
    return finance::ProximoNumeroSerializado(t.trava, t.tabela, coluna, c);
}

bool LancamentoExiste(const Tabela& t, qint64 lancamento, qint64 id, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT FIRST 1 lancamento FROM %1 WHERE lancamento = :lancamento "
                               "AND %2 <> :id")
                    .arg(t.tabela.texto(), t.chave.texto()),
                c);
    // Leaving out the row's own key lets an instalment be saved again under the number it already
    // has.
    q.bind(QStringLiteral("lancamento"), lancamento).bind(QStringLiteral("id"), id);
    // A row that matched the comparison cannot hold a null lancamento, so a null here means no row
    // was found.
    return !q.scalar().isNull();
}

bool Excluir(const QString& operacao) {
    const bool excluir = operacao == QStringLiteral("Excluir");
    if (!excluir && operacao != QStringLiteral("Cancelar"))
        throw std::logic_error("ExcluirCancelar: operação desconhecida");
    return excluir;
}

void ExcluiOuCancela(const Tabela& t, qint64 id, bool excluir, db::Connection& c) {
    // Cancelling changes only situacao and keeps the row, and 'C' is the status ConfereAberta
    // later refuses.
    db::Query::execute((excluir ? QStringLiteral("DELETE FROM %1 WHERE %2 = :id")
                                : QStringLiteral("UPDATE %1 SET situacao = 'C' WHERE %2 = :id"))
                           .arg(t.tabela.texto(), t.chave.texto()),
                       {{QStringLiteral("id"), id}}, c);
}

QList<qint64> Marcadas(const QString& modulo, core::NomeSql tabela, core::NomeSql chave,
                       qint64 idModulo, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT %2 FROM %1 WHERE modulo = :modulo AND id_modulo = "
                               ":id_modulo")
                    .arg(tabela.texto(), chave.texto()),
                c);
    q.bind(QStringLiteral("modulo"), modulo).bind(QStringLiteral("id_modulo"), idModulo);
    q.exec();
    QList<qint64> l;
    while (q.next()) l << q.value(0).toInt();
    q.close();
    return l;
}

void Insere(core::NomeSql tabela, const std::vector<Coluna>& colunas, db::Connection& c) {
    QStringList nomes, marcas;
    // Names and markers are collected in the same pass so that they stay paired: columns a and b
    // give "(a, b) VALUES (:a, :b)".
    for (const Coluna& x : colunas)
        if (x.nome) {
            nomes << x.nome.texto();
            marcas << QLatin1Char(':') + x.nome.texto();
        }
    db::Query q(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(tabela.texto(), nomes.join(QStringLiteral(", ")),
                         marcas.join(QStringLiteral(", "))),
                c);
    // The same test on the name must be repeated here, since a skipped column has no marker in the
    // statement to bind to.
    for (const Coluna& x : colunas)
        if (x.nome) q.bind(x.nome.texto(), x.valor);
    q.exec();
}

void ConfereAberta(const QString& situacao, qint64 lancamento) {
    const QString numero = QString::number(lancamento);
    // Only 'C' and 'Q' are refused; any other status, an empty one included, passes.
    if (situacao == u"C")
        throw ErroFinanceiro(QStringLiteral("O lançamento ") + numero +
                             QStringLiteral(" está cancelado. Um lançamento cancelado não pode "
                                            "ser quitado."));
    if (situacao == u"Q")
        throw ErroFinanceiro(QStringLiteral("O lançamento ") + numero +
                             QStringLiteral(" já está quitado."));
}

}  // namespace contas
