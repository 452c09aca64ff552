#pragma once
// The game's side of the publisher's host calls. Without a host (the desktop) every call is silent
// and gated actions run at once, as they do when the publisher's gate is open.
#include <functional>

namespace game {

class Publisher {
  public:
    static void ShowCustomAd();
    static void StartGame();
    // Runs the action now when no host takes the call; a host shows its reward box and the game
    // runs the action when the host reports the box closed (RewardBoxClosed).
    static void BaoXiangFunAPK(std::function<void()> action);
    // The host's callback.
    static void RewardBoxClosed();
};

}  // namespace game
