#pragma once
#include <QHash>
#include <QStringList>
#include <functional>

#include "documents/Descontos.h"
#include "platform/db/Currency.h"
#include "reports/road/Relatorio.h"

// The product lines of discounted documents (sales, service orders) in a list: their totals,
// cost and discounts in one pass over the rows, each group's summary written on the rows of
// the group for its footer to print, the report's into the summary memos.
namespace relatorio {

struct Figuras {
    db::Currency total, descontos, custo;
};

// What a group footer prints and the summary memos, in the order of the texts.
inline constexpr const char* kColunasGrupo[] = {"G_TOTAL", "G_DESCONTOS", "G_COM_DESCONTOS",
                                                "G_PCUSTO", "G_LUCRO_MARGEM"};
inline constexpr const char* kMemosDescontos[] = {
    "lbTotal", "lbTotalDescontos", "lbTotalComDescontos", "lbTotalPCusto", "lbLucroMargem"};

// Before the query opens: the quantity's display format, the line's share VALOR_DESCONTO and
// the group texts.
void DefineLinhasDescontos(db::DataSet& ds);

struct LinhasDescontos {
    const char* documento;        // the key column of the line's document: "ID_VENDA"
    const char* grupo = nullptr;  // the column whose change starts a group
    bool porLinha = false;  // each line takes its share; otherwise the documents' whole discounts
    // VALOR_DESCONTO already holds each row's discount (a summary row's shares, worked out
    // beforehand): summed as it stands.
    bool descontoPronto = false;
    // The summary lines of a group (true) or of the report.
    std::function<QStringList(const Figuras&, bool grupo)> textos;
};

// VALOR_TOTAL and VALOR_TOTAL_PCUSTO summed, the discounts of `documentos` (read once for the
// report) shared per line or added whole, the texts set.
void TotalizaLinhas(Execucao& e, const QHash<qint64, descontos::Desconto>& documentos,
                    const LinhasDescontos& l);

}  // namespace relatorio
