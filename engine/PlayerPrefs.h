#pragma once
// The application's typed key-value store (32-bit int, 32-bit float, string by key), kept in the data
// folder as "PlayerPrefs.json": one JSON object mapping each key to {"type": "int"|"float"|"string",
// "value": ...}. The previous generation is kept as "PlayerPrefs.json.bak"; a damaged file is kept as
// "PlayerPrefs.json.damaged" and the store falls back to the backup.
// Main thread only. Loaded on first use, and again whenever the data folder changes.
#include <optional>
#include <string>

namespace engine {

class PlayerPrefs {
  public:
    static bool HasKey(const std::string& key);
    // The stored value, or defaultValue when the key is missing or holds another type.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    // Store the value (replacing any value of another type) and write the file, unless a Batch is open.
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes the file now if anything changed since the last successful write. False when the write
    // failed (one error line; the values stay in memory and the next write tries again).
    static bool Save();
    // While held, writes leave the backup as it is: the caller found the current generation damaged and
    // the backup may be the last good one. Held until released or the data folder changes.
    static void HoldBackup(bool hold);
    // A string value as the backup generation holds it; nothing when the backup or the key is missing.
    static std::optional<std::string> GetBackupString(const std::string& key);
    // Forgets the values in memory and reads the file again (after the file was replaced from outside).
    static void Reload();

    // Sets made while a Batch lives are written once, when the outermost Batch ends.
    class Batch {
      public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    static constexpr const char* kFileName = "PlayerPrefs.json";
    static constexpr const char* kBackupName = "PlayerPrefs.json.bak";
    static constexpr const char* kDamagedName = "PlayerPrefs.json.damaged";
};

}  // namespace engine
