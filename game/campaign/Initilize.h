#pragma once
// Boots the stored settings when a scene starts and can show a frame counter.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class Text;
}

namespace game {

class Initilize : public engine::Behaviour {
  public:
    bool ShowFPS = false;
    engine::Ref<engine::Text> fpsText;
    float deltaTime = 0;
    static void Describe(engine::Fields<Initilize>& f);
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void Boot();
};

}  // namespace game
