#pragma once
// The JSON preference file the settings read and write: the live Save's, or a memory-only store
// when no Save exists (a scene tried on its own), so nothing here needs to check.
#include "game/persistence/JsonPlayerPrefs.h"
#include "game/persistence/PrefKeys.h"

namespace game {

// The settings' "tips" switch: 1 shows the desk's timed tip pop-up, 0 stops it.
namespace FileKeys {
inline constexpr PrefKey<int> Tips{"Tips", 1};
}

JsonPlayerPrefs& SettingsPrefs();
inline int PrefInt(const PrefKey<int>& k) {
    return SettingsPrefs().GetInt(k.name, k.fallback);
}
inline float PrefFloat(const PrefKey<float>& k) {
    return SettingsPrefs().GetFloat(k.name, k.fallback);
}
// A stored volume: values above 1 are brought down by tens (older files kept percentages).
float ScaledVolume(const PrefKey<float>& k, float fallback);

}  // namespace game
