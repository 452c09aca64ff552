#include "game/presentation/Curtain.h"

#include "engine/Registry.h"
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

void Curtain::Play(const char* state) {
    if (!CurtainObj) return;
    CurtainObj->SetActive(true);
    CurtainObj->SendMessage("PlayState", state);
}

void Curtain::Open() {
    Play("Curtain Open");
    CancelInvoke(&Curtain::CloseObj);
    Invoke(&Curtain::CloseObj, 1);
}

void Curtain::Close() {
    CancelInvoke(&Curtain::CloseObj);
    Play("Curtain Close");
    if (UIAudioManager::instance) UIAudioManager::instance->Play("ScreenChange");
}

void Curtain::CloseObj() {
    if (CurtainObj) CurtainObj->SetActive(false);
}

}  // namespace game
