#pragma once
// The game's own preference file: text values by key, kept in insertion order and written as
//   {"playerPrefs":[{"key":"...","value":"..."},...]}<line break>
// Every set rewrites the whole file (atomically); a failed write keeps the values in memory.
#include <string>
#include <vector>

namespace game {

struct PlayerPref {
    std::string key;
    std::string value;
};

class JsonPlayerPrefs {
  public:
    // A store that is never written (no path).
    JsonPlayerPrefs() = default;
    // Opens the file at path: missing gives an empty store; damaged is kept beside it under
    // path + ".damaged" and the store starts empty (or with the entries that could be read).
    explicit JsonPlayerPrefs(std::string path);

    bool HasKey(const std::string& key) const;
    // The value parsed as a decimal int; defaultValue when missing or not an int.
    int GetInt(const std::string& key, int defaultValue) const;
    // The value parsed as an "en-US" number; defaultValue when missing or not a number.
    float GetFloat(const std::string& key, float defaultValue) const;
    // The value as stored (empty included); defaultValue when missing.
    std::string GetString(const std::string& key, const std::string& defaultValue) const;

    // Replace in place or append, then write the file.
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    // Memory only; the file changes at the next write.
    void DeleteKey(const std::string& key);
    // Empties the store and writes the file.
    void DeleteAll();
    // Writes the file (creating its folder); false when it could not be written.
    bool Save();

    // The file's text for the current entries.
    std::string ToJson() const;

    std::vector<PlayerPref> playerPrefs;  // insertion order; the only thing written
    std::string savePath;

  private:
    const PlayerPref* Find(const std::string& key) const;
    void Open();
};

}  // namespace game
