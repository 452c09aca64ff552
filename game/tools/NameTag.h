#pragma once
// Makes any object report a name to the pointer tooltip: on the desk through the game manager's
// SelectedNameTag, on the map through the map manager's.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class NameTag : public engine::Behaviour {
  public:
    bool InMap = false;  // the tag lives in the map scene
    std::string Name;    // what the tooltip shows

    static void Describe(engine::Fields<NameTag>& f);
    void OnPointerEnter(const engine::PointerEventData& e) override;
    void OnPointerExit(const engine::PointerEventData& e) override;
    void OnDisable() override;
};

}  // namespace game
