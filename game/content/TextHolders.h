#pragma once
// Small holders of scene texts that translate or re-lay themselves out after a change:
//   LocalizedText       the authored text through LocalizationManager::Translate (and title case);
//   LocalizedParagraph  a ParagraphSO in the current language;
//   LayoutText          a layout rebuild each time it is enabled;
//   RefreshNeededText   a layout rebuild at start, on enable and on RepeatStart.
// Each works at the end of the frame, after the text was set, and only on an object with a text.
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Routine.h"
#include "game/content/ParagraphSO.h"

namespace engine {
class RectTransform;
}

namespace game {

// Rebuilds the layout of the object's rectangle and then of its parent's, at once. The UI layer plugs
// its layout groups in here; without one there is nothing to rebuild (rectangles are computed on use).
void RebuildLayoutNow(engine::GameObject& object);
void SetLayoutRebuilder(std::function<void(engine::RectTransform&)> rebuild);

// `\"` -> `"` and "&#39;" -> "'", as authored texts escape them.
std::string UnescapeAuthored(std::string text);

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

class LayoutText : public engine::Behaviour {
  public:
    void OnEnable() override;
    static void Describe(engine::Fields<LayoutText>&) {}
};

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
