#pragma once
// Where staged assets live: the build's assets/ folder next to the binary, or one given explicitly.
#include <string>

namespace engine {

class Assets {
  public:
    // Folder holding scenes/, templates/, sprites/, audio/, content/, config/ (ends with '/').
    static const std::string& Root();
    static void SetRoot(const std::string& folder);
    // Root() + relative path.
    static std::string Path(const std::string& relative);
    // Finds the staged folder next to the running binary (or its parents); empty when none.
    static std::string LocateDefault(const char* argv0);
};

}  // namespace engine
