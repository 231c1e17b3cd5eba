#pragma once
#include <QString>

// The firm's name and city, the one row of dados_empresa, printed by receipts and reports.
struct TDmDadosEmpresa {
    // Empty when the table has no row.
    static QString RetornaNomeEmpresa();
    static QString RetornaCidadeEmpresa();
    // Writes the single row; database errors propagate.
    static bool GravaEmpresa(const QString& Nome, const QString& Cidade);
};
