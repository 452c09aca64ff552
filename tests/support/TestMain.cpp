#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/DataFolder.h"

// Every test program runs headless, with its data folder in a fresh temporary directory.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto dir = std::filesystem::temp_directory_path() / ("claimdesk-test-" + std::to_string(getpid()));
    engine::DataFolder::Override(dir.string());
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return rc;
}
