#pragma once
// Keeps the object's pointer tooltip in the player's language: one line per named text field of its
// other components (a tool's name and what it does, filled from its record) and per interface text
// number, then the keys that do the same. Written into the ReactToPointer beside it.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class RecordTooltip : public engine::Behaviour {
  public:
    std::vector<std::string> Fields;  // text fields of this object's components, in order
    std::vector<int> TextIds;         // interface texts, after the fields
    std::string Keys;                 // shown last, in brackets: "Shift + 0"

    static void Describe(engine::Fields<RecordTooltip>& f);
    void Update() override;
    std::string Message() const;
};

// Named text fields of the object's components, one line each, empty ones left out.
std::string FieldLines(const engine::GameObject& go, const std::vector<std::string>& fields);
// Lines joined by line breaks, empty ones left out.
std::string JoinLines(const std::vector<std::string>& lines);
// Puts the message into the object's ReactToPointer, when it has one and the message changed.
void WriteTooltip(engine::GameObject& go, std::string message);

}  // namespace game
