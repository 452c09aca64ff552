#pragma once
// The leaderboard panel: mode buttons and a list of rows. Nothing supplies entries yet, so showing
// the panel selects a mode and leaves the list empty.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Prefab.h"
#include "engine/Sprite.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

struct UserData {
    std::string userName;
    int rank = 0;
    int score = 0;
    engine::Sprite* avatar = nullptr;
};

class UserInfoUI : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> rankText, userNameText, scoreText;
    engine::Ref<engine::Image> avatar;
    static void Describe(engine::Fields<UserInfoUI>& f);
    void UpdateUserInfoUI(const UserData& data);
};

class UpdateLeaderboardButton : public engine::Behaviour {
  public:
    int modeId = 0;
    engine::Ref<engine::GameObject> background;  // shown while its mode is selected
    static void Describe(engine::Fields<UpdateLeaderboardButton>& f);
    void UpdateButton(int selectedModeId);
};

class LeaderboardUI : public engine::Behaviour {
  public:
    engine::Prefab* userInfoPrefab = nullptr;
    engine::Ref<engine::GameObject> userInfoParentObject;
    std::vector<engine::Ref<UpdateLeaderboardButton>> updateLeaderboardButtonList;
    static void Describe(engine::Fields<LeaderboardUI>& f);
    void OnEnable() override { UpdateLeaderboard(2); }
    void UpdateLeaderboard(int modeId);
};

}  // namespace game
