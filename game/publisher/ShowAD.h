#pragma once
// Ads for buttons and panels: an ad when the object shows, and the host calls for buttons to bind.
#include <functional>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class ShowAD : public engine::Behaviour {
  public:
    bool isEnableShow = false;    // a native ad each time the object shows
    bool isJlShow = false;        // kept for the scenes; not read
    bool isDiffrentShow = false;  // native ad and video in turn each time it shows
    bool isAddTodesk = false;     // kept for the scenes; not read
    engine::Ref<engine::GameObject> playGo;

    static constexpr int kCoinReward = 10;

    static void Describe(engine::Fields<ShowAD>& f);
    void OnEnable() override;
    void ShowYS();
    void ShowCustomAd();
    void ShowJlVideo();
    void CleanPackageData();
    void ShowStartGame();
    void ShowYSAndBander();
    // A rewarded video: the reward runs on each report of it watched; fail is kept for the host.
    void Show_JL(std::function<void()> reward, std::function<void()> fail);
    void Shoujinbi();  // a rewarded video worth kCoinReward coins
    void ShouYe();     // "首页" by name: the publisher's home scene
    void AddToDesk() {}
    void Exit() {}
};

}  // namespace game
