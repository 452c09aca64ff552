#pragma once
// Shared by the fuzz targets: a quiet log and one private scratch folder per process.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace fuzz {

// Log lines cost more than the parse and say nothing a crash would not.
inline void Quiet() {
    engine::Log::SetEnabled(false);
}

// A scratch folder under the system's temporary folder (a memory disk where there is one), removed
// when the process ends normally.
inline const std::string& Scratch() {
    static const std::string dir = [] {
        namespace fs = std::filesystem;
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("claimdesk-fuzz-" + std::to_string(getpid()));
        fs::create_directories(d);
        static struct Cleanup {
            fs::path path;
            ~Cleanup() {
                std::error_code ec;
                fs::remove_all(path, ec);
            }
        } cleanup{d};
        return d.string() + "/";
    }();
    return dir;
}

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
