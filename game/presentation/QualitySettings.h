#pragma once
// Our render quality levels: how sprites are filtered, how much effect detail is drawn, and which
// shadows are cast. The settings pick a level (a "render pipeline asset") and a shadow mode.
#include <string>
#include <vector>

namespace game {

enum class ShadowQuality { Disable, HardOnly, All };

// One quality level, found by name from scene data ("Low", "Medium", "High").
class RenderPipelineAsset {
  public:
    std::string name;
    int textureFiltering = 1;  // 0 nearest, 1 linear, 2 best
    int effectDetail = 1;      // 0 few particles and no glow, 2 everything
    const std::string& Name() const { return name; }
    // The built-in level of that name, or nullptr.
    static RenderPipelineAsset* Find(const std::string& name);
    static std::vector<RenderPipelineAsset*> All();
};

// What is in use now; the drawing code reads these.
struct QualitySettings {
    static inline RenderPipelineAsset* defaultRenderPipeline = nullptr;
    static inline RenderPipelineAsset* renderPipeline = nullptr;
    static inline ShadowQuality shadows = ShadowQuality::All;
    static inline int vSyncCount = 0;
    // Makes the level current: textures loaded from now on use its filtering.
    static void UsePipeline(RenderPipelineAsset* level);
};

}  // namespace game
