#pragma once

namespace test {

// What a test program needs before its application exists (a display of its own): registered
// by a static object of its files, run once by the test main before the application is made,
// and not when the runner only lists the tests.
using Preparo = void (*)();
bool RegistraPreparo(Preparo p);

}  // namespace test
