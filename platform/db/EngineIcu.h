#pragma once
#include <QString>

// The engine's first attach in a process looks for the ICU libraries under every name they have
// had (some 240 guesses, each a failed search of the system's library folders: a third of a
// second or more of the program's start). The ICU the process already has loaded, Qt's, is the
// one the system ships: every other ICU name is answered "not found" at once, without a search.
namespace db::icu {

// The version suffix of the ICU library already loaded ("72"), empty when there is none.
const QString& loadedVersion();

// True when the process's dlopen is this module's: the engine's guesses are answered here.
bool guessesAnswered();

}  // namespace db::icu
