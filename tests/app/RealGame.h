#pragma once
// The shipped game in-process, headless with a fixed frame and a seed: the real assets, content and
// scenes, a fresh data folder of its own, and helpers to step until something shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/App.h"
#include "app/autoplay/Bot.h"
#include "engine/Audio.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/content/ShippedContent.h"

namespace testing_support {

class RealGame {
  public:
    RealGame(const std::string& tag, uint32_t seed, int width = 1280, int height = 720)
        : data_(std::filesystem::temp_directory_path() /
                ("claimdesk-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(seed))) {
        std::string err;
        ok_ = app::PrepareEngineData(CLAIMDESK_ASSET_DIR, err);
        EXPECT_TRUE(ok_) << err;
        if (!ok_) return;
        game::LoadShippedContent(CLAIMDESK_ASSET_DIR);
        std::filesystem::remove_all(data_);
        engine::DataFolder::Override(data_.string());
        engine::EngineConfig cfg;
        cfg.headless = true;
        cfg.width = width;
        cfg.height = height;
        cfg.seed = seed;
        ok_ = engine::Engine::Init(cfg);
        EXPECT_TRUE(ok_) << "the engine did not start";
        if (!ok_) return;
        engine::Audio::Init(true);
        engine::Audio::InstallFrameHook();
        app::InstallHost();
        engine::SceneManager::LoadNow("MainMenu");
    }
    ~RealGame() {
        app::Bot::Get().Stop();
        if (ok_) {
            engine::Audio::Shutdown();
            engine::Engine::Shutdown();
        }
        engine::Time::Reset();
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
    }
    RealGame(const RealGame&) = delete;
    RealGame& operator=(const RealGame&) = delete;

    bool ok() const { return ok_; }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Engine::RunFrame();
    }
    // Steps until the condition holds, at most `cap` frames. True when it came true.
    bool StepUntil(const std::function<bool()>& done, int cap) {
        for (int i = 0; i < cap; ++i) {
            if (done()) return true;
            engine::Engine::RunFrame();
        }
        return done();
    }

  private:
    std::filesystem::path data_;
    bool ok_ = false;
};

}  // namespace testing_support
