#pragma once
// Runs the built program as a player's shell would, in a folder of its own, and reads what it wrote.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

inline std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A fresh folder under the temporary directory, removed again at the end.
struct RunFolder {
    std::filesystem::path path;
    explicit RunFolder(const std::string& tag)
        : path(std::filesystem::temp_directory_path() /
               ("claimdesk-" + tag + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~RunFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

// The program with these arguments; its exit code, and what it printed on both streams.
inline int RunProgram(const std::string& binary, const std::string& args, std::string* output = nullptr) {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("claimdesk-run-out-" + std::to_string(getpid()) + ".txt");
    const std::string cmd = binary + " " + args + " >" + out.string() + " 2>&1 </dev/null";
    const int rc = std::system(cmd.c_str());
    if (output) *output = Slurp(out);
    std::filesystem::remove(out);
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// The first line where two texts differ, as "recorded '...', replayed '...'"; empty when they are equal.
inline std::string FirstDifference(const std::string& a, const std::string& b) {
    if (a == b) return "";
    std::istringstream la(a), lb(b);
    std::string x, y;
    while (true) {
        const bool more = static_cast<bool>(std::getline(la, x)),
                   moreB = static_cast<bool>(std::getline(lb, y));
        if (!more || !moreB || x != y) {
            if (!more) x = "(the end)";
            if (!moreB) y = "(the end)";
            return "recorded '" + x + "', replayed '" + y + "'";
        }
    }
}

}  // namespace testing_support
