/*
 * Forwards calls to the host and holds one gated action until the box is reported closed.
 */
#include "game/publisher/Publisher.h"

#include "engine/Host.h"

namespace game {
namespace {
std::function<void()> g_pending;
}

void Publisher::ShowCustomAd() {
    engine::Host::Call("ShowCustomAd");
}
void Publisher::StartGame() {
    engine::Host::Call("StartGame");
}

void Publisher::BaoXiangFunAPK(std::function<void()> action) {
    if (!engine::Host::Call("BaoXiangFunAPK")) {
        if (action) action();
        return;
    }
    g_pending = std::move(action);
}

void Publisher::RewardBoxClosed() {
    // Emptied before the call, so an action that asks for another box keeps its new pending
    // action.
    auto action = std::move(g_pending);
    g_pending = nullptr;
    if (action) action();
}

}  // namespace game
