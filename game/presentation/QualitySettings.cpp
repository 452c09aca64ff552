/*
 * Holds the built-in quality levels in one static array and hands out pointers into it, so a level
 * taken by name is the same object the settings share; UsePipeline records it and passes its
 * filtering to SDL.
 */
#include "game/presentation/QualitySettings.h"

#include <SDL_hints.h>

#include <array>

namespace game {

namespace {
std::array<RenderPipelineAsset, 3>& Levels() {
    static std::array<RenderPipelineAsset, 3> levels{{{"Low", 0, 0}, {"Medium", 1, 1}, {"High", 2, 2}}};
    return levels;
}
}  // namespace

RenderPipelineAsset* RenderPipelineAsset::Find(const std::string& name) {
    for (auto& l : Levels())
        if (l.name == name) return &l;
    return nullptr;
}

std::vector<RenderPipelineAsset*> RenderPipelineAsset::All() {
    std::vector<RenderPipelineAsset*> out;
    for (auto& l : Levels()) out.push_back(&l);
    return out;
}

void QualitySettings::UsePipeline(RenderPipelineAsset* level) {
    defaultRenderPipeline = renderPipeline = level;
    if (!level) return;
    static const char* kFilter[] = {"0", "1", "2"};
    // Clamps to 0..2 to stay inside kFilter: 5 picks "2", -1 picks "0".
    int f = level->textureFiltering < 0 ? 0 : level->textureFiltering > 2 ? 2 : level->textureFiltering;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, kFilter[f]);
}

}  // namespace game
