#pragma once

namespace reports {

// Binds the sale printouts: their reprint screens to the menu and the receipt and booklet to
// the sale's finishing.
void RegistraTelas();

}  // namespace reports
