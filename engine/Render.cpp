// Section index: renderer list | sprites | world text | draw calls | the frame's render.
#include "Render.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "Registry.h"
#include "Sprite.h"
#include "internal/Device.h"
#include "internal/Fonts.h"
#include "internal/FrameDamage.h"
#include "internal/ScaledSprites.h"
#include "internal/TextureDraw.h"

namespace engine {

CLAIMDESK_COMPONENT(SpriteRenderer);
CLAIMDESK_COMPONENT(TextRenderer);
static const bool kAlignNames = (EnumNames::Register<TextAlign>({"Left", "Center", "Right"}), true);

namespace {
// Enabled renderers in enable order. The pointers are not owned, so a renderer must leave through
// OnDisable before it is destroyed.
std::vector<Renderer2D*> g_renderers;
std::vector<RenderSystem::Layer> g_overlays;

// Clamps to 0..1 and rounds to the nearest byte: 0.5 becomes 128, and 1.7 becomes 255.
Uint8 U8(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
SDL_FRect ToF(const Rect& r) {
    return {r.x, r.y, r.w, r.h};
}
}  // namespace

// ---- renderer list ----

void Renderer2D::Describe(Fields<Renderer2D>& f) {
    f.Field("sortingOrder", &Renderer2D::sortingOrder);
}
void Renderer2D::OnEnable() {
    g_renderers.push_back(this);
}
void Renderer2D::OnDisable() {
    // The remaining renderers keep their relative order, which RenderFrame uses as its last
    // tie-break.
    g_renderers.erase(std::remove(g_renderers.begin(), g_renderers.end(), this), g_renderers.end());
}
const std::vector<Renderer2D*>& Renderer2D::All() {
    return g_renderers;
}

// ---- sprites ----

void SpriteRenderer::Describe(Fields<SpriteRenderer>& f) {
    f.Base<Renderer2D>()
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("size", &SpriteRenderer::size);
}

// The authored size counts only when both sides are positive, so (2, 0) falls back to the sprite's
// own size. The sign of the scale is kept in the result, because Draw reads mirroring from it.
Vec2 SpriteRenderer::WorldSize() const {
    Vec2 base = size.x > 0 && size.y > 0 ? size
                : sprite                 ? Vec2{sprite->worldWidth(), sprite->worldHeight()}
                                         : Vec2{0, 0};
    Vec2 s = transform().lossyScale();
    return {base.x * s.x, base.y * s.y};
}

void SpriteRenderer::Draw(const Camera& cam) {
    if (!sprite || color.a <= 0) return;
    Vec2 ws = WorldSize();
    float ppu = cam.PixelsPerUnit();
    Vec2 c = cam.WorldToScreenPoint(transform().position());
    float w = std::abs(ws.x) * ppu, h = std::abs(ws.y) * ppu;
    SDL_Texture* tex = internal::SpriteTexture::Of(*sprite);
    // Blending is skipped only when neither the sprite nor the tint lets anything show through.
    // The mode is state of the texture, so it is set before draw::Texture copies it into its
    // command.
    if (tex)
        SDL_SetTextureBlendMode(tex,
                                sprite->opaque() && color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    Rect dst{c.x - w / 2, c.y - h / 2, w, h};
    float angle = transform().angle();
    // A negative scale and a flip flag cancel out: flipX with a width of -2 draws unmirrored.
    bool fx = flipX != (ws.x < 0), fy = flipY != (ws.y < 0);
    // Turned or mirrored draws take another path in the software renderer, whose edges a copy
    // scaled beforehand would not match.
    if (angle == 0 && !fx && !fy) tex = internal::ScaledSpriteTexture(*sprite, dst);
    draw::Texture(tex, dst, angle, color, fx, fy);
}

// ---- world text ----

void TextRenderer::Describe(Fields<TextRenderer>& f) {
    f.Base<Renderer2D>()
        .Field("text", &TextRenderer::text)
        .Field("fontSize", &TextRenderer::fontSize)
        .Field("color", &TextRenderer::color)
        .Field("alignment", &TextRenderer::alignment)
        .Field("maxWidth", &TextRenderer::maxWidth)
        .Field("outline", &TextRenderer::outline);
}

void TextRenderer::Draw(const Camera& cam) {
    if (text.empty() || color.a <= 0) return;
    Vec2 s = transform().lossyScale();
    float ppu = cam.PixelsPerUnit();
    // The height scale sets the glyph size and the width scale sets the wrap width below. Both are
    // taken without sign, so a negative scale does not mirror text.
    float px = fontSize * kUnitsPerPoint * ppu * std::abs(s.y);
    Vec2 c = cam.WorldToScreenPoint(transform().position());
    draw::Text(text, px, c, alignment, color, maxWidth * ppu * std::abs(s.x), outline, transform().angle());
}

// ---- draw calls ----

namespace draw {

SDL_Renderer* Device() {
    return internal::GetDevice().renderer;
}

namespace {
// A texture draw with the texture's state as it is now (its blend mode) and the given tint.
internal::DrawCommand TextureCommand(SDL_Texture* tex, const Rect& dst, Color tint) {
    internal::DrawCommand c;
    c.kind = internal::DrawCommand::Kind::Copy;
    c.texture = tex;
    c.dst = ToF(dst);
    c.color = {U8(tint.r), U8(tint.g), U8(tint.b), U8(tint.a)};
    // The mode is copied now, so changing the texture's mode after this leaves this command as it
    // is.
    SDL_GetTextureBlendMode(tex, &c.blend);
    return c;
}
}  // namespace

void Texture(SDL_Texture* tex, const Rect& dst, float angleDeg, Color tint, bool flipX, bool flipY) {
    SDL_Renderer* r = Device();
    if (!r || !tex) return;
    internal::DrawCommand c = TextureCommand(tex, dst, tint);
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (angleDeg != 0 || flip != 0) {
        c.kind = internal::DrawCommand::Kind::CopyEx;
        // SDL turns clockwise for positive angles, while angleDeg counts anticlockwise.
        c.angle = -angleDeg;
        c.flip = flip;
    }
    internal::Submit(c);
}

void TexturePart(SDL_Texture* tex, const Rect& src, const Rect& dst, Color tint) {
    SDL_Renderer* r = Device();
    if (!r || !tex) return;
    internal::DrawCommand c = TextureCommand(tex, dst, tint);
    c.hasSrc = true;
    // The origin is cut to whole pixels and the size is rounded up, so a part 0.4 pixels wide
    // still reads one pixel instead of none.
    c.src = {static_cast<int>(src.x), static_cast<int>(src.y), static_cast<int>(std::ceil(src.w)),
             static_cast<int>(std::ceil(src.h))};
    internal::Submit(c);
}

void SpriteImage(Sprite& sprite, const Rect& dst, float angleDeg, Color tint) {
    Texture(internal::SpriteTexture::Of(sprite), dst, angleDeg, tint);
}

void SpritePart(Sprite& sprite, const Rect& uv, const Rect& dst, Color tint) {
    SDL_Texture* tex = internal::SpriteTexture::Of(sprite);
    if (!tex) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    // SpriteRenderer::Draw can set a sprite's texture to no blending, so the mode is set again
    // before TexturePart reads it.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // uv is in fractions of the texture: with a width of 256, uv.x 0.25 starts at pixel 64.
    TexturePart(tex, {uv.x * tw, uv.y * th, uv.w * tw, uv.h * th}, dst, tint);
}

// Draws the part of the image swept from the top around its centre, as a fan of triangles; amount
// is the fraction of a full turn.
void TextureRadial(SDL_Texture* tex, const Rect& dst, float amount, Color tint, bool clockwise) {
    SDL_Renderer* r = Device();
    amount = Clamp01(amount);
    if (!r || amount <= 0) return;
    if (amount >= 1) return Texture(tex, dst, 0, tint);
    SDL_Color col{U8(tint.r), U8(tint.g), U8(tint.b), U8(tint.a)};
    Vec2 c{dst.x + dst.w / 2, dst.y + dst.h / 2};
    // Points on the rectangle's edge along each angle, so the sector covers the whole image.
    auto edge = [&](float a) {
        // Angle 0 points up and grows clockwise, as screen y runs downwards. The ray stops at
        // whichever side it meets first: in a 100 by 50 rectangle at 45 degrees the distances are
        // about 70.7 and 35.4, so it ends on the top edge, 25 right of the centre. The huge
        // fallback keeps a ray parallel to a side from dividing by zero.
        float dx = std::sin(a), dy = -std::cos(a);
        float tx = std::abs(dx) > 1e-6f ? (dst.w / 2) / std::abs(dx) : 1e9f;
        float ty = std::abs(dy) > 1e-6f ? (dst.h / 2) / std::abs(dy) : 1e9f;
        float t = std::min(tx, ty);
        return Vec2{c.x + dx * t, c.y + dy * t};
    };
    // A quarter turn gets 24 segments; tiny amounts still get 2.
    int segments = std::max(2, static_cast<int>(amount * 96));
    std::vector<SDL_Vertex> v;
    v.reserve(segments * 3);
    auto vert = [&](Vec2 p) {
        // Texture coordinates follow from the position inside dst, so the image stays in place
        // while the sector grows, rather than being squeezed into it.
        return SDL_Vertex{{p.x, p.y}, col, {(p.x - dst.x) / dst.w, (p.y - dst.y) / dst.h}};
    };
    float total = amount * 2 * kPi * (clockwise ? 1 : -1);
    for (int i = 0; i < segments; ++i) {
        // The end of one segment and the start of the next come from the same expression, so
        // neighbouring triangles share their edge without gaps.
        float a0 = total * i / segments, a1 = total * (i + 1) / segments;
        v.push_back(vert(c));
        v.push_back(vert(edge(a0)));
        v.push_back(vert(edge(a1)));
    }
    internal::DrawCommand cmd;
    cmd.kind = internal::DrawCommand::Kind::Geometry;
    cmd.texture = tex;
    if (tex)
        SDL_GetTextureBlendMode(tex, &cmd.blend);
    else
        SDL_GetRenderDrawBlendMode(r, &cmd.blend);
    // The command only points at v's storage, so v must not change or go away before Submit
    // returns.
    cmd.vertices = v.data();
    cmd.vertexCount = static_cast<int>(v.size());
    internal::Submit(cmd);
}

void FillRect(const Rect& dst, Color c) {
    SDL_Renderer* r = Device();
    if (!r) return;
    internal::DrawCommand cmd;
    cmd.kind = internal::DrawCommand::Kind::Fill;
    // Opaque fills (camera backgrounds) need no blending, which the software renderer does slowly.
    cmd.blend = c.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    cmd.color = {U8(c.r), U8(c.g), U8(c.b), U8(c.a)};
    cmd.dst = ToF(dst);
    internal::Submit(cmd);
}

Vec2 Text(const std::string& text, float pixelSize, Vec2 anchor, TextAlign align, Color c, float wrapWidth,
          bool outline, float angleDeg) {
    int size = static_cast<int>(std::lround(pixelSize));
    // The check uses the rounded size: 1.4 becomes 1 and draws nothing, while 1.5 becomes 2 and is
    // drawn. The returned size is zero whenever nothing is drawn.
    if (size < 2 || text.empty()) return {};
    auto t = internal::RenderText(text, size, static_cast<int>(wrapWidth), static_cast<int>(align), outline);
    if (!t.texture) return {};
    float w = static_cast<float>(t.w), h = static_cast<float>(t.h);
    // The anchor is the text's left edge, right edge or middle by alignment, and its vertical
    // middle in each case. With anchor x 100 and width 40, the left edge lands at 100, 60 or 80.
    float x = align == TextAlign::Left    ? anchor.x
              : align == TextAlign::Right ? anchor.x - w
                                          : anchor.x - w / 2;
    Texture(t.texture, {x, anchor.y - h / 2, w, h}, angleDeg, c);
    return {w, h};
}

Vec2 MeasureText(const std::string& text, float pixelSize, float wrapWidth) {
    int w = 0, h = 0;
    // Rounds the size and cuts the wrap width as Text does, so both pass on the same whole
    // numbers.
    internal::MeasureText(text, static_cast<int>(std::lround(pixelSize)), static_cast<int>(wrapWidth), w, h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace draw

// ---- the frame's render ----

void RenderSystem::AddOverlay(int order, std::function<void()> fn) {
    g_overlays.push_back({order, std::move(fn)});
    // The sort is stable, so overlays of equal order draw in the order they were added.
    std::stable_sort(g_overlays.begin(), g_overlays.end(),
                     [](auto& a, auto& b) { return a.order < b.order; });
}

int RenderSystem::Width() {
    int w = 0, h = 0;
    if (SDL_Renderer* r = draw::Device()) SDL_GetRendererOutputSize(r, &w, &h);
    return w;
}

int RenderSystem::Height() {
    int w = 0, h = 0;
    if (SDL_Renderer* r = draw::Device()) SDL_GetRendererOutputSize(r, &w, &h);
    return h;
}

// Clears the screen if needed, lets each camera draw the sorted renderers inside its own
// rectangle, then draws the overlays on top. Does nothing without a renderer.
void RenderSystem::RenderFrame() {
    SDL_Renderer* r = draw::Device();
    if (!r) return;
    // An overlay may have left a clip set in the previous frame, which would cut off this one.
    SDL_RenderSetClipRect(r, nullptr);
    const bool recorded = internal::BeginFrame();
    static std::vector<Camera*> cams;  // kept between frames: no allocation per frame
    // A copy, because the sort below must not disturb the enable order that breaks ties.
    cams.assign(Camera::All().begin(), Camera::All().end());
    // By depth, keeping enable order on ties (an insertion sort: stable, and no scratch buffer).
    for (size_t i = 1; i < cams.size(); ++i)
        for (size_t j = i; j > 0 && cams[j]->depth < cams[j - 1]->depth; --j) std::swap(cams[j], cams[j - 1]);
    // A camera that fills the whole screen with an opaque colour paints over the clear anyway.
    int sw = Width(), sh = Height();
    // One camera must cover the screen alone: two opaque halves side by side still get the clear,
    // and so does a frame without cameras.
    bool covered = std::any_of(cams.begin(), cams.end(), [sw, sh](Camera* c) {
        Rect pr = c->PixelRect();
        return c->backgroundColor.a >= 1 && pr.x <= 0 && pr.y <= 0 && pr.x + pr.w >= sw && pr.y + pr.h >= sh;
    });
    // In a recorded frame the clear is submitted as a command like the other draws; otherwise the
    // renderer is cleared directly.
    if (!covered && recorded) {
        internal::DrawCommand clear;
        clear.color = {0, 0, 0, 255};
        clear.dst = {0, 0, static_cast<float>(sw), static_cast<float>(sh)};
        internal::Submit(clear);
    } else if (!covered) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
    }
    // Far to near (larger z is farther), then by sorting order, then by creation for a stable picture;
    // the keys are worked out once a frame rather than in every comparison.
    struct Keyed {
        float z;
        int order;
        int64_t created;
        size_t index;  // enable order, the last tie-break, as a stable sort would keep it
        Renderer2D* renderer;
    };
    static std::vector<Keyed> keyed;
    static std::vector<Renderer2D*> list;
    keyed.clear();
    for (size_t i = 0; i < g_renderers.size(); ++i) {
        Renderer2D* rd = g_renderers[i];
        float z = rd->transform().position().z;
        if (std::isnan(z)) z = 0;  // keeps the order strict
        keyed.push_back({z, rd->sortingOrder, rd->gameObject().creationIndex(), i, rd});
    }
    // Later entries paint over earlier ones: z 5 draws before z 0, and at equal z order 0 draws
    // before order 1.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.z != b.z) return a.z > b.z;
        if (a.order != b.order) return a.order < b.order;
        if (a.created != b.created) return a.created < b.created;
        return a.index < b.index;
    });
    list.clear();
    // The sorted pointers serve every camera below, so no renderer may be destroyed while the
    // cameras draw.
    for (const Keyed& k : keyed) list.push_back(k.renderer);
    for (Camera* cam : cams) {
        Rect pr = cam->PixelRect();
        SDL_Rect clip{static_cast<int>(pr.x), static_cast<int>(pr.y), static_cast<int>(pr.w),
                      static_cast<int>(pr.h)};
        SDL_RenderSetClipRect(r, &clip);
        // A background with alpha below 1 blends over what earlier cameras drew, so a camera of
        // greater depth can be layered on them.
        draw::FillRect(pr, cam->backgroundColor);
        for (Renderer2D* rd : list) rd->Draw(*cam);
    }
    // Overlays may draw anywhere on the screen, not just inside the last camera's rectangle.
    SDL_RenderSetClipRect(r, nullptr);
    for (auto& o : g_overlays) o.draw();
    // Comes after the overlays, whose draws may still submit commands to this frame.
    internal::FinishFrame();
    internal::TrimTextCache();
    internal::GetDevice().drewFrame = true;
}

}  // namespace engine
