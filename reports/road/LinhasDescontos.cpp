/*
 * Sets up the extra columns of a product list and later fills them in one pass.
 * DefineLinhasDescontos must run first, because TotalizaLinhas finds the columns by name. Each row
 * feeds two running sums, one for the report and one for the open group, and the caller's `textos`
 * turns both into printed lines, so it must be set and return at most five texts.
 */
#include "reports/road/LinhasDescontos.h"

#include "core/ambiente/Decimais.h"
#include "platform/db/DataSet.h"
#include "platform/report/Report.h"

using db::Currency;

namespace relatorio {

void DefineLinhasDescontos(db::DataSet& ds) {
    ds.def(QStringLiteral("QUANTIDADE")).displayFormat =
        AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat;
    ds.addField(QStringLiteral("VALOR_DESCONTO"), db::Value::Type::Currency);
    for (const char* g : kColunasGrupo) ds.addField(QLatin1String(g), db::Value::Type::Text);
}

void TotalizaLinhas(Execucao& e, const QHash<qint64, descontos::Desconto>& documentos,
                    const LinhasDescontos& l) {
    db::DataSet& ds = e.dados;
    const int cDocumento = ds.indexOf(QLatin1String(l.documento));
    const int cTotal = ds.indexOf(QStringLiteral("VALOR_TOTAL"));
    const int cCusto = ds.indexOf(QStringLiteral("VALOR_TOTAL_PCUSTO"));
    const int cDesconto = ds.indexOf(QStringLiteral("VALOR_DESCONTO"));
    const int cGrupo = l.grupo ? ds.indexOf(QLatin1String(l.grupo)) : -1;

    Figuras geral, grupo;
    int inicioGrupo = 0;
    // A group's texts need its full sums, so they are written back once its last row has been
    // read. `fim` is exclusive: with groups starting at rows 0 and 3 of 5, the calls get 3 and
    // then 5, filling rows 0-2 and 3-4.
    auto fechaGrupo = [&](int fim) {
        const QStringList t = l.textos(grupo, true);
        for (int r = inicioGrupo; r < fim; ++r)
            for (int i = 0; i < t.size(); ++i)
                ds.setMemoryValue(r, ds.indexOf(QLatin1String(kColunasGrupo[i])), t[i]);
        grupo = {};
        inicioGrupo = fim;
    };
    const int n = ds.recordCount();
    for (int r = 0; r < n; ++r) {
        // Compares neighbouring rows only, so the rows must come ordered by the group column; a
        // value that returns later opens a new group.
        if (cGrupo >= 0 && r > 0 && ds.valueAt(r, cGrupo) != ds.valueAt(r - 1, cGrupo))
            fechaGrupo(r);
        const Currency valor = ds.valueAt(r, cTotal).toCurrency();
        const Currency custo = ds.valueAt(r, cCusto).toCurrency();
        for (Figuras* f : {&geral, &grupo}) f->total += valor, f->custo += custo;
        if (l.descontoPronto) {
            const Currency d = ds.valueAt(r, cDesconto).toCurrency();
            for (Figuras* f : {&geral, &grupo}) f->descontos += d;
            // Ready discounts take precedence over `porLinha`.
            continue;
        }
        if (!l.porLinha) continue;
        const auto d = documentos.constFind(ds.valueAt(r, cDocumento).toInt());
        // A line whose document has no discount keeps its VALOR_DESCONTO and adds nothing.
        if (d == documentos.constEnd()) continue;
        const Currency parcela = descontos::Parcela(valor, *d);
        ds.setMemoryValue(r, cDesconto, parcela);
        for (Figuras* f : {&geral, &grupo}) f->descontos += parcela;
    }
    // No change of value follows the last group, so it is closed here.
    if (cGrupo >= 0) fechaGrupo(n);
    // Whole discounts belong to no row, hence they reach the report's figures and not the groups'.
    if (!l.porLinha && !l.descontoPronto) geral.descontos = descontos::Total(documentos);

    const QStringList t = l.textos(geral, false);
    for (int i = 0; i < t.size(); ++i) e.relatorio.setText(QLatin1String(kMemosDescontos[i]), t[i]);
}

}  // namespace relatorio
