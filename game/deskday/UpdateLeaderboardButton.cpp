/*
 * Each UpdateButton call shows the background when the selected mode id equals the button's own
 * and hides it otherwise; an unset background is skipped. Describe registers the fields and the
 * method by name.
 */
#include "game/deskday/UpdateLeaderboardButton.h"

#include "engine/Registry.h"

namespace game {

CLAIMDESK_COMPONENT(UpdateLeaderboardButton);

void UpdateLeaderboardButton::Describe(engine::Fields<UpdateLeaderboardButton>& f) {
    f.Field("modeId", &UpdateLeaderboardButton::modeId)
        .Field("background", &UpdateLeaderboardButton::background)
        .Method("UpdateButton", &UpdateLeaderboardButton::UpdateButton);
}

void UpdateLeaderboardButton::UpdateButton(int selected) {
    if (background) background->SetActive(selected == modeId);
}

}  // namespace game
