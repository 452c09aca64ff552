#pragma once
// One shop's tool templates; the desk holds one per shop and creates the bought tools from them.
#include <vector>

#include "engine/Fields.h"
#include "engine/Prefab.h"

namespace game {

struct ToolCategorizer {
    std::vector<engine::Prefab*> Tools;
    static void Describe(engine::Fields<ToolCategorizer>& f) { f.Field("Tools", &ToolCategorizer::Tools); }
};

}  // namespace game
