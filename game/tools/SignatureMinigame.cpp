#include "game/tools/SignatureMinigame.h"

#include <algorithm>
#include <cmath>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Pointer.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "game/deskday/Item.h"
#include "game/tools/MinigameManager.h"
#include "game/tools/MinigameTriggers.h"

namespace game {

CLAIMDESK_COMPONENT(SignatureMinigame);
CLAIMDESK_COMPONENT(SignatureMinigamePencil);
CLAIMDESK_COMPONENT(SignatureMinigameMark);
CLAIMDESK_COMPONENT(PencilLine);

void SignatureMinigame::Describe(engine::Fields<SignatureMinigame>& f) {
    using S = SignatureMinigame;
    f.Field("Count", &S::Count)
        .Field("Page", &S::Page)
        .Field("Pencil", &S::Pencil)
        .Field("PencilsParent", &S::PencilsParent)
        .Field("SelectedSignature", &S::SelectedSignature)
        .Field("Signatures", &S::Signatures)
        .Field("SignedSprites", &S::SignedSprites)
        .Field("ItemPicture", &S::ItemPicture)
        .Field("PencilSound", &S::PencilSound)
        .Field("MarkSound", &S::MarkSound)
        .Field("SignedSound", &S::SignedSound)
        .Method("MarkControl", &S::MarkControl)
        .Method("Win", &S::Win);
}

void SignatureMinigame::Start() {
    const MinigameManager* host = MinigameManager::Instance;
    if (const Item* item = host && host->SignatureItem ? host->SignatureItem->GetComponent<Item>() : nullptr)
        if (ItemPicture)
            if (const engine::SpriteRenderer* r = item->Renderer()) ItemPicture->sprite = r->sprite;
    if (Signatures.empty()) return;
    selected_ = engine::Random::Range(0, static_cast<int>(Signatures.size()));
    SelectedSignature = Signatures[selected_];
    if (!SelectedSignature) return;
    SelectedSignature->SetActive(true);
    Count = static_cast<int>(SelectedSignature->transform().children().size());
}

bool SignatureMinigame::Signing() const {
    return !finished_ && MinigameManager::Instance && MinigameManager::Instance->SignatureItem;
}

void SignatureMinigame::Update() {
    if (!engine::Input::GetMouseButtonDown(0) || !Signing() || !Pencil) return;
    // A paused desk, or a press on the interface over the form, draws nothing.
    if (engine::Time::timeScale == 0 || engine::Pointer::IsOverUI()) return;
    engine::Vec2 at = engine::Input::mouseWorldPosition();
    float z = transform().position().z - kStrokeNearer;
    Pencil->Instantiate({at.x, at.y, z}, 0, PencilsParent ? &PencilsParent->transform() : nullptr);
    PlaySound(PencilSound);
}

void SignatureMinigame::MarkPassed() {
    if (!Signing()) return;
    --Count;
    PlaySound(MarkSound);
    MarkControl();
}

void SignatureMinigame::MarkControl() {
    if (Count > 0 || finished_) return;
    if (PencilsParent) PencilsParent->SetActive(false);
    if (SelectedSignature)
        if (auto* r = SelectedSignature->GetComponent<engine::SpriteRenderer>()) {
            if (selected_ >= 0 && selected_ < static_cast<int>(SignedSprites.size()) &&
                SignedSprites[selected_])
                r->sprite = SignedSprites[selected_];
            r->color = {0, 0, 0, 1};
        }
    if (Page)
        if (auto* a = Page->GetComponent<engine::Animator>()) a->Play("Signature Open");
    PlaySound(SignedSound);
    Win();
}

void SignatureMinigame::Win() {
    finished_ = true;
    Minigame::Win();
}

void SignatureMinigame::PlaySound(engine::AudioClip* clip) {
    if (auto* s = GetComponent<engine::AudioSource>()) s->PlayOneShot(clip);
}

// ---- stroke ----

void SignatureMinigamePencil::Describe(engine::Fields<SignatureMinigamePencil>& f) {
    f.Field("moveble", &SignatureMinigamePencil::moveble);
}

void SignatureMinigamePencil::Update() {
    // Not held counts as released: a release during a pause must not leave the stroke following.
    if (engine::Input::GetMouseButtonUp(0) || !engine::Input::GetMouseButton(0)) {
        moveble = false;
    } else if (moveble && engine::Time::timeScale > 0) {
        engine::Vec2 at = engine::Input::mouseWorldPosition();
        transform().SetPosition({at.x, at.y, transform().position().z});
    }
}

// ---- mark ----

void SignatureMinigameMark::Update() {
    const bool down = engine::Input::GetMouseButton(0) && engine::Time::timeScale > 0;
    const engine::Vec2 at = engine::Input::mouseWorldPosition();
    const engine::Vec2 from = held_ ? last_ : at;
    held_ = down;
    last_ = at;
    if (!down || !PathCrosses(from, at)) return;
    auto* puzzle = gameObject().GetComponentInParent<SignatureMinigame>();
    if (!puzzle || puzzle->finished()) return;
    engine::GameObject::Destroy(this);
    puzzle->MarkPassed();
}

bool SignatureMinigameMark::PathCrosses(engine::Vec2 from, engine::Vec2 to) const {
    auto* c = GetComponent<engine::Collider2D>();
    if (!c || !c->enabled()) return false;
    // A round mark is met by the pencil's path when the path comes within its radius; worked out
    // here, it costs the physics world nothing while the pencil is drawing.
    if (auto* circle = dynamic_cast<engine::CircleCollider2D*>(c)) {
        const engine::Vec2 scale = transform().lossyScale();
        const float r = circle->radius * std::max(std::abs(scale.x), std::abs(scale.y));
        const engine::Vec2 centre = transform().position().xy() +
                                    engine::Vec2{circle->offset.x * scale.x, circle->offset.y * scale.y};
        const engine::Vec2 d{to.x - from.x, to.y - from.y};
        const float len2 = d.x * d.x + d.y * d.y;
        float t = len2 > 0 ? ((centre.x - from.x) * d.x + (centre.y - from.y) * d.y) / len2 : 0;
        t = std::clamp(t, 0.0f, 1.0f);
        return std::hypot(from.x + d.x * t - centre.x, from.y + d.y * t - centre.y) <= r;
    }
    constexpr float kStep = 0.05f;
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    const int steps = std::max(1, static_cast<int>(std::ceil(length / kStep)));
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        if (c->OverlapPoint({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t})) return true;
    }
    return false;
}

// ---- pencil trace ----

void PencilLine::Describe(engine::Fields<PencilLine>& f) {
    f.Base<engine::Renderer2D>()
        .Field("sprite", &PencilLine::sprite)
        .Field("color", &PencilLine::color)
        .Field("spacing", &PencilLine::spacing);
}

void PencilLine::Start() {
    Record();
}

void PencilLine::LateUpdate() {
    Record();
}

void PencilLine::Record() {
    const engine::Vec2 at = transform().position().xy();
    if (!points_.empty()) {
        const engine::Vec2 last = points_.back();
        if (std::hypot(at.x - last.x, at.y - last.y) < spacing * 0.5f) return;
    }
    points_.push_back(at);
}

void PencilLine::Draw(const engine::Camera& cam) {
    if (!sprite || points_.empty() || color.a <= 0) return;
    if (!sprite->LoadTexture()) return;
    const float ppu = cam.PixelsPerUnit();
    const engine::Vec2 scale = transform().lossyScale();
    const float w = sprite->worldWidth() * std::abs(scale.x) * ppu,
                h = sprite->worldHeight() * std::abs(scale.y) * ppu;
    auto stamp = [&](engine::Vec2 p) {
        engine::Vec2 c = cam.WorldToScreenPoint({p.x, p.y, 0});
        engine::draw::SpriteImage(*sprite, {c.x - w / 2, c.y - h / 2, w, h}, 0, color);
    };
    stamp(points_.front());
    // Stamps are laid at even spacing along the whole path, carried across its corners.
    float carry = 0;
    for (size_t i = 1; i < points_.size(); ++i) {
        const engine::Vec2 a = points_[i - 1], b = points_[i];
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        float d = spacing - carry;
        for (; d <= len; d += spacing) stamp({a.x + (b.x - a.x) * d / len, a.y + (b.y - a.y) * d / len});
        carry = len - (d - spacing);
    }
}

}  // namespace game
