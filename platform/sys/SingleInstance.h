#pragma once
#include <QString>
#include <chrono>
#include <functional>

namespace sys {

// A machine-wide "only one copy runs" claim under `name`: the first claim in any process holds
// it until that process ends (a crashed holder's claim is taken over); later claims fail.
// The lock lives in the user's runtime folder (XDG_RUNTIME_DIR, else the temporary folder).
bool claimSingleInstance(const QString& name);

enum class Claim {
    Claimed,
    Open,     // another copy holds it with its windows open (or opening)
    Leaving,  // its holder closed its windows and had not ended when the wait was over
};
// As above, but a holder on its way out (leavingSingleInstance) is waited for until it ends,
// `espera` at most, `aguardando` run about every 50 ms meanwhile (the first time before the
// first pause), so a start right after the end of another copy is not refused.
Claim claimSingleInstance(const QString& name, std::chrono::milliseconds espera,
                          const std::function<void()>& aguardando);

// The holder's windows are gone and it is ending (its last calls to a server may still take
// seconds): a start from now on waits for it instead of being refused.
void leavingSingleInstance(const QString& name);

}  // namespace sys
