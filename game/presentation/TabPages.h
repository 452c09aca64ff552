#pragma once
// Tab pages: one page and its tab's highlight shown, the others hidden.
#include <vector>

#include "engine/Object.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

// Shows page index and the highlight of tab index, hides the others.
void ShowTabPage(const std::vector<engine::Ref<engine::Button>>& tabs,
                 const std::vector<engine::Ref<engine::GameObject>>& contents, int index);

}  // namespace game
