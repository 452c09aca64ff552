#pragma once
// The sticker catalogue; on a desk sticker picture it also shows one sticker.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Sprite.h"

namespace game {

class Sticker : public engine::Behaviour {
  public:
    int Id = 0;
    std::vector<engine::Sprite*> Sprites;
    std::vector<engine::Sprite*> ShadowSprites;  // silhouettes of stickers not found yet
    std::vector<int> Rarities;                   // 100 special grade, 10 or less rare, else common
    static void Describe(engine::Fields<Sticker>& f);
    void Start() override { SetSticker(Id); }
    void SetSticker(int id);
};

}  // namespace game
