/*
 * Keeps the three built-in quality levels, finds them by name, and makes one current by storing it
 * and passing its filtering to the display.
 */
#include "game/presentation/QualitySettings.h"

#include <array>

#include "engine/Display.h"

namespace game {

namespace {
std::array<RenderPipelineAsset, 3>& Levels() {
    // Built on first use and never resized, so the pointers handed out by Find and All stay valid.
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
    // Null clears both pointers but leaves the display's filtering as it was.
    if (!level) return;
    engine::Display::SetScaleQuality(level->textureFiltering);
}

}  // namespace game
