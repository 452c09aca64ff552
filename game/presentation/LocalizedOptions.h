#pragma once
// A dropdown's entries taken from interface texts by number, in the current language.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class LocalizedOptions : public engine::Behaviour {
  public:
    std::vector<int> Ids;
    static void Describe(engine::Fields<LocalizedOptions>& f);
    void Awake() override;
    // Rewrites the entries; an unknown number keeps its entry as authored.
    void Apply();
};

}  // namespace game
