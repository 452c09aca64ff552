#include "engine/DataFolder.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace engine {
namespace {
std::string g_override;
std::string g_default;

std::string WithSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}

bool PlainName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}
}  // namespace

const std::string& DataFolder::Path() {
    if (!g_override.empty()) return g_override;
    if (g_default.empty()) {
        char* p = SDL_GetPrefPath("ClaimDesk", "ClaimDesk");
        if (p) {
            g_default = WithSlash(p);
            SDL_free(p);
        } else {
            g_default = "./";
        }
    }
    return g_default;
}

void DataFolder::Override(const std::string& folder) {
    if (folder.empty()) {
        g_override.clear();
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    g_override = WithSlash(folder);
}

std::string DataFolder::FilePath(const std::string& name) {
    if (!PlainName(name)) {
        Log::Error("DataFolder: refusing file name '" + name + "' (plain names only)");
        return {};
    }
    return Path() + name;
}

bool DataFolder::Exists(const std::string& name) {
    auto p = FilePath(name);
    return !p.empty() && std::filesystem::is_regular_file(p);
}

std::optional<std::string> DataFolder::Read(const std::string& name) {
    auto p = FilePath(name);
    if (p.empty()) return std::nullopt;
    return ReadFile(p);
}

bool DataFolder::Write(const std::string& name, const std::string& contents) {
    auto p = FilePath(name);
    return !p.empty() && WriteFileAtomic(p, contents);
}

bool DataFolder::Delete(const std::string& name) {
    auto p = FilePath(name);
    std::error_code ec;
    return !p.empty() && std::filesystem::remove(p, ec);
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool WriteFileAtomic(const std::string& path, const std::string& contents) {
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        Log::Error("cannot write " + tmp);
        return false;
    }
    bool ok = std::fwrite(contents.data(), 1, contents.size(), f) == contents.size();
    ok = std::fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(tmp.c_str());
        Log::Error("cannot write " + path);
    }
    return ok;
}

}  // namespace engine
