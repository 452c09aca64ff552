/*
 * Turns the game's ad and lifecycle requests into named calls on the host, and runs the game's
 * callback when the host reports back. The Show methods and their neighbours all go through
 * CallHost and get no result; a reward arrives separately, through RVCallBack. Set rewardCallback
 * before asking for a video, or the report finds nothing to run.
 */
#include "game/publisher/ADSS.h"

#include "engine/Host.h"
#include "engine/Registry.h"
#include "game/publisher/MyHelper.h"

namespace game {

CLAIMDESK_COMPONENT(ADSS);

int ADSS::ADTypeNum = 0;

ADSS* ADSS::Ins() {
    return MyHelper::Create<ADSS>();
}

void ADSS::Describe(engine::Fields<ADSS>& f) {
    // These strings are the names by which the methods can be reached from outside the code, so
    // renaming a method must leave its string alone.
    f.Method("ShowCustomAd", &ADSS::ShowCustomAd)
        .Method("ShowAD_JL", &ADSS::ShowAD_JL)
        .Method("ShowRewardVideoAd", &ADSS::ShowRewardVideoAd)
        .Method("ShowJlVideo", &ADSS::ShowJlVideo)
        .Method("ShowYSAndBander", &ADSS::ShowYSAndBander)
        .Method("ShowAD_Panel", &ADSS::ShowAD_Panel)
        .Method("StartGame", &ADSS::StartGame)
        .Method("GameExit", &ADSS::GameExit)
        .Method("CleanPackageData", &ADSS::CleanPackageData)
        .Method("ShowDiffrentAD", &ADSS::ShowDiffrentAD)
        .Method("RVCallBack", &ADSS::RVCallBack);
}

void ADSS::CallHost(const std::string& method, const std::vector<std::string>& args) {
    engine::Host::Call(method, args);
}

void ADSS::ShowCustomAd() {
    CallHost("ShowAD_YS");
}
void ADSS::ShowAD_JL() {
    CallHost("ShowAD_JL");
}
void ADSS::ShowRewardVideoAd() {
    CallHost("ShowAD_JL");
}
void ADSS::ShowJlVideo() {
    CallHost("ShowJLVideo");
}
void ADSS::ShowYSAndBander() {
    CallHost("ShowYSAndBander");
}
void ADSS::ShowAD_Panel() {
    CallHost("ShowAD_Panel");
}
void ADSS::StartGame() {
    CallHost("StartGame");
}
void ADSS::GameExit() {
    CallHost("GameExit");
}
void ADSS::CleanPackageData() {
    CallHost("CleanPackageData");
}

void ADSS::ShowDiffrentAD() {
    // From 0 the counter becomes 1 and the native ad shows; the remainder leaves it at 1. The next
    // call makes it 2, shows the video and wraps it back to 0.
    ADTypeNum += 1;
    if (ADTypeNum > 1)
        ShowJlVideo();
    else
        ShowCustomAd();
    ADTypeNum %= 2;
}

// The host's value is ignored, and a report with no callback set does nothing.
void ADSS::RVCallBack(const std::string&) {
    // A copy: the action may replace itself.
    if (auto action = rewardCallback) action();
}

}  // namespace game
