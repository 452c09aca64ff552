#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/SceneManager.h"
#include "game/content/ShippedContent.h"
#include "support/Harness.h"
#include "support/TempDataFolder.h"

using testing_support::Harness;

namespace {

class ShippedSound : public game::testing::TempDataFolder {
  protected:
    void Load(Harness& h, const std::string& scene) {
        ASSERT_TRUE(game::LoadShippedContent(CLAIMDESK_ASSET_DIR));
        engine::SceneManager::SetSceneDir("");
        engine::SceneManager::SetTemplateDir("");
        engine::SceneManager::LoadNow(scene);
        h.StepSeconds(2);
    }
};

// Every live sound source of every shipped scene belongs to a player that keeps it at its slider's
// level (an inactive speaker claims its voice when it wakes).
TEST_F(ShippedSound, EverySourceInEveryScenePlaysInAGroup) {
    for (const char* scene : {"MainMenu", "Game", "Map", "Shop"}) {
        Harness h(1280, 720);
        Load(h, scene);
        std::vector<std::string> unclaimed;
        for (engine::AudioSource* s : engine::GameObject::FindObjectsOfType<engine::AudioSource>())
            if (s->soundGroup.empty()) unclaimed.push_back(s->gameObject().Path());
        EXPECT_TRUE(unclaimed.empty()) << scene << ": " << ::testing::PrintToString(unclaimed);
    }
}

// The desk has music, and the radio on the counter switches the track.
TEST_F(ShippedSound, TheDeskPlaysMusicAndTheRadioSwitchesIt) {
    Harness h(1280, 720);
    Load(h, "Game");
    const engine::PlayedSound* day = engine::Audio::LastPlayed("music_day");
    ASSERT_NE(day, nullptr);
    EXPECT_TRUE(day->playing);
    EXPECT_NEAR(day->currentVolume, 0.5f, 1e-5f) << "master 1 x music 0.5 with nothing stored";
    engine::GameObject* radio = h.Find("Music Switch");
    ASSERT_NE(radio, nullptr);
    engine::Vec2 at = engine::Camera::main()->WorldToScreenPoint(radio->transform().position());
    h.PointerMove(at);
    h.Step();
    h.PointerDown(at);
    h.Step();
    h.PointerUp(at);
    h.Step();
    const engine::PlayedSound* other = engine::Audio::LastPlayed("music_menu");
    ASSERT_NE(other, nullptr) << "pressing the radio changes the track";
    EXPECT_TRUE(other->playing);
    EXPECT_NEAR(other->currentVolume, 0.5f, 1e-5f);
}

}  // namespace
