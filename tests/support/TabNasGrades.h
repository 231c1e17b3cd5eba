#pragma once
#include <QStringList>

class QDialog;

namespace test {

// From each grid of a shown form, Tab, Shift+Tab and Ctrl+Tab leave the grid, and Tab goes on
// through the form until it has reached every push button the form shows enabled. Returns what
// falls short, one line each ("dbgParcelas: prende Tab", "dbgParcelas: Tab não alcança Confirmar").
QStringList GradesPrendemTab(QDialog& d);

}  // namespace test
