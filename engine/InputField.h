#pragma once
// A one-line text entry field.
#include <cstdint>
#include <string>

#include "Selectable.h"
#include "UIEvent.h"

namespace engine {

enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

// A one-line text entry: a click or submit starts typing, Enter or a click elsewhere ends it,
// Escape ends it and restores the text it had. The caret stays at the end.
class InputField : public Selectable {
  public:
    std::string text;
    Ref<Text> textComponent;   // shows the text (and the caret while typing)
    Ref<Graphic> placeholder;  // shown while the text is empty and nobody types
    int characterLimit = 0;    // characters (not bytes); 0 = no limit
    ContentType contentType = ContentType::Standard;
    UIEvent<std::string> onValueChanged, onEndEdit;
    static void Describe(Fields<InputField>& f);

    void SetText(const std::string& t);  // filtered and limited; notifies on change
    void SetTextWithoutNotify(const std::string& t);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // True while any text field takes the keyboard (game shortcuts should wait).
    static bool AnyFocused();

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override;
    bool capturesKeyboard() const override { return focused_; }

  private:
    std::string Filter(const std::string& typed) const;
    void Set(const std::string& t, bool notify);
    void UpdateLabel();
    bool focused_ = false;
    std::string before_;
    float blink_ = 0;
    int64_t focusFrame_ = -1;
};

}  // namespace engine
