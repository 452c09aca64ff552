#pragma once
// The marker record under the engine-store key "DATA": empty until the application has quit once
// after the last reset of the saved game, non-empty after that (the menu's Continue depends on it).
#include <optional>
#include <string>
#include <vector>

namespace game {

class GameData2 {
  public:
    // A fresh record: the array is absent.
    GameData2() = default;
    // The record in "DATA"; fresh when "DATA" is empty or cannot be read.
    static GameData2 FromStore();

    // {"YourSettlerIds":[...]} (an absent array is written empty).
    std::string ToJson() const;
    // Writes the JSON into "DATA".
    void Save() const;
    // Sets "DATA" to the empty string.
    void Reset();
    // The array, or defaultValue when it is absent.
    std::vector<std::string> GetYourSettlerIds(const std::vector<std::string>& defaultValue) const;
    void SetYourSettlerIds(std::vector<std::string> ids);

    std::optional<std::vector<std::string>> YourSettlerIds;
};

}  // namespace game
