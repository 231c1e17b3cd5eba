// Upgrade steps 17.0.0 to 23.0.1.
#include "core/schema/Passo.h"

namespace schema {

std::span<const Passo> PassosVersao17a23() {
    return {};
}

}  // namespace schema
