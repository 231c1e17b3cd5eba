#pragma once
#include <QString>

namespace sys {

// A machine-wide "only one copy runs" claim under `name`: the first claim in any process holds
// it until that process ends (a crashed holder's claim is taken over); later claims fail.
// The lock lives in the user's runtime folder (XDG_RUNTIME_DIR, else the temporary folder).
bool claimSingleInstance(const QString& name);

}  // namespace sys
