#include "game/persistence/Save.h"

#include "engine/DataFolder.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Registry.h"
#include "game/persistence/PrefKeys.h"

namespace game {

Save* Save::instance = nullptr;

void Save::Awake() {
    // A later copy returns before opening anything, and its OnDestroy then skips saving, so its
    // empty stores never overwrite the live ones.
    if (instance && instance != this) return;  // the first one stays in charge
    instance = this;
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    savePath = engine::DataFolder::FilePath("Preferences.json");
    PlayerPrefs = JsonPlayerPrefs(savePath);
    Game = GameData2::FromStore();
    if (!PlayerPrefs.HasKey(FileKeys::firstTime)) {
        PlayerPrefs.SetInt(FileKeys::firstTime, 0);
        PlayerPrefs.SetInt(FileKeys::TutorialToggle.name, 1);
    }
}

void Save::OnDestroy() {
    if (instance != this) return;
    // Only the engine's shutdown ends this object, so that is the application quitting.
    SaveAll();
    instance = nullptr;
}

void Save::SaveAll() {
    PlayerPrefs.Save();
    // The marker is set by a campaign's first save and cleared by a reset; quitting alone must not
    // offer Continue for a campaign that was never saved or was given up.
    if (!engine::PlayerPrefs::GetString(EngineKeys::DATA.name, EngineKeys::DATA.fallback).empty())
        Game.Save();
}

void Save::CurrentGameReset() {
    Game.Reset();
    PlayerPrefs.DeleteKey(FileKeys::LastPlanetId);
    // DeleteKey changes memory only, so the removal needs this write.
    PlayerPrefs.Save();
    // Reloading from the emptied preference also drops the ids held in memory, which the next
    // SaveAll would otherwise write back.
    Game = GameData2::FromStore();
}

void Save::OnApplicationQuit() {
    if (instance == this) SaveAll();
}

void Save::Describe(engine::Fields<Save>& f) {
    f.Method("SaveAll", &Save::SaveAll)
        .Method("CurrentGameReset", &Save::CurrentGameReset)
        .Method("OnApplicationQuit", &Save::OnApplicationQuit);
}

CLAIMDESK_COMPONENT(Save);

}  // namespace game
