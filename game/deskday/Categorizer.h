#pragma once
// A list of templates: all desk item templates, or the items a kind of customer asks for.
#include <vector>

#include "engine/Fields.h"
#include "engine/Prefab.h"

namespace game {

struct Categorizer {
    std::vector<engine::Prefab*> Items;
    static void Describe(engine::Fields<Categorizer>& f) { f.Field("Items", &Categorizer::Items); }
};

}  // namespace game
