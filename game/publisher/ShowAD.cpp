/*
 * Connects buttons and the enable event to ADSS, with most methods only forwarding. Show_JL leaves
 * its callbacks on the ADSS object before asking for the video, and Shoujinbi uses it to add coins
 * to PlayerPrefs.
 */
#include "game/publisher/ShowAD.h"

#include "engine/PlayerPrefs.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "game/persistence/PrefKeys.h"
#include "game/publisher/ADSS.h"

namespace game {

CLAIMDESK_COMPONENT(ShowAD);

void ShowAD::Describe(engine::Fields<ShowAD>& f) {
    f.Field("isEnableShow", &ShowAD::isEnableShow)
        .Field("isJlShow", &ShowAD::isJlShow)
        .Field("isDiffrentShow", &ShowAD::isDiffrentShow)
        .Field("isAddTodesk", &ShowAD::isAddTodesk)
        .Field("playGo", &ShowAD::playGo)
        .Method("ShowYS", &ShowAD::ShowYS)
        .Method("ShowCustomAd", &ShowAD::ShowCustomAd)
        .Method("ShowJlVideo", &ShowAD::ShowJlVideo)
        .Method("CleanPackageData", &ShowAD::CleanPackageData)
        .Method("ShowStartGame", &ShowAD::ShowStartGame)
        .Method("ShowYSAndBander", &ShowAD::ShowYSAndBander)
        .Method("Shoujinbi", &ShowAD::Shoujinbi)
        .Method("首页", &ShowAD::ShouYe)
        .Method("AddToDesk", &ShowAD::AddToDesk)
        .Method("Exit", &ShowAD::Exit);
}

void ShowAD::OnEnable() {
    // The two flags are independent: with both set, one enable makes both calls.
    if (isEnableShow) ADSS::Ins()->ShowCustomAd();
    if (isDiffrentShow) ADSS::Ins()->ShowDiffrentAD();
}

void ShowAD::ShowYS() {
    ADSS::Ins()->ShowCustomAd();
}
void ShowAD::ShowCustomAd() {
    ADSS::Ins()->ShowCustomAd();
}
void ShowAD::ShowJlVideo() {
    ADSS::Ins()->ShowJlVideo();
}
void ShowAD::CleanPackageData() {
    ADSS::Ins()->CleanPackageData();
}
void ShowAD::ShowStartGame() {
    ADSS::Ins()->StartGame();
}
void ShowAD::ShowYSAndBander() {
    ADSS::Ins()->ShowYSAndBander();
}

void ShowAD::Show_JL(std::function<void()> reward, std::function<void()> fail) {
    ADSS* ads = ADSS::Ins();
    // Set before the request, so a report that comes during the call finds them. They replace the
    // callbacks of an earlier request, including the one a reward box leaves in rewardCallback.
    ads->rewardCallback = std::move(reward);
    ads->ShiBaiCallback = std::move(fail);
    ads->ShowAD_JL();
}

void ShowAD::Shoujinbi() {
    // The reward captures nothing, so it can still run after this object is gone.
    Show_JL(
        [] {
            // The balance is read when the reward runs, not when the video is requested, so
            // changes made in between are kept: 25 stored becomes 35, and a second report makes it
            // 45.
            const int coins = engine::PlayerPrefs::GetInt(EngineKeys::Coin.name, EngineKeys::Coin.fallback);
            engine::PlayerPrefs::SetInt(EngineKeys::Coin.name, coins + kCoinReward);
        },
        nullptr);
}

void ShowAD::ShouYe() {
    engine::SceneManager::Load("Home");
}

}  // namespace game
