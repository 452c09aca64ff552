#pragma once
// A floating text: rises at Speed units a second, fully readable until the last kFadeSeconds of its
// Life, over which it fades out.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class PrintedText : public engine::Behaviour {
  public:
    float Speed = 2;
    float Life = 2;  // seconds; the printer sets it to the text's destroy time
    float age = 0;
    static constexpr float kFadeSeconds = 0.5f;
    static void Describe(engine::Fields<PrintedText>& f) {
        f.Field("Speed", &PrintedText::Speed).Field("Life", &PrintedText::Life);
    }
    void Start() override;
    void Update() override;

  private:
    float alpha_ = 1;  // the printed colour's own alpha
};

}  // namespace game
