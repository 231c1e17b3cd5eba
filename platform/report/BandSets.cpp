#include "platform/report/BandSets.h"

#include <QHash>

namespace report {

namespace {
QHash<QString, BandSet>& sets() {
    static QHash<QString, BandSet> s;
    return s;
}
}  // namespace

void registerBandSet(const QString& name, BandSet make) {
    sets().insert(name.toLower(), std::move(make));
}

std::vector<Band> bandSet(const QString& name, const BandSetUse& use) {
    auto it = sets().constFind(name.toLower());
    if (it == sets().constEnd())
        throw LayoutError(QStringLiteral("Conjunto de bandas desconhecido: %1").arg(name));
    return it.value()(use);
}

}  // namespace report
