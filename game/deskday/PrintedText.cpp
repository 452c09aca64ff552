#include "game/deskday/PrintedText.h"

#include <algorithm>

#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Time.h"

namespace game {

CLAIMDESK_COMPONENT(PrintedText);

void PrintedText::Start() {
    if (auto* t = GetComponent<engine::TextRenderer>()) alpha_ = t->color.a;
}

void PrintedText::Update() {
    transform().localPosition.y += Speed * engine::Time::deltaTime;
    age += engine::Time::deltaTime;
    // Readable for most of the flight; the fade at the end keeps it from popping out.
    const float left = std::clamp((Life - age) / kFadeSeconds, 0.0f, 1.0f);
    if (auto* t = GetComponent<engine::TextRenderer>()) t->color.a = alpha_ * left;
}

}  // namespace game
