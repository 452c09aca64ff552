/*
 * Start sends the region requests, then a static flag separates the first start from later ones:
 * the first takes the focus from the menu and schedules ShowPolicy, later ones hide the object.
 * ShowPolicy opens the panel and focuses its button; Close hides the splash and gives the focus
 * back.
 */
#include "game/publisher/Splansh2024.h"

#include "engine/Button.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Host.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "game/publisher/AreaAdMgr.h"
#include "game/publisher/MyHelper.h"

namespace game {

CLAIMDESK_COMPONENT(Splansh2024);

bool Splansh2024::isNoFirst = false;

void Splansh2024::Describe(engine::Fields<Splansh2024>& f) {
    f.Method("ShowPolicy", &Splansh2024::ShowPolicy).Method("Close", &Splansh2024::Close);
}

void Splansh2024::StartRegionLookups() {
    AreaAdMgr* a = AreaAdMgr::Ins();
    a->RequestAdress();
    a->RequestSpecialDay();
}

void Splansh2024::Start() {
    // Comes before the early return, so later starts ask again as well.
    StartRegionLookups();
    // A store build goes quiet from here on; the desktop keeps its log for bug reports.
    if (engine::Host::SilencesLog()) engine::Log::SetEnabled(false);
    if (isNoFirst) {
        gameObject().SetActive(false);
        return;
    }
    isNoFirst = true;
    // Enter must not press a menu button hidden under the splash.
    menuFocus_ = engine::EventSystem::currentSelected();
    // Cleared only after being saved, or Close would have nothing to restore.
    engine::EventSystem::SetSelected(nullptr);
    engine::Log::Info("!isNoFirst");
    Invoke(&Splansh2024::ShowPolicy, kPolicyDelay);
}

void Splansh2024::ShowPolicy() {
    if (engine::GameObject* policy = MyHelper::FindChild(transform(), kPolicyName)) {
        policy->SetActive(true);
        if (auto* button = policy->GetComponentInChildren<engine::Button>())
            engine::EventSystem::SetSelected(&button->gameObject());
        engine::Log::Info("policyShow");
    }
}

void Splansh2024::Close() {
    // Drops a ShowPolicy still waiting, which would otherwise move the focus to a button under the
    // hidden splash.
    CancelInvoke();
    gameObject().SetActive(false);
    engine::EventSystem::SetSelected(menuFocus_.get());
}

}  // namespace game
