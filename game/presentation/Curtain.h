#pragma once
// The scene curtain: fades the scene in when it starts and out before a scene change.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class Curtain : public engine::Behaviour {
  public:
    static Curtain* Instance;
    engine::Ref<engine::GameObject> CurtainObj;  // has an animator with "Curtain Open" and "Curtain Close"
    static void Describe(engine::Fields<Curtain>& f);
    void Awake() override;
    void OnDestroy() override;
    void Open();      // show, play "Curtain Open", hide after 1 s
    void Close();     // show and play "Curtain Close"; stays shown
    void CloseObj();  // hides the curtain object

  private:
    void Play(const char* state, bool blocking);
};

}  // namespace game
