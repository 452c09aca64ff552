#include "game/tools/PeeledStickers.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Sticker.h"
#include "game/deskday/StickerManager.h"
#include "game/tools/SuitcaseMinigameTrigger.h"

namespace game {

CLAIMDESK_COMPONENT(PeeledStickers);

void PeeledStickers::Start() {
    const auto* t = GetComponent<SuitcaseMinigameTrigger>();
    // Only a closed order from the desk's loading counts; outside the desk every puzzle is closed.
    if (!t || !t->ForceClosed || t->ForceOpened || !GameManager::Instance) return;
    for (const auto& s : t->Stickers)
        if (s) s->gameObject().SetActive(false);
}

}  // namespace game
