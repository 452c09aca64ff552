#pragma once
// The UI layer: canvases scaled from a reference resolution, rectangles with anchors and pivot,
// images (simple, filled, 9-sliced), texts, canvas groups and clipping masks. Screen-space canvases
// draw over the world in sortingOrder; world-space canvases draw among the world's renderers at
// their depth. Canvas units: y up, origin bottom-left of the parent rectangle (as rectangles are
// authored). Widgets live in engine/UIWidgets.h, layout groups in engine/UILayout.h.
#include <string>
#include <vector>

#include "Behaviour.h"
#include "Fields.h"
#include "Render.h"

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

    Rect rect() const;           // in canvas units (origin bottom-left of the root canvas)
    Rect ScreenRect() const;     // in screen pixels (origin top-left), local scale included
    Vec2 ScaleInCanvas() const;  // product of local scales from the canvas down
    bool ContainsScreenPoint(Vec2 px) const;
    RectTransform* ParentRect() const;  // nullptr at the root canvas
    class Canvas* canvas() const;       // nearest canvas above (or on) this object
    void SetSize(Vec2 size);            // keeps the anchors
    // One axis (0 x, 1 y) of SetSize.
    void SetSizeOnAxis(int axis, float size);
    // Parent rectangle in canvas units (the canvas when there is no parent rectangle).
    Rect ParentRectInCanvas() const;
    // Screen point -> position inside ScreenRect as fractions 0..1 (x right, y up); may leave 0..1.
    Vec2 NormalizedPoint(Vec2 screenPixels) const;
    // Screen pixels per canvas unit for this rectangle (canvas scale times local scales).
    Vec2 PixelsPerUnit() const;
};

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
// How a screen canvas takes its scale from the screen: blended between the width's and the height's
// factor, or the smaller of the two, so the whole reference area stays on screen at any shape.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

// A nested canvas (one below another canvas) is laid out like any rectangle of its parent and draws
// in its own sortingOrder above or below its siblings (pop-up lists use it to draw over everything).
class Canvas : public Behaviour {
  public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Vec2 referenceResolution{1920, 1080};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;  // 0 scales with width, 1 with height
    int sortingOrder = 0;
    float worldUnitsPerPixel = 0.01f;  // world space: canvas unit size in world units
    static void Describe(Fields<Canvas>& f);

    void OnEnable() override;
    void OnDisable() override;
    float scaleFactor() const;  // screen pixels per canvas unit
    Vec2 size() const;          // canvas units of the root canvas
    // Canvas units (y up) -> screen pixels (y down).
    Vec2 ToScreen(Vec2 canvasPoint) const;
    Vec2 FromScreen(Vec2 screenPixels) const;
    void DrawTree();
    Canvas* rootCanvas() const;  // the topmost canvas of this tree (itself when root)
    bool isRootCanvas() const { return rootCanvas() == this; }
    RenderMode effectiveMode() const { return rootCanvas()->renderMode; }
    static const std::vector<Canvas*>& All();
    // Enabled canvases front to back, as the pointer sees them: screen-space ones by descending
    // sortingOrder (later enabled wins ties), then world-space ones nearest first.
    static std::vector<Canvas*> FrontToBack();

  private:
    // The last screen-space scale and what it was worked out from: every rectangle asks for it.
    struct ScaleMemo {
        float w = -1, h = -1;
        Vec2 reference{};
        float match = 0;
        ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight;
        float factor = 1;
    };
    mutable ScaleMemo scaleMemo_;
};

// Draws a world-space canvas in the world's renderer list at its object's depth; a world-space
// canvas adds one to its object when it is enabled. sortingOrder follows the canvas.
class WorldCanvasRenderer : public Renderer2D {
  public:
    static void Describe(Fields<WorldCanvasRenderer>& f);
    void Draw(const Camera& cam) override;
};

// Alpha, interaction and pointer blocking for a subtree. Groups above multiply unless
// ignoreParentGroups is set.
class CanvasGroup : public Behaviour {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    static void Describe(Fields<CanvasGroup>& f);
    // Product of group alphas from obj up (1 when none).
    static float AlphaOf(const GameObject& obj);
    // False when a group on obj or above is not interactable.
    static bool InteractableAt(const GameObject& obj);
    // False when a group on obj or above does not block raycasts.
    static bool BlocksRaycastsAt(const GameObject& obj);
};

// Clips the drawing and the pointer of its children to its rectangle (scroll view viewports).
class RectMask2D : public Behaviour {
  public:
    static void Describe(Fields<RectMask2D>&) {}
    // The screen rectangle that clips obj: the intersection of every mask above it; false when none.
    static bool ClipOf(const GameObject& obj, Rect& clip);
};

// Anything drawn on a canvas. raycastTarget makes it catch the pointer (hiding world objects behind).
class Graphic : public Behaviour {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    // State tint multiplied into color when drawn (buttons fade it); not scene data.
    Color tint{1, 1, 1, 1};
    static void Describe(Fields<Graphic>& f);
    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    virtual void DrawUI(const Canvas& canvas) = 0;
    // Alpha multiplier from canvas groups above (1 when none).
    float InheritedAlpha() const;
    // color x tint x inherited alpha: what is drawn.
    Color DrawColor() const;
    // Preferred size for layout, canvas units; negative when the graphic has none.
    virtual Vec2 LayoutPreferredSize() const { return {-1, -1}; }
};

// Image borders in sprite pixels (9-slice): left, bottom, right, top.
struct Border {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const Border&) const = default;
};

template <>
struct FieldCodec<Border> {
    // [left, bottom, right, top] or one number for all four.
    static bool Read(const Json& j, Border& v, BindContext&, std::string& err);
    static Json Write(const Border& v) { return Json::array({v.left, v.bottom, v.right, v.top}); }
    static void Copy(const Border& s, Border& d, const CloneMap&) { d = s; }
};

enum class ImageType { Simple, Filled, Sliced };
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
    Border border;                      // Sliced: sprite pixels kept unstretched at each edge
    float pixelsPerUnitMultiplier = 1;  // Sliced: larger draws thinner borders
    bool fillCenter = true;             // Sliced: false leaves the middle empty (frames)
    static void Describe(Fields<Image>& f);
    void DrawUI(const Canvas& canvas) override;
    Vec2 LayoutPreferredSize() const override;  // the sprite's size in pixels
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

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
    void SetText(std::string t) { text = std::move(t); }  // also by name, so a slider can show its value
    Vec2 PreferredSize() const;  // canvas units for the current text, wrapped at the rectangle's width
    // Preferred size when wrapped at the given width (canvas units; 0 = one line).
    Vec2 PreferredSizeAt(float width) const;
    Vec2 LayoutPreferredSize() const override { return PreferredSize(); }
};

}  // namespace engine

namespace engine {
// The topmost UI element under a screen point that catches the pointer (raycastTarget on an active,
// enabled graphic of a canvas), or nullptr. Later canvases and later siblings are on top; screen-space
// canvases are above world-space ones. Canvas groups that do not block raycasts and masks that clip
// the point away hide their subtrees.
GameObject* RaycastUI(Vec2 screenPixels);

struct UIHit {
    GameObject* object = nullptr;
    Canvas* canvas = nullptr;  // the root canvas of the hit
    bool worldSpace = false;
    float depth = 0;  // world space: the canvas's world z (larger is farther)
};
// As RaycastUI, with where the hit lies (the pointer dispatcher compares world canvases with colliders).
UIHit RaycastUIHit(Vec2 screenPixels);
}  // namespace engine
