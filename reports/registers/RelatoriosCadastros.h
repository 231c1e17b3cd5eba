#pragma once

// The register reports: the customer lists (all, by group, one group), a customer's record sheet,
// the birthdays of a month, the suppliers, the customer visits of a period (all, by situation, one
// customer, one seller) and the sheet of one visit, the sheet of one attendance, and the service
// lists (all, by group, one group). Only active records are listed; a sheet prints any record.
//
// Binds every routine by its name (menu entries and report prompts), the forms' create/release
// pairs the menu calls around them, and the visit and attendance lists' "Imprimir".
void RegistraRelatoriosCadastros();
