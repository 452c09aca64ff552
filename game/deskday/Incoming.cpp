/*
 * Tracks which items lie on the belt, runs its animation and sounds, and clears it. An item
 * entering the area joins Items, its id joins the GameManager's ItemsOnIncoming, and it leaves
 * ItemsOnTable; TakeOff goes the other way. The two belt lists are changed together because
 * CleanUp removes from both by index. DestroyItems starts each item's delete effect, which
 * normally returns here through the exit callback. CleanUp runs from Start on and drops references
 * to destroyed items.
 */
#include "game/deskday/Incoming.h"

#include <algorithm>

#include "engine/AudioSource.h"
#include "engine/FrameSequence.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Item.h"
#include "game/persistence/StatisticManager.h"

namespace game {

Incoming* Incoming::Instance = nullptr;
CLAIMDESK_COMPONENT(Incoming);

void Incoming::Describe(engine::Fields<Incoming>& f) {
    f.Field("EdgeMark", &Incoming::EdgeMark)
        .Method("Action", &Incoming::Action)
        .Method("Idle", &Incoming::Idle)
        .Method("Shake", &Incoming::Shake)
        .Method("DestroyItems", &Incoming::DestroyItems);
}

void Incoming::Awake() {
    Instance = this;
    Items.reserve(8);
}

void Incoming::OnDestroy() {
    // The pointer is cleared only by the belt it names, so an old belt destroyed after a new one's
    // Awake does not wipe out the new one.
    if (Instance == this) Instance = nullptr;
}

void Incoming::Update() {
    engine::SpriteRenderer* edge = EdgeMark.get();
    if (!edge) return;
    bool warn = false;
    for (const auto& r : Items)
        if (const Item* it = r.get(); it && it->mouseDrag) warn = true;
    edge->color = warn ? engine::Color{1, 0.45f, 0.4f, 1} : engine::Color{1, 1, 1, 1};
}

void Incoming::Start() {
    skeletonAnimation = GetComponent<engine::SkeletonAnimation>();
    StartRoutine(CleanUp());
}

namespace {
Item* ItemOf(engine::Collider2D* c) {
    // Circular shapes are ignored, so an item's round shape touching the area neither adds nor
    // removes it. For other shapes the Item is sought on the shape's own object first, then on the
    // body it is attached to.
    if (!c || dynamic_cast<engine::CircleCollider2D*>(c)) return nullptr;
    if (auto* it = c->GetComponent<Item>()) return it;
    if (auto* b = c->attachedRigidbody()) return b->GetComponent<Item>();
    return nullptr;
}
bool HasId(const std::vector<engine::Ref<Item>>& list, int id) {
    for (const auto& r : list)
        if (Item* it = r.get(); it && it->ItemId == id) return true;
    return false;
}
}  // namespace

void Incoming::OnTriggerEnter2D(engine::Collider2D* other) {
    Item* item = ItemOf(other);
    GameManager* gm = GameManager::Instance;
    if (!item || !gm) return;
    auto& ids = gm->ItemsOnIncoming;
    // The id decides whether an item is listed already, so one with several shapes in the area
    // still gets a single entry in each list.
    if (std::find(ids.begin(), ids.end(), item->ItemId) == ids.end()) {
        Items.push_back(item);
        ids.push_back(item->ItemId);
    }
    auto& table = gm->ItemsOnTable;
    // Removal goes by id and passes over dead references, whose id can no longer be read; CleanUp
    // takes those out.
    table.erase(
        std::remove_if(table.begin(), table.end(),
                       [id = item->ItemId](const engine::Ref<Item>& r) { return r && r->ItemId == id; }),
        table.end());
}

void Incoming::OnTriggerExit2D(engine::Collider2D* other) {
    TakeOff(ItemOf(other));
}

void Incoming::TakeOff(Item* item) {
    GameManager* gm = GameManager::Instance;
    if (!item || !gm) return;
    auto& ids = gm->ItemsOnIncoming;
    // If the id is not on the belt, both belt lists stay as they are. The table is still checked
    // below, and a repeated call adds no second entry there.
    if (auto at = std::find(ids.begin(), ids.end(), item->ItemId); at != ids.end()) {
        auto mine = std::find_if(Items.begin(), Items.end(),
                                 [item](const engine::Ref<Item>& r) { return r.get() == item; });
        if (mine != Items.end()) Items.erase(mine);
        ids.erase(at);
    }
    if (!HasId(gm->ItemsOnTable, item->ItemId)) gm->ItemsOnTable.push_back(item);
}

void Incoming::Action() {
    if (auto* anim = skeletonAnimation.get()) {
        // The motor sound sits on the first child that carries a sound (drop points have none).
        for (engine::GameObject* child : transform().children())
            if (auto* s = child->GetComponent<engine::AudioSource>()) {
                s->pitch = 1.8f;
                if (s->clip) s->Play();
                break;
            }
        anim->timeScale = 1;
        anim->SetAnimation(0, "action", true);
    }
    // Cancelling the pending stop restarts the full second: a call at 0 s and another at 0.6 s
    // stop the belt at 1.6 s, not at 1 s.
    CancelInvoke(&Incoming::Idle);
    Invoke(&Incoming::Idle, 1);
}

void Incoming::Idle() {
    // A time scale of 0 freezes the animation on its present frame; Action sets it back to 1.
    if (auto* anim = skeletonAnimation.get()) anim->timeScale = 0;
}

void Incoming::Shake() {
    if (auto* s = GetComponent<engine::AudioSource>(); s && s->clip) s->Play();
}

void Incoming::DestroyItems() {
    // Each round must either shorten Items or break, or the loop would not end. StartDelete
    // usually shortens it through the exit callback, and the erase below covers the case where the
    // item is still in front.
    while (!Items.empty()) {
        if (StatisticManager::Instance) ++StatisticManager::Instance->DeletedItem;
        Item* first = Items.front().get();
        // A destroyed or inactive item cannot start its effect: stop here, the clean-up routine
        // removes what is left.
        if (!first || first->willDelete || !first->gameObject().activeInHierarchy()) break;
        first->StartDelete(first->transform().position());
        // Switching its shape off took it off the belt; one that never lay in the area (still on
        // its truck) is taken off here.
        if (!Items.empty() && Items.front().get() == first) {
            Items.erase(Items.begin());
            if (GameManager* gm = GameManager::Instance; gm && !gm->ItemsOnIncoming.empty())
                gm->ItemsOnIncoming.erase(gm->ItemsOnIncoming.begin());
        }
    }
}

// Removes destroyed items from both inventories, a little at a time, for as long as the belt lives.
engine::Routine Incoming::CleanUp() {
    for (;;) {
        co_await engine::Seconds(0.05f);
        GameManager* gm = GameManager::Instance;
        if (!gm) continue;
        auto& table = gm->ItemsOnTable;
        table.erase(std::remove_if(table.begin(), table.end(), [](const engine::Ref<Item>& r) { return !r; }),
                    table.end());
        for (size_t k = 0; k < Items.size(); ++k) {
            // After a removal the next entry slides into k and is passed over until a later pass.
            // With dead entries at 1 and 2, this pass removes the first, and the second, now at 1,
            // goes in a following one.
            if (Items[k]) continue;
            Items.erase(Items.begin() + static_cast<long>(k));
            auto& ids = gm->ItemsOnIncoming;
            if (k < ids.size()) ids.erase(ids.begin() + static_cast<long>(k));
            co_await engine::NextFrame();
            // The manager may have gone during the wait, and gm would then point at nothing. This
            // break leaves only the inner loop; the outer one fetches the manager afresh.
            if (!GameManager::Instance) break;
        }
    }
}

}  // namespace game
