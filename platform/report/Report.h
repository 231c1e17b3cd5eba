#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

#include "platform/report/Layout.h"
#include "platform/report/RowSource.h"

namespace report {

// A loaded layout plus its bound datasets: what a report routine holds, changes by name at run
// time (texts, visibility, heights, positions, page) and hands to the engine.
class Report {
public:
    Report() = default;
    explicit Report(Layout layout) : layout_(std::move(layout)) {}

    static Report fromFile(const QString& path);
    // "<name>.xml" from the layout folders (searched in order of addition, then ":/layouts").
    static Report load(const QString& name);
    static void addLayoutFolder(const QString& folder);

    const QString& name() const { return layout_.name; }
    Layout& layout() { return layout_; }
    const Layout& layout() const { return layout_; }
    PageSetup& page() { return layout_.page; }
    const PageSetup& page() const { return layout_.page; }

    // Names match without regard to case; nullptr when absent.
    Band* findBand(const QString& name);
    const Band* findBand(const QString& name) const;
    ReportObject* findObject(const QString& name);
    // As above, but a missing name is a LayoutError naming the report.
    Band& band(const QString& name);
    ReportObject& object(const QString& name);

    // Literal text: never evaluated, so a name with brackets prints as typed.
    void setText(const QString& objectName, const QString& text);
    // Text with [expressions], evaluated while the report is prepared.
    void setExpression(const QString& objectName, const QString& text);
    // A band or an object, whichever bears the name.
    void setVisible(const QString& name, bool visible);

    // The line of the band that the object's top begins (every object there but rules) printed
    // once per key, one below the other, each copy named after its original plus the key
    // ("lbTotal" + "V"); what lies below moves and the band grows with them. Lines whose number
    // is known only at run time (one per row of a table) come from one line of the layout.
    void repeatLine(const QString& objectName, const QStringList& keys);

    void bind(const QString& dataset, RowSource* source);
    RowSource* source(const QString& dataset) const;
    const QHash<QString, RowSource*>& sources() const { return sources_; }

private:
    Layout layout_;
    QHash<QString, RowSource*> sources_;  // keys folded to lower case
};

}  // namespace report
