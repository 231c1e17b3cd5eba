#pragma once
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

#include "platform/db/Connection.h"

namespace db {
class DataSet;
}

// A service-order quote turned into an open service order: the order takes the quote's header,
// discounts and, as the quote settings say, its observations; every line goes through the
// order's own line writers (products out of stock, equal lines merged); the quote is marked "T"
// with the order's key and keeps its lines.
namespace orcamentos_os {

struct OrdemGerada {
    qint64 id = 0;
    qint64 codigo = 0;
};

// A line writer refused (too little stock, an inactive item): `recusa` is the writer's own
// sentence, what() the conversion's ("Não foi possível gravar o produto na ordem de serviços.").
class LinhaRecusada : public std::runtime_error {
public:
    LinhaRecusada(const QString& recusa, const QString& falha)
        : std::runtime_error(falha.toStdString()), recusa_(recusa), falha_(falha) {}
    const QString& recusa() const { return recusa_; }
    const QString& falha() const { return falha_; }

private:
    QString recusa_, falha_;
};

// Inside the caller's transaction. The quote is read under its row lock; the order's key and
// code are drawn under the orders' lock as every order is. Throws core::Recusa for a quote that
// is not open, LinhaRecusada for a line writer's refusal, and whatever else failed (a service
// gone from the register names itself); the caller rolls back. `aposLinha` runs after each line.
OrdemGerada Transforma(qint64 IdOrcamentoOrdemServicos, const std::function<void()>& aposLinha = {},
                       db::Connection& c = db::Connection::instance());

// The conversion as the entry form runs it: the permission "03.08.30", its own transaction, the
// messages after the rollback or the commit. `lista` (the quote list's rows) takes the quote's
// new situation only once committed. The result is the order made, or none: `fechar` then says
// whether the entry form must close (the quote is no longer open) or stays open (a failure).
struct ResultadoTransformacao {
    std::optional<OrdemGerada> ordem;
    bool fechar = false;
};
ResultadoTransformacao Transformar(qint64 IdOrcamentoOrdemServicos, db::DataSet* lista);

}  // namespace orcamentos_os
