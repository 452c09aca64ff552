/*
 * Switches a leaderboard panel between modes and fills single rows. UpdateLeaderboard hands the
 * chosen mode to each button, which lights its background if the mode is its own, and then clears
 * the rows under the parent object. UserInfoUI copies one UserData into the texts and image of a
 * row.
 */
#include "game/deskday/Leaderboard.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/UI.h"
#include "game/persistence/NumberFormat.h"

namespace game {

CLAIMDESK_COMPONENT(UserInfoUI);
CLAIMDESK_COMPONENT(UpdateLeaderboardButton);
CLAIMDESK_COMPONENT(LeaderboardUI);

void UserInfoUI::Describe(engine::Fields<UserInfoUI>& f) {
    f.Field("rankText", &UserInfoUI::rankText)
        .Field("userNameText", &UserInfoUI::userNameText)
        .Field("scoreText", &UserInfoUI::scoreText)
        .Field("avatar", &UserInfoUI::avatar);
}

// Each target is optional, so a row layout may leave out a text or the avatar. Rank 3 reads "#3".
void UserInfoUI::UpdateUserInfoUI(const UserData& d) {
    if (rankText) rankText->text = "#" + std::to_string(d.rank);
    if (userNameText) userNameText->text = d.userName;
    if (scoreText) scoreText->text = FormatN0(d.score);
    if (avatar) avatar->sprite = d.avatar;
}

void UpdateLeaderboardButton::Describe(engine::Fields<UpdateLeaderboardButton>& f) {
    f.Field("modeId", &UpdateLeaderboardButton::modeId)
        .Field("background", &UpdateLeaderboardButton::background)
        .Method("UpdateButton", &UpdateLeaderboardButton::UpdateButton);
}

// Buttons hold no selected state: each compares the given mode with its own, so one call over the
// whole list both lights the new button and darkens the old.
void UpdateLeaderboardButton::UpdateButton(int selected) {
    if (background) background->SetActive(selected == modeId);
}

void LeaderboardUI::Describe(engine::Fields<LeaderboardUI>& f) {
    f.Field("userInfoPrefab", &LeaderboardUI::userInfoPrefab)
        .Field("userInfoParentObject", &LeaderboardUI::userInfoParentObject)
        .Field("updateLeaderboardButtonList", &LeaderboardUI::updateLeaderboardButtonList)
        .Method("UpdateLeaderboard", &LeaderboardUI::UpdateLeaderboard);
}

// The buttons come first, so the selection still changes when no row parent is set.
void LeaderboardUI::UpdateLeaderboard(int modeId) {
    for (auto& b : updateLeaderboardButtonList)
        if (b) b->UpdateButton(modeId);
    if (!userInfoParentObject) return;
    // Copy first: destroying changes the child list.
    const std::vector<engine::GameObject*> rows = userInfoParentObject->transform().children();
    for (engine::GameObject* r : rows) engine::GameObject::Destroy(r);
}

}  // namespace game
