/*
 * Runs a puzzle of up to two stages. Start draws a code and a cable layout; button presses then
 * lead to PassControl, which on the right code either wins at once or swaps the case for the bomb.
 * Cut cables report to CableControl, which steps through Colors until the last right cut wins or a
 * wrong one loses. Phase1 marks the end of the first stage, decided_ that of the second.
 */
#include "game/tools/BombMinigame.h"

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "game/tools/BombMinigameButton.h"
#include "game/tools/MinigameManager.h"

namespace game {

CLAIMDESK_COMPONENT(BombMinigame);

namespace {
void Play(engine::GameObject* go, const char* state) {
    if (!go) return;
    if (auto* a = go->GetComponent<engine::Animator>()) a->Play(state);
}
// Compares with a tolerance, a distance below about 0.00001 over all four channels, so float
// rounding does not turn a right cut into a wrong one.
bool SameColor(engine::Color a, engine::Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}
}  // namespace

void BombMinigame::Describe(engine::Fields<BombMinigame>& f) {
    using B = BombMinigame;
    f.Base<Minigame>()
        .Field("Case", &B::Case)
        .Field("Bomb", &B::Bomb)
        .Field("Combines", &B::Combines)
        .Field("Colors", &B::Colors)
        .Field("Buttons", &B::Buttons)
        .Field("Passwords", &B::Passwords)
        .Field("CablePhase", &B::CablePhase)
        .Field("Phase1", &B::Phase1)
        .Field("cuttingCable", &B::cuttingCable)
        .Field("selectedCombine", &B::selectedCombine)
        .Field("OrderChips", &B::OrderChips)
        .Method("PassControl", &B::PassControl);
}

void BombMinigame::Start() {
    Passwords.assign(Buttons.size(), 0);
    // The upper bound is excluded, so each digit is 0 or 1. An all-zero code does not open by
    // itself: the check follows a press.
    for (int& p : Passwords) p = engine::Random::Range(0, 2);
    for (auto& c : Combines)
        if (c) c->SetActive(false);
    if (!Combines.empty()) {
        selectedCombine = Combines[engine::Random::Range(0, static_cast<int>(Combines.size()))];
        if (selectedCombine) {
            selectedCombine->SetActive(true);
            CablePhase = selectedCombine->transform().childCount();
        }
    }
    // Must come after the layout is chosen, because it reads CablePhase.
    ShowOrder();
    if (Bomb) Bomb->SetActive(false);
}

void BombMinigame::ShowOrder() {
    // The display prints the order of the cables this layout has, so a careful player never guesses.
    for (size_t i = 0; i < OrderChips.size(); ++i) {
        engine::GameObject* chip = OrderChips[i].get();
        if (!chip) continue;
        // With 3 cables, 5 chips and at least 3 colours, chips 0 to 2 are shown and 3 and 4 are
        // hidden.
        const bool used = static_cast<int>(i) < CablePhase && i < Colors.size();
        chip->SetActive(used);
        if (auto* sr = chip->GetComponent<engine::SpriteRenderer>(); sr && used) sr->color = Colors[i];
    }
}

void BombMinigame::PassControl() {
    for (size_t i = 0; i < Buttons.size(); ++i) {
        const int want = i < Passwords.size() ? Passwords[i] : 0;
        // An empty button slot counts as a mismatch, so the lock stays shut.
        if (!Buttons[i] || Buttons[i]->Number != want) return;
    }
    Phase1 = true;
    // Draws 25 to 99 win here, 75 in 100; 0 to 24 go on to the bomb.
    if (engine::Random::Range(0, 100) > kLockOnlyAbove) {
        Play(Case.get(), "Case Win");
        Win();
        return;
    }
    Play(Case.get(), "Case Open");
    Invoke(&BombMinigame::HideCase, 0.5f);
    // The bomb appears 0.4 seconds before the case is hidden, so there is no empty moment between
    // them.
    Invoke(&BombMinigame::ShowBomb, 0.1f);
}

void BombMinigame::HideCase() {
    if (Case) Case->SetActive(false);
}

void BombMinigame::ShowBomb() {
    if (Bomb) Bomb->SetActive(true);
}

void BombMinigame::CableControl(engine::Color color) {
    if (decided_) return;
    const int i = cuttingCable;
    // Read before the count drops: with 3 cables, the third right cut finds CablePhase at 1 and
    // wins.
    const bool last = CablePhase == 1;
    CablePhase -= 1;
    cuttingCable += 1;
    // A cut beyond the end of Colors counts as wrong.
    if (i >= 0 && i < static_cast<int>(Colors.size()) && SameColor(color, Colors[i])) {
        if (last) {
            decided_ = true;
            Play(Bomb.get(), "Bomb True");
            Invoke(&Minigame::Win, 1.0f);
        }
        return;
    }
    decided_ = true;
    // The wrong cut is final: the panel cannot be abandoned during the bomb's last second.
    if (MinigameManager* host = MinigameManager::Instance) host->minigameCloseable = false;
    Play(Bomb.get(), "Bomb False");
    if (auto* src = GetComponent<engine::AudioSource>()) src->Play();
    Invoke(&Minigame::Lose, 1.0f);
}

}  // namespace game
