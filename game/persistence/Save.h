#pragma once
// The long-lived keeper of the JSON preference file: opens it once per run, gives every scene access
// through Save::instance->PlayerPrefs, and writes both stores when the application quits. Survives
// scene changes; a later copy (the scene holding it loaded again) stays inert.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "game/persistence/GameData2.h"
#include "game/persistence/JsonPlayerPrefs.h"

namespace game {

class Save : public engine::Behaviour {
  public:
    static Save* instance;

    JsonPlayerPrefs PlayerPrefs;
    GameData2 Game;
    std::string savePath;  // the data folder's "Preferences.json"

    // The first copy takes charge: opens the file, reads "DATA", writes the first-run keys.
    void Awake() override;
    // The engine's shutdown: SaveAll, as at quit.
    void OnDestroy() override;

    // At quit: writes the JSON file, and the "DATA" marker when a campaign has set it.
    void SaveAll();
    // The menu's reset: clears "DATA", drops "LastPlanetId" and writes the file. "GAMEDATA" is kept.
    void CurrentGameReset();
    // SaveAll for the live copy; for hosts that report the quit before shutting the engine down.
    void OnApplicationQuit();

    static void Describe(engine::Fields<Save>& f);
};

}  // namespace game
