/*
 * Rebuilds the leaderboard for one mode each time it is enabled or a mode is chosen.
 * UpdateLeaderboard passes the mode to the buttons, clears the old rows, then reads the saved
 * campaign and difficulty from the preferences and adds at most one row. The note is shown in
 * place of a score.
 */
#include "game/deskday/LeaderboardUI.h"

#include "engine/PlayerPrefs.h"
#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "game/content/LocalizeManager.h"
#include "game/content/TextIds.h"
#include "game/deskday/UpdateLeaderboardButton.h"
#include "game/deskday/UserInfoUI.h"
#include "game/persistence/GameData.h"
#include "game/persistence/PrefKeys.h"

namespace game {

CLAIMDESK_COMPONENT(LeaderboardUI);

void LeaderboardUI::Describe(engine::Fields<LeaderboardUI>& f) {
    f.Field("userInfoPrefab", &LeaderboardUI::userInfoPrefab)
        .Field("userInfoParentObject", &LeaderboardUI::userInfoParentObject)
        .Field("updateLeaderboardButtonList", &LeaderboardUI::updateLeaderboardButtonList)
        .Field("emptyNote", &LeaderboardUI::emptyNote)
        .Method("UpdateLeaderboard", &LeaderboardUI::UpdateLeaderboard);
}

void LeaderboardUI::UpdateLeaderboard(int modeId) {
    for (auto& b : updateLeaderboardButtonList)
        if (b) b->UpdateButton(modeId);
    // The buttons are already updated by now; without a parent there is nowhere to put rows.
    if (!userInfoParentObject) return;
    // Copy first: destroying changes the child list.
    const std::vector<engine::GameObject*> rows = userInfoParentObject->transform().children();
    for (engine::GameObject* r : rows) engine::GameObject::Destroy(r);
    // The saved campaign, once a day of it has been scored, under the difficulty it is played on.
    const auto record = GameData::FromJson(
        engine::PlayerPrefs::GetString(EngineKeys::GAMEDATA.name, EngineKeys::GAMEDATA.fallback));
    const int difficulty =
        engine::PlayerPrefs::GetInt(EngineKeys::Difficulty.name, EngineKeys::Difficulty.fallback);
    // FromJson may yield no record, so it is tested before Score is read. With a score of 350
    // saved under difficulty 1, mode 1 gets the row and mode 2 gets the note; a score of 0 gives
    // the note everywhere.
    const bool scored = record && record->Score > 0 && modeId == difficulty;
    if (scored && userInfoPrefab)
        if (engine::GameObject* row =
                userInfoPrefab->Instantiate({0, 0, 0}, 0, &userInfoParentObject->transform()))
            if (auto* info = row->GetComponent<UserInfoUI>())
                info->UpdateUserInfoUI(
                    {InterfaceText(TextId::LeaderboardYou, "You"), 1, record->Score, nullptr});
    if (emptyNote) emptyNote->SetActive(!scored);
}

}  // namespace game
