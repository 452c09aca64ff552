#pragma once
// A button over a visitor: a customer's "leave a number" (Id 1), an introduction visitor's dialogue
// button (Id 2) or the tutorial customer's number (Id 3). Its parent's parent is the visitor.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Prefab.h"

namespace game {

class Human;

class HumanButton : public engine::Behaviour {
  public:
    static constexpr const char* kTutorialNumber = "55-017";
    int Id = 1;
    engine::Prefab* Note = nullptr;
    engine::Ref<engine::GameObject> notePosition;  // the scene's "NotePosition", found at each press

    static void Describe(engine::Fields<HumanButton>& f);
    void OnPointerDown(const engine::PointerEventData& e) override;
    void Press();
    // A new number for the pressing customer, stored at its entry.
    std::string CreateNumber(Human& h);

  private:
    engine::GameObject* Visitor() const;
    engine::GameObject* PlaceNote(const Human& h);
};

}  // namespace game
