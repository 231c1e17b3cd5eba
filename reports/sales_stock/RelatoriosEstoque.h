#pragma once

// The reports of the product register as it stands, without a period: the stock items (all, by
// group, one group, one subgroup; quantities, cost or sale value), the items at or below their
// minimum stock and the price lists. Only active products are listed.
//
// Binds every routine by its name, for the menu entries that call it directly and for the group
// and subgroup prompts' keys, and the column sets their layouts share.
void RegistraRelatoriosEstoque();
