#pragma once
// A scene text shown through LocalizationManager::Translate (and title case), at the end of the frame
// after the text was set, and only on an object with a text.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class LocalizedText : public engine::Behaviour {
  public:
    std::string textToTranslate;
    std::string originalTextToTranslate;
    bool localize = true;
    bool isTitleCase = false;
    bool updateLayoutOnChange = false;

    void Start() override;
    void OnEnable() override;
    void RepeatStart();
    // Lower case, then each word's first letter capitalised (en-US rules; other scripts unchanged).
    static std::string TitleCase(const std::string& s);
    static void Describe(engine::Fields<LocalizedText>& f);

  private:
    engine::Routine TranslateRoutine();
    engine::Routine TitleCaseRoutine();
    bool captured_ = false;  // Start has taken the authored text
};

}  // namespace game
