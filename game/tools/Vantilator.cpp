/*
 * Lowers the manager's SatisfactionMultiplier once by the tool's own value, when the base calls
 * Apply after its default delay.
 */
#include "game/tools/Vantilator.h"

#include "engine/Registry.h"
#include "game/deskday/GameManager.h"

namespace game {

CLAIMDESK_COMPONENT(Vantilator);

void Vantilator::Describe(engine::Fields<Vantilator>& f) {
    f.Field("SatisfactionMultiplier", &Vantilator::SatisfactionMultiplier);
}
void Vantilator::Apply(GameManager& gm) {
    gm.SatisfactionMultiplier -= SatisfactionMultiplier;
}

}  // namespace game
