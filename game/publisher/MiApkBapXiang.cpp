#include "game/publisher/MiApkBapXiang.h"

#include "engine/Button.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Slider.h"
#include "engine/Time.h"
#include "game/publisher/ADSS.h"
#include "game/publisher/MyHelper.h"

namespace game {

CLAIMDESK_COMPONENT(MiApkBapXiang);

void MiApkBapXiang::Describe(engine::Fields<MiApkBapXiang>& f) {
    using M = MiApkBapXiang;
    f.Field("m_slider", &M::m_slider)
        .Field("valueReduceRate", &M::valueReduceRate)
        .Field("closeVideoEv", &M::closeVideoEv)
        .Method("Tap", &M::Tap)
        .Method("点击判断2", &M::DianJiPanDuan2)
        .Method("CloseThis", &M::CloseThis);
}

void MiApkBapXiang::Awake() {
    // At once, not at start: a scene load in the frame the box appears must not take its action away.
    engine::GameObject::DontDestroyOnLoad(&gameObject());
}

void MiApkBapXiang::Start() {
    if (!m_slider) m_slider = gameObject().GetComponentInChildren<engine::Slider>(true);
    if (engine::GameObject* button = MyHelper::FindChild(transform(), kButtonName)) {
        if (auto* b = button->GetComponent<engine::Button>()) b->onClick.AddListener([this] { Tap(); });
        // Enter and the pad tap it too, and focus stays in the box while it stands.
        engine::EventSystem::SetSelected(button);
        engine::EventSystem::SetModalRoot(&gameObject());
    }
    targetCount = 6;
}

void MiApkBapXiang::OnDestroy() {
    if (engine::EventSystem::modalRoot() == &gameObject()) engine::EventSystem::SetModalRoot(nullptr);
}

void MiApkBapXiang::Update() {
    if (m_slider) m_slider->SetValue(m_slider->value - valueReduceRate * engine::Time::deltaTime);
}

void MiApkBapXiang::Tap() {
    if (m_slider) m_slider->SetValue(m_slider->value + kTapGain);
    autoClose = false;
    noClickTime = 0;
    lastClickTime = engine::Time::time;
    DianJiPanDuan2();
}

void MiApkBapXiang::DianJiPanDuan2() {
    if (++clickCount < kTapsToOpen) return;
    clickCount = 0;
    canAddCount = true;
    ++videoCount;
    ADSS* ads = ADSS::Ins();
    // The callback outlives the box (a later report runs it again): it must not reach a freed box.
    ads->rewardCallback = [self = engine::Ref<MiApkBapXiang>(this)] {
        if (self) self->CloseThis();
    };
    ads->ShowRewardVideoAd();
    Invoke(&MiApkBapXiang::CloseThis, kCloseDelay);
}

void MiApkBapXiang::CloseThis() {
    if (enterClose) return;
    enterClose = true;
    CancelInvoke(&MiApkBapXiang::CloseThis);
    auto action = std::move(ac);
    ac = nullptr;
    if (action) action();
    engine::GameObject::Destroy(&gameObject());
}

}  // namespace game
