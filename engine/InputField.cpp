/*
 * Runs a one-line text entry on top of Selectable. Activation takes the single typing slot of the
 * process, and while a field holds focus, Update turns each frame's keys and typed text into edits
 * and refreshes the label. Text set through the setters and typed text both pass through Filter,
 * so the content type and character limit apply to both. Leaving by Enter, Escape, a press
 * elsewhere or being disabled goes through one deactivation path, which reports the final text to
 * onEndEdit.
 */
#include "InputField.h"

#include <SDL.h>

#include <cctype>

#include "Input.h"
#include "Registry.h"
#include "Time.h"

namespace engine {

CLAIMDESK_COMPONENT(InputField);

namespace {
// Runs during static initialisation; the names stand in the order of the enumerators.
const bool kEnumNames = [] {
    EnumNames::Register<ContentType>({"Standard", "IntegerNumber", "DecimalNumber", "Alphanumeric"});
    return true;
}();

InputField* g_typing = nullptr;

// Code points of UTF-8 text (continuation bytes are not counted).
int CodePoints(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Drops trailing continuation bytes and then the lead byte, so a three-byte character goes as a
// whole and never leaves a broken sequence. An empty string stays empty.
void PopCodePoint(std::string& s) {
    while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
    if (!s.empty()) s.pop_back();
}
}  // namespace

void InputField::Describe(Fields<InputField>& f) {
    f.Base<Selectable>()
        .Field("text", &InputField::text)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("contentType", &InputField::contentType)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Method("SetText", &InputField::SetText)
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Method("DeactivateInputField", &InputField::DeactivateInputField);
}

bool InputField::AnyFocused() {
    return g_typing != nullptr;
}

void InputField::Start() {
    Set(text, false);
    UpdateLabel();
}

// Judges typed as if appended to the current text: the sign, decimal point and limit rules look at
// the text plus what was accepted so far. With DecimalNumber and text "1.5", typing ".2a" returns
// "2", because a point is already there and the letter is refused.
std::string InputField::Filter(const std::string& typed) const {
    std::string out;
    std::string cur = text;
    for (size_t i = 0; i < typed.size();) {
        unsigned char c = static_cast<unsigned char>(typed[i]);
        // The lead byte's high bits give the sequence length: 0xC3 >> 5 is 6, so two bytes. A
        // stray byte counts as one, which keeps the loop moving.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        std::string ch = typed.substr(i, len);
        i += len;
        if (c < 0x20 || c == 0x7F) continue;  // control characters never enter a one-line field
        bool ok = true;
        switch (contentType) {
            case ContentType::Standard:
                break;
            case ContentType::Alphanumeric:
                ok = len == 1 && std::isalnum(c);
                break;
            case ContentType::IntegerNumber:
                ok = len == 1 && (std::isdigit(c) || (c == '-' && cur.empty() && out.empty()));
                break;
            case ContentType::DecimalNumber:
                ok = len == 1 && (std::isdigit(c) || (c == '-' && cur.empty() && out.empty()) ||
                                  (c == '.' && (cur + out).find('.') == std::string::npos));
                break;
        }
        if (!ok) continue;
        if (characterLimit > 0 && CodePoints(cur) + CodePoints(out) >= characterLimit) break;
        out += ch;
    }
    return out;
}

void InputField::SetText(const std::string& t) {
    Set(t, true);
}
void InputField::SetTextWithoutNotify(const std::string& t) {
    Set(t, false);
}

void InputField::Set(const std::string& t, bool notify) {
    std::string old = text, in = t;  // t may be text itself
    // Filter measures against text, so the old content must be gone first, or it would use up the
    // limit and forbid a leading minus.
    text.clear();
    text = Filter(in);
    UpdateLabel();
    if (notify && text != old) onValueChanged.Invoke(text);
}

void InputField::UpdateLabel() {
    // The caret shows for the first half of each second: blink_ 2.3 shows it, 2.7 hides it.
    // Activation resets blink_ to 0, so it appears at once.
    bool caret = focused_ && std::fmod(blink_, 1.0f) < 0.5f;
    if (Text* t = textComponent.get()) t->text = text + (caret ? "|" : "");
    if (Graphic* p = placeholder.get()) p->SetEnabled(text.empty() && !focused_);
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    // The previous field closes before this one changes state, so its onEndEdit listeners run
    // first.
    if (g_typing && g_typing != this) g_typing->DeactivateInputField();
    focused_ = true;
    g_typing = this;
    before_ = text;
    blink_ = 0;
    focusFrame_ = Time::frameCount;
    Select();
    UpdateLabel();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Focus is cleared before listeners run, so a listener that deactivates the field again
    // returns at once instead of recursing.
    focused_ = false;
    if (g_typing == this) g_typing = nullptr;
    UpdateLabel();
    onEndEdit.Invoke(text);
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnPointerClick(const PointerEventData& e) {
    if (e.button == 0) ActivateInputField();
}

void InputField::OnSubmit() {
    ActivateInputField();
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    blink_ += Time::unscaledDeltaTime;
    // Keys of the frame that started typing belong to whatever started it (the Enter of a submit).
    if (focusFrame_ != Time::frameCount) {
        if (Input::GetKeyDown(SDLK_ESCAPE)) {
            // Restoring comes before deactivation so that onEndEdit receives the restored text.
            Set(before_, true);
            return DeactivateInputField();
        }
        if (Input::GetKeyDown(SDLK_RETURN) || Input::GetKeyDown(SDLK_KP_ENTER)) return DeactivateInputField();
        // A press anywhere else ends the typing.
        if (Input::GetMouseButtonDown(0)) {
            GameObject* hit = RaycastUI(Input::mousePosition());
            if (!hit || !hit->transform().IsChildOf(&transform())) return DeactivateInputField();
        }
        // Edits collect in a copy, so a backspace and typed text in one frame cause a single
        // notification.
        std::string next = text;
        if (Input::GetKeyDown(SDLK_BACKSPACE)) PopCodePoint(next);
        if (!Input::textThisFrame().empty()) next += Filter(Input::textThisFrame());
        if (next != text) {
            text = next;
            onValueChanged.Invoke(text);
        }
    }
    UpdateLabel();
}

}  // namespace engine
