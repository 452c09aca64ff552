#include "game/deskday/PrintedText.h"

#include <algorithm>

#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Time.h"

namespace game {

CLAIMDESK_COMPONENT(PrintedText);

void PrintedText::Update() {
    transform().localPosition.y += Speed * engine::Time::deltaTime;
    // Fade over the last part of the flight so texts do not pop out.
    if (auto* t = GetComponent<engine::TextRenderer>())
        t->color.a = std::max(0.0f, t->color.a - engine::Time::deltaTime * 0.6f);
}

}  // namespace game
