/*
 * Redraws just the parts of a surface that changed since the last frame. Between BeginFrame and
 * FinishFrame, Submit stores each draw call and mixes its hash into the tiles it touches;
 * FinishFrame compares the tiles with the last frame's, turns the differing ones into regions and
 * replays the stored calls clipped to each. This relies on the surface keeping its earlier pixels,
 * so drawing on it outside the record marks the whole frame invalid. When BeginFrame returns
 * false, Submit draws at once. Textures are compared by serial number, and one destroyed while
 * recording lives until the replay is done.
 */
#include "internal/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "internal/Device.h"

namespace engine::internal {

namespace {

constexpr int kTile = 32;
// Past this share of the screen, one whole frame costs less than many pieces.
constexpr double kWholeFrameShare = 0.6;

// Neighbours that share an edge do not overlap. Cutting two boxes that lie apart gives x1 <= x0 or
// y1 <= y0, which Empty reports.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Holds(const Box& o) const { return x0 <= o.x0 && y0 <= o.y0 && x1 >= o.x1 && y1 >= o.y1; }
    Box Cut(const Box& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    Box Join(const Box& o) const {
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    long Area() const { return Empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
    SDL_Rect Rect() const { return {x0, y0, x1 - x0, y1 - y0}; }
};

Box FromRect(const SDL_Rect& r) {
    return {r.x, r.y, r.x + r.w, r.y + r.h};
}

// Every pixel a float rectangle may touch, whichever way the renderer rounds it.
Box Around(float x0, float y0, float x1, float y1, int margin) {
    // Both edges are pushed outwards: with margin 1, 10.4 to 20.2 becomes 9 to 22. An infinite or
    // NaN coordinate goes to the far limit, so too much is redrawn rather than too little.
    auto lo = [margin](float v) {
        return std::isfinite(v) ? static_cast<int>(std::floor(std::max(v, -1e6f))) - margin : -1000000;
    };
    auto hi = [margin](float v) {
        return std::isfinite(v) ? static_cast<int>(std::ceil(std::min(v, 1e6f))) + margin : 1000000;
    };
    return {lo(x0), lo(y0), hi(x1), hi(y1)};
}

struct Recorded {
    DrawCommand cmd;
    // An index into State::vertices, not a pointer, because that vector may move its data as it
    // grows.
    size_t firstVertex = 0;
    bool clipOn = false;
    SDL_Rect clip{};
    Box bounds;          // clip and screen included
    bool exact = false;  // the same pixels under any narrower clip
};

// Stands for a texture in the hashes, since a freed texture's address may be given to a new one.
// The number changes when NoteTextureCreated is called, not when pixels are updated in place.
struct Serial {
    uint64_t number = 0;
    SDL_Renderer* renderer = nullptr;
};

struct State {
    bool recording = false;
    bool invalid = true;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;
    int w = 0, h = 0, cols = 0, rows = 0;
    std::vector<Recorded> commands;
    std::vector<SDL_Vertex> vertices;
    std::vector<uint64_t> tiles, previous;
    std::unordered_map<SDL_Texture*, Serial> serials;
    uint64_t nextSerial = 1;
    std::vector<SDL_Texture*> doomed;
    std::vector<Box> regions;
};

State& St() {
    static State s;
    return s;
}

// Order matters: mixing A then B gives in practice another value than B then A, so swapping two
// overlapping calls marks their tiles as changed.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdull;
}

// The raw bytes, so floats are compared by bit pattern. On little-endian machines a 4-byte value
// fills the low half, which lets HashOf pack two into one word.
template <class T>
uint64_t Bits(const T& v) {
    uint64_t out = 0;
    std::memcpy(&out, &v, std::min(sizeof v, sizeof out));
    return out;
}

uint64_t SerialOf(SDL_Texture* t) {
    auto& s = St();
    if (!t) return 0;
    auto it = s.serials.find(t);
    // Unknown textures count as new every frame: whatever they touch is drawn again.
    if (it == s.serials.end() || it->second.renderer != s.renderer) return s.nextSerial++;
    return it->second.number;
}

// Takes in what decides a call's pixels; a new DrawCommand field that affects drawing must be
// mixed in here, or a change to it would leave old pixels on screen. Vertices are read from State,
// so they must be stored before this runs.
uint64_t HashOf(const Recorded& r) {
    const DrawCommand& c = r.cmd;
    uint64_t h = Mix(0x51ed27a3, static_cast<uint64_t>(c.kind));
    h = Mix(h, SerialOf(c.texture));
    h = Mix(h, c.hasSrc ? Bits(c.src.x) << 32 | Bits(c.src.y) : 1);
    h = Mix(h, c.hasSrc ? Bits(c.src.w) << 32 | Bits(c.src.h) : 1);
    h = Mix(h, Bits(c.dst.x) << 32 | Bits(c.dst.y));
    h = Mix(h, Bits(c.dst.w) << 32 | Bits(c.dst.h));
    h = Mix(h, Bits(c.angle));
    h = Mix(h, static_cast<uint64_t>(c.flip) << 40 | static_cast<uint64_t>(c.blend) << 32 | Bits(c.color));
    h = Mix(h, r.clipOn ? Bits(r.clip.x) << 32 | Bits(r.clip.y) : 7);
    h = Mix(h, r.clipOn ? Bits(r.clip.w) << 32 | Bits(r.clip.h) : 7);
    for (int i = 0; i < c.vertexCount; ++i) {
        const SDL_Vertex& v = St().vertices[r.firstVertex + i];
        h = Mix(h, Bits(v.position.x) << 32 | Bits(v.position.y));
        h = Mix(h, Bits(v.tex_coord.x) << 32 | Bits(v.tex_coord.y));
        h = Mix(h, Bits(v.color));
    }
    return h;
}

Box BoundsOf(const DrawCommand& c, const SDL_Vertex* v) {
    switch (c.kind) {
        case DrawCommand::Kind::Fill:
        case DrawCommand::Kind::Copy:
            return Around(c.dst.x, c.dst.y, c.dst.x + c.dst.w, c.dst.y + c.dst.h, 1);
        case DrawCommand::Kind::CopyEx: {
            const float cx = c.dst.x + c.dst.w / 2, cy = c.dst.y + c.dst.h / 2;
            const double a = c.angle * 3.14159265358979323846 / 180.0;
            const float cs = static_cast<float>(std::abs(std::cos(a))),
                        sn = static_cast<float>(std::abs(std::sin(a)));
            // Half extents of the upright box around the turned rectangle: 100 by 40 turned by 90
            // degrees has cs 0 and sn 1, so hw is 20 and hh is 50.
            const float hw = (c.dst.w * cs + c.dst.h * sn) / 2, hh = (c.dst.w * sn + c.dst.h * cs) / 2;
            return Around(cx - hw, cy - hh, cx + hw, cy + hh, 2);
        }
        case DrawCommand::Kind::Geometry: {
            if (c.vertexCount <= 0) return {};
            float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
            for (int i = 1; i < c.vertexCount; ++i) {
                x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
                y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
            }
            return Around(x0, y0, x1, y1, 2);
        }
    }
    return {};
}

// A plain copy at its own size or a fill: every pixel is worked out on its own, so a clip only chooses
// which pixels are drawn. Scaling, turning and triangles sample by the clipped shape instead.
bool ExactUnderClip(const DrawCommand& c) {
    if (c.kind == DrawCommand::Kind::Fill) return true;
    // Turned and mirrored copies are made whole in a scratch picture first, then copied pixel for pixel.
    if (c.kind == DrawCommand::Kind::CopyEx) return true;
    if (c.kind != DrawCommand::Kind::Copy) return false;
    int w = c.src.w, h = c.src.h;
    // Without a source rectangle the texture's own size decides: 64 by 64 drawn at 64 by 64 is
    // exact, at 128 by 64 not. A failed query answers false, which at worst makes a region larger.
    if (!c.hasSrc && SDL_QueryTexture(c.texture, nullptr, nullptr, &w, &h) != 0) return false;
    return c.dst.w == static_cast<float>(w) && c.dst.h == static_cast<float>(h);
}

void Execute(SDL_Renderer* r, const DrawCommand& c, const SDL_Vertex* v) {
    switch (c.kind) {
        case DrawCommand::Kind::Fill:
            SDL_SetRenderDrawBlendMode(r, c.blend);
            SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRectF(r, &c.dst);
            break;
        case DrawCommand::Kind::Copy:
        case DrawCommand::Kind::CopyEx:
            // Blend mode and colour are state of the texture, which other calls may share, so they
            // are set again before each draw.
            SDL_SetTextureBlendMode(c.texture, c.blend);
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            if (c.kind == DrawCommand::Kind::Copy)
                SDL_RenderCopyF(r, c.texture, c.hasSrc ? &c.src : nullptr, &c.dst);
            else
                SDL_RenderCopyExF(r, c.texture, nullptr, &c.dst, c.angle, nullptr,
                                  static_cast<SDL_RendererFlip>(c.flip));
            break;
        case DrawCommand::Kind::Geometry:
            if (c.texture) {
                SDL_SetTextureBlendMode(c.texture, c.blend);
                SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.texture, 255);
            } else {
                SDL_SetRenderDrawBlendMode(r, c.blend);
            }
            SDL_RenderGeometry(r, c.texture, v, c.vertexCount, nullptr, 0);
            break;
    }
}

// Dirty tiles as rectangles: runs along each row, stacked where rows repeat the same run.
void DirtyRegions(State& s) {
    s.regions.clear();
    std::vector<Box> open;  // runs of the previous row, still growing downwards
    for (int ty = 0; ty < s.rows; ++ty) {
        std::vector<Box> row;
        for (int tx = 0; tx < s.cols;) {
            const size_t i = static_cast<size_t>(ty) * s.cols + tx;
            if (s.tiles[i] == s.previous[i]) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end < s.cols && s.tiles[static_cast<size_t>(ty) * s.cols + end] !=
                                       s.previous[static_cast<size_t>(ty) * s.cols + end])
                ++end;
            // With tiles 1 and 2 dirty in rows 0 and 1, row 0 gives x 32 to 96, y 0 to 32; row 1
            // has the same x range and stretches that box to y 64. The last column and row are cut
            // at the screen edge.
            row.push_back(
                {tx * kTile, ty * kTile, std::min(s.w, end * kTile), std::min(s.h, (ty + 1) * kTile)});
            tx = end;
        }
        std::vector<Box> next;
        for (Box& b : row) {
            auto same = std::find_if(open.begin(), open.end(),
                                     [&b](const Box& o) { return o.x0 == b.x0 && o.x1 == b.x1; });
            if (same != open.end()) {
                same->y1 = b.y1;
                next.push_back(*same);
                open.erase(same);
            } else {
                next.push_back(b);
            }
        }
        // What is left in open found no matching run in this row and is finished; matched boxes
        // were erased from it, so none is added twice.
        s.regions.insert(s.regions.end(), open.begin(), open.end());
        open = std::move(next);
    }
    s.regions.insert(s.regions.end(), open.begin(), open.end());
}

// Grows regions until no call that must not be cut crosses a region's edge, and joins regions that
// come to overlap (each region is cleared and drawn whole, so overlaps would only cost time).
void GrowToWholeCalls(State& s) {
    // Each growth can reach another call or region, so the passes repeat until one changes
    // nothing. This ends because bounds are cut to the screen and regions can just grow or merge.
    for (bool changed = true; changed;) {
        changed = false;
        // A turned copy costs as much to draw into a sliver as whole (it is turned whole first): it is
        // drawn once into the joint rectangle of the regions it crosses rather than once into each.
        for (const Recorded& r : s.commands) {
            if (r.cmd.kind != DrawCommand::Kind::CopyEx) continue;
            size_t first = s.regions.size();
            for (size_t i = 0; i < s.regions.size();) {
                if (!s.regions[i].Overlaps(r.bounds)) {
                    ++i;
                } else if (first == s.regions.size()) {
                    first = i++;
                } else {
                    // Later regions the call crosses are folded into the first one. i stays put
                    // after the erase because the next region has moved into its slot.
                    s.regions[first] = s.regions[first].Join(s.regions[i]);
                    s.regions.erase(s.regions.begin() + static_cast<std::ptrdiff_t>(i));
                    changed = true;
                }
            }
        }
        // A region {0,0,32,32} crossed by a scaled copy with bounds {20,20,80,60} grows to
        // {0,0,80,60}; clipped to a part, that copy could come out with other pixels than in a
        // whole frame.
        for (Box& region : s.regions)
            for (const Recorded& r : s.commands)
                if (!r.exact && r.bounds.Overlaps(region) && !region.Holds(r.bounds)) {
                    region = region.Join(r.bounds);
                    changed = true;
                }
        for (size_t i = 0; i < s.regions.size(); ++i)
            for (size_t j = i + 1; j < s.regions.size();)
                if (s.regions[i].Overlaps(s.regions[j])) {
                    s.regions[i] = s.regions[i].Join(s.regions[j]);
                    s.regions.erase(s.regions.begin() + static_cast<std::ptrdiff_t>(j));
                    changed = true;
                } else {
                    ++j;
                }
    }
}

// Replays every stored call that reaches the region, changed or not, because the clear wipes them
// all. Submission order is kept so overlaps come out as in a whole frame.
void Redraw(State& s, const Box& region) {
    SDL_Renderer* r = s.renderer;
    const SDL_Rect whole = region.Rect();
    SDL_RenderSetClipRect(r, &whole);
    // What a whole frame starts from: the clear, or the opaque camera fill that covers it anyway.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderFillRect(r, &whole);
    for (const Recorded& c : s.commands) {
        if (!c.bounds.Overlaps(region)) continue;
        const Box clip = c.clipOn ? FromRect(c.clip).Cut(region) : region;
        if (clip.Empty()) continue;
        const SDL_Rect cr = clip.Rect();
        SDL_RenderSetClipRect(r, &cr);
        // Without vertices firstVertex may equal the vector's size, so null is passed rather than
        // an element's address.
        Execute(r, c.cmd, c.cmd.vertexCount ? &s.vertices[c.firstVertex] : nullptr);
    }
}

void DestroyNow(SDL_Texture* t) {
    St().serials.erase(t);
    SDL_DestroyTexture(t);
}

}  // namespace

// Returns false where recording cannot work: no surface or renderer, a texture as render target,
// or a scale other than 1, since the tiles are counted in unscaled output pixels.
bool BeginFrame() {
    auto& s = St();
    const Device& d = GetDevice();
    s.recording = false;
    if (!d.surface || !d.renderer || SDL_GetRenderTarget(d.renderer)) return false;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(d.renderer, &sx, &sy);
    if (sx != 1 || sy != 1) return false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(d.renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    if (d.renderer != s.renderer || d.surface != s.surface || w != s.w || h != s.h) {
        s.renderer = d.renderer;
        s.surface = d.surface;
        s.w = w;
        s.h = h;
        // Rounded up: a width of 100 gives (100 + 31) / 32 = 4 columns, the last 4 pixels wide.
        s.cols = (w + kTile - 1) / kTile;
        s.rows = (h + kTile - 1) / kTile;
        s.previous.assign(static_cast<size_t>(s.cols) * s.rows, 0);
        s.invalid = true;
    }
    // Every frame starts from the same value, so a tile nothing is drawn on compares equal from
    // frame to frame, and one whose last call has gone shows up as changed.
    s.tiles.assign(static_cast<size_t>(s.cols) * s.rows, 0x2545F4914F6CDD1Dull);
    s.commands.clear();
    s.vertices.clear();
    s.recording = true;
    return true;
}

bool Recording() {
    return St().recording;
}

void Submit(const DrawCommand& cmd) {
    auto& s = St();
    SDL_Renderer* r = GetDevice().renderer;
    if (!r) return;
    // Drawn at once when there is no recording for this renderer or the target is a texture.
    // Drawing into a texture leaves the screen as it was; drawing on the screen sets invalid,
    // since the tiles know nothing of it.
    if (!s.recording || r != s.renderer || SDL_GetRenderTarget(r)) {
        Execute(r, cmd, cmd.vertices);
        if (!SDL_GetRenderTarget(r)) s.invalid = true;
        return;
    }
    Recorded rec;
    rec.cmd = cmd;
    // The vertices are copied and the pointer is cleared below, so the replay does not depend on
    // the caller's array.
    rec.firstVertex = s.vertices.size();
    if (cmd.vertexCount > 0)
        s.vertices.insert(s.vertices.end(), cmd.vertices, cmd.vertices + cmd.vertexCount);
    rec.cmd.vertices = nullptr;
    rec.clipOn = SDL_RenderIsClipEnabled(r);
    if (rec.clipOn) SDL_RenderGetClipRect(r, &rec.clip);
    rec.bounds = BoundsOf(cmd, cmd.vertices).Cut({0, 0, s.w, s.h});
    if (rec.clipOn) rec.bounds = rec.bounds.Cut(FromRect(rec.clip));
    if (rec.bounds.Empty()) return;  // draws nothing
    rec.exact = ExactUnderClip(cmd);
    const uint64_t h = HashOf(rec);
    // x1 and y1 lie outside the box, hence the - 1: one from 30 to 65 covers tiles 0 to 2, one
    // that ends at 64 stops at tile 1.
    for (int ty = rec.bounds.y0 / kTile; ty <= (rec.bounds.y1 - 1) / kTile; ++ty)
        for (int tx = rec.bounds.x0 / kTile; tx <= (rec.bounds.x1 - 1) / kTile; ++tx) {
            uint64_t& t = s.tiles[static_cast<size_t>(ty) * s.cols + tx];
            t = Mix(t, h);
        }
    s.commands.push_back(rec);
}

void FinishFrame() {
    auto& s = St();
    if (!s.recording) return;
    s.recording = false;
    const Box screen{0, 0, s.w, s.h};
    if (s.invalid) {
        s.regions = {screen};
    } else {
        DirtyRegions(s);
        GrowToWholeCalls(s);
        long area = 0;
        // The regions no longer overlap here, so the sum counts no pixel twice. On 1280 by 720 the
        // limit is 552960 pixels.
        for (const Box& b : s.regions) area += b.Area();
        if (area > kWholeFrameShare * screen.Area()) s.regions = {screen};
    }
    for (const Box& region : s.regions) Redraw(s, region);
    SDL_RenderSetClipRect(s.renderer, nullptr);
    s.previous.swap(s.tiles);
    s.invalid = false;
    // Waits until here because the stored calls held these pointers for the redraw.
    for (SDL_Texture* t : s.doomed) DestroyNow(t);
    s.doomed.clear();
    s.commands.clear();
    s.vertices.clear();
}

void InvalidateFrame() {
    St().invalid = true;
}

void ResetFrameDamage() {
    // invalid is true again, so the next recorded frame is drawn whole. The serials are gone too:
    // textures kept across this count as unknown until noted anew.
    St() = State{};
}

void NoteTextureCreated(SDL_Texture* texture) {
    auto& s = St();
    // A known address gets a new number as well, so whatever shows that texture is redrawn.
    if (texture) s.serials[texture] = {s.nextSerial++, GetDevice().renderer};
}

void DestroyTexture(SDL_Texture* texture) {
    if (!texture) return;
    if (St().recording)
        St().doomed.push_back(texture);
    else
        DestroyNow(texture);
}

}  // namespace engine::internal
