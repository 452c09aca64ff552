/*
 * Schedules an ability once from Start and checks the tool again when it fires, so switching
 * Ability off during the delay still cancels the effect.
 */
#include "game/tools/ToolAbilityBase.h"

#include "engine/Physics.h"
#include "game/deskday/GameManager.h"
#include "game/tools/Tool.h"

namespace game {

const Tool* ToolAbilityBase::tool() const {
    return GetComponent<Tool>();
}

void ToolAbilityBase::Start() {
    const Tool* t = tool();
    if (t && t->InShop) return;
    // A delay of -1 applies inside Start itself, while 0 still goes through Invoke.
    if (Delay() < 0)
        Ability();
    else
        Invoke(&ToolAbilityBase::Ability, Delay());
}

void ToolAbilityBase::Ability() {
    const Tool* t = tool();
    // Without a Tool beside it the ability does nothing.
    if (t && t->Applies() && GameManager::Instance) Apply(*GameManager::Instance);
}

void ToolAbilityBase::ShowOpenInShop(engine::Collider2D* open, engine::Collider2D* close) const {
    const Tool* t = tool();
    if (!t || !t->InShop) return;
    if (open) open->SetEnabled(true);
    if (close) close->SetEnabled(false);
}

}  // namespace game
