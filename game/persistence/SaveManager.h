#pragma once
// Reads and writes the campaign record under the engine-store key "GAMEDATA". One per scene that needs
// it, reached through Instance; a second one destroys itself.
#include <optional>
#include <string>

#include "engine/Behaviour.h"

namespace game {

struct GameData;

class SaveManager : public engine::Behaviour {
  public:
    static SaveManager* Instance;

    // Where the record once lived as a file; only named in the log and tested or deleted by the scenes.
    std::string filePath;

    SaveManager();
    void Awake() override;
    void OnDestroy() override;

    // Stores the record's JSON in "GAMEDATA" (written to disk at once).
    void SaveGame(const GameData& saveData);
    // The stored record, or nothing (with "Save file not found in " + filePath in the log) when
    // "GAMEDATA" is empty or unreadable; unreadable text is first kept under "GAMEDATA.damaged".
    std::optional<GameData> LoadGame();

    static constexpr const char* kDamagedKey = "GAMEDATA.damaged";
};

}  // namespace game
