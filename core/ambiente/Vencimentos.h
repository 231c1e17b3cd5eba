#pragma once

// How instalments are spaced, in the sales', service orders' and accounts' settings.
enum class Vencimentos { TodoDia, NumeroDias };  // only "N" is every N days
