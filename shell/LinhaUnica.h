#pragma once
#include <QString>
#include <utility>
#include <vector>

#include "platform/db/Value.h"

// Settings tables of one row and no key: writes the given columns of that row, inserting it when
// the table is still empty. `tabela` and the column names are program literals; the values are
// parameters. Runs in the caller's transaction when there is one.
using ColunasLinha = std::vector<std::pair<QString, db::Value>>;
void GravaLinhaUnica(const QString& tabela, const ColunasLinha& colunas);
