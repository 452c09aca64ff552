#pragma once
// The application's persistent data folder and the atomic file helpers every store uses.
#include <optional>
#include <string>

namespace engine {

class DataFolder {
public:
    // The folder settings and saves live in; ends with '/'. SDL_GetPrefPath unless overridden.
    static const std::string& Path();
    // Used by --data-dir and by tests; created if missing. An empty string goes back to the default.
    static void Override(const std::string& folder);

    // Full path of a file inside the folder. The name must be a plain file name (no '/', no "..").
    static std::string FilePath(const std::string& name);
    static bool Exists(const std::string& name);
    static std::optional<std::string> Read(const std::string& name);
    // Atomic: writes a temporary file, flushes it, renames it over the old one. False on failure.
    static bool Write(const std::string& name, const std::string& contents);
    static bool Delete(const std::string& name);
};

// Atomic write of any path (temporary file beside it, flush, rename).
bool WriteFileAtomic(const std::string& path, const std::string& contents);
std::optional<std::string> ReadFile(const std::string& path);

}  // namespace engine
