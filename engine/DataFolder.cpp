/*
 * Resolves the data folder and reads, writes and deletes plainly named files in it. Path prefers
 * the override and otherwise uses a default that is looked up once and kept. The calls that take a
 * name go through FilePath, whose empty result stops them before they touch the disk. Write hands
 * over to WriteFileAtomic, which accepts any path and works in a fixed order: write and sync a
 * .tmp file, run beforeRename, rename, sync the folder.
 */
#include "DataFolder.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Log.h"

namespace engine {
namespace {
std::string g_override;
std::string g_default;

// An empty path stays empty; adding the slash would turn it into the root folder.
std::string WithSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}

// Refusing both slashes and the two dot names keeps the joined path directly inside the folder.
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
            // Without a preference path from SDL the working directory is used, and that choice is
            // kept for later calls too.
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

std::string DataFolder::Unusable(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The result is not looked at here, because the is_directory test that follows decides for new
    // and existing folders alike.
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return folder + " is not a folder";
    // Only a real write proves it: /proc and read-only mounts look like folders.
    const std::string probe = WithSlash(folder) + ".write-test.tmp";
    FILE* f = std::fopen(probe.c_str(), "wb");
    if (!f) return "cannot write in " + folder + ": " + std::strerror(errno);
    const bool ok = std::fputs("ok", f) >= 0;
    // Buffered bytes may only be written out by fclose, so a full disk can show up here although
    // fputs succeeded.
    const bool closed = std::fclose(f) == 0;
    std::remove(probe.c_str());
    if (!ok || !closed) return "cannot write in " + folder;
    return "";
}

void DataFolder::RemoveLeftovers() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Both WriteFileAtomic and the probe in Unusable use names ending in .tmp, so the extension is
    // enough to find them. Subfolders are not entered. Must not run during a write, whose
    // temporary file it would remove.
    for (fs::directory_iterator it(Path(), ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() == ".tmp" && it->is_regular_file(ec)) fs::remove(p, ec);
    }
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
    // remove reports false for a file that was not there, so true means something was really
    // deleted.
    return !p.empty() && std::filesystem::remove(p, ec);
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // An empty result means the file could not be opened; an empty file still gives an empty
    // string.
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

namespace {
WriteFault g_fault = WriteFault::None;

// Call it straight after the failing call, since later library calls may change errno.
std::string Reason() {
    return std::strerror(errno);
}

// The rename is only durable once the folder entry itself reaches the disk.
bool SyncFolderOf(const std::string& path, std::string& why) {
    // A bare name such as save.json has an empty parent path, which stands for the working
    // directory.
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot open folder: " + Reason();
        return false;
    }
    bool ok = fsync(fd) == 0;
    // Some file systems cannot sync a folder at all; nothing more can be done there.
    if (!ok && (errno == EINVAL || errno == ENOTSUP)) ok = true;
    // The message is built before close, which could overwrite errno.
    if (!ok) why = "cannot sync folder: " + Reason();
    close(fd);
    return ok;
}
}  // namespace

void SetWriteFault(WriteFault fault) {
    g_fault = fault;
}

bool WriteFileAtomic(const std::string& path, const std::string& contents,
                     const std::function<bool()>& beforeRename) {
    // Kept in the same folder as the target, because a rename can only replace a file in one step
    // within one file system.
    const std::string tmp = path + ".tmp";
    std::string why;
    FILE* f = g_fault == WriteFault::OpenTemp ? nullptr : std::fopen(tmp.c_str(), "wb");
    if (!f) {
        why = g_fault == WriteFault::OpenTemp ? std::string("simulated failure") : Reason();
        Log::Error("cannot write " + path + ": " + why);
        return false;
    }
    bool ok = std::fwrite(contents.data(), 1, contents.size(), f) == contents.size();
    // fflush moves the bytes from the stdio buffer to the system and fsync moves them to the disk,
    // so the order matters. With ok last in each expression, the step runs even after an earlier
    // failure and cannot hide it.
    ok = std::fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    if (!ok) why = Reason();
    // fclose is called whatever happened before, to release the handle; its own error is kept only
    // if nothing failed earlier.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        why = Reason();
    }
    if (ok && g_fault == WriteFault::WriteTemp) ok = false, why = "simulated failure";
    if (ok && g_fault == WriteFault::BeforeRename) {
        // The temporary file stays, as after a crash; the old file is untouched.
        Log::Error("cannot write " + path + ": simulated failure before rename");
        return false;
    }
    if (ok && beforeRename && !beforeRename()) {
        std::remove(tmp.c_str());
        return false;  // the step that refused has said why
    }
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false, why = Reason();
    if (!ok) {
        std::remove(tmp.c_str());
        Log::Error("cannot write " + path + ": " + why);
        return false;
    }
    if (!SyncFolderOf(path, why)) {
        Log::Error("cannot write " + path + " durably: " + why);
        return false;
    }
    return true;
}

}  // namespace engine
