#pragma once

// The stock-movement reports: every movement of a period, entries or exits alone, one product's,
// a summary per product, entries per supplier, one supplier's entries and the products bought
// from it, movements per product group (detailed or summed per product) and one document's
// movements whatever their date; and the printout of the last-entries screen's rows.
//
// Binds every routine by the name the dialogs' key tables give, the create/release pairs of the
// menu's group and document entries, and the last-entries screen's "Imprimir".
void RegistraRelatoriosMovEstoque();
