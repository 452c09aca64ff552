#pragma once
// Sprites: PNGs staged under assets/sprites, loaded by name ("items/umbrella"), 100 pixels per unit,
// pivot at the centre. A missing sprite logs one error naming it and draws as a visible placeholder.
#include <memory>
#include <string>

namespace engine::internal {
struct SpriteTexture;
}

namespace engine {

class Sprite {
  public:
    static constexpr float kPixelsPerUnit = 100.0f;
    // The registry's sprite for this name; never null (placeholder when the file is missing).
    static Sprite* Find(const std::string& name);
    static bool Exists(const std::string& name);
    // Drops every loaded texture (the renderer changed), and any picture still being read.
    static void ReleaseTextures();
    // Starts reading every sprite looked up so far (the start scene's pictures) on worker threads, so
    // that the first frame finds them read; call once the renderer exists. Drawing is unchanged.
    static void PrefetchFound();

    const std::string& Name() const { return name_; }
    int width() const { return width_; }    // pixels
    int height() const { return height_; }  // pixels
    float worldWidth() const { return width_ / kPixelsPerUnit; }
    float worldHeight() const { return height_ / kPixelsPerUnit; }
    bool missing() const { return missing_; }
    // Every pixel fully opaque (backgrounds): drawn without blending, which is much cheaper.
    bool opaque() const { return opaque_; }
    // Loads the texture on the current renderer unless it is loaded; false only when no renderer exists.
    bool LoadTexture();

  private:
    friend struct SpriteRegistry;
    friend struct internal::SpriteTexture;
    std::string name_;
    int width_ = 64, height_ = 64;
    bool missing_ = false;
    bool probed_ = false;
    bool opaque_ = false;
    void* texture_ = nullptr;                  // the renderer's texture, typed in internal/TextureDraw.h
    std::shared_ptr<struct SpriteRead> read_;  // being read on a worker thread
    bool everRead_ = false;                    // read ahead once already: later engines read on use
    void Probe();
    void* Texture();  // loaded on first use; null only when no renderer exists
};

}  // namespace engine
