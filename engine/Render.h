#pragma once
// Rendering: renderers drawn far-to-near by depth (z) then by sorting order, and the draw
// calls renderers use. Everything draws through SDL_Renderer (accelerated in a window, software on
// an off-screen surface when headless).
#include <string>
#include <vector>

#include "Behaviour.h"
#include "Camera.h"
#include "Math.h"

namespace engine {

class Sprite;

// Base of everything drawn in the world.
class Renderer2D : public Behaviour {
  public:
    int sortingOrder = 0;
    static void Describe(Fields<Renderer2D>& f);
    void OnEnable() override;
    void OnDisable() override;
    virtual void Draw(const Camera& cam) = 0;
    // Objects drawn in one pass: every enabled renderer on an active object.
    static const std::vector<Renderer2D*>& All();
};

class SpriteRenderer : public Renderer2D {
  public:
    Sprite* sprite = nullptr;
    Color color{1, 1, 1, 1};
    bool flipX = false, flipY = false;
    Vec2 size{0, 0};  // world size override; 0 keeps the sprite's own size
    static void Describe(Fields<SpriteRenderer>& f);
    void Draw(const Camera& cam) override;
    Vec2 WorldSize() const;  // drawn size in world units, scale included
};

enum class TextAlign { Left, Center, Right };

// Text drawn in the world (floating money texts, labels on objects).
class TextRenderer : public Renderer2D {
  public:
    std::string text;
    float fontSize = 20;  // 20 is half a world unit tall
    Color color{1, 1, 1, 1};
    TextAlign alignment = TextAlign::Center;
    float maxWidth = 0;  // world units; 0 means one line
    bool outline = false;
    static void Describe(Fields<TextRenderer>& f);
    void Draw(const Camera& cam) override;
    static constexpr float kUnitsPerPoint = 0.025f;
};

// Low-level draw calls in screen pixels (origin top-left) for renderers and the UI.
namespace draw {
// The sprite's whole picture into dst, rotated by angle degrees counter-clockwise around dst's centre,
// blended as last set for its texture; nothing without a renderer.
void SpriteImage(Sprite& sprite, const Rect& dst, float angleDeg, Color tint);
// The part uv of the sprite's picture (fractions of its size, origin top-left) into dst, blended.
void SpritePart(Sprite& sprite, const Rect& uv, const Rect& dst, Color tint);
void FillRect(const Rect& dst, Color c);
// Text in a box: returns the size used. wrapWidth 0 means one line.
Vec2 Text(const std::string& text, float pixelSize, Vec2 anchor, TextAlign align, Color c,
          float wrapWidth = 0, bool outline = false, float angleDeg = 0);
// Measures text as Text would draw it.
Vec2 MeasureText(const std::string& text, float pixelSize, float wrapWidth = 0);
}  // namespace draw

// The renderer's side of the frame loop.
class RenderSystem {
  public:
    // Draws every camera's view, then the screen-space UI layers registered below.
    static void RenderFrame();
    // Screen-space layers (the UI) draw after the world, in ascending order.
    struct Layer {
        int order;
        std::function<void()> draw;
    };
    static void AddOverlay(int order, std::function<void()> draw);
    static int Width();
    static int Height();
};

}  // namespace engine
