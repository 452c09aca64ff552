/*
 * Shows the sticker picture for an id on whichever renderer the object has, a world sprite or a UI
 * image.
 */
#include "game/deskday/Sticker.h"

#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/UI.h"

namespace game {

CLAIMDESK_COMPONENT(Sticker);

void Sticker::Describe(engine::Fields<Sticker>& f) {
    f.Field("Id", &Sticker::Id)
        .Field("Sprites", &Sticker::Sprites)
        .Field("ShadowSprites", &Sticker::ShadowSprites)
        .Field("Rarities", &Sticker::Rarities)
        .Method("SetSticker", &Sticker::SetSticker);
}

void Sticker::SetSticker(int id) {
    Id = id;
    // The id is kept even when it has no picture; the sprite shown before then stays.
    if (id < 0 || id >= static_cast<int>(Sprites.size())) return;
    if (auto* r = GetComponent<engine::SpriteRenderer>()) r->sprite = Sprites[id];
    if (auto* i = GetComponent<engine::Image>()) i->sprite = Sprites[id];
}

}  // namespace game
