#pragma once
// One row of the leaderboard: rank, name, score and avatar of a player.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class Image;
class Sprite;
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

}  // namespace game
