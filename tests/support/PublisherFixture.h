#pragma once
// The publisher's side in a test: a recording host installed for the test's length, the process-long
// publisher state put back, and the reward box in its smallest form (a bar and the button to tap).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Host.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "game/publisher/ADSS.h"
#include "game/publisher/Splansh2024.h"
#include "support/Harness.h"
#include "support/TempDataFolder.h"

namespace testing_support {

inline constexpr const char* kRewardBoxTemplate = R"({"name": "APKBaoXiangHOR",
  "components": [{"type": "Canvas"}, {"type": "RectTransform"}, {"type": "MiApkBapXiang"}],
  "children": [{"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Slider", "value": 0.2}]},
               {"name": "Card", "components": [{"type": "RectTransform"}], "children": [
                 {"name": "点击", "components": [{"type": "RectTransform"}, {"type": "Image"},
                                                 {"type": "Button"}]}]}]})";

class PublisherTest : public game::testing::TempDataFolder {
  protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        previous_ = engine::Host::Install(host);
        game::ADSS::ADTypeNum = 0;
        game::Splansh2024::isNoFirst = false;
        h = std::make_unique<Harness>();
        h->WriteTemplate("APKBaoXiangHOR", kRewardBoxTemplate);
    }
    void TearDown() override {
        h.reset();
        engine::Host::Install(previous_);
        engine::Host::DropMessages();
        engine::Log::SetEnabled(true);
        engine::Time::timeScale = 1;
        TempDataFolder::TearDown();
    }
    // Steps while the host's answers come in (they land at the start of the next frame).
    void Answer() { h->Step(); }

    std::shared_ptr<engine::RecordingHost> host = std::make_shared<engine::RecordingHost>();
    std::unique_ptr<Harness> h;

  private:
    std::shared_ptr<engine::HostBackend> previous_;
};

}  // namespace testing_support
