/*
 * Copies one player's data into a leaderboard row, so rank 1 reads "#1" and the score goes through
 * FormatN0. Each widget reference is tested on its own, so a row lacking one still fills the rest.
 */
#include "game/deskday/UserInfoUI.h"

#include "engine/Registry.h"
#include "engine/UI.h"
#include "game/persistence/NumberFormat.h"

namespace game {

CLAIMDESK_COMPONENT(UserInfoUI);

void UserInfoUI::Describe(engine::Fields<UserInfoUI>& f) {
    f.Field("rankText", &UserInfoUI::rankText)
        .Field("userNameText", &UserInfoUI::userNameText)
        .Field("scoreText", &UserInfoUI::scoreText)
        .Field("avatar", &UserInfoUI::avatar);
}

void UserInfoUI::UpdateUserInfoUI(const UserData& d) {
    if (rankText) rankText->text = "#" + std::to_string(d.rank);
    if (userNameText) userNameText->text = d.userName;
    if (scoreText) scoreText->text = FormatN0(d.score);
    if (avatar) avatar->sprite = d.avatar;
}

}  // namespace game
