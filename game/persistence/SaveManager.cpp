#include "game/persistence/SaveManager.h"

#include "engine/DataFolder.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Registry.h"
#include "game/persistence/GameData.h"
#include "game/persistence/PrefKeys.h"

namespace game {

SaveManager* SaveManager::Instance = nullptr;

SaveManager::SaveManager() : filePath(engine::DataFolder::FilePath("save.dat")) {}

void SaveManager::Awake() {
    if (Instance && Instance != this) {
        engine::GameObject::Destroy(this);
        return;
    }
    Instance = this;
}

void SaveManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SaveManager::SaveGame(const GameData& saveData) {
    engine::PlayerPrefs::SetString(EngineKeys::GAMEDATA.name, saveData.ToJson());
}

std::optional<GameData> SaveManager::LoadGame() {
    std::string text =
        engine::PlayerPrefs::GetString(EngineKeys::GAMEDATA.name, EngineKeys::GAMEDATA.fallback);
    std::optional<GameData> data;
    if (!text.empty()) {
        data = GameData::FromJson(text);
        if (!data) {
            // The next save would overwrite it; keep it so the campaign can still be recovered.
            if (engine::PlayerPrefs::GetString(kDamagedKey) != text)
                engine::PlayerPrefs::SetString(kDamagedKey, text);
            engine::Log::Warning(std::string("the saved campaign cannot be read; kept under ") + kDamagedKey);
        }
    }
    if (!data) {
        engine::Log::Error("Save file not found in " + filePath);
        return std::nullopt;
    }
    if (auto check = data->Check(); !check.Ok())
        engine::Log::Warning("the saved campaign is incomplete: " + check.Describe());
    return data;
}

CLAIMDESK_COMPONENT(SaveManager);

}  // namespace game
