/*
 * Binds a button method that reads the stored level and loads the scene named after the next
 * number.
 */
#include "game/publisher/homeSrc.h"

#include <string>

#include "engine/PlayerPrefs.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "game/persistence/PrefKeys.h"

namespace game {

CLAIMDESK_COMPONENT(homeSrc);

void homeSrc::Describe(engine::Fields<homeSrc>& f) {
    f.Method("开始游戏", &homeSrc::KaiShiYouXi);
}

void homeSrc::KaiShiYouXi() {
    const int level = engine::PlayerPrefs::GetInt(EngineKeys::Level.name, EngineKeys::Level.fallback);
    // A stored 4 loads scene "5"; with nothing stored, the fallback counts instead.
    engine::SceneManager::Load(std::to_string(level + 1));
}

}  // namespace game
