#pragma once
// A shipped scene opened on a full-size screen with its own data folder; CLAIMDESK_SHOTS renders the
// frames so a test can save pictures of them.
#include <cstdlib>
#include <memory>

#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/content/ShippedContent.h"
#include "support/Harness.h"
#include "support/TempDataFolder.h"

namespace game::testing {

class ShippedScene : public TempDataFolder {
  protected:
    static bool Shots() { return std::getenv("CLAIMDESK_SHOTS") != nullptr; }
    void Open(const char* scene) {
        ASSERT_TRUE(LoadShippedContent(CLAIMDESK_ASSET_DIR));
        h = std::make_unique<testing_support::Harness>(1920, 1080, Shots(), 3);
        engine::SceneManager::SetSceneDir("");  // the shipped scenes and templates
        engine::SceneManager::SetTemplateDir("");
        engine::SceneManager::LoadNow(scene);
        h->Step(3);
    }
    void TearDown() override {
        h.reset();
        engine::Time::timeScale = 1;
        TempDataFolder::TearDown();
    }
    std::unique_ptr<testing_support::Harness> h;
};

}  // namespace game::testing
