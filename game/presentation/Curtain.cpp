/*
 * Shows the curtain object, tells it which animation state to play, and hides it again after an
 * opening but not after a closing. Open and Close both go through Play and share one pending
 * CloseObj call, so whichever ran last decides whether the curtain gets hidden.
 */
#include "game/presentation/Curtain.h"

#include "engine/Registry.h"
#include "engine/UI.h"
#include "game/presentation/UIAudioManager.h"

namespace game {

Curtain* Curtain::Instance = nullptr;
CLAIMDESK_COMPONENT(Curtain);

void Curtain::Describe(engine::Fields<Curtain>& f) {
    f.Field("CurtainObj", &Curtain::CurtainObj)
        .Method("Open", &Curtain::Open)
        .Method("Close", &Curtain::Close)
        .Method("CloseObj", &Curtain::CloseObj);
}

void Curtain::Awake() {
    Instance = this;
}
void Curtain::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Curtain::Play(const char* state, bool blocking) {
    if (!CurtainObj) return;
    CurtainObj->SetActive(true);
    // A closing curtain takes the clicks: nothing behind it may act while the scene is leaving.
    if (auto* cloth = CurtainObj->GetComponent<engine::Image>()) cloth->raycastTarget = blocking;
    CurtainObj->SendMessage("PlayState", state);
}

void Curtain::Open() {
    Play("Curtain Open", false);
    CancelInvoke(&Curtain::CloseObj);
    Invoke(&Curtain::CloseObj, 1);
}

void Curtain::Close() {
    // A hide still pending from an Open less than a second ago would otherwise remove the curtain
    // in the middle of closing.
    CancelInvoke(&Curtain::CloseObj);
    Play("Curtain Close", true);
    if (UIAudioManager::instance) UIAudioManager::instance->Play("ScreenChange");
}

void Curtain::CloseObj() {
    if (CurtainObj) CurtainObj->SetActive(false);
}

}  // namespace game
