/*
 * Helpers that ready a report layout and its in-memory rows for printing. The layout side goes by
 * object name through Visivel, so one list of names can serve layouts that lack some of them. The
 * row side moves and edits through the data set's own cursor: full passes end on the first row,
 * while SemAcentos stays on the current one.
 */
#include "reports/road/Impressos.h"

#include <algorithm>

#include "core/Funcoes.h"
#include "core/ambiente/Decimais.h"
#include "platform/db/Currency.h"
#include "platform/db/DataSet.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"

namespace impressos {

void MostraCliente(report::Report& r, bool mostrar, const QString& soCodigoNome,
                   std::initializer_list<const char*> cabecalho,
                   std::initializer_list<const char*> detalhes) {
    for (const char* nome : cabecalho) Visivel(r, nome, mostrar);
    // Applied after the headings, so "S" hides just the details; with `mostrar` false both lists
    // stay hidden whatever the setting.
    if (soCodigoNome == QLatin1String("S")) mostrar = false;
    for (const char* nome : detalhes) Visivel(r, nome, mostrar);
}

bool NuloOuZero(const db::Field& f) {
    return f.isNull() || f.asInteger() == 0;
}

void Visivel(report::Report& r, const char* nome, bool v) {
    if (r.findBand(QLatin1String(nome)) || r.findObject(QLatin1String(nome)))
        r.setVisible(QLatin1String(nome), v);
}

QString QuantidadeTotal(db::DataSet& itens, const char* campo) {
    db::Currency soma;
    for (itens.first(); !itens.eof(); itens.next())
        soma += itens.field(QLatin1String(campo)).asCurrency();
    itens.first();
    // The clamp bounds the configured decimals: a setting of 6 prints 4 places, -1 prints none.
    return QStringLiteral("Quantidade Total de Itens: ") +
           report::formatFixed(soma.scaled(), db::Currency::Decimals,
                               std::clamp(AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade, 0, 4),
                               true);
}

void SemAcentos(db::DataSet& ds, std::initializer_list<const char*> campos) {
    // An empty set has no current row to edit.
    if (ds.isEmpty()) return;
    ds.edit();
    for (const char* campo : campos) {
        db::Field f = ds.field(QLatin1String(campo));
        // NULL is skipped so that it stays NULL instead of turning into text.
        if (!f.isNull()) f.setValue(core::RemoveAcentos(f.asString()));
    }
    ds.post();
}

void PreparaLinhas(db::DataSet& linhas, bool acentos, const char* descricao, const char* codigo) {
    for (linhas.first(); !linhas.eof(); linhas.next()) {
        linhas.edit();
        if (acentos) {
            db::Field d = linhas.field(QLatin1String(descricao));
            if (!d.isNull()) d.setValue(core::RemoveAcentos(d.asString()));
        }
        // A null `codigo` leaves the key column untouched.
        if (codigo) {
            db::Field c = linhas.field(QLatin1String(codigo));
            if (!c.isNull()) c.setValue(c.asString().trimmed());
        }
        linhas.post();
    }
    linhas.first();
}

}  // namespace impressos
