#pragma once
// The game's side of the host's ads: each call is one named host method; the host reports a watched
// rewarded video back through RVCallBack.
#include <functional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class ADSS : public engine::Behaviour {
  public:
    static ADSS* Ins();
    static int ADTypeNum;  // ShowDiffrentAD's alternation, for the whole process
    // Runs on each report of a watched video, until replaced.
    std::function<void()> rewardCallback;
    std::function<void()> ShiBaiCallback;  // kept for the host; nothing runs it

    static void Describe(engine::Fields<ADSS>& f);
    void ShowCustomAd();
    void ShowAD_JL();
    void ShowRewardVideoAd();
    void ShowJlVideo();
    void ShowYSAndBander();
    void ShowAD_Panel();
    void StartGame();
    void GameExit();
    void CleanPackageData();
    void ShowDiffrentAD();                      // native ad, video, native ad, ...
    void RVCallBack(const std::string& value);  // the host: the rewarded video was watched

    // A host call; without a host, or when the host fails, nothing happens.
    static void CallHost(const std::string& method, const std::vector<std::string>& args = {});
};

}  // namespace game
