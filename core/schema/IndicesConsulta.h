#pragma once
#include <QString>
#include <QStringList>

namespace schema {

// The indexes that keep the program's hot look-ups off whole-table reads: a descending index on
// every key and code drawn as MAX + 1 (the engine reads one index entry instead of the table)
// one per searched document or phone over its digits (FUNC_DIGITOS), and the large lists' first
// order as the lists sort texts (case and accents aside). Creates the missing
// ones on the open connection, in the caller's transaction; those already there are left alone.
void CriaIndicesConsulta();

// A database already at the program's version but made before these indexes came gets the
// digits function, the program's own columns and the indexes now, each in a transaction of its own;
// one that has the last of them returns after one catalog read. Throws on failure.
void GaranteIndicesConsulta();

// What GaranteIndicesConsulta looks for, read once from the catalog in the caller's transaction
// if there is one; given back to it, it creates what is missing without reading again.
struct IndicesPresentes {
    bool funcao = false;
    bool indices = false;
    bool colunas = false;
    bool saldo = false;  // the running balance's trigger (see SaldosContas.h)
};
IndicesPresentes LeIndicesPresentes();
void GaranteIndicesConsulta(const IndicesPresentes& presentes);

// The digits of a document or phone (letters kept, upper case), which the indexes are computed by.
extern const char* const kSqlFuncDigitos;

// The columns the program keeps beyond the upgrade steps (an advance's link to its money row):
// added where missing, in the caller's transaction; a column must be committed before a
// statement of the program writes it.
void CriaColunasProprias();
// Those columns as "TABLE.COLUMN TYPE", in the order they are added.
QStringList ColunasProprias();

// Recomputes the selectivity of every active index of the user tables, in a transaction of its
// own, after work that filled tables behind their indexes (an upgrade, a restore, a large
// import): the engine keeps the figure of the moment an index was built, and an index made on
// an empty table looks useless to the optimizer. Never throws: stale statistics slow queries
// but lose nothing, so a failure is logged. Returns the indexes refreshed, or -1 on failure.
int AtualizaEstatisticasIndices();

// The statements CriaIndicesConsulta would run on this database now (empty when all exist).
QStringList IndicesConsultaFaltantes();

}  // namespace schema
