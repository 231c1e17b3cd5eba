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
    ReportObject::Overflow overflow = ReportObject::Overflow::Ellipsis;
};

// The frame every list report shares, declared once per report by its columns.
struct ListSpec {
    QString dataset;  // rows of the master band
    QString title;    // lbTitulo at design time
    bool landscape = false;
    bool keepPage = false;  // the layout set its page before the list: the frame keeps it
    std::vector<ListColumn> columns;
    QStringList filterLines;  // names of the heading lines under the period (lbFornecedor...)
    // Total memos of the summary, one per line; the text may hold an aggregate.
    struct Total {
        QString name, text, format;
    };
    std::vector<Total> totals;
    QString heading;           // the band set printed above the title block on every page
    double headingHeight = 0;  // 0: as the set gives it

    // Looks: fonts (points), row height and the space between columns (mm).
    QString family = QStringLiteral("Tahoma");
    double titleSize = 11.25, lineSize = 8.25, captionSize = 9, rowSize = 8.25;
    double rowHeight = 4;
    double gap = 1.5;
    // Rows printed side by side, `rowColumns` to a line, each `columnWidth` mm wide (0: the
    // printable width divided by them); the captions repeat over each column.
    int rowColumns = 1;
    double columnWidth = 0;
};

// Column sets that several list layouts share, declared once in code by the report family that
// owns them and placed in a <list> by name: <columns use="Name"/>.
void registerColumnSet(const QString& name, std::vector<ListColumn> columns);
// The columns of a registered set; a LayoutError when no set bears the name.
std::vector<ListColumn> columnSet(const QString& name);

// Appends the frame's bands to the layout: the heading band set, then `Cabecalho` with the
// title, period (`lbDatas`), filter lines and captions, the period and filter lines taking no
// room while empty; the data band `MasterData1`; the summary `Sumario` with the totals; the
// page footer `Rodape`. Sets A4 portrait or landscape pages unless the layout set its page first.
void buildListFrame(Layout& layout, const ListSpec& list);

ListSpec readListSpec(QXmlStreamReader& xml, const FontSpec& font, const PageSetup& page);

}  // namespace report
