#pragma once
// Times the phases of the start, so a bug report can say where a slow start went.
#include <string>

namespace engine {

class StartupProfile {
  public:
    // Turns recording on; until then Mark costs a branch.
    static void Enable();
    static bool Enabled();
    // Ends the phase that began at the previous mark (or at the program's entry) under this name.
    static void Mark(const char* phase);
    // One line per phase, "startup: <phase> <ms> ms", then the total; written to stderr once.
    static void Print();
    // The lines Print writes, for tests.
    static std::string Lines();
};

}  // namespace engine
