#include "engine/UI.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Registry.h"
#include "engine/Sprite.h"

namespace engine {

CLAIMDESK_COMPONENT(RectTransform);
CLAIMDESK_COMPONENT(Canvas);
CLAIMDESK_COMPONENT(Image);
CLAIMDESK_COMPONENT(Text);

namespace {
std::vector<Canvas*> g_canvases;
bool g_overlayAdded = false;
const bool kEnumNames = [] {
    EnumNames::Register<RenderMode>({"ScreenSpaceOverlay", "WorldSpace"});
    EnumNames::Register<ImageType>({"Simple", "Filled"});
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

RectTransform* RectTransform::ParentRect() const {
    if (gameObject().GetComponent<Canvas>()) return nullptr;
    Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Rect RectTransform::rect() const {
    Rect parent;
    if (RectTransform* p = ParentRect()) {
        parent = p->rect();
    } else if (Canvas* c = canvas()) {
        Vec2 s = c->size();
        if (gameObject().GetComponent<Canvas>()) return {0, 0, s.x, s.y};
        parent = {0, 0, s.x, s.y};
    }
    float ax0 = parent.x + anchorMin.x * parent.w, ay0 = parent.y + anchorMin.y * parent.h;
    float ax1 = parent.x + anchorMax.x * parent.w, ay1 = parent.y + anchorMax.y * parent.h;
    float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Vec2 RectTransform::ScaleInCanvas() const {
    Vec2 s{1, 1};
    for (const GameObject* o = &gameObject(); o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        s = {s.x * o->transform().localScale.x, s.y * o->transform().localScale.y};
        if (o->GetComponent<Canvas>()) break;
    }
    return s;
}

Rect RectTransform::ScreenRect() const {
    Canvas* c = canvas();
    if (!c) return {};
    Rect r = rect();
    // Scale around the pivot, compounding the parents' scales around their own pivots.
    Vec2 piv{r.x + r.w * pivot.x, r.y + r.h * pivot.y};
    Vec2 s{transform().localScale.x, transform().localScale.y};
    Rect scaled{piv.x - r.w * pivot.x * s.x, piv.y - r.h * pivot.y * s.y, r.w * s.x, r.h * s.y};
    for (RectTransform* p = ParentRect(); p; p = p->ParentRect()) {
        Vec2 ps{p->transform().localScale.x, p->transform().localScale.y};
        if (ps.x == 1 && ps.y == 1) continue;
        Rect pr = p->rect();
        Vec2 pp{pr.x + pr.w * p->pivot.x, pr.y + pr.h * p->pivot.y};
        scaled = {pp.x + (scaled.x - pp.x) * ps.x, pp.y + (scaled.y - pp.y) * ps.y, scaled.w * ps.x, scaled.h * ps.y};
    }
    Vec2 a = c->ToScreen({scaled.x, scaled.y + scaled.h});
    Vec2 b = c->ToScreen({scaled.x + scaled.w, scaled.y});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool RectTransform::ContainsScreenPoint(Vec2 px) const { return ScreenRect().Contains(px); }

void RectTransform::SetSize(Vec2 s) {
    Rect parent = ParentRect() ? ParentRect()->rect() : Rect{0, 0, canvas() ? canvas()->size().x : 0, canvas() ? canvas()->size().y : 0};
    sizeDelta = {s.x - (anchorMax.x - anchorMin.x) * parent.w, s.y - (anchorMax.y - anchorMin.y) * parent.h};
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
    std::stable_sort(g_canvases.begin(), g_canvases.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    if (!g_overlayAdded) {
        g_overlayAdded = true;
        RenderSystem::AddOverlay(100, [] {
            auto list = g_canvases;
            for (Canvas* c : list)
                if (c->renderMode == RenderMode::ScreenSpaceOverlay) c->DrawTree();
        });
    }
}

void Canvas::OnDisable() { g_canvases.erase(std::remove(g_canvases.begin(), g_canvases.end(), this), g_canvases.end()); }
const std::vector<Canvas*>& Canvas::All() { return g_canvases; }

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) {
        Camera* cam = Camera::main();
        return cam ? worldUnitsPerPixel * cam->PixelsPerUnit() * transform().lossyScale().y : 1;
    }
    float w = static_cast<float>(RenderSystem::Width()), h = static_cast<float>(RenderSystem::Height());
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
    return std::pow(2.0f, lw + (lh - lw) * matchWidthOrHeight);
}

Vec2 Canvas::size() const {
    if (renderMode == RenderMode::WorldSpace) {
        auto* rt = GetComponent<RectTransform>();
        return rt ? rt->sizeDelta : referenceResolution;
    }
    float s = scaleFactor();
    return {RenderSystem::Width() / s, RenderSystem::Height() / s};
}

Vec2 Canvas::ToScreen(Vec2 p) const {
    float s = scaleFactor();
    if (renderMode == RenderMode::WorldSpace) {
        Camera* cam = Camera::main();
        Vec2 sz = size();
        Vec3 world = transform().TransformPoint({(p.x - sz.x / 2) * worldUnitsPerPixel, (p.y - sz.y / 2) * worldUnitsPerPixel, 0});
        return cam ? cam->WorldToScreenPoint(world) : Vec2{p.x, p.y};
    }
    return {p.x * s, RenderSystem::Height() - p.y * s};
}

Vec2 Canvas::FromScreen(Vec2 px) const {
    if (renderMode == RenderMode::WorldSpace) {
        Camera* cam = Camera::main();
        if (!cam) return px;
        Vec3 local = transform().InverseTransformPoint(cam->ScreenToWorldPoint(px));
        Vec2 sz = size();
        return {local.x / worldUnitsPerPixel + sz.x / 2, local.y / worldUnitsPerPixel + sz.y / 2};
    }
    float s = scaleFactor();
    return {px.x / s, (RenderSystem::Height() - px.y) / s};
}

namespace {
void DrawSubtree(GameObject& o, const Canvas& c) {
    if (!o.activeSelf()) return;
    for (auto& comp : o.components())
        if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->enabled() && !g->IsDestroying()) g->DrawUI(c);
    for (GameObject* child : o.transform().children()) {
        // A nested canvas draws itself.
        if (auto* nested = child->GetComponent<Canvas>(); nested && nested->enabled()) continue;
        DrawSubtree(*child, c);
    }
}
}  // namespace

void Canvas::DrawTree() { DrawSubtree(gameObject(), *this); }

// ---- Graphic, Image, Text ----

void Graphic::Describe(Fields<Graphic>& f) {
    f.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

float Graphic::InheritedAlpha() const { return 1; }

void Image::Describe(Fields<Image>& f) {
    f.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect);
}

void Image::DrawUI(const Canvas&) {
    auto* rt = rectTransform();
    if (!rt) return;
    Color c = color;
    c.a *= InheritedAlpha();
    if (c.a <= 0) return;
    Rect r = rt->ScreenRect();
    if (preserveAspect && sprite && sprite->height() > 0) {
        float aspect = static_cast<float>(sprite->width()) / sprite->height();
        float w = std::min(r.w, r.h * aspect), h = w / aspect;
        r = {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
    }
    SDL_Texture* tex = sprite ? sprite->Texture() : nullptr;
    if (!sprite) {
        if (type == ImageType::Filled && fillMethod != FillMethod::Radial360) {
            float a = Clamp01(fillAmount);
            if (fillMethod == FillMethod::Horizontal) r = {fillOrigin == 1 ? r.x + r.w * (1 - a) : r.x, r.y, r.w * a, r.h};
            else r = {r.x, fillOrigin == 1 ? r.y : r.y + r.h * (1 - a), r.w, r.h * a};
        }
        draw::FillRect(r, c);
        return;
    }
    if (type != ImageType::Filled) return draw::Texture(tex, r, 0, c);
    float a = Clamp01(fillAmount);
    float tw = static_cast<float>(sprite->width()), th = static_cast<float>(sprite->height());
    switch (fillMethod) {
        case FillMethod::Horizontal:
            if (fillOrigin == 1) draw::TexturePart(tex, {tw * (1 - a), 0, tw * a, th}, {r.x + r.w * (1 - a), r.y, r.w * a, r.h}, c);
            else draw::TexturePart(tex, {0, 0, tw * a, th}, {r.x, r.y, r.w * a, r.h}, c);
            break;
        case FillMethod::Vertical:
            if (fillOrigin == 1) draw::TexturePart(tex, {0, 0, tw, th * a}, {r.x, r.y, r.w, r.h * a}, c);
            else draw::TexturePart(tex, {0, th * (1 - a), tw, th * a}, {r.x, r.y + r.h * (1 - a), r.w, r.h * a}, c);
            break;
        case FillMethod::Radial360: draw::TextureRadial(tex, r, a, c, fillClockwise); break;
    }
}

void Text::Describe(Fields<Text>& f) {
    f.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("outline", &Text::outline)
        .Field("bestFit", &Text::bestFit);
}

Vec2 Text::PreferredSize() const {
    auto* rt = rectTransform();
    Canvas* c = rt ? rt->canvas() : nullptr;
    float s = c ? c->scaleFactor() : 1;
    float wrapPx = wrap && rt ? rt->rect().w * s : 0;
    Vec2 px = draw::MeasureText(text, fontSize * s, wrapPx);
    return {px.x / s, px.y / s};
}

void Text::DrawUI(const Canvas& canvas) {
    auto* rt = rectTransform();
    if (!rt || text.empty()) return;
    Color c = color;
    c.a *= InheritedAlpha();
    if (c.a <= 0) return;
    Rect r = rt->ScreenRect();
    Vec2 sc = rt->ScaleInCanvas();
    float px = fontSize * canvas.scaleFactor() * std::abs(sc.y);
    float wrapPx = wrap ? r.w : 0;
    Vec2 size = draw::MeasureText(text, px, wrapPx);
    if (bestFit) {
        for (int i = 0; i < 12 && px > 6 && (size.y > r.h || (!wrap && size.x > r.w)); ++i) {
            px *= 0.9f;
            size = draw::MeasureText(text, px, wrapPx);
        }
    }
    int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    TextAlign align = col == 0 ? TextAlign::Left : col == 1 ? TextAlign::Center : TextAlign::Right;
    float x = col == 0 ? r.x : col == 1 ? r.x + r.w / 2 : r.x + r.w;
    float y = row == 0 ? r.y + size.y / 2 : row == 1 ? r.y + r.h / 2 : r.y + r.h - size.y / 2;
    draw::Text(text, px, {x, y}, align, c, wrapPx, outline);
}

}  // namespace engine

namespace engine {
namespace {
GameObject* HitSubtree(GameObject& o, Vec2 px) {
    if (!o.activeSelf()) return nullptr;
    auto& kids = o.transform().children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (auto* nested = (*it)->GetComponent<Canvas>(); nested && nested->enabled()) continue;
        if (GameObject* hit = HitSubtree(**it, px)) return hit;
    }
    for (auto& comp : o.components())
        if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->enabled() && g->raycastTarget && !g->IsDestroying())
            if (auto* rt = g->rectTransform(); rt && rt->ContainsScreenPoint(px)) return &o;
    return nullptr;
}
}  // namespace

GameObject* RaycastUI(Vec2 px) {
    auto list = Canvas::All();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->gameObject().activeInHierarchy())
            if (GameObject* hit = HitSubtree((*it)->gameObject(), px)) return hit;
    return nullptr;
}
}  // namespace engine
