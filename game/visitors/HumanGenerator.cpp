/*
 * Registers the appearance lists and the customer template under fixed names, so the authored
 * scene data can fill them; renaming a key here means changing that data too.
 */
#include "game/visitors/HumanGenerator.h"

#include "engine/Audio.h"
#include "engine/Sprite.h"

namespace game {

void HumanGenerator::Describe(engine::Fields<HumanGenerator>& f) {
    using H = HumanGenerator;
    f.Field("Messages", &H::Messages)
        .Field("SecurityMessages", &H::SecurityMessages)
        .Field("BlackMarketMessages", &H::BlackMarketMessages)
        .Field("Sprites", &H::Sprites)
        .Field("MaleSounds", &H::MaleSounds)
        .Field("FemaleSound", &H::FemaleSound)
        .Field("HumanPrefab", &H::HumanPrefab);
}

}  // namespace game
