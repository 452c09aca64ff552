#pragma once
// The UI layer: canvases scaled from a reference resolution, rectangles with anchors and pivot,
// images with fill amounts, and texts. Screen-space canvases draw over the world, in sortingOrder.
// Canvas units: y up, origin bottom-left of the parent rectangle (as rectangles are authored).
#include <string>

#include "engine/Behaviour.h"
#include "engine/Render.h"

namespace engine {

class Sprite;
class Graphic;

// Position and size relative to the parent rectangle.
class RectTransform : public Behaviour {
public:
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};  // canvas units, pivot relative to the anchor point
    Vec2 sizeDelta{100, 100};     // canvas units, size beyond the anchors' span
    static void Describe(Fields<RectTransform>& f);

    Rect rect() const;                  // in canvas units (origin bottom-left of the canvas)
    Rect ScreenRect() const;            // in screen pixels (origin top-left), local scale included
    Vec2 ScaleInCanvas() const;         // product of local scales from the canvas down
    bool ContainsScreenPoint(Vec2 px) const;
    RectTransform* ParentRect() const;  // nullptr at the canvas
    class Canvas* canvas() const;
    void SetSize(Vec2 size);            // keeps the anchors
};

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;  // 0 scales with width, 1 with height
    int sortingOrder = 0;
    float worldUnitsPerPixel = 0.01f;  // world space: canvas unit size in world units
    static void Describe(Fields<Canvas>& f);

    void OnEnable() override;
    void OnDisable() override;
    float scaleFactor() const;  // screen pixels per canvas unit (screen space)
    Vec2 size() const;          // canvas units
    // Canvas units (y up) -> screen pixels (y down).
    Vec2 ToScreen(Vec2 canvasPoint) const;
    Vec2 FromScreen(Vec2 screenPixels) const;
    void DrawTree();
    static const std::vector<Canvas*>& All();
};

// Anything drawn on a canvas. raycastTarget makes it catch the pointer (hiding world objects behind).
class Graphic : public Behaviour {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    static void Describe(Fields<Graphic>& f);
    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    virtual void DrawUI(const Canvas& canvas) = 0;
    // Alpha multiplier from canvas groups above (1 when none).
    float InheritedAlpha() const;
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    Sprite* sprite = nullptr;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top
    bool fillClockwise = true;
    bool preserveAspect = false;
    static void Describe(Fields<Image>& f);
    void DrawUI(const Canvas& canvas) override;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 32;  // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool outline = false;
    bool bestFit = false;  // shrinks to fit the rectangle
    Text() { raycastTarget = false; }
    static void Describe(Fields<Text>& f);
    void DrawUI(const Canvas& canvas) override;
    Vec2 PreferredSize() const;  // canvas units for the current text, wrapped at the rectangle's width
};

}  // namespace engine

namespace engine {
// The topmost UI element under a screen point that catches the pointer (raycastTarget on an active,
// enabled graphic of a canvas), or nullptr. Later canvases and later siblings are on top.
GameObject* RaycastUI(Vec2 screenPixels);
}  // namespace engine
