/*
 * Loads a report layout by name, lets the caller change its bands and objects before the report is
 * prepared, and keeps the row sources bound to its datasets. The find functions return null for a
 * missing name, while band() and object(), on which the setters rely, throw a LayoutError. The
 * layout folders are shared by all reports, so they must be added before the load() that needs
 * them.
 */
#include "platform/report/Report.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "platform/report/LayoutReader.h"

namespace report {

namespace {
QStringList& folders() {
    static QStringList f;
    return f;
}
}  // namespace

Report Report::fromFile(const QString& path) {
    return Report(readLayoutFile(path));
}

void Report::addLayoutFolder(const QString& folder) {
    if (!folders().contains(folder)) folders().append(folder);
}

Report Report::load(const QString& name) {
    const QString file = name + QStringLiteral(".xml");
    // The built-in layouts come last, so a file of the same name in an added folder takes
    // precedence.
    for (const QString& f : folders() + QStringList{QStringLiteral(":/layouts")}) {
        QString path = QDir(f).filePath(file);
        if (QFileInfo::exists(path)) return fromFile(path);
    }
    throw LayoutError(QStringLiteral("Layout de relatório não encontrado: %1").arg(name));
}

Band* Report::findBand(const QString& name) {
    for (Band& b : layout_.bands)
        if (b.name.compare(name, Qt::CaseInsensitive) == 0) return &b;
    return nullptr;
}

const Band* Report::findBand(const QString& name) const {
    return const_cast<Report*>(this)->findBand(name);
}

ReportObject* Report::findObject(const QString& name) {
    // The first match in band order wins when two objects bear the same name.
    for (Band& b : layout_.bands)
        for (ReportObject& o : b.objects)
            if (o.name.compare(name, Qt::CaseInsensitive) == 0) return &o;
    return nullptr;
}

Band& Report::band(const QString& name) {
    if (Band* b = findBand(name)) return *b;
    throw LayoutError(
        QStringLiteral("A banda %1 não existe no relatório %2.").arg(name, layout_.name));
}

ReportObject& Report::object(const QString& name) {
    if (ReportObject* o = findObject(name)) return *o;
    throw LayoutError(
        QStringLiteral("O objeto %1 não existe no relatório %2.").arg(name, layout_.name));
}

void Report::setText(const QString& objectName, const QString& text) {
    ReportObject& o = object(objectName);
    o.text = text;
    o.literal = true;
}

void Report::setExpression(const QString& objectName, const QString& text) {
    ReportObject& o = object(objectName);
    o.text = text;
    o.literal = false;
}

void Report::setVisible(const QString& name, bool visible) {
    // A band goes before an object of the same name. When neither exists, object() throws.
    if (Band* b = findBand(name))
        b->visible = visible;
    else
        object(name).visible = visible;
}

// With a line at top 10, height 5 and the keys "V" and "P", the copies stand at 10 and 15, an
// object at 20 moves to 25 and the band grows by 5. The named object's height alone sets the step.
// An empty key list removes the line and pulls up what lies below.
void Report::repeatLine(const QString& objectName, const QStringList& keys) {
    const QRectF linha = object(objectName).rect;  // a missing name throws, naming the report
    Band* band = nullptr;
    for (Band& b : layout_.bands)
        for (const ReportObject& o : b.objects)
            if (!band && o.name.compare(objectName, Qt::CaseInsensitive) == 0) band = &b;
    constexpr double kFolga = 0.01;
    auto naLinha = [&](const ReportObject& o) {
        // Tops are compared with a small tolerance because they are fractional. A rule at the same
        // top is neither copied nor moved.
        return o.kind != ObjectKind::Line && std::abs(o.rect.top() - linha.top()) < kFolga;
    };
    const double passo = linha.height(), desvio = passo * (keys.size() - 1);
    std::vector<ReportObject> objetos, modelo;
    for (ReportObject& o : band->objects) {
        if (naLinha(o)) {
            if (modelo.empty())  // the copies take the place of the first
                for (const ReportObject& m : band->objects)
                    if (naLinha(m))
                        for (qsizetype i = 0; i < keys.size(); ++i) {
                            ReportObject c = m;
                            c.name = m.name + keys[i];
                            c.rect.translate(0, passo * i);
                            objetos.push_back(c);
                        }
            modelo.push_back(o);
            continue;
        }
        if (o.rect.top() > linha.top() + kFolga) o.rect.translate(0, desvio);
        objetos.push_back(o);
    }
    // The band gets a new vector, so pointers and references to its objects obtained earlier are
    // no longer valid.
    band->objects = std::move(objetos);
    band->height += desvio;
}

// The report keeps only the pointer and never deletes it, so the source must live as long as the
// report is used. Null unbinds the dataset, and source() then returns null.
void Report::bind(const QString& dataset, RowSource* source) {
    if (source)
        sources_.insert(dataset.toLower(), source);
    else
        sources_.remove(dataset.toLower());
}

RowSource* Report::source(const QString& dataset) const {
    return sources_.value(dataset.toLower());
}

}  // namespace report
