/*
 * Binds the documents' shared discount reader to the sales tables, passing filter and parameters
 * through.
 */
#include "reports/sales_stock/Descontos.h"

namespace descontos {

QHash<qint64, Venda> LeVendas(const QString& filtro, const Parametros& parametros) {
    return Le({"vendas", "v", "id_venda", "descrp", "desconto", "itens_vendas"}, filtro,
              parametros);
}

}  // namespace descontos
