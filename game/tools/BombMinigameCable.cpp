/*
 * Cuts a cable on a left press and passes its colour to the puzzle above it, which judges the cut.
 */
#include "game/tools/BombMinigameCable.h"

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Sprite.h"
#include "game/tools/BombMinigame.h"

namespace game {

CLAIMDESK_COMPONENT(BombMinigameCable);

void BombMinigameCable::Describe(engine::Fields<BombMinigameCable>& f) {
    using C = BombMinigameCable;
    f.Field("SpriteId", &C::SpriteId)
        .Field("Sprites", &C::Sprites)
        .Field("CableColor", &C::CableColor)
        .Method("Cut", &C::Cut);
}

void BombMinigameCable::OnPointerDown(const engine::PointerEventData& e) {
    if (e.button == 0) Cut();
}

void BombMinigameCable::Cut() {
    if (cut_) return;  // a cable is cut once
    // Set before anything else, so a further call to Cut cannot report the colour twice.
    cut_ = true;
    if (auto* src = GetComponent<engine::AudioSource>()) src->Play();
    if (auto* col = GetComponent<engine::Collider2D>()) engine::GameObject::Destroy(col);
    // Without a valid picture at SpriteId the old one stays, but the cut still counts.
    if (auto* sr = GetComponent<engine::SpriteRenderer>();
        sr && SpriteId >= 0 && SpriteId < static_cast<int>(Sprites.size()) && Sprites[SpriteId])
        sr->sprite = Sprites[SpriteId];
    // Only the colour is reported, so two cables of the same colour are interchangeable.
    if (auto* bomb = gameObject().GetComponentInParent<BombMinigame>()) bomb->CableControl(CableColor);
}

}  // namespace game
