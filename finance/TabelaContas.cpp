#include "finance/TabelaContas.h"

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

qint64 ProximoLancamento(const Tabela& t, db::Connection& c) {
    return finance::ProximoNumeroSerializado(t.trava, t.tabela, "lancamento", c);
}

bool LancamentoExiste(const Tabela& t, qint64 lancamento, qint64 id, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT FIRST 1 lancamento FROM %1 WHERE lancamento = :lancamento "
                               "AND %2 <> :id")
                    .arg(t.tabela.texto(), t.chave.texto()),
                c);
    q.bind(QStringLiteral("lancamento"), lancamento).bind(QStringLiteral("id"), id);
    return !q.scalar().isNull();
}

void ConfereAberta(const QString& situacao, qint64 lancamento) {
    const QString numero = QString::number(lancamento);
    if (situacao == u"C")
        throw ErroFinanceiro(QStringLiteral("O lançamento ") + numero +
                             QStringLiteral(" está cancelado. Um lançamento cancelado não pode "
                                            "ser quitado."));
    if (situacao == u"Q")
        throw ErroFinanceiro(QStringLiteral("O lançamento ") + numero +
                             QStringLiteral(" já está quitado."));
}

}  // namespace contas
