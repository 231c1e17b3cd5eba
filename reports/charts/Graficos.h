#pragma once
#include <QString>
#include <vector>

#include "platform/db/Currency.h"
#include "reports/road/Parametros.h"

// The bar charts of a period, of finished sales and of finished service orders: one table of
// charts, one routine and one layout. Nothing is written.
namespace graficos {

struct Barra {
    QString rotulo;
    db::Currency valor;
};

// The rows a chart draws, in its query's order, labels cleaned, and their sum (the title's
// total). `grafico` is the layout name given to the chart ("frGraficoVendasClientes").
std::vector<Barra> Barras(const QString& grafico, const relatorio::Parametros& p,
                          db::Currency* total = nullptr);

}  // namespace graficos

// Binds the routines of TfGraficosVendas and TfGraficosOrdensServicos to the key tables.
void RegistraGraficos();
