/*
 * Chooses the store anew on each call, so settings go to a Save's preferences as soon as one
 * exists.
 */
#include "game/presentation/Prefs.h"

#include "game/persistence/Save.h"

namespace game {

JsonPlayerPrefs& SettingsPrefs() {
    static JsonPlayerPrefs memoryOnly;
    return Save::instance ? Save::instance->PlayerPrefs : memoryOnly;
}

float ScaledVolume(const PrefKey<float>& k, float fallback) {
    // A stored 80 becomes 8, then 0.8; values of 1 or less pass unchanged.
    float v = SettingsPrefs().GetFloat(k.name, fallback);
    while (v > 1) v /= 10;
    return v;
}

}  // namespace game
