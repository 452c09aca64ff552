#pragma once
// A scene text showing a ParagraphSO in the current language, then rebuilding its layout; it works at
// the end of the frame after the text was set, and only on an object with a text.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "game/content/ParagraphSO.h"

namespace game {

class LocalizedParagraph : public engine::Behaviour {
  public:
    std::string defaultText;
    bool localize = true;
    ParagraphSO paragraph;

    void Start() override;
    void OnEnable() override;
    void RepeatStart();
    static void Describe(engine::Fields<LocalizedParagraph>& f);

  private:
    engine::Routine ParagraphRoutine();
    bool captured_ = false;
};

}  // namespace game
