/*
 * Ends the visit at the first item: GetItem counts it, cancels the timed leave and calls Leave at
 * once. Leave also serves the timeout, and itemCount tells it whether a note is due.
 */
#include "game/visitors/HomelessMan.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "game/deskday/Item.h"
#include "game/visitors/SpecialNote.h"

namespace game {

CLAIMDESK_COMPONENT(HomelessMan);

void HomelessMan::Describe(engine::Fields<HomelessMan>& f) {
    f.Base<WaitingVisitor>()
        .Field("SpecialNoteObj", &HomelessMan::SpecialNoteObj)
        .Field("itemCount", &HomelessMan::itemCount);
}

void HomelessMan::GetItem(Item* item) {
    if (!item || !waiting_) return;
    const engine::Vec3 p = transform().position();
    item->StartDelete({p.x, p.y, 0});
    ++itemCount;
    // The count has to go up before Leave reads it, and the timed leave is dropped because this
    // call replaces it.
    CancelLeave();
    Leave();
}

void HomelessMan::Leave() {
    if (!waiting_) return;
    if (itemCount > 0 && SpecialNoteObj) {
        engine::GameObject* marker = engine::GameObject::Find("NotePosition");
        if (!marker) engine::Log::Warning("No NotePosition marker: the special note is left at the counter");
        const engine::Vec3 at = marker ? marker->transform().position() : transform().position();
        engine::GameObject* note = SpecialNoteObj->Instantiate(at, 0);
        // The upper bound is exclusive, so Id falls in 0 to 18.
        if (auto* n = note->GetComponent<SpecialNote>()) n->Id = engine::Random::Range(0, kNoteCount);
    }
    WalkOut();
}

}  // namespace game
