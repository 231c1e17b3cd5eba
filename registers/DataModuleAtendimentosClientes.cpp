#include "registers/DataModuleAtendimentosClientes.h"

#include "platform/db/DataSet.h"

TDmAtendimentosClientes::TDmAtendimentosClientes(QObject* parent)
    : QObject(parent), CdsAtendimentosClientes(new db::DataSet(this)) {
    db::DataSet& ds = *CdsAtendimentosClientes;
    ds.setKeyFields({QStringLiteral("ID_ATENDIMENTO_CLIENTE")});
    ds.setLabels({{QStringLiteral("DATA"), QStringLiteral("Data")},
                  {QStringLiteral("HORA"), QStringLiteral("Hora")},
                  {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                  {QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("Cód.Cliente")},
                  {QStringLiteral("NOME_CLIENTE"), QStringLiteral("Nome/R.Social do Cliente")}});
    // The grid shows the start of a long description; the entry form shows it whole.
    ds.addCalculated(QStringLiteral("DESCRICAO_LISTA"), db::Value::Type::Text,
                     QStringLiteral("Descrição"), [](const db::RowRef& r) {
                         return db::Value(r[QStringLiteral("DESCRICAO")].toString().left(80));
                     });
    ds.setBeforeOpen([](db::DataSet& d) { d.setIndex(db::DataSet::DefaultOrder); });
}

TDmAtendimentosClientes& DmAtendimentosClientes() {
    static auto* dm = new TDmAtendimentosClientes;
    return *dm;
}
