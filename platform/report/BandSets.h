#pragma once
#include <QString>
#include <functional>
#include <vector>

#include "platform/report/Layout.h"

// Bands that many layouts share (a heading, a footer), defined once in code by the part of the
// program that owns their rules, and placed in a layout by name:
//   <bands use="Name" dataset="ds" type="reportTitle" child="NextBand"/>
namespace report {

struct BandSetUse {
    PageSetup page;   // the page as declared so far
    QString dataset;  // empty: the set's own default
};

using BandSet = std::function<std::vector<Band>(const BandSetUse&)>;

void registerBandSet(const QString& name, BandSet make);
// The bands of a registered set; a LayoutError when no set bears the name.
std::vector<Band> bandSet(const QString& name, const BandSetUse& use);

}  // namespace report
