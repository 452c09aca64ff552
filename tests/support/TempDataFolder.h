/*
 * Redirects the engine's data folder to one named after the running test, and restores the earlier
 * path at the end. Fixtures that override SetUp or TearDown must call these versions, SetUp first
 * and TearDown last.
 */
#pragma once
// Gives each test its own empty data folder and puts the program's folder back afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/DataFolder.h"
#include "engine/PlayerPrefs.h"

namespace game::testing {

class TempDataFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        base_ = engine::DataFolder::Path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = base_ + info->test_suite_name() + "." + info->name();
        // Clears what an aborted earlier run may have left under the same name.
        std::filesystem::remove_all(folder_);
        engine::DataFolder::Override(folder_);
    }
    void TearDown() override {
        engine::SetWriteFault(engine::WriteFault::None);
        engine::DataFolder::Override(base_);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::string File(const std::string& name) const { return engine::DataFolder::FilePath(name); }

    std::string base_, folder_;
};

}  // namespace game::testing
