/*
 * Runs the wallet puzzle from mouse presses. Start picks the look and the number of shakes, Update
 * lets through only presses on an object marked with WalletMinigameInteract, and WalletControl
 * moves from the turn through the shakes to the delayed win. The animation and sound of a step go
 * through Play, which skips a missing animator or audio source.
 */
#include "game/tools/WalletMinigame.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Pointer.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "game/deskday/Item.h"
#include "game/tools/MinigameManager.h"
#include "game/tools/WalletMinigameInteract.h"
#include "game/tools/WalletMinigameTrigger.h"

namespace game {

CLAIMDESK_COMPONENT(WalletMinigame);

void WalletMinigame::Describe(engine::Fields<WalletMinigame>& f) {
    f.Field("Wallet", &WalletMinigame::Wallet)
        .Field("phase", &WalletMinigame::phase)
        .Field("health", &WalletMinigame::health)
        .Field("waitTime", &WalletMinigame::waitTime)
        .Field("RotateSound", &WalletMinigame::RotateSound)
        .Field("ShakeSound", &WalletMinigame::ShakeSound)
        .Field("FinishSound", &WalletMinigame::FinishSound)
        .Field("Face", &WalletMinigame::Face)
        .Field("Fronts", &WalletMinigame::Fronts)
        .Field("Backs", &WalletMinigame::Backs)
        .Method("WalletControl", &WalletMinigame::WalletControl)
        .Method("Win", &WalletMinigame::Win);
}

void WalletMinigame::Start() {
    // The upper bound is exclusive, so 1 to 3 shakes. With 2, four presses are needed: one turns,
    // two shake, and the one that finds health at 0 finishes.
    health = engine::Random::Range(1, 4);
    const MinigameManager* host = MinigameManager::Instance;
    // Look 0 is the wallet's own picture, so variation 2 uses entry 3. Without a host or item the
    // look stays 0.
    if (const Item* item = host && host->WalletItem ? host->WalletItem->GetComponent<Item>() : nullptr)
        look_ = std::max(0, item->TakenVariation + 1);
    if (Face && look_ < static_cast<int>(Fronts.size()) && Fronts[look_]) Face->sprite = Fronts[look_];
}

void WalletMinigame::ShowInside() {
    if (Face && look_ < static_cast<int>(Backs.size()) && Backs[look_]) Face->sprite = Backs[look_];
}

void WalletMinigame::Update() {
    // Presses while the game is paused do nothing.
    if (!engine::Input::GetMouseButtonDown(0) || engine::Time::timeScale == 0) return;
    engine::GameObject* under = engine::Pointer::CurrentTarget();
    if (under && under->GetComponent<WalletMinigameInteract>()) WalletControl();
}

void WalletMinigame::WalletControl() {
    if (finished_) return;
    const double now = engine::Time::time;
    // A dropped press returns before waitTime is moved, so fast clicking does not prolong the
    // lock.
    if (now <= waitTime) return;
    waitTime = static_cast<float>(now) + kPressGap;
    if (phase == 0) {
        phase = 1;
        Play("Rotate Wallet", RotateSound);
        Invoke(&WalletMinigame::ShowInside, kTurnTime);
    } else if (health <= 0) {
        finished_ = true;
        Play("Finish Wallet", FinishSound);
        Invoke(&WalletMinigame::Win, kWinDelay);
    } else {
        --health;
        Play("Shake Wallet", ShakeSound);
    }
}

void WalletMinigame::Win() {
    // Win can also be reached by its registered name, without the finishing press having set this.
    finished_ = true;
    Minigame::Win();
}

void WalletMinigame::Play(const char* state, engine::AudioClip* sound) {
    if (Wallet)
        if (auto* a = Wallet->GetComponent<engine::Animator>()) a->Play(state);
    if (auto* s = GetComponent<engine::AudioSource>()) s->PlayOneShot(sound);
}

}  // namespace game
