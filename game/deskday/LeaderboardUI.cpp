#include "game/deskday/LeaderboardUI.h"

#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "game/deskday/UpdateLeaderboardButton.h"

namespace game {

CLAIMDESK_COMPONENT(LeaderboardUI);

void LeaderboardUI::Describe(engine::Fields<LeaderboardUI>& f) {
    f.Field("userInfoPrefab", &LeaderboardUI::userInfoPrefab)
        .Field("userInfoParentObject", &LeaderboardUI::userInfoParentObject)
        .Field("updateLeaderboardButtonList", &LeaderboardUI::updateLeaderboardButtonList)
        .Method("UpdateLeaderboard", &LeaderboardUI::UpdateLeaderboard);
}

void LeaderboardUI::UpdateLeaderboard(int modeId) {
    for (auto& b : updateLeaderboardButtonList)
        if (b) b->UpdateButton(modeId);
    if (!userInfoParentObject) return;
    // Copy first: destroying changes the child list.
    const std::vector<engine::GameObject*> rows = userInfoParentObject->transform().children();
    for (engine::GameObject* r : rows) engine::GameObject::Destroy(r);
}

}  // namespace game
