/*
 * Keeps the asset root folder, builds paths from it, and searches for a default one by climbing
 * from the executable's folder.
 */
#include "Assets.h"

#include <filesystem>

namespace engine {
namespace {
std::string g_root = "assets/";
}

const std::string& Assets::Root() {
    return g_root;
}

void Assets::SetRoot(const std::string& folder) {
    g_root = folder;
    // Path simply joins strings, so a non-empty root needs its slash.
    if (!g_root.empty() && g_root.back() != '/') g_root += '/';
}

std::string Assets::Path(const std::string& relative) {
    return g_root + relative;
}

std::string Assets::LocateDefault(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec && argv0) exe = fs::absolute(argv0, ec);
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_directory(dir / "assets" / "scenes")) return (dir / "assets").string() + "/";
        // The root's parent is itself, so without this the loop would not end.
        if (dir == dir.root_path()) break;
    }
    return {};
}

}  // namespace engine
