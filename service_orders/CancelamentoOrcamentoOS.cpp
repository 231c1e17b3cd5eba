/*
 * Cancels or deletes a service order quote. CancelarExcluir opens the transaction and turns an
 * exception into a logged false; CancelaOuExclui does the work inside a transaction its caller
 * owns, and throws. It first locks the row through SituacaoTravada, so the status it judges cannot
 * change before it writes.
 */
#include "service_orders/CancelamentoOrcamentoOS.h"

#include <stdexcept>

#include "core/Log.h"
#include "core/Recusa.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace orcamentos_os {

// Returns nullopt when there is no such row. The lock lasts until the transaction ends, so call it
// inside one.
std::optional<QString> SituacaoTravada(qint64 IdOrcamentoOrdemServicos, db::Connection& c) {
    db::Query q(QStringLiteral("SELECT situacao FROM orcamentos_ordens_servicos WHERE "
                               "id_orcamento_ordem_servicos = :id WITH LOCK"),
                c);
    q.bind(QStringLiteral("id"), IdOrcamentoOrdemServicos);
    q.exec();
    std::optional<QString> s;
    if (q.next()) s = q.value(0).toString().trimmed();
    q.close();
    return s;
}

void CancelaOuExclui(qint64 IdOrcamentoOrdemServicos, const QString& Operacao,
                     const QString& Motivo, db::Connection& c) {
    const bool cancelar = Operacao == QLatin1String("Cancelar");
    if (!cancelar && Operacao != QLatin1String("Excluir"))
        throw std::invalid_argument("CancelaOuExclui: operação desconhecida");
    const std::optional<QString> situacao = SituacaoTravada(IdOrcamentoOrdemServicos, c);
    if (!situacao)
        throw core::Recusa(
            QStringLiteral("Não foi possível encontrar o orçamento de ordem de serviços."));
    // Only a second cancellation is refused; a cancelled quote can still be deleted.
    if (cancelar && *situacao == QLatin1String("C"))
        throw core::Recusa(QStringLiteral("Orçamento de ordem de serviços já cancelado."));
    const auto id = std::pair{QStringLiteral("id"), db::Value(IdOrcamentoOrdemServicos)};
    if (cancelar) {
        // The order it was turned into, if any, keeps its link.
        db::Query::execute(QStringLiteral("UPDATE orcamentos_ordens_servicos SET situacao = 'C', "
                                          "motivo_cancelamento = :motivo WHERE "
                                          "id_orcamento_ordem_servicos = :id"),
                           {{QStringLiteral("motivo"), Motivo}, id}, c);
        return;
    }
    // Products and services go before the quote they point to, so no line is left without its
    // parent.
    for (const char* sql :
         {"DELETE FROM produtos_orcamentos_os WHERE id_orcamento_ordem_servicos = :id",
          "DELETE FROM servicos_orcamentos_os WHERE id_orcamento_ordem_servicos = :id",
          "DELETE FROM orcamentos_ordens_servicos WHERE id_orcamento_ordem_servicos = :id"})
        db::Query::execute(QString::fromLatin1(sql), {id}, c);
}

// A zero id returns false without touching the database or the log. The text of a refusal goes
// only to the log; a caller that must show it needs CancelaOuExclui itself.
bool CancelarExcluir(qint64 IdOrcamentoOrdemServicos, const QString& Operacao,
                     const QString& Motivo, db::Connection& c) {
    if (IdOrcamentoOrdemServicos == 0) return false;
    try {
        db::transact(c, [&] { CancelaOuExclui(IdOrcamentoOrdemServicos, Operacao, Motivo, c); });
        return true;
    } catch (const std::exception& e) {
        core::RegistraFalha(lcVendas(), QStringLiteral("Orçamento de ordem de serviços"), e);
        return false;
    }
}

}  // namespace orcamentos_os
