#pragma once
// A scene text whose layout is rebuilt at the end of the frame at start, on enable and on RepeatStart.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class RefreshNeededText : public engine::Behaviour {
  public:
    void Start() override;
    void OnEnable() override;
    void RepeatStart();
    static void Describe(engine::Fields<RefreshNeededText>& f);

  private:
    bool started_ = false;
};

}  // namespace game
