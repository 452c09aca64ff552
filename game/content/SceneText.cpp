/*
 * Passes layout rebuilds on to one process-wide callback, either at once or after waiting for the
 * end of the frame, and turns two authored escapes back into plain characters.
 */
#include "game/content/SceneText.h"

#include "engine/GameObject.h"
#include "engine/UI.h"
#include "game/content/Language.h"

namespace game {

namespace {

// A function-local static is built on first use, so a callback set during another file's static
// initialisation still finds it ready.
std::function<void(engine::RectTransform&)>& Rebuilder() {
    static std::function<void(engine::RectTransform&)> rebuild;
    return rebuild;
}

}  // namespace

void SetLayoutRebuilder(std::function<void(engine::RectTransform&)> rebuild) {
    Rebuilder() = std::move(rebuild);
}

void RebuildLayoutNow(engine::GameObject& object) {
    if (!Rebuilder()) return;
    if (auto* rect = object.GetComponent<engine::RectTransform>()) Rebuilder()(*rect);
    if (auto* parent = object.transform().parent())
        if (auto* rect = parent->gameObject().GetComponent<engine::RectTransform>()) Rebuilder()(*rect);
}

engine::Routine RebuildLayoutAtEndOfFrame(engine::GameObject* object) {
    co_await engine::EndOfFrame();
    RebuildLayoutNow(*object);
}

std::string UnescapeAuthored(std::string text) {
    ReplaceAll(text, "\\\"", "\"");
    ReplaceAll(text, "&#39;", "'");
    return text;
}

}  // namespace game
