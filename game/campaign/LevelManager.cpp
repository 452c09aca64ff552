/*
 * Holds the player's experience and converts it to levels and back. Awake publishes the instance
 * and reads the stored value if Save already exists, otherwise the current value stays; SetExp,
 * and AddExp through it, write to the same preferences.
 */
#include "game/campaign/LevelManager.h"

#include <cmath>

#include "engine/Registry.h"
#include "game/persistence/PrefKeys.h"
#include "game/persistence/Save.h"

namespace game {

LevelManager* LevelManager::instance = nullptr;
CLAIMDESK_COMPONENT(LevelManager);

void LevelManager::Describe(engine::Fields<LevelManager>& f) {
    f.Field("playerExp", &LevelManager::playerExp)
        .Method("SetExp", &LevelManager::SetExp)
        .Method("AddExp", &LevelManager::AddExp);
}

void LevelManager::Awake() {
    instance = this;
    if (Save::instance) playerExp = Save::instance->PlayerPrefs.GetInt(FileKeys::exp, playerExp);
}

void LevelManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Roughly inverts CalculateLevel, since 1.5151515 is 1/0.66: level 2 needs 56 points, level 3
// needs 161 after rounding up.
int LevelManager::CalculateExp(int level) {
    float v = std::pow(static_cast<float>(level - 1), 1.5151515f) * 0.8f * 70.0f;
    return static_cast<int>(std::ceil(v));
}

// The cast cuts off the fraction, so 0 points is level 1 and 56 is level 2.
int LevelManager::CalculateLevel(int exp) {
    return static_cast<int>(std::pow(static_cast<float>(exp) / 70.0f / 0.8f, 0.66f) + 1.0f);
}

void LevelManager::SetExp(int e) {
    playerExp = e;
    if (Save::instance) Save::instance->PlayerPrefs.SetString(FileKeys::exp, std::to_string(e));
}

}  // namespace game
