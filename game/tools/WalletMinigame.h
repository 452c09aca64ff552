#pragma once
// The wallet puzzle: a press turns the wallet over, then each press shakes it until it is empty.
// Presses closer than 0.4 s to the last accepted one are dropped.
#include <vector>

#include "engine/Fields.h"
#include "game/tools/Minigame.h"

namespace engine {
class AudioClip;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

class WalletMinigame : public Minigame {
  public:
    static constexpr float kPressGap = 0.4f;   // seconds between accepted presses
    static constexpr float kWinDelay = 1;      // the wallet's last animation plays out first
    static constexpr float kTurnTime = 0.13f;  // into the turn, the wallet shows its inside

    engine::Ref<engine::GameObject> Wallet;  // carries the animator
    int phase = 0;                           // 0 before the wallet was turned over, 1 after
    int health = 0;                          // shakes still needed
    float waitTime = 0;                      // game time until which presses are ignored
    engine::AudioClip* RotateSound = nullptr;
    engine::AudioClip* ShakeSound = nullptr;
    engine::AudioClip* FinishSound = nullptr;
    // The wallet's picture, outside and inside, per look of the desk wallet: its own picture first,
    // then its variations, so the wallet in the puzzle is the one on the desk.
    engine::Ref<engine::SpriteRenderer> Face;
    std::vector<engine::Sprite*> Fronts, Backs;

    static void Describe(engine::Fields<WalletMinigame>& f);
    void Start() override;
    void Update() override;
    // One press on the wallet.
    void WalletControl();
    // Pays through the host once.
    void Win();
    bool finished() const { return finished_; }

    int look() const { return look_; }

  private:
    void Play(const char* state, engine::AudioClip* sound);
    void ShowInside();
    int look_ = 0;
    // Set once the wallet is empty: later presses must not pay a second time.
    bool finished_ = false;
};

}  // namespace game
