// The engine store read from a hostile PlayerPrefs.json (and, when the input holds a form feed, a
// hostile backup after it): loading never crashes, and a value set afterwards reads back after a reload.
#include <fstream>

#include "engine/DataFolder.h"
#include "engine/PlayerPrefs.h"
#include "fuzz/FuzzSupport.h"

namespace {

void Put(const std::string& name, const std::string& text) {
    std::ofstream(engine::DataFolder::FilePath(name), std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz::Quiet(), engine::DataFolder::Override(fuzz::Scratch() + "store"), true);
    (void)ready;
    using engine::PlayerPrefs;
    const std::string text = fuzz::Text(data, size);
    const size_t split = text.find('\f');
    engine::DataFolder::Delete(PlayerPrefs::kBackupName);
    engine::DataFolder::Delete(PlayerPrefs::kDamagedName);
    Put(PlayerPrefs::kFileName, text.substr(0, split));
    if (split != std::string::npos) Put(PlayerPrefs::kBackupName, text.substr(split + 1));

    PlayerPrefs::Reload();
    for (const char* key : {"GAMEDATA", "DATA", "Difficulty", "SavedMasterVolume"}) {
        (void)PlayerPrefs::HasKey(key);
        (void)PlayerPrefs::GetInt(key, 7);
        (void)PlayerPrefs::GetFloat(key, 0.5f);
        (void)PlayerPrefs::GetString(key, "x");
    }
    PlayerPrefs::SetInt("FuzzMarker", 41);
    PlayerPrefs::Reload();
    if (PlayerPrefs::GetInt("FuzzMarker", 0) != 41) __builtin_trap();  // a write that did not last
    return 0;
}
