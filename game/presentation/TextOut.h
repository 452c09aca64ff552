#pragma once
// Writes a text into whichever text component an object carries (UI text or world text), so scene
// data may use either for clocks, counters and labels.
#include <string>

namespace engine {
class GameObject;
}

namespace game {

// False when the object is null or has no text component.
bool SetText(engine::GameObject* target, const std::string& text);

}  // namespace game
