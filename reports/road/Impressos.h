#pragma once
#include <QString>
#include <initializer_list>

namespace db {
class DataSet;
class Field;
}  // namespace db
namespace report {
class Report;
}

// What the printouts of one document (sale receipt, quote, consignment) do alike to their
// layouts and in-memory rows.
namespace impressos {

// Shows or hides a band or memo the layout has; one it lacks is left alone.
void Visivel(report::Report& r, const char* nome, bool visivel);

// "Quantidade Total de Itens: " and the sum of QUANTIDADE over the rows (at four places) with the
// configured quantity decimals and the thousands dot; leaves the rows at the first.
QString QuantidadeTotal(db::DataSet& itens, const char* campo = "QUANTIDADE");

// The customer block: the heading objects, then the details unless only code and name print
// (`soCodigoNome` "S").
void MostraCliente(report::Report& r, bool mostrar, const QString& soCodigoNome,
                   std::initializer_list<const char*> cabecalho,
                   std::initializer_list<const char*> detalhes);

// A key column that names nothing: NULL or 0.
bool NuloOuZero(const db::Field& f);

// Text printers take no accents: the current row's fields lose them, in memory only.
void SemAcentos(db::DataSet& ds, std::initializer_list<const char*> campos);
// Every row: `descricao` loses its accents (when asked) and `codigo` (when named) its blanks, in
// memory.
void PreparaLinhas(db::DataSet& linhas, bool acentos, const char* descricao = "DESCRICAO",
                   const char* codigo = "CODIGO");

}  // namespace impressos
