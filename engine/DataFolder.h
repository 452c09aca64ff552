#pragma once
// The application's persistent data folder and the atomic file helpers every store uses.
#include <functional>
#include <optional>
#include <string>

namespace engine {

class DataFolder {
  public:
    // The folder settings and saves live in; ends with '/'. SDL_GetPrefPath unless overridden.
    static const std::string& Path();
    // Used by --data-dir and by tests; created if missing. An empty string goes back to the default.
    static void Override(const std::string& folder);
    // Why the folder cannot hold settings and saves (not a folder, cannot be created, not writable), or
    // an empty string when it can. Creates the folder when it is missing.
    static std::string Unusable(const std::string& folder);
    // Removes the temporary files an interrupted atomic write left in the folder.
    static void RemoveLeftovers();

    // Full path of a file inside the folder. The name must be a plain file name (no '/', no "..").
    static std::string FilePath(const std::string& name);
    static bool Exists(const std::string& name);
    static std::optional<std::string> Read(const std::string& name);
    // Atomic and durable (see WriteFileAtomic). False on failure.
    static bool Write(const std::string& name, const std::string& contents);
    static bool Delete(const std::string& name);
};

// Atomic and durable write of any path: a temporary file beside it, written and fsync'ed, renamed over
// the old one, then the folder fsync'ed. On failure the old file is intact, one error line is logged
// and false is returned. The folder must exist. beforeRename, when given, runs once the new contents
// are safely on disk and just before they replace the old file; returning false abandons the write.
bool WriteFileAtomic(const std::string& path, const std::string& contents,
                     const std::function<bool()>& beforeRename = {});

// Test hook: atomic writes stop at the given step and fail (BeforeRename leaves the written temporary
// file behind, as a crash would) until set back to None.
enum class WriteFault { None, OpenTemp, WriteTemp, BeforeRename };
void SetWriteFault(WriteFault fault);

std::optional<std::string> ReadFile(const std::string& path);

}  // namespace engine
