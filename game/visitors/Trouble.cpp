/*
 * Decides how a troublemaker's visit ends, and scatters the desk when he goes unsatisfied. The
 * state that decides is think: Arrived clears it, a liked item or the spray fills it, and Leave
 * throws things about only if it is still empty. Each way out runs through Leave, whose WalkOut
 * clears waiting_, so whichever comes first settles the visit.
 */
#include "game/visitors/Trouble.h"

#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Item.h"
#include "game/visitors/VisitorLines.h"

namespace game {

CLAIMDESK_COMPONENT(Trouble);

void Trouble::Describe(engine::Fields<Trouble>& f) {
    using T = Trouble;
    f.Base<WaitingVisitor>()
        .Field("MaxItemForce", &T::MaxItemForce)
        .Field("LikedItems", &T::LikedItems)
        .Field("takenItemId", &T::takenItemId)
        .Field("think", &T::think)
        .Field("ScatterSound", &T::ScatterSound)
        .Method("PepperSpray", &T::PepperSpray);
}

void Trouble::Arrived() {
    think.clear();
    WaitingVisitor::Arrived();
}

// Returns one of the templates, not the desk item itself, or null when no template holds an Item.
// The first desk item that matches by ItemId wins. With no match the frame count picks: at frame
// 100 with three liked items, 100 % 3 gives index 1.
const Item* Trouble::WantedItem() const {
    std::vector<const Item*> liked;
    for (const engine::Prefab* p : LikedItems)
        if (const Item* it = p ? p->Peek<Item>() : nullptr) liked.push_back(it);
    if (liked.empty()) return nullptr;
    if (const GameManager* gm = GameManager::Instance)
        for (const auto& r : gm->ItemsOnTable)
            if (const Item* it = r.get())
                for (const Item* l : liked)
                    if (l->ItemId == it->ItemId) return l;
    return liked[static_cast<size_t>(engine::Time::frameCount) % liked.size()];
}

std::string Trouble::Line() const {
    const std::string line = WaitingVisitor::Line();
    const Item* wanted = WantedItem();
    return wanted ? NameInLine(line, ItemDisplayName(*wanted)) : NameInLine(line, "?");
}

void Trouble::GetItem(Item* item) {
    // One item per visit, and only while he waits at the counter.
    if (!item || !waiting_) return;
    // Must be set before Leave, which uses it to pass over the item just handed to him.
    takenItemId = item->ItemId;
    // A wrong item leaves think empty, so the Leave below scatters the desk.
    for (const engine::Prefab* p : LikedItems)
        if (const Item* liked = p ? p->Peek<Item>() : nullptr; liked && liked->ItemId == takenItemId)
            think = "t";
    const engine::Vec3 p = transform().position();
    item->StartDelete({p.x, p.y, 0});
    CancelLeave();
    Leave();
}

void Trouble::PepperSpray() {
    if (!waiting_) return;
    // Set before Leave, since a non-empty think is what spares the desk.
    think = "p";
    CancelLeave();
    Leave();
}

void Trouble::Leave() {
    if (!waiting_) return;  // a drop and the timed leave in one frame act once
    if (think.empty())
        if (GameManager* gm = GameManager::Instance) {
            if (auto* a = GetComponent<engine::AudioSource>(); a && ScatterSound)
                a->PlayOneShot(ScatterSound);
            for (const auto& r : gm->ItemsOnTable) {
                Item* it = r.get();
                if (!it || it->ItemId == takenItemId || it->willDelete) continue;
                if (engine::Rigidbody2D* body = it->body()) {
                    // Each axis is drawn separately, so with the default 300 a diagonal push can
                    // reach about 424.
                    const float x = engine::Random::Range(-MaxItemForce, MaxItemForce);
                    const float y = engine::Random::Range(-MaxItemForce, MaxItemForce);
                    body->AddForce({x, y});
                }
                it->StartStopRigidbody();
            }
        }
    WalkOut();
}

}  // namespace game
