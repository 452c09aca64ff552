/*
 * Sets the text of an object's text component, trying UI text first, so with both kinds present
 * only the UI text changes.
 */
#include "game/presentation/TextOut.h"

#include "engine/Render.h"
#include "engine/UI.h"

namespace game {

bool SetText(engine::GameObject* target, const std::string& text) {
    if (!target) return false;
    if (auto* t = target->GetComponent<engine::Text>()) {
        t->text = text;
        return true;
    }
    if (auto* t = target->GetComponent<engine::TextRenderer>()) {
        t->text = text;
        return true;
    }
    return false;
}

}  // namespace game
