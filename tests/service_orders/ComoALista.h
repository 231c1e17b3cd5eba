#pragma once
#include <QString>

#include "platform/db/DataSet.h"
#include "service_orders/DmOrdensServicos.h"
#include "service_orders/uDadosOrdensServicos.h"

namespace test {

// The order `id` as its list hands it to the entry form `os`: the list's row positioned on it and
// the form given its key. False when the row is not there.
inline bool OrdemComoALista(TfDadosOrdensServicos& os, qint64 id) {
    db::DataSet& v = *DmOrdensServicos().CdsOrdensServicos;
    v.close();
    v.setCommandText(TDmOrdensServicos::SelectOrdensServicos() + QStringLiteral("WHERE 1 = 1"));
    v.open();
    if (!v.locate(QStringLiteral("ID_ORDEM_SERVICOS"), id)) return false;
    os.IdOrdemServicos = id;
    return true;
}

}  // namespace test
