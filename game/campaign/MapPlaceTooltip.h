#pragma once
// The pointer tooltip of a place on the town map: its name, what is there, and why it cannot be used
// tonight (locked, with how to open it, or already visited). Written into the ReactToPointer beside it.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class MapPlaceTooltip : public engine::Behaviour {
  public:
    static constexpr int kVisitedText = 34;
    int Name = -1;  // interface text numbers; -1 for none
    int About = -1;

    static void Describe(engine::Fields<MapPlaceTooltip>& f);
    void Update() override;
    std::string Message() const;
};

}  // namespace game
