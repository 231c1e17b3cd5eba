// Upgrade steps 11.0.0 to 16.0.0.
#include "core/schema/Passo.h"

namespace schema {

std::span<const Passo> PassosVersao11a16() {
    return {};
}

}  // namespace schema
