#include "sales/DataModuleOrcamentosVendas.h"

#include "platform/db/Query.h"

db::Currency TDmOrcamentosVendas::ValorTotalOrcamentoSemDesconto(qint64 IdOrcamentoVenda) {
    db::Query q(
        QStringLiteral("SELECT SUM(quantidade * valor) as TOTAL FROM produtos_orcamentos_vendas "
                       "WHERE id_orcamento_venda = :id_orcamento_venda"));
    q.bind(QStringLiteral("id_orcamento_venda"), IdOrcamentoVenda);
    const db::Value v = q.scalar();
    return v.isNull() ? db::Currency() : v.toCurrency();
}
