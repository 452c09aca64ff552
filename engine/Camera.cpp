/*
 * Keeps the list of enabled cameras and converts between screen pixels and world units. The
 * conversions start from PixelRect, whose height together with orthographicSize sets the scale.
 */
#include "Camera.h"

#include <algorithm>

#include "Registry.h"
#include "Render.h"

namespace engine {

CLAIMDESK_COMPONENT(Camera);

namespace {
std::vector<Camera*> g_cameras;
}  // namespace

void Camera::Describe(Fields<Camera>& f) {
    f.Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("rect", &Camera::rect)
        .Field("depth", &Camera::depth);
}

void Camera::OnEnable() {
    g_cameras.push_back(this);
}
void Camera::OnDisable() {
    g_cameras.erase(std::remove(g_cameras.begin(), g_cameras.end(), this), g_cameras.end());
}

const std::vector<Camera*>& Camera::All() {
    return g_cameras;
}

Camera* Camera::main() {
    Camera* best = nullptr;
    // The comparison is strict, so of two cameras with equal depth the one enabled first wins.
    for (Camera* c : g_cameras)
        if (!best || c->depth < best->depth) best = c;
    return best;
}

Rect Camera::PixelRect() const {
    float w = static_cast<float>(RenderSystem::Width()), h = static_cast<float>(RenderSystem::Height());
    // Flips y from bottom-up to top-down: with rect.y 0 and rect.h 0.25 on a 1000 pixel high
    // screen, the top edge is at 750.
    return {rect.x * w, (1 - rect.y - rect.h) * h, rect.w * w, rect.h * h};
}

float Camera::PixelsPerUnit() const {
    return PixelRect().h / (2 * orthographicSize);
}
float Camera::aspect() const {
    Rect r = PixelRect();
    return r.h > 0 ? r.w / r.h : 1;
}

Vec3 Camera::ScreenToWorldPoint(Vec2 px) const {
    Rect r = PixelRect();
    float ppu = PixelsPerUnit();
    Vec3 c = transform().position();
    // Pixel y grows downwards and world y upwards, hence the minus sign on y.
    return {c.x + (px.x - (r.x + r.w / 2)) / ppu, c.y - (px.y - (r.y + r.h / 2)) / ppu, c.z};
}

Vec2 Camera::WorldToScreenPoint(Vec3 w) const {
    Rect r = PixelRect();
    float ppu = PixelsPerUnit();
    Vec3 c = transform().position();
    return {r.x + r.w / 2 + (w.x - c.x) * ppu, r.y + r.h / 2 - (w.y - c.y) * ppu};
}

}  // namespace engine
