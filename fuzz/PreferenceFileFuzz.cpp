// The game's preference file opened from hostile text: never a crash, and the entries it keeps write
// out and open again unchanged.
#include <fstream>

#include "fuzz/FuzzSupport.h"
#include "game/persistence/JsonPlayerPrefs.h"

namespace {

bool SameEntries(const game::JsonPlayerPrefs& a, const game::JsonPlayerPrefs& b) {
    if (a.playerPrefs.size() != b.playerPrefs.size()) return false;
    for (size_t i = 0; i < a.playerPrefs.size(); ++i)
        if (a.playerPrefs[i].key != b.playerPrefs[i].key || a.playerPrefs[i].value != b.playerPrefs[i].value)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz::Quiet(), true);
    (void)ready;
    const std::string path = fuzz::Scratch() + "Preferences.json";
    std::remove((path + ".damaged").c_str());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << fuzz::Text(data, size);

    game::JsonPlayerPrefs prefs(path);
    for (const game::PlayerPref& p : prefs.playerPrefs) {
        (void)prefs.GetInt(p.key, 0);
        (void)prefs.GetFloat(p.key, 0);
        (void)prefs.GetString(p.key, "");
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << prefs.ToJson();
    game::JsonPlayerPrefs again(path);
    if (!SameEntries(prefs, again)) __builtin_trap();  // what was kept did not survive a write
    return 0;
}
