#pragma once
// A mode button of the leaderboard: its background shows while its mode is selected.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class UpdateLeaderboardButton : public engine::Behaviour {
  public:
    int modeId = 0;
    engine::Ref<engine::GameObject> background;  // shown while its mode is selected
    static void Describe(engine::Fields<UpdateLeaderboardButton>& f);
    void UpdateButton(int selectedModeId);
};

}  // namespace game
