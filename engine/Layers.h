#pragma once
// Named layers (up to 32), which pairs collide, and which layers the pointer ignores.
// Authored in assets/config/layers.json:
//   {"layers": ["Default", ...], "ignoreCollision": [["A", "B"], ...], "ignorePointer": ["C"]}
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Layers {
  public:
    static constexpr int kMax = 32;
    // Replaces the table; false with err set on a bad file. Layer 0 is always "Default".
    static bool LoadFile(const std::string& path, std::string& err);
    static bool LoadJson(const std::string& text, std::string& err);
    static void ResetToDefault();
    static int NameToLayer(const std::string& name);   // -1 when unknown
    static const std::string& LayerToName(int layer);  // "" when unknown
    static bool Collide(int a, int b);
    static void SetCollide(int a, int b, bool collide);
    static bool IgnoresPointer(int layer);
    static uint32_t CollisionMask(int layer);  // bit i set when layer collides with layer i
    static const std::vector<std::string>& Names();
};

}  // namespace engine
