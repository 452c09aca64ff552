#pragma once
// A label whose text the host supplies: asked on each enable; "-1" hides it, anything else is shown.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class Text;
}

namespace game {

class GameName : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> EmailNum;
    std::string TestValue = "-1";

    static void Describe(engine::Fields<GameName>& f);
    void Awake() override;
    void OnEnable() override;
    void setEmail(const std::string& value);
};

}  // namespace game
