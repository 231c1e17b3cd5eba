#include "service_orders/DmOrdensServicos.h"

#include "platform/db/Query.h"

const char* const TDmOrdensServicos::kValorTotalSql =
    "(COALESCE((SELECT SUM(p.quantidade * p.valor_unitario) FROM produtos_ordens_servicos p "
    "WHERE p.id_ordem_servicos = o.id_ordem_servicos), 0) + "
    "COALESCE((SELECT SUM(s.quantidade * s.valor_unitario) FROM servicos_ordens_servicos s "
    "WHERE s.id_ordem_servicos = o.id_ordem_servicos), 0))";

db::Currency TDmOrdensServicos::RetornaValorTotal(qint64 IdOrdemServicos) {
    db::Query q(QStringLiteral("SELECT %1 FROM ordens_servicos o WHERE o.id_ordem_servicos = :id")
                    .arg(QLatin1String(kValorTotalSql)));
    q.bind(QStringLiteral("id"), IdOrdemServicos);
    q.exec();
    return q.next() ? q.value(0).toCurrency() : db::Currency();
}

QHash<qint64, descontos::Desconto> TDmOrdensServicos::DescontosProdutos(
    const QString& filtro, const descontos::Parametros& parametros) {
    return descontos::Le({"ordens_servicos", "o", "id_ordem_servicos", "descrpp", "descontop",
                          "produtos_ordens_servicos"},
                         filtro, parametros);
}
