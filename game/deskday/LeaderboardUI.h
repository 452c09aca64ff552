#pragma once
// The leaderboard panel: mode buttons and a list of rows. Nothing supplies entries yet, so showing
// the panel selects a mode and leaves the list empty.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class Prefab;
}

namespace game {

class UpdateLeaderboardButton;

class LeaderboardUI : public engine::Behaviour {
  public:
    engine::Prefab* userInfoPrefab = nullptr;
    engine::Ref<engine::GameObject> userInfoParentObject;
    std::vector<engine::Ref<UpdateLeaderboardButton>> updateLeaderboardButtonList;
    static void Describe(engine::Fields<LeaderboardUI>& f);
    void OnEnable() override { UpdateLeaderboard(2); }
    void UpdateLeaderboard(int modeId);
};

}  // namespace game
