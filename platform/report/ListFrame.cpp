#include "platform/report/ListFrame.h"

#include <QXmlStreamReader>

#include "platform/report/LayoutReader.h"

namespace report {

namespace {

FontSpec tahomaPx(double px, bool bold) {
    FontSpec f;
    f.size = px * 72.0 / 96.0;
    f.bold = bold;
    return f;
}

ReportObject memo(const QString& name, QRectF r, const QString& text, FontSpec f,
                  Qt::Alignment h = Qt::AlignLeft) {
    ReportObject o;
    o.name = name;
    o.rect = r;
    o.text = text;
    o.font = f;
    o.align = h | Qt::AlignTop;
    return o;
}

ReportObject line(QRectF r) {
    ReportObject o;
    o.kind = ObjectKind::Line;
    o.rect = r;
    return o;
}

QString fieldText(const QString& dataset, const QString& expression) {
    // A bare field name becomes a field of the list's dataset.
    if (expression.contains(QLatin1Char('['))) return expression;
    return QStringLiteral("[%1.\"%2\"]").arg(dataset, expression);
}

}  // namespace

Band companyHeaderBand(double width, double height, const QString& ds) {
    Band b;
    b.type = BandType::PageHeader;
    b.name = QStringLiteral("Titulo");
    b.height = height;
    ReportObject logo;
    logo.kind = ObjectKind::Picture;
    logo.name = QStringLiteral("Logo");
    logo.rect = QRectF(0, 0, width, 15);
    logo.field = QStringLiteral("%1.\"IMAGEM\"").arg(ds);
    logo.keepAspect = false;
    b.objects.push_back(logo);
    for (int i = 0; i < 5; ++i) {
        b.objects.push_back(memo(QStringLiteral("lbTexto%1").arg(i + 1), QRectF(0, i * 6, width, 6),
                                 QStringLiteral("[%1.\"TEXTO%2\"]").arg(ds).arg(i + 1),
                                 tahomaPx(i == 0 ? 16 : 13, true), Qt::AlignHCenter));
    }
    return b;
}

void buildListFrame(Layout& l, const ListSpec& s) {
    PageSetup& p = l.page;
    p = PageSetup{};
    if (s.landscape) {
        p.width = 297, p.height = 210, p.landscape = true, p.right = 15;
    }
    const double w = p.printableWidth();

    Band header = companyHeaderBand(w, s.landscape ? 31 : 30, s.headerDataset);
    header.child = QStringLiteral("Cabecalho");
    l.bands.push_back(header);

    Band head;
    head.type = BandType::Child;
    head.name = header.child;
    head.objects.push_back(memo(QStringLiteral("lbTitulo"), QRectF(0, 0, w, 6), s.title,
                                tahomaPx(15, true), Qt::AlignHCenter));
    head.objects.back().literal = true;
    head.objects.push_back(memo(QStringLiteral("lbDatas"), QRectF(0, 6, w, 5), QString(),
                                tahomaPx(11, true), Qt::AlignHCenter));
    double y = 11;
    for (const QString& f : s.filterLines) {
        head.objects.push_back(
            memo(f, QRectF(0, y, w, 4.5), QString(), tahomaPx(11, true), Qt::AlignHCenter));
        y += 4.5;
    }
    head.height = std::max(22.0, y + 7);
    const double capY = head.height - 6;
    Band rows;
    rows.type = BandType::MasterData;
    rows.name = QStringLiteral("MasterData1");
    rows.dataset = s.dataset;
    rows.height = 4;
    double x = 0;
    for (const ListColumn& c : s.columns) {
        QString name = c.name.isEmpty() ? QStringLiteral("m") + c.expression : c.name;
        QString caption = QStringLiteral("cap") + (c.name.isEmpty() ? c.expression : c.name);
        head.objects.push_back(
            memo(caption, QRectF(x, capY, c.width, 5), c.caption, tahomaPx(12, true), c.align));
        head.objects.back().literal = true;
        ReportObject cell = memo(name, QRectF(x, 0, c.width, 4), fieldText(s.dataset, c.expression),
                                 tahomaPx(11, false), c.align);
        cell.format = c.format;
        rows.objects.push_back(cell);
        x += c.width;
    }
    head.objects.push_back(line(QRectF(0, head.height - 0.5, w, 0)));
    l.bands.push_back(head);
    l.bands.push_back(rows);

    Band summary;
    summary.type = BandType::ReportSummary;
    summary.name = QStringLiteral("Sumario");
    summary.height = std::max(8.0, 5.0 * s.totals.size() + 3);
    summary.objects.push_back(line(QRectF(0, 0.5, w, 0)));
    double ty = 2;
    for (const ListSpec::Total& t : s.totals) {
        summary.objects.push_back(
            memo(t.name, QRectF(0, ty, w, 5), t.text, tahomaPx(12, true), Qt::AlignRight));
        summary.objects.back().format = t.format;
        ty += 5;
    }
    l.bands.push_back(summary);

    Band footer;
    footer.type = BandType::PageFooter;
    footer.name = QStringLiteral("Rodape");
    footer.height = 8;
    footer.objects.push_back(line(QRectF(0, 1, w, 0)));
    footer.objects.push_back(memo(QStringLiteral("mRodapeData"), QRectF(0, 2, 22, 5),
                                  QStringLiteral("[DATE] -"), tahomaPx(11, false)));
    footer.objects.push_back(memo(QStringLiteral("mRodapeHora"), QRectF(22, 2, 20, 5),
                                  QStringLiteral("[TIME]"), tahomaPx(11, false)));
    footer.objects.push_back(memo(QStringLiteral("mRodapePagina"), QRectF(w - 60, 2, 60, 5),
                                  QStringLiteral("Página: [PAGE#] de [TOTALPAGES#]"),
                                  tahomaPx(11, false), Qt::AlignRight));
    l.bands.push_back(footer);
}

ListSpec readListSpec(QXmlStreamReader& xml, const FontSpec&, const PageSetup&) {
    using namespace detail;
    ListSpec s;
    s.dataset = attrText(xml, "dataset");
    s.title = attrText(xml, "title");
    s.landscape = attrText(xml, "orientation") == QLatin1String("landscape");
    s.headerDataset = attrText(xml, "header", s.headerDataset);
    if (s.dataset.isEmpty()) fail(xml, QStringLiteral("<list> sem dataset"));
    while (xml.readNextStartElement()) {
        auto tag = xml.name();
        if (tag == QLatin1String("column")) {
            ListColumn c;
            c.caption = attrText(xml, "caption");
            c.expression = attrText(xml, "field");
            c.width = attrNumber(xml, "width", c.width);
            QString a = attrText(xml, "align", QStringLiteral("left"));
            c.align = a == QLatin1String("right")    ? Qt::AlignRight
                      : a == QLatin1String("center") ? Qt::AlignHCenter
                                                     : Qt::AlignLeft;
            c.format = attrText(xml, "format");
            c.name = attrText(xml, "name");
            if (c.expression.isEmpty()) fail(xml, QStringLiteral("coluna sem campo"));
            s.columns.push_back(c);
            xml.skipCurrentElement();
        } else if (tag == QLatin1String("filter")) {
            s.filterLines << attrText(xml, "name");
            xml.skipCurrentElement();
        } else if (tag == QLatin1String("total")) {
            ListSpec::Total t;
            t.name = attrText(xml, "name");
            t.format = attrText(xml, "format");
            t.text = xml.readElementText();
            s.totals.push_back(t);
        } else {
            fail(xml, QStringLiteral("elemento desconhecido em <list>: <%1>").arg(tag));
        }
    }
    return s;
}

}  // namespace report
