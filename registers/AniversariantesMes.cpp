/*
 * Sets up the shared reminder list over the CdsAniversariantesMes dataset, sorted by
 * DIA_NASCIMENTO, which is column 4 counting from zero.
 */
#include "registers/AniversariantesMes.h"

#include <QDate>

#include "platform/db/DataSet.h"
#include "platform/ui/DbGrid.h"
#include "registers/Clientes.h"

TfAniversariantesMes::TfAniversariantesMes(QWidget* parent)
    : cadastro::TfListaLembrete(
          {.objeto = "fAniversariantesMes",
           .titulo = QStringLiteral("Aniversariantes do Mês"),
           .dados = DmClientes().CdsAniversariantesMes,
           .colunas = {QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("APELIDO"),
                       QStringLiteral("TELEFONE1"), QStringLiteral("DIA_NASCIMENTO"),
                       QStringLiteral("EMAIL")},
           .colunaOrdem = 4,
           .antesDeAbrir =
               [](db::DataSet& ds) {
                   // The month is read when the dataset is about to open, not at construction, so
                   // a reopening after the month turns binds the new one.
                   ds.setParam(QStringLiteral("mes"), QDate::currentDate().month());
               }},
          parent) {
    dbgAniversariantesMes->setObjectName(QStringLiteral("dbgAniversariantesMes"));
}
