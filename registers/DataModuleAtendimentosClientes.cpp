#include "registers/DataModuleAtendimentosClientes.h"

#include "platform/db/DataSet.h"
#include "registers/uManutAtendimentosClientes.h"

TDmAtendimentosClientes::TDmAtendimentosClientes(QObject* parent)
    : TDmCadastro(DefinicaoAtendimentosClientes(), parent) {
    // The grid shows the start of a long description; the entry form shows it whole.
    lista->addCalculated(QStringLiteral("DESCRICAO_LISTA"), db::Value::Type::Text,
                         QStringLiteral("Descrição"), [](const db::RowRef& r) {
                             return db::Value(r[QStringLiteral("DESCRICAO")].toString().left(80));
                         });
}
