// savecheck: what a player would find in a data folder, for scripts/soak.sh. Starts the real main menu
// headless on the folder and prints one JSON line:
//   {"continue": <the menu shows Continue>, "day": <the day Continue would load, or null>}
// Exit 0, or 1 when the game could not start.
//   savecheck DATA_DIR [ASSET_DIR]
#include <cstdio>
#include <optional>
#include <string>

#include "app/App.h"
#include "engine/Audio.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "game/campaign/Menu.h"
#include "game/content/ShippedContent.h"
#include "game/persistence/GameData.h"
#include "game/persistence/SaveManager.h"

#ifndef SAVECHECK_ASSET_DIR
#define SAVECHECK_ASSET_DIR "assets"
#endif

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: savecheck DATA_DIR [ASSET_DIR]\n");
        return 2;
    }
    const std::string assets = argc == 3 ? argv[2] : SAVECHECK_ASSET_DIR;
    engine::Log::SetEnabled(false);
    std::string err;
    if (!app::PrepareEngineData(assets, err)) {
        std::fprintf(stderr, "savecheck: %s\n", err.c_str());
        return 1;
    }
    game::LoadShippedContent(assets);
    engine::DataFolder::Override(argv[1]);
    engine::EngineConfig cfg;
    cfg.headless = true;
    if (!engine::Engine::Init(cfg)) return 1;
    engine::Audio::Init(true);
    engine::SceneManager::LoadNow("MainMenu");
    for (int i = 0; i < 30; ++i) engine::Engine::RunFrame();

    const game::Menu* menu = game::Menu::instance;
    const bool shown = menu && menu->ContinueButton && menu->ContinueButton->activeInHierarchy();
    std::optional<int> day;
    if (game::SaveManager::Instance)
        if (auto record = game::SaveManager::Instance->LoadGame()) day = record->Day;
    std::printf("{\"continue\": %s, \"day\": %s}\n", shown ? "true" : "false",
                day ? std::to_string(*day).c_str() : "null");
    engine::Audio::Shutdown();
    engine::Engine::Shutdown();
    return 0;
}
