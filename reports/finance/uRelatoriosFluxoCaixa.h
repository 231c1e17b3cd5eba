#pragma once
#include <QDate>
#include <functional>
#include <memory>

#include "reports/road/Parametros.h"

namespace db {
class DataSet;
}

// The cash-flow forecast: today's cash and bank balances, then day by day up to N days ahead the
// open cheques, payables, receivables and card transactions with their fees, each row with the
// balance it leaves. Built in memory only; reads the database and writes nothing.
class TfRelatoriosFluxoCaixa {
public:
    // N from the days prompt; N = 0 is refused with a message.
    static void GeraFluxoCaixa(const relatorio::Parametros& p);

    // The rows of the forecast from `hoje` to `hoje` + dias, inclusive, in date and kind order
    // with their running balances. `etapa` is told the text of each step as it starts.
    static std::unique_ptr<db::DataSet> CdsFluxoCaixa(
        const QDate& hoje, int dias, const std::function<void(const QString&)>& etapa = {});
};

void RegistraRelatoriosFluxoCaixa();
