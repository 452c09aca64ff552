#pragma once
// What the holders of scene texts share: the layout rebuild after a text changed, and the clean-up of
// authored escapes.
#include <functional>
#include <string>

#include "engine/Routine.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

// Rebuilds the layout of the object's rectangle and then of its parent's, at once. The UI layer plugs
// its layout groups in here; without one there is nothing to rebuild (rectangles are computed on use).
void RebuildLayoutNow(engine::GameObject& object);
void SetLayoutRebuilder(std::function<void(engine::RectTransform&)> rebuild);
// RebuildLayoutNow at the end of this frame, after the text was set.
engine::Routine RebuildLayoutAtEndOfFrame(engine::GameObject* object);

// `\"` -> `"` and "&#39;" -> "'", as authored texts escape them.
std::string UnescapeAuthored(std::string text);

}  // namespace game
