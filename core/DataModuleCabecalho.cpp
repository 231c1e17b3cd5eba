/*
 * Opens the report header query and offers its rows to reports as a source.
 */
#include "core/DataModuleCabecalho.h"

#include "platform/db/DataSet.h"
#include "platform/report/DataSetSource.h"

TdmCabecalho* dmCabecalho = nullptr;

TdmCabecalho::TdmCabecalho(QObject* parent) : QObject(parent), CdsCabecalho(new db::DataSet(this)) {
    CdsCabecalho->setCommandText(QStringLiteral("SELECT * FROM cabecalho_relatorios"));
    // Destroyed before the data set it wraps, which QObject deletes afterwards as a child.
    fonte_ = std::make_unique<report::DataSetSource>(*CdsCabecalho);
}

TdmCabecalho::~TdmCabecalho() {
    if (dmCabecalho == this) dmCabecalho = nullptr;
}

void TdmCabecalho::reabre() {
    CdsCabecalho->close();
    CdsCabecalho->open();
}
