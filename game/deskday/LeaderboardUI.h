#pragma once
// The leaderboard panel: mode buttons (one per difficulty) and a list of rows. The only score the
// game keeps is the running campaign's, so the list shows that one under its difficulty, and a
// note says so when there is nothing to show yet.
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
    engine::Ref<engine::GameObject> emptyNote;  // shown while the list has no row
    static void Describe(engine::Fields<LeaderboardUI>& f);
    void OnEnable() override { UpdateLeaderboard(2); }
    void UpdateLeaderboard(int modeId);
};

}  // namespace game
