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

    // Stores the record's JSON in "GAMEDATA" (written to disk at once), and sets the "DATA" marker
    // when it is not set yet.
    void SaveGame(const GameData& saveData);
    // The stored record. A damaged one is kept under "GAMEDATA.damaged" and the store's backup is
    // held until the next SaveGame; an unreadable one gives way to the backup's record; fields that
    // could not be read start fresh, one warning each. Nothing (with "Save file not found in " and
    // what was looked for in the log) when neither generation holds a readable record.
    std::optional<GameData> LoadGame();
    // Whether LoadGame would find a record: what the menu's Continue needs.
    static bool HasCampaign();
    // The file the record lives in.
    static std::string StorePath();

    static constexpr const char* kDamagedKey = "GAMEDATA.damaged";
};

}  // namespace game
