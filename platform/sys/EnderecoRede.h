#pragma once
#include <QString>

namespace sys {

// This machine's IPv4 address on its network, as other machines reach it (the first of an
// interface that is up, not the loopback); empty when it has none.
QString enderecoNaRede();

}  // namespace sys
