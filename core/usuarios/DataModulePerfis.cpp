/*
 * Sets up one profiles dataset for all its callers, with its key and label but no query.
 */
#include "core/usuarios/DataModulePerfis.h"

#include "platform/db/DataSet.h"

TDmPerfis::TDmPerfis(QObject* parent) : QObject(parent), CdsPerfis(new db::DataSet(this)) {
    CdsPerfis->setKeyFields({QStringLiteral("ID_PERFIL")});
    CdsPerfis->def(QStringLiteral("DESCRICAO")).label =
        QStringLiteral("Descrição do Perfil de Usuários");
    // A sort order chosen in one screen must not carry over.
    CdsPerfis->setBeforeOpen([](db::DataSet& ds) { ds.setIndex(db::DataSet::DefaultOrder); });
}

TDmPerfis& DmPerfis() {
    static TDmPerfis* dm = new TDmPerfis;
    return *dm;
}
