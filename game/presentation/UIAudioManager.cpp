/*
 * Plays interface sounds by cloning one of four template audio sources and starting the clone.
 * Play picks the template and starts the copy, then hands it to the Retire routine, which destroys
 * it once the clip has had time to finish. The object that woke last is the shared instance.
 */
#include "game/presentation/UIAudioManager.h"

#include <algorithm>

#include "engine/AudioSource.h"
#include "engine/Registry.h"
#include "game/presentation/Prefs.h"

namespace game {

UIAudioManager* UIAudioManager::instance = nullptr;
CLAIMDESK_COMPONENT(UIAudioManager);

void UIAudioManager::Describe(engine::Fields<UIAudioManager>& f) {
    using U = UIAudioManager;
    f.Field("ButtonClicked", &U::ButtonClicked)
        .Field("ButtonHovered", &U::ButtonHovered)
        .Field("ScreenChange", &U::ScreenChange)
        .Field("PanelOpen", &U::PanelOpen)
        .Method("Play", &U::Play);
}

void UIAudioManager::Awake() {
    instance = this;
}
void UIAudioManager::OnDestroy() {
    // A later manager may have taken the pointer in its own Awake, so only the current holder
    // clears it.
    if (instance == this) instance = nullptr;
}

void UIAudioManager::Play(const std::string& soundString) {
    engine::AudioSource* src = ButtonClicked;
    if (soundString == "ButtonHovered")
        src = ButtonHovered;
    else if (soundString == "ScreenChange")
        src = ScreenChange;
    else if (soundString == "PanelOpen")
        src = PanelOpen;
    if (!src) return;
    engine::GameObject* copy =
        engine::GameObject::Instantiate(&src->gameObject(), src->transform().position());
    auto* played = copy ? copy->GetComponent<engine::AudioSource>() : nullptr;
    if (!played) return;
    // Both switches come before Play, so the copy can sound even when its template is kept
    // inactive or disabled.
    copy->SetActive(true);
    played->SetEnabled(true);
    played->soundGroup = "interface";
    played->Play();
    // Real seconds: menus click while the game clock is stopped. A long clip is let finish.
    float life =
        std::max(1.0f, played->clip ? played->clip->length() / std::max(0.05f, played->pitch) : 0.0f);
    // A 3 s clip at pitch 0.5 lives 6 s, and a 0.2 s click still lives 1 s. The 0.05 floor keeps a
    // zero or negative pitch out of the division.
    StartRoutine(Retire(copy, life));
}

engine::Routine UIAudioManager::Retire(engine::Ref<engine::GameObject> copy, float seconds) {
    co_await engine::RealSeconds(seconds);
    // The copy may have been destroyed during the wait, so the reference is tested again.
    if (copy) engine::GameObject::Destroy(copy.get());
}

bool UIAudioManager::isAutismFilterOn() {
    return PrefInt(FileKeys::AutismFilter) == 1;
}

}  // namespace game
