/*
 * Hangs a click listener on each button found under this object at Start. Buttons added below it
 * later get none, so they show no ad.
 */
#include "game/publisher/showYSAd.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "game/publisher/ADSS.h"

namespace game {

CLAIMDESK_COMPONENT(showYSAd);

void showYSAd::Describe(engine::Fields<showYSAd>&) {}

void showYSAd::Start() {
    for (engine::Button* b : gameObject().GetComponentsInChildren<engine::Button>(true)) {
        objs.emplace_back(b);
        b->onClick.AddListener([] { ADSS::Ins()->ShowCustomAd(); });
    }
}

}  // namespace game
