#pragma once
// The reward box before an action: a bar that drains, a button to tap; the fifth tap asks for a
// rewarded video and the box closes 0.2 s later (or when the video is reported watched, if sooner),
// running its action exactly once.
#include <functional>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/UIEvent.h"

namespace engine {
class Slider;
}

namespace game {

class MiApkBapXiang : public engine::Behaviour {
  public:
    engine::Ref<engine::Slider> m_slider;  // found among the children at start
    float valueReduceRate = 0.5f;          // bar per second
    static constexpr float kTapGain = 0.16f;
    static constexpr int kTapsToOpen = 5;
    static constexpr float kCloseDelay = 0.2f;
    static constexpr const char* kButtonName = "点击";
    // Kept on the box for the host's variants; the flow below only writes them.
    bool canAddCount = false;
    int videoCount = 0;
    int targetCount = 0;
    engine::UIEvent<> closeVideoEv;
    float noClickTime = 0;
    bool autoClose = false;
    float lastClickTime = 0;

    std::function<void()> ac;  // what the box stands before
    bool enterClose = false;
    int clickCount = 0;

    static void Describe(engine::Fields<MiApkBapXiang>& f);
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Tap();             // the button's click
    void DianJiPanDuan2();  // "点击判断2" by name: the tap count check
    void CloseThis();
};

}  // namespace game
