#pragma once

namespace test {

// Rows of December 2026 for every register, document kind and report family, code 1 in every
// register: the program's every screen has something to show and each code finds its record.
void InsereDadosCompletos();

}  // namespace test
