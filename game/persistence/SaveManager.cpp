#include "game/persistence/SaveManager.h"

#include "engine/DataFolder.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Registry.h"
#include "game/persistence/GameData.h"
#include "game/persistence/PrefKeys.h"
#include "game/persistence/Save.h"

namespace game {

SaveManager* SaveManager::Instance = nullptr;

SaveManager::SaveManager() : filePath(engine::DataFolder::FilePath("save.dat")) {}

void SaveManager::Awake() {
    // The first manager to wake keeps the role; a later one leaves before it can touch Instance.
    if (Instance && Instance != this) {
        engine::GameObject::Destroy(this);
        return;
    }
    Instance = this;
}

void SaveManager::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the manager still in use.
    if (Instance == this) Instance = nullptr;
}

namespace {

// The record of one generation of the store, with what was damaged in it.
struct Found {
    std::optional<GameData> record;
    std::vector<GameDataDamage> damage;
};

Found Read(const std::string& text) {
    Found f;
    if (!text.empty()) f.record = GameData::FromJson(text, &f.damage);
    return f;
}

void LogDamage(const std::vector<GameDataDamage>& damage) {
    for (const auto& d : damage)
        engine::Log::Warning("the saved campaign's field " + d.Field + " is damaged (" + d.Why +
                             "); it starts fresh");
}

// The current generation is damaged: keep its text where the next save cannot overwrite it, and keep
// the store's backup (possibly the last good generation) until a good record has been written. False
// when the copy could not be written to disk.
bool KeepDamaged(const std::string& text) {
    engine::PlayerPrefs::HoldBackup(true);
    if (engine::PlayerPrefs::GetString(SaveManager::kDamagedKey) != text)
        engine::PlayerPrefs::SetString(SaveManager::kDamagedKey, text);
    return engine::PlayerPrefs::Save();
}

}  // namespace

void SaveManager::SaveGame(const GameData& saveData) {
    {
        engine::PlayerPrefs::Batch batch;
        engine::PlayerPrefs::SetString(EngineKeys::GAMEDATA.name, saveData.ToJson());
        // The first save of a campaign marks it continuable, so a crash before the first quit loses
        // nothing from the menu.
        if (engine::PlayerPrefs::GetString(EngineKeys::DATA.name, EngineKeys::DATA.fallback).empty())
            (Save::instance ? Save::instance->Game : GameData2{}).Save();
    }
    // A good record is on disk now; from the next write on, this generation may become the backup.
    if (engine::PlayerPrefs::Save()) engine::PlayerPrefs::HoldBackup(false);
}

std::optional<GameData> SaveManager::LoadGame() {
    const std::string text =
        engine::PlayerPrefs::GetString(EngineKeys::GAMEDATA.name, EngineKeys::GAMEDATA.fallback);
    Found main = Read(text);
    const bool kept = !text.empty() && (!main.record || !main.damage.empty()) && KeepDamaged(text);
    if (main.record) {
        LogDamage(main.damage);
    } else if (!text.empty()) {
        engine::Log::Warning(kept
                                 ? std::string("the saved campaign cannot be read; kept under ") + kDamagedKey
                                 : std::string("the saved campaign cannot be read, and keeping a copy of it "
                                               "failed; the store's backup is kept instead"));
    }
    if (!main.record) {
        const std::string older =
            engine::PlayerPrefs::GetBackupString(EngineKeys::GAMEDATA.name).value_or("");
        main = older == text ? Found{} : Read(older);
        if (main.record) {
            // Until this campaign is saved again, the backup is the only place it is whole.
            engine::PlayerPrefs::HoldBackup(true);
            engine::Log::Warning("continuing the campaign from the previous save");
            LogDamage(main.damage);
        }
    }
    if (!main.record) {
        engine::Log::Error("Save file not found in " + StorePath() + " (\"" + EngineKeys::GAMEDATA.name +
                           "\", nor in its backup)");
        return std::nullopt;
    }
    if (auto check = main.record->Check(); !check.Ok())
        engine::Log::Warning("the saved campaign is incomplete: " + check.Describe());
    return main.record;
}

bool SaveManager::HasCampaign() {
    if (Read(engine::PlayerPrefs::GetString(EngineKeys::GAMEDATA.name, EngineKeys::GAMEDATA.fallback)).record)
        return true;
    return Read(engine::PlayerPrefs::GetBackupString(EngineKeys::GAMEDATA.name).value_or(""))
        .record.has_value();
}

std::string SaveManager::StorePath() {
    return engine::DataFolder::FilePath(engine::PlayerPrefs::kFileName);
}

CLAIMDESK_COMPONENT(SaveManager);

}  // namespace game
