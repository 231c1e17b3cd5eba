#pragma once

namespace purchasing {

// Binds the purchasing and stock screens: the minimum-stock list among the start-up reminders.
void RegistraTelas();

}  // namespace purchasing
