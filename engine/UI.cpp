// Section index: RectTransform | Canvas | world canvases, groups, masks | Graphic, Image, Text |
// pointer hit tests.
#include "UI.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "ComponentCast.h"
#include "Registry.h"
#include "Sprite.h"
#include "internal/ScaledSprites.h"
#include "internal/TextureDraw.h"

namespace engine {

// Lays out, draws and hit-tests trees of UI rectangles. Layout resolves from parent to child in
// canvas units with y up; ScreenRect then applies local scales and has the canvas convert to
// pixels with y down, and drawing, clipping and pointer tests work from that pixel rectangle.
// Enabled canvases register in one shared list, which a single overlay callback draws back to
// front and pointer queries walk front to back, while world-space roots draw through a renderer
// component. Nested canvases hand scale, size and conversions to their root. Group and mask
// effects come from walking up the parents or are carried down the recursion.
CLAIMDESK_COMPONENT(RectTransform);
CLAIMDESK_COMPONENT(Canvas);
CLAIMDESK_COMPONENT(Image);
CLAIMDESK_COMPONENT(Text);
CLAIMDESK_COMPONENT(CanvasGroup);
CLAIMDESK_COMPONENT(RectMask2D);
CLAIMDESK_COMPONENT(WorldCanvasRenderer);

namespace {
// Kept in enabling order: OnEnable appends and OnDisable removes. That order settles ties in
// sortingOrder, both for drawing and for the pointer. The pointers are not owned.
std::vector<Canvas*> g_canvases;
// Stays true once the first canvas has been enabled, so canvases coming and going do not register
// the overlay callback again.
bool g_overlayAdded = false;

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not meet give a zero size rather than a negative one: spans 0..10 and
    // 20..30 give x0 = 20, x1 = 10 and a width of 0. Callers test for that to skip drawing.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

template <class T>
T* EnabledComponent(const GameObject& o) {
    // Looks only at the one component GetComponent returns; if that one is disabled the result is
    // null.
    T* c = o.GetComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

GameObject* ParentObject(const GameObject& o) {
    Transform* p = o.transform().parent();
    return p ? &p->gameObject() : nullptr;
}
// Runs during static initialisation; the bool exists only to give the lambda a place to run. The
// names are listed in the order the enums declare their values, so a change to either must be made
// in both.
const bool kEnumNames = [] {
    EnumNames::Register<RenderMode>({"ScreenSpaceOverlay", "WorldSpace"});
    EnumNames::Register<ImageType>({"Simple", "Filled", "Sliced"});
    EnumNames::Register<FillMethod>({"Horizontal", "Vertical", "Radial360"});
    EnumNames::Register<TextAnchor>({"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                     "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"});
    return true;
}();
}  // namespace

// ---- RectTransform ----

void RectTransform::Describe(Fields<RectTransform>& f) {
    f.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

// Only the direct parent counts: a parent without a RectTransform ends the chain, and rect() then
// falls back to the canvas. A nested canvas does not end it, so its layout follows its parent like
// any other rectangle.
RectTransform* RectTransform::ParentRect() const {
    if (Canvas* c = gameObject().GetComponent<Canvas>(); c && c->isRootCanvas()) return nullptr;
    Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

// Worked out afresh on each call by recursing up to the root, so a change to a parent shows at
// once, at a cost that grows with depth.
Rect RectTransform::rect() const {
    Rect parent;
    if (RectTransform* p = ParentRect()) {
        parent = p->rect();
    } else if (Canvas* c = canvas()) {
        Vec2 s = c->size();
        // The root canvas's rectangle is the whole canvas, whatever its anchors, pivot and
        // position say.
        if (Canvas* own = gameObject().GetComponent<Canvas>(); own && own->isRootCanvas())
            return {0, 0, s.x, s.y};
        parent = {0, 0, s.x, s.y};
    }
    // The anchors mark a span inside the parent and sizeDelta is added to it. With a parent 200
    // wide at x 0, anchors 0 and 1, sizeDelta.x -20 and pivot 0.5, w is 180, the pivot lies at 100
    // and the left edge at 10.
    float ax0 = parent.x + anchorMin.x * parent.w, ay0 = parent.y + anchorMin.y * parent.h;
    float ax1 = parent.x + anchorMax.x * parent.w, ay1 = parent.y + anchorMax.y * parent.h;
    float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Vec2 RectTransform::ScaleInCanvas() const {
    Vec2 s{1, 1};
    for (const GameObject* o = &gameObject(); o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        s = {s.x * o->transform().localScale.x, s.y * o->transform().localScale.y};
        // Tested after multiplying, so the nearest canvas's own scale is included and nothing
        // above it is. A disabled canvas ends the walk too.
        if (o->GetComponent<Canvas>()) break;
    }
    return s;
}

Rect RectTransform::ScreenRect() const {
    Canvas* c = canvas();
    // Without a canvas there is no way to reach pixels, so the rectangle is empty.
    if (!c) return {};
    Rect r = rect();
    // Scale around the pivot, compounding the parents' scales around their own pivots.
    Vec2 piv{r.x + r.w * pivot.x, r.y + r.h * pivot.y};
    Vec2 s{transform().localScale.x, transform().localScale.y};
    Rect scaled{piv.x - r.w * pivot.x * s.x, piv.y - r.h * pivot.y * s.y, r.w * s.x, r.h * s.y};
    // Goes from the innermost parent outward, each one scaling the result so far about its own
    // unscaled pivot. With a parent pivot at x 100 and scale 2, a child at x 120 with width 10
    // ends up at x 140 with width 20.
    for (RectTransform* p = ParentRect(); p; p = p->ParentRect()) {
        Vec2 ps{p->transform().localScale.x, p->transform().localScale.y};
        // A scale of 1 changes nothing, and skipping it saves another recursive rect() call.
        if (ps.x == 1 && ps.y == 1) continue;
        Rect pr = p->rect();
        Vec2 pp{pr.x + pr.w * p->pivot.x, pr.y + pr.h * p->pivot.y};
        scaled = {pp.x + (scaled.x - pp.x) * ps.x, pp.y + (scaled.y - pp.y) * ps.y, scaled.w * ps.x,
                  scaled.h * ps.y};
    }
    // Takes the top-left and bottom-right corners, because y flips on the way to the screen. The
    // min and abs below keep the size positive even when a negative scale swaps the corners.
    Vec2 a = c->ToScreen({scaled.x, scaled.y + scaled.h});
    Vec2 b = c->ToScreen({scaled.x + scaled.w, scaled.y});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool RectTransform::ContainsScreenPoint(Vec2 px) const {
    return ScreenRect().Contains(px);
}

// Uses the same parent choice as rect(), which is what lets SetSize invert its formula. With
// neither a parent rectangle nor a canvas the size is zero.
Rect RectTransform::ParentRectInCanvas() const {
    if (RectTransform* p = ParentRect()) return p->rect();
    Canvas* c = canvas();
    Vec2 s = c ? c->size() : Vec2{0, 0};
    return {0, 0, s.x, s.y};
}

void RectTransform::SetSize(Vec2 s) {
    Rect parent = ParentRectInCanvas();
    // Solves rect()'s size formula for sizeDelta: with anchors 0 and 1 on a parent 200 wide, a
    // wanted width of 150 gives -50. The pivot point stays where it was, so the edges move around
    // it.
    sizeDelta = {s.x - (anchorMax.x - anchorMin.x) * parent.w, s.y - (anchorMax.y - anchorMin.y) * parent.h};
}

void RectTransform::SetSizeOnAxis(int axis, float size) {
    Rect parent = ParentRectInCanvas();
    // Any axis other than 0 is taken as y, and the other axis keeps its sizeDelta.
    if (axis == 0)
        sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parent.w;
    else
        sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parent.h;
}

Vec2 RectTransform::NormalizedPoint(Vec2 px) const {
    Rect r = ScreenRect();
    // Pixels grow downward, so y is turned over: the top edge gives 1 and the bottom edge 0. An
    // axis without extent gives 0 instead of dividing by zero.
    return {r.w > 0 ? (px.x - r.x) / r.w : 0, r.h > 0 ? 1 - (px.y - r.y) / r.h : 0};
}

Vec2 RectTransform::PixelsPerUnit() const {
    Canvas* c = canvas();
    float f = c ? c->scaleFactor() : 1;
    Vec2 s = ScaleInCanvas();
    // The absolute values keep the result positive for mirrored rectangles.
    return {f * std::abs(s.x), f * std::abs(s.y)};
}

// ---- Canvas ----

void Canvas::Describe(Fields<Canvas>& f) {
    f.Field("renderMode", &Canvas::renderMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("worldUnitsPerPixel", &Canvas::worldUnitsPerPixel);
}

void Canvas::OnEnable() {
    g_canvases.push_back(this);
    // World-space canvases draw through the renderer list, at their depth among sprites.
    if (renderMode == RenderMode::WorldSpace && isRootCanvas() && !GetComponent<WorldCanvasRenderer>())
        gameObject().AddComponent<WorldCanvasRenderer>();
    if (auto* wr = GetComponent<WorldCanvasRenderer>()) wr->sortingOrder = sortingOrder;
    if (!g_overlayAdded) {
        g_overlayAdded = true;
        RenderSystem::AddOverlay(100, [] {
            // Sorted at draw time, so a sortingOrder changed at run time takes effect at once.
            std::vector<Canvas*> list;
            // effectiveMode() asks the root, so nested canvases under a screen-space root are
            // listed here as well. Their parents' DrawSubtree skips them, and this list is what
            // draws them.
            for (Canvas* c : g_canvases)
                if (c->effectiveMode() == RenderMode::ScreenSpaceOverlay) list.push_back(c);
            // Stability matters: of two canvases with equal sortingOrder, the one enabled later is
            // drawn later and lies on top.
            std::stable_sort(list.begin(), list.end(),
                             [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
            for (Canvas* c : list)
                if (c->gameObject().activeInHierarchy()) c->DrawTree();
        });
    }
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    // Continues to the top of the hierarchy instead of stopping at the first canvas found.
    // Disabled canvases above are ignored, so disabling an outer canvas turns the next enabled one
    // below it into a root.
    for (GameObject* p = ParentObject(gameObject()); p; p = ParentObject(*p))
        if (Canvas* c = EnabledComponent<Canvas>(*p)) root = c;
    return const_cast<Canvas*>(root);
}

namespace {
// Stable and allocation-free; there are only ever a few canvases.
template <class It, class Less>
void InsertionSort(It first, It last, Less less) {
    // An element moves left only while it is strictly less than its neighbour, so equal ones keep
    // their order, which the tie rules below rely on.
    for (It i = first; i != last; ++i)
        for (It j = i; j != first && less(*j, *(j - 1)); --j) std::iter_swap(j, j - 1);
}

void FrontToBackInto(std::vector<Canvas*>& out, std::vector<Canvas*>& world) {
    // Clearing keeps the vectors' capacity, so a caller that reuses them need not allocate every
    // time.
    out.clear();
    world.clear();
    for (Canvas* c : g_canvases) {
        if (!c->gameObject().activeInHierarchy()) continue;
        // Nested canvases get their own entry only in screen space. In world space only the root
        // is listed, and the hit test reaches nested ones by descending from it.
        if (c->effectiveMode() == RenderMode::ScreenSpaceOverlay)
            out.push_back(c);
        else if (c->isRootCanvas())
            world.push_back(c);
    }
    // Sorting upward and then reversing also reverses ties, as a plain descending sort would not.
    // A and B with order 0 and C with order 1, enabled in that sequence, come out as C, B, A.
    InsertionSort(out.begin(), out.end(),
                  [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::reverse(out.begin(), out.end());
    InsertionSort(world.begin(), world.end(), [](Canvas* a, Canvas* b) {
        // The smaller z comes first; at equal z the higher sortingOrder wins, and after that the
        // canvas enabled earlier.
        float za = a->transform().position().z, zb = b->transform().position().z;
        if (za != zb) return za < zb;
        return a->sortingOrder > b->sortingOrder;
    });
    out.insert(out.end(), world.begin(), world.end());
}
}  // namespace

std::vector<Canvas*> Canvas::FrontToBack() {
    std::vector<Canvas*> out, world;
    FrontToBackInto(out, world);
    return out;
}

void Canvas::OnDisable() {
    g_canvases.erase(std::remove(g_canvases.begin(), g_canvases.end(), this), g_canvases.end());
}
const std::vector<Canvas*>& Canvas::All() {
    return g_canvases;
}

float Canvas::scaleFactor() const {
    if (!isRootCanvas()) return rootCanvas()->scaleFactor();
    if (renderMode == RenderMode::WorldSpace) {
        Camera* cam = Camera::main();
        // World units per canvas unit times pixels per world unit: 0.01 with a camera at 100
        // pixels per unit and an object scale of 1 gives 1.
        return cam ? worldUnitsPerPixel * cam->PixelsPerUnit() * transform().lossyScale().y : 1;
    }
    float w = static_cast<float>(RenderSystem::Width()), h = static_cast<float>(RenderSystem::Height());
    // A window or reference without extent would break the division and the logarithm below.
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    ScaleMemo& m = scaleMemo_;
    if (m.w == w && m.h == h && m.reference.x == referenceResolution.x &&
        m.reference.y == referenceResolution.y && m.match == matchWidthOrHeight)
        return m.factor;
    float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
    m = {w, h, referenceResolution, matchWidthOrHeight, std::pow(2.0f, lw + (lh - lw) * matchWidthOrHeight)};
    return m.factor;
}

Vec2 Canvas::size() const {
    if (!isRootCanvas()) return rootCanvas()->size();
    if (renderMode == RenderMode::WorldSpace) {
        auto* rt = GetComponent<RectTransform>();
        // Reads sizeDelta directly because rect() on a root canvas calls size(), and the two would
        // recurse without end.
        return rt ? rt->sizeDelta : referenceResolution;
    }
    float s = scaleFactor();
    // The screen measured in canvas units, which need not equal the reference resolution: 1920
    // pixels at a factor of 1.5 are 1280 units.
    return {RenderSystem::Width() / s, RenderSystem::Height() / s};
}

Vec2 Canvas::ToScreen(Vec2 p) const {
    if (!isRootCanvas()) return rootCanvas()->ToScreen(p);
    float s = scaleFactor();
    if (renderMode == RenderMode::WorldSpace) {
        Camera* cam = Camera::main();
        Vec2 sz = size();
        // The object's origin is the middle of the canvas, so half the size is taken off first. On
        // a canvas 200 wide, x 150 at 0.01 units per pixel becomes local x 0.5.
        Vec3 world = transform().TransformPoint(
            {(p.x - sz.x / 2) * worldUnitsPerPixel, (p.y - sz.y / 2) * worldUnitsPerPixel, 0});
        return cam ? cam->WorldToScreenPoint(world) : Vec2{p.x, p.y};
    }
    // Canvas y counts from the bottom and screen y from the top.
    return {p.x * s, RenderSystem::Height() - p.y * s};
}

Vec2 Canvas::FromScreen(Vec2 px) const {
    if (!isRootCanvas()) return rootCanvas()->FromScreen(px);
    if (renderMode == RenderMode::WorldSpace) {
        Camera* cam = Camera::main();
        if (!cam) return px;
        // Undoes ToScreen step by step; only the local x and y are used, which drops any distance
        // from the canvas plane.
        Vec3 local = transform().InverseTransformPoint(cam->ScreenToWorldPoint(px));
        Vec2 sz = size();
        return {local.x / worldUnitsPerPixel + sz.x / 2, local.y / worldUnitsPerPixel + sz.y / 2};
    }
    float s = scaleFactor();
    return {px.x / s, (RenderSystem::Height() - px.y) / s};
}

namespace {
// The renderer's clip as a Rect; false when clipping is off.
bool CurrentClip(Rect& out) {
    SDL_Renderer* r = draw::Device();
    if (!r || !SDL_RenderIsClipEnabled(r)) return false;
    SDL_Rect c;
    SDL_RenderGetClipRect(r, &c);
    out = {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.w),
           static_cast<float>(c.h)};
    return true;
}

void SetClip(const Rect* r) {
    SDL_Renderer* dev = draw::Device();
    if (!dev) return;
    // A null rectangle turns clipping off.
    if (!r) return void(SDL_RenderSetClipRect(dev, nullptr));
    // Rounds outward so partly covered pixels stay visible: x 10.4 with width 5.2 becomes 10 to
    // 16. The one-pixel minimum cannot stand for an empty clip, so callers return before calling
    // this when the clip is empty.
    int x0 = static_cast<int>(std::floor(r->x)), y0 = static_cast<int>(std::floor(r->y));
    int x1 = static_cast<int>(std::ceil(r->x + r->w)), y1 = static_cast<int>(std::ceil(r->y + r->h));
    SDL_Rect c{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    SDL_RenderSetClipRect(dev, &c);
}

// Draws o and its children; skipNested leaves nested canvases to draw themselves (screen space).
void DrawSubtree(GameObject& o, const Canvas& c, bool skipNested) {
    // The object's own flag is enough below the starting object, since the recursion does not pass
    // an inactive parent.
    if (!o.activeSelf()) return;
    // Own graphics come before the children, which therefore lie on top, and before the mask is
    // set, so a mask does not clip the graphics on its own object.
    for (auto& comp : o.components())
        if (auto* g = detail::ComponentCast<Graphic>(comp.get()); g && g->enabled() && !g->IsDestroying())
            g->DrawUI(c);
    if (o.transform().children().empty()) return;
    RectMask2D* mask = EnabledComponent<RectMask2D>(o);
    Rect saved;
    bool hadClip = false;
    if (mask) {
        auto* rt = o.GetComponent<RectTransform>();
        Rect clip = rt ? rt->ScreenRect() : Rect{};
        hadClip = CurrentClip(saved);
        if (hadClip) clip = Intersect(clip, saved);
        // Leaves before SetClip, so the renderer still has the clip it had and nothing needs
        // restoring. A mask without a RectTransform ends here too and hides its children.
        if (clip.w <= 0 || clip.h <= 0) return;
        SetClip(&clip);
    }
    auto kids = o.transform().children();
    for (GameObject* child : kids) {
        // Only enabled nested canvases are skipped: a disabled one is not in the canvas list, so
        // its content has to be drawn here as part of the parent.
        if (skipNested)
            if (auto* nested = child->GetComponent<Canvas>(); nested && nested->enabled()) continue;
        DrawSubtree(*child, c, skipNested);
    }
    // Siblings drawn after this object depend on getting the outer clip back.
    if (mask) SetClip(hadClip ? &saved : nullptr);
}
}  // namespace

void Canvas::DrawTree() {
    bool overlay = effectiveMode() == RenderMode::ScreenSpaceOverlay;
    // A nested canvas below a mask (a pop-up inside a scroll view) keeps the mask's clip.
    Rect saved, clip;
    bool hadClip = CurrentClip(saved);
    // A nested screen-space canvas starts from the overlay list, outside its parents' recursion,
    // so no clip from the masks above it is in force and it has to be gathered again.
    bool masked = !isRootCanvas() && RectMask2D::ClipOf(gameObject(), clip);
    if (masked) {
        if (hadClip) clip = Intersect(clip, saved);
        if (clip.w <= 0 || clip.h <= 0) return;
        SetClip(&clip);
    }
    DrawSubtree(gameObject(), *this, overlay);
    if (masked) SetClip(hadClip ? &saved : nullptr);
}

// ---- world canvases, groups, masks ----

void WorldCanvasRenderer::Describe(Fields<WorldCanvasRenderer>& f) {
    f.Base<Renderer2D>();
}

void WorldCanvasRenderer::Draw(const Camera&) {
    Canvas* c = GetComponent<Canvas>();
    // Checked on every draw because this component outlives the conditions it was added under: the
    // canvas may since have been disabled, switched mode or moved below another canvas.
    if (c && c->enabled() && c->isRootCanvas() && c->renderMode == RenderMode::WorldSpace) {
        // Copied again here so that a change made to the canvas at run time reaches the renderer.
        sortingOrder = c->sortingOrder;
        c->DrawTree();
    }
}

void CanvasGroup::Describe(Fields<CanvasGroup>& f) {
    f.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

float CanvasGroup::AlphaOf(const GameObject& obj) {
    float a = 1;
    for (const GameObject* o = &obj; o; o = ParentObject(*o))
        if (auto* g = EnabledComponent<CanvasGroup>(*o)) {
            // Each group is clamped before multiplying, so an alpha above 1 cannot brighten what
            // another group faded. Two nested groups at 0.5 give 0.25.
            a *= Clamp01(g->alpha);
            if (g->ignoreParentGroups) break;
        }
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject& obj) {
    for (const GameObject* o = &obj; o; o = ParentObject(*o))
        if (auto* g = EnabledComponent<CanvasGroup>(*o)) {
            // Tested before ignoreParentGroups, so a group that ignores its parents still applies
            // its own flag.
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) break;
        }
    return true;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& obj) {
    // HitSubtree applies the same rule on the way down; this upward walk supplies its starting
    // value.
    for (const GameObject* o = &obj; o; o = ParentObject(*o))
        if (auto* g = EnabledComponent<CanvasGroup>(*o)) {
            if (!g->blocksRaycasts) return false;
            if (g->ignoreParentGroups) break;
        }
    return true;
}

bool RectMask2D::ClipOf(const GameObject& obj, Rect& clip) {
    bool any = false;
    // Starts at the parent, so a mask on obj itself does not clip obj. The walk does not stop at
    // canvases.
    for (GameObject* o = ParentObject(obj); o; o = ParentObject(*o)) {
        if (!EnabledComponent<RectMask2D>(*o)) continue;
        auto* rt = o->GetComponent<RectTransform>();
        if (!rt) continue;
        Rect r = rt->ScreenRect();
        // Disjoint masks leave an empty rectangle but still return true, so callers must check the
        // size as well. When the result is false, clip is left untouched.
        clip = any ? Intersect(clip, r) : r;
        any = true;
    }
    return any;
}

// ---- Graphic, Image, Text ----

void Graphic::Describe(Fields<Graphic>& f) {
    f.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

float Graphic::InheritedAlpha() const {
    return CanvasGroup::AlphaOf(gameObject());
}

Color Graphic::DrawColor() const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * InheritedAlpha()};
}

bool FieldCodec<Border>::Read(const Json& j, Border& v, BindContext&, std::string& err) {
    if (j.is_number()) {
        float b = 0;
        // The comma expression sets the error text and then returns false; v keeps its old value.
        if (!NumberAs(j, b)) return err = "number " + j.dump() + " is out of range", false;
        v = {b, b, b, b};
        return true;
    }
    float f[4] = {0, 0, 0, 0};
    if (!ReadFloats(j, f, 4, 4, err)) return false;
    // The array order is that of Border's fields: left, bottom, right, top.
    v = {f[0], f[1], f[2], f[3]};
    return true;
}

void Image::Describe(Fields<Image>& f) {
    f.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("border", &Image::border)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
        .Field("fillCenter", &Image::fillCenter);
}

Vec2 Image::LayoutPreferredSize() const {
    // Negative sizes mean no preference, so an image without a sprite makes no request to layout.
    if (!sprite) return {-1, -1};
    return {static_cast<float>(sprite->width()), static_cast<float>(sprite->height())};
}

namespace {
// Nine parts: corners keep their pixel size (scaled to the canvas), edges and middle stretch.
void DrawSliced(SDL_Texture* tex, const Sprite& sp, const Border& b, const Rect& r, float pxPerUnit,
                bool fillCenter, Color c) {
    float tw = static_cast<float>(sp.width()), th = static_cast<float>(sp.height());
    float l = b.left * pxPerUnit, rr = b.right * pxPerUnit, t = b.top * pxPerUnit, bt = b.bottom * pxPerUnit;
    // A rectangle smaller than its borders shrinks them evenly rather than overlapping.
    if (l + rr > r.w && l + rr > 0) {
        // Both sides shrink by the same factor: borders of 30 and 10 in a width of 20 become 15
        // and 5. The source cuts below stay at full border width, so corners are scaled down
        // rather than cropped.
        float k = r.w / (l + rr);
        l *= k, rr *= k;
    }
    if (t + bt > r.h && t + bt > 0) {
        float k = r.h / (t + bt);
        t *= k, bt *= k;
    }
    // Whole-pixel seams so neighbouring parts neither overlap nor leave gaps.
    float xs[4] = {std::round(r.x), std::round(r.x + l), std::round(r.x + r.w - rr), std::round(r.x + r.w)};
    float ys[4] = {std::round(r.y), std::round(r.y + t), std::round(r.y + r.h - bt), std::round(r.y + r.h)};
    // Cut positions in sprite pixels, paired by index with the screen cuts above. A sprite 30 wide
    // with borders of 10 is cut at 0, 10, 20 and 30, and column i runs from cut i to cut i + 1.
    float us[4] = {0, b.left, tw - b.right, tw};
    float vs[4] = {0, b.top, th - b.bottom, th};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            Rect src{us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]};
            Rect dst{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // A border of 0 leaves an empty part, and borders wider than the sprite make the
            // middle negative; neither is drawn.
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
            draw::TexturePart(tex, src, dst, c);
        }
}
}  // namespace

void Image::DrawUI(const Canvas& canvas) {
    auto* rt = rectTransform();
    if (!rt) return;
    Color c = DrawColor();
    if (c.a <= 0) return;
    Rect r = rt->ScreenRect();
    if (preserveAspect && sprite && sprite->height() > 0) {
        float aspect = static_cast<float>(sprite->width()) / sprite->height();
        // The largest rectangle of the sprite's shape that fits, centred: a square sprite in 200 x
        // 100 gets 100 x 100, moved right by 50.
        float w = std::min(r.w, r.h * aspect), h = w / aspect;
        r = {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
    }
    SDL_Texture* tex = sprite ? internal::SpriteTexture::Of(*sprite) : nullptr;
    if (!sprite) {
        // Without a sprite the image is a plain coloured rectangle; a linear fill shortens it,
        // while a radial one draws it whole.
        if (type == ImageType::Filled && fillMethod != FillMethod::Radial360) {
            // Screen y grows downward, so filling from the bottom lowers the top edge: at 0.25 of
            // a height of 100, y moves down by 75 and the height is 25.
            float a = Clamp01(fillAmount);
            if (fillMethod == FillMethod::Horizontal)
                r = {fillOrigin == 1 ? r.x + r.w * (1 - a) : r.x, r.y, r.w * a, r.h};
            else
                r = {r.x, fillOrigin == 1 ? r.y : r.y + r.h * (1 - a), r.w, r.h * a};
        }
        draw::FillRect(r, c);
        return;
    }
    if (type == ImageType::Sliced) {
        float mult = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
        Vec2 sc = rt->ScaleInCanvas();
        // Screen pixels per sprite pixel for the borders. The smaller of the two scales serves
        // both axes, so corners keep their shape under uneven scaling.
        float px = canvas.scaleFactor() * std::min(std::abs(sc.x), std::abs(sc.y)) / mult;
        return DrawSliced(tex, *sprite, border, r, px, fillCenter, c);
    }
    if (type != ImageType::Filled) {
        // An opaque picture (a backdrop) needs no blending, which the software renderer does slowly; as
        // for sprites in the world, the picture comes out the same.
        if (tex)
            SDL_SetTextureBlendMode(tex,
                                    sprite->opaque() && c.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        return draw::Texture(internal::ScaledSpriteTexture(*sprite, r), r, 0, c);
    }
    // The linear fills below cut source and destination by the same fraction, so the picture is
    // uncovered rather than squeezed: at 0.25, 16 columns of a sprite 64 wide cover a quarter of
    // the rectangle.
    float a = Clamp01(fillAmount);
    float tw = static_cast<float>(sprite->width()), th = static_cast<float>(sprite->height());
    switch (fillMethod) {
        case FillMethod::Horizontal:
            if (fillOrigin == 1)
                draw::TexturePart(tex, {tw * (1 - a), 0, tw * a, th},
                                  {r.x + r.w * (1 - a), r.y, r.w * a, r.h}, c);
            else
                draw::TexturePart(tex, {0, 0, tw * a, th}, {r.x, r.y, r.w * a, r.h}, c);
            break;
        case FillMethod::Vertical:
            if (fillOrigin == 1)
                draw::TexturePart(tex, {0, 0, tw, th * a}, {r.x, r.y, r.w, r.h * a}, c);
            else
                draw::TexturePart(tex, {0, th * (1 - a), tw, th * a},
                                  {r.x, r.y + r.h * (1 - a), r.w, r.h * a}, c);
            break;
        case FillMethod::Radial360:
            // fillOrigin plays no part in the radial fill.
            draw::TextureRadial(tex, r, a, c, fillClockwise);
            break;
    }
}

void Text::Describe(Fields<Text>& f) {
    f.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("outline", &Text::outline)
        .Field("bestFit", &Text::bestFit)
        .Method("SetText", &Text::SetText);
}

Vec2 Text::PreferredSize() const {
    auto* rt = rectTransform();
    // A width of 0 asks for a single unwrapped line.
    return PreferredSizeAt(wrap && rt ? rt->rect().w : 0);
}

Vec2 Text::PreferredSizeAt(float width) const {
    auto* rt = rectTransform();
    Canvas* c = rt ? rt->canvas() : nullptr;
    // Only the canvas scale is used: the result is in the rectangle's own units, to which local
    // scale has not yet been applied. At a factor of 1.5, size 32 is measured at 48 pixels, and a
    // measured 300 pixels come back as 200 units.
    float s = c ? c->scaleFactor() : 1;
    if (s <= 0) s = 1;
    // Measured at the drawn pixel size, so wrapping matches what the screen shows.
    Vec2 px = draw::MeasureText(text, fontSize * s, wrap && width > 0 ? width * s : 0);
    return {px.x / s, px.y / s};
}

void Text::DrawUI(const Canvas& canvas) {
    auto* rt = rectTransform();
    if (!rt || text.empty()) return;
    Color c = DrawColor();
    if (c.a <= 0) return;
    Rect r = rt->ScreenRect();
    Vec2 sc = rt->ScaleInCanvas();
    // Text size follows the vertical scale alone.
    float px = fontSize * canvas.scaleFactor() * std::abs(sc.y);
    // ScreenRect already includes every scale, so its width is the wrapping width in pixels.
    float wrapPx = wrap ? r.w : 0;
    Vec2 size = draw::MeasureText(text, px, wrapPx);
    if (bestFit) {
        // Each step takes off a tenth, at most twelve times, which ends near 0.28 of the starting
        // size. The limit is tested before shrinking, so 6.1 can still become 5.49. Width counts
        // only for unwrapped text, and text that still does not fit is drawn anyway.
        for (int i = 0; i < 12 && px > 6 && (size.y > r.h || (!wrap && size.x > r.w)); ++i) {
            px *= 0.9f;
            size = draw::MeasureText(text, px, wrapPx);
        }
    }
    // TextAnchor lists three columns for each of three rows, so its value splits by 3: MiddleRight
    // is 5, giving column 2 and row 1. Reordering the enum would break this.
    int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    TextAlign align = col == 0 ? TextAlign::Left : col == 1 ? TextAlign::Center : TextAlign::Right;
    float x = col == 0 ? r.x : col == 1 ? r.x + r.w / 2 : r.x + r.w;
    // The y handed on is the middle of the text block, hence the half heights: upper text 40 high
    // in a rectangle at y 100 is placed at 120.
    float y = row == 0 ? r.y + size.y / 2 : row == 1 ? r.y + r.h / 2 : r.y + r.h - size.y / 2;
    draw::Text(text, px, {x, y}, align, c, wrapPx, outline);
}

}  // namespace engine

namespace engine {

// ---- pointer hit tests ----

namespace {
// The pointer walks the whole canvas tree every frame; casting every component of every node to each
// UI kind in turn was most of that. A component's dynamic type decides what it casts to, so that is
// worked out once per type.
enum UIKind : unsigned { kGroup = 1, kMask = 2, kCanvas = 4, kGraphic = 8 };

unsigned UIKindsOf(const Behaviour& c) {
    static detail::TypeMemo<unsigned> memo;
    // typeid on a reference to a polymorphic object gives its real class, so an Image is filed as
    // Image and yields kGraphic. The kinds are separate bits so that the results for a whole
    // object can be combined.
    return memo.Get(&typeid(c), [&c] {
        auto* b = const_cast<Behaviour*>(&c);
        return (dynamic_cast<CanvasGroup*>(b) ? kGroup : 0u) | (dynamic_cast<RectMask2D*>(b) ? kMask : 0u) |
               (dynamic_cast<Canvas*>(b) ? kCanvas : 0u) | (dynamic_cast<Graphic*>(b) ? kGraphic : 0u);
    });
}

// The first live component of a kind, as GetComponent gives it.
template <class T>
T* FirstOfKind(const GameObject& o, unsigned kind) {
    for (auto& c : o.components())
        if ((UIKindsOf(*c) & kind) && !c->IsDestroying()) return detail::ComponentCast<T>(c.get());
    return nullptr;
}

GameObject* HitSubtree(GameObject& o, Vec2 px, bool blocks, bool skipNested) {
    if (!o.activeSelf()) return nullptr;
    unsigned kinds = 0;
    for (auto& c : o.components()) kinds |= UIKindsOf(*c);
    // A group can switch blocking back on: under a parent that does not block, one with
    // ignoreParentGroups and blocksRaycasts makes its subtree hittable again. That is why the
    // descent goes on even while blocks is false.
    if (kinds & kGroup)
        if (auto* g = FirstOfKind<CanvasGroup>(o, kGroup); g && g->enabled())
            blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
    if (kinds & kMask)
        if (auto* m = FirstOfKind<RectMask2D>(o, kMask); m && m->enabled()) {
            // Whatever is clipped away cannot be hit either.
            auto* rt = o.GetComponent<RectTransform>();
            if (!rt || !rt->ContainsScreenPoint(px)) return nullptr;
        }
    auto& kids = o.transform().children();
    // The reverse of drawing order: the last sibling is drawn on top and so is asked first, and
    // the object's own graphics come after all its children.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        // An enabled nested canvas has its own place in the front-to-back list, and testing it
        // here would ignore its sortingOrder.
        if (skipNested)
            if (auto* nested = FirstOfKind<Canvas>(**it, kCanvas); nested && nested->enabled()) continue;
        if (GameObject* hit = HitSubtree(**it, px, blocks, skipNested)) return hit;
    }
    if (!blocks || !(kinds & kGraphic)) return nullptr;
    for (auto& comp : o.components())
        if (UIKindsOf(*comp) & kGraphic)
            if (auto* g = detail::ComponentCast<Graphic>(comp.get());
                g && g->enabled() && g->raycastTarget && !g->IsDestroying())
                if (auto* rt = g->rectTransform(); rt && rt->ContainsScreenPoint(px)) return &o;
    return nullptr;
}
}  // namespace

UIHit RaycastUIHit(Vec2 px) {
    // Kept between calls (the pointer asks every frame); hit testing calls no game code.
    static std::vector<Canvas*> order, world;
    // The static buffers are refilled on each call, so calls must not overlap, whether nested or
    // from several threads.
    FrontToBackInto(order, world);
    for (Canvas* c : order) {
        GameObject& root = c->gameObject();
        bool overlay = c->effectiveMode() == RenderMode::ScreenSpaceOverlay;
        GameObject* parent = root.transform().parent() ? &root.transform().parent()->gameObject() : nullptr;
        // Starts above the canvas object because HitSubtree applies the group on that object
        // itself.
        bool blocks = parent ? CanvasGroup::BlocksRaycastsAt(*parent) : true;
        if (!c->isRootCanvas()) {
            Rect clip;
            // The descent starts at the nested canvas and never visits the masks above it, so the
            // point is checked against them here.
            if (RectMask2D::ClipOf(root, clip) && !clip.Contains(px)) continue;
        }
        // Canvases come front to back, so the first hit is the topmost one and ends the search.
        if (GameObject* hit = HitSubtree(root, px, blocks, overlay)) {
            Canvas* rc = c->rootCanvas();
            // The depth is filled in for screen-space hits too, so worldSpace has to be read
            // before comparing it.
            return {hit, rc, !overlay, rc->transform().position().z};
        }
    }
    return {};
}

GameObject* RaycastUI(Vec2 px) {
    return RaycastUIHit(px).object;
}
}  // namespace engine
