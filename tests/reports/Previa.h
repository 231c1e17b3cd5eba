#pragma once
#include <QStringList>
#include <utility>
#include <vector>

#include "platform/db/Currency.h"
#include "platform/db/Query.h"
#include "platform/report/Prepared.h"
#include "reports/road/Parametros.h"
#include "reports/road/SemTela.h"

// Rows for a report's fixture, and reading what a report run without a screen would have shown.
namespace test {

inline QString S(const char* t) {
    return QString::fromUtf8(t);
}
// A date typed dd/mm/aaaa.
inline QDate D(const char* t) {
    return relatorio::LeData(QLatin1String(t));
}
// An amount typed with a decimal point or comma.
inline db::Value C(const char* t) {
    return *db::Currency::parse(QString::fromLatin1(t));
}

// Column values of one row; a default Value is a null.
using Campos = std::vector<std::pair<const char*, db::Value>>;

inline void insere(const char* tabela, const Campos& campos) {
    QStringList nomes, marcas;
    for (const auto& [n, v] : campos) {
        nomes << QLatin1String(n);
        marcas << QLatin1Char(':') + QLatin1String(n);
    }
    db::Query q(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(QLatin1String(tabela), nomes.join(QLatin1Char(',')),
                         marcas.join(QLatin1Char(','))));
    for (const auto& [n, v] : campos) q.bind(QLatin1String(n), v);
    q.exec();
}

// The texts of every prepared item of that name, page after page, joined by "|".
inline QString texto(const report::PreparedReport& r, const char* nome) {
    QStringList l;
    for (int p = 0; p < r.pageCount(); ++p)
        for (const report::Item* i : r.named(p, QLatin1String(nome))) l << i->text;
    return l.join(QLatin1Char('|'));
}

// The cell of every printed row of a band, in order.
inline QStringList coluna(const report::PreparedReport& r, const char* celula,
                          const char* banda = "MasterData1") {
    QStringList l;
    for (const report::StreamRow& row : r.rows) {
        if (row.band != QLatin1String(banda)) continue;
        for (const report::StreamCell& c : row.cells)
            if (c.name == QLatin1String(celula)) l << c.text;
    }
    return l;
}

// A key run over a period, the other inputs as given.
inline relatorio::ResultadoSemTela roda(const char* chave, const char* de, const char* ate,
                                        relatorio::Dialogo d = relatorio::Dialogo::Datas,
                                        relatorio::Parametros p = {}) {
    p.dataInicial = QLatin1String(de);
    p.dataFinal = QLatin1String(ate);
    return relatorio::ExecutaSemTela(d, QLatin1String(chave), p);
}

}  // namespace test
