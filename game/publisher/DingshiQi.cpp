/*
 * Adds up frame time and, once the sum passes kInterval, shows the pop-up's next tip and asks ADSS
 * for an ad.
 */
#include "game/publisher/DingshiQi.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "game/publisher/ADSS.h"
#include "game/publisher/UiTangChuang.h"

namespace game {

CLAIMDESK_COMPONENT(DingshiQi);

void DingshiQi::Describe(engine::Fields<DingshiQi>& f) {
    f.Field("game", &DingshiQi::game).Field("tiems", &DingshiQi::tiems);
}

void DingshiQi::Update() {
    tiems += engine::Time::deltaTime;
    if (tiems <= kInterval) return;
    // The overshoot is dropped: 45.02 restarts at 0, not at 0.02.
    tiems = 0;
    if (game) {
        game->SetActive(true);
        if (auto* tip = game->GetComponentInChildren<UiTangChuang>(true)) tip->NextTxt();
    }
    // Asked for even when no pop-up is set.
    ADSS::Ins()->ShowCustomAd();
}

}  // namespace game
