#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/report/Layout.h"

class QXmlStreamReader;

namespace report {

// One column of a list report.
struct ListColumn {
    QString caption;
    QString expression;  // a field name ("VALOR") or memo text with [expressions]
    double width = 20;   // mm
    Qt::Alignment align = Qt::AlignLeft;
    QString format;  // "%2.2m" for amounts
    QString name;    // memo name, "m" + field when empty; its caption is "cap" + the same
};

// The frame every list report shares, declared once per report by its columns.
struct ListSpec {
    QString dataset;  // rows of the master band
    QString title;    // lbTitulo at design time
    bool landscape = false;
    std::vector<ListColumn> columns;
    QStringList filterLines;  // names of the heading lines under the period (lbFornecedor...)
    // Total memos of the summary, one per line; the text may hold an aggregate.
    struct Total {
        QString name, text, format;
    };
    std::vector<Total> totals;
    QString headerDataset = QStringLiteral("frxDBDataset2");
};

// Appends the frame's bands to the layout: company header `Titulo` and its child with the
// title, period, filter lines and captions; the data band `MasterData1`; the summary `Sumario`
// with the totals; the page footer `Rodape`. Sets A4 portrait or landscape pages.
void buildListFrame(Layout& layout, const ListSpec& spec);

// The company header band `Titulo` (logo `Logo`, lines lbTexto1..lbTexto5) of a given width.
Band companyHeaderBand(double width, double height, const QString& headerDataset);

ListSpec readListSpec(QXmlStreamReader& xml, const FontSpec& font, const PageSetup& page);

}  // namespace report
