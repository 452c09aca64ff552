/*
 * Gives a desk item its looks, shadow, hand-over and delete effect on top of DeskMovement. Start
 * creates the shadow and may pick another sprite; Update lets the base class move the item and
 * then places the shadow. The trigger and collision callbacks all lead to TryHandOver, which
 * passes the item to a receiver once and counts it. StartDelete runs the Delete routine, whose
 * willDelete flag bars both a second delete and a later hand-over. The writers near the top fill
 * an item's identity from content records.
 */
#include "game/deskday/Item.h"

#include <algorithm>

#include "engine/Layers.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "game/content/Configurator.h"
#include "game/content/ContentRecords.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/ItemCollecter.h"
#include "game/deskday/TutorialManager.h"
#include "game/persistence/StatisticManager.h"

namespace game {

CLAIMDESK_COMPONENT(Item);

namespace {
// The text applier writes an item record into the desk item it sits beside.
const bool kWriters = [] {
    // The lambda runs once, when this file's globals are initialised, and is there for its effect
    // of installing both writers. Objects without an Item are passed over.
    Writers().Item = [](engine::GameObject& go, const ItemConfig& r, const std::string& name) {
        if (auto* it = go.GetComponent<Item>()) {
            it->ItemId = r.Id;
            it->ItemValue = static_cast<float>(r.Value);
            // A record without a category leaves the item's present one in place.
            if (r.Category) it->ItemCategory = *r.Category;
            it->ItemName = name;
        }
    };
    // This shorter form sets id and value only, so name and category survive it.
    Writers().ItemIdValue = [](engine::GameObject& go, const ItemConfig& r) {
        if (auto* it = go.GetComponent<Item>()) {
            it->ItemId = r.Id;
            it->ItemValue = static_cast<float>(r.Value);
        }
    };
    return true;
}();

bool IsCollectionBag(const engine::GameObject& go) {
    int bag = engine::Layers::NameToLayer("CollectionBag");
    // A negative layer number counts as no match, so without that layer no object is taken for a
    // bag.
    return bag >= 0 && go.layer == bag;
}
}  // namespace

void Item::Describe(engine::Fields<Item>& f) {
    using I = Item;
    f.Base<DeskMovement>()
        .Field("ItemId", &I::ItemId)
        .Field("ItemName", &I::ItemName)
        .Field("ItemCategory", &I::ItemCategory)
        .Field("ItemValue", &I::ItemValue)
        .Field("ShadowObject", &I::ShadowObject)
        .Field("Variations", &I::Variations)
        .Field("VariationGived", &I::VariationGived)
        .Field("TakenVariation", &I::TakenVariation)
        .Field("getHumanOnce", &I::getHumanOnce)
        .Method("ForceVariation", &I::ForceVariation)
        .Method("DestroyOtherColliders", &I::DestroyOtherColliders)
        .Method("SetStatistics", &I::SetStatistics);
}

const char* Item::DragLayer() const {
    return IsCollectionBag(gameObject()) ? nullptr : "SelectedItem";
}
const char* Item::RestLayer() const {
    return IsCollectionBag(gameObject()) ? nullptr : "Default";
}

engine::SpriteRenderer* Item::Renderer() const {
    // The cached renderer comes first, then one on this object, then one among its children. The
    // later steps also let this work before Awake has filled the cache.
    if (engine::SpriteRenderer* r = renderer_.get()) return r;
    if (auto* r = GetComponent<engine::SpriteRenderer>()) return r;
    return gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
}

void Item::Awake() {
    TakeParts();
    renderer_ = Renderer();
}

void Item::Start() {
    CreateShadow();
    // The upper end of Range is left out, as the index draw below relies on. The draw is thus 0 to
    // 10, and six of those eleven values pass, so about 55% of items get a random look. With three
    // variations the index is 0, 1 or 2.
    if (!Variations.empty() && !VariationGived && engine::Random::Range(0, 11) <= 5) {
        TakenVariation = engine::Random::Range(0, static_cast<int>(Variations.size()));
        if (engine::Sprite* s = Variations[TakenVariation])
            if (auto* r = Renderer()) r->sprite = s;
    }
}

void Item::ForceVariation(int index) {
    // An index out of range, such as -1 for no chosen look, or an empty entry keeps the present
    // sprite. TakenVariation is not touched here.
    if (index < 0 || index >= static_cast<int>(Variations.size()) || !Variations[index]) return;
    if (auto* r = Renderer()) r->sprite = Variations[index];
}

// ---- shadow ----

void Item::CreateShadow() {
    // While a shadow exists, a further call does nothing, so an item has one at most.
    if (!ShadowObject || Shadow) return;
    Shadow = ShadowObject->Instantiate(transform().position(), transform().angle());
    shadowRenderer_ = Shadow->GetComponent<engine::SpriteRenderer>();
    // Forgetting the last sprite makes the comparison in PlaceShadow fail for an item with a
    // picture, so a new shadow is placed even if the item has not moved.
    shadowSprite_ = nullptr;
    PlaceShadow();
}

// The shadow is the item's own picture, darkened, a little below and behind it; it falls farther
// while the item is lifted.
void Item::PlaceShadow() {
    engine::GameObject* s = Shadow.get();
    if (!s) return;
    const engine::Vec3 p = transform().position();
    const float angle = transform().angle();
    const engine::Vec2 sc = transform().lossyScale();
    engine::SpriteRenderer* mine = renderer_.get();
    const engine::Sprite* sprite = mine ? mine->sprite : nullptr;
    if (shadowSprite_ == sprite && shadowLifted_ == mouseDrag && shadowFrom_.x == p.x &&
        shadowFrom_.y == p.y && shadowFrom_.z == p.z && shadowAngle_ == angle && shadowScale_.x == sc.x &&
        shadowScale_.y == sc.y)
        return;
    shadowFrom_ = p, shadowAngle_ = angle, shadowScale_ = sc, shadowSprite_ = sprite,
    shadowLifted_ = mouseDrag;
    const engine::Vec2 off = mouseDrag ? kShadowLifted : kShadowRest;
    // The offset is added in world axes and does not turn with the item, so the shadow falls the
    // same way at every angle. An item at (2, 1, 0) has its shadow at (2.06, 0.92, 0.05) at rest
    // and at (2.22, 0.7, 0.05) when lifted.
    s->transform().SetPosition({p.x + off.x, p.y + off.y, p.z + 0.05f});
    s->transform().SetAngle(angle);
    s->transform().localScale = {sc.x, sc.y, 1};
    // Colour is left out of the copy, so the shadow keeps its own tint.
    if (auto* r = shadowRenderer_.get(); r && mine) {
        r->sprite = mine->sprite;
        r->size = mine->size;
        r->flipX = mine->flipX;
        r->flipY = mine->flipY;
    }
}

// The shadow follows once the item has moved and turned this frame.
void Item::Update() {
    DeskMovement::Update();
    PlaceShadow();
}

// The item owns its shadow and must take it along. The selection is cleared only while it names
// this item, so no other item loses it.
void Item::OnDestroy() {
    if (engine::GameObject* s = Shadow.get()) engine::GameObject::Destroy(s);
    if (GameManager::Instance && GameManager::Instance->SelectedItem.get() == this)
        GameManager::Instance->SelectedItem = nullptr;
}

// ---- pointer ----

void Item::OnPointerEnter(const engine::PointerEventData&) {
    if (GameManager::Instance) GameManager::Instance->SelectedItem = this;
}

void Item::OnPointerExit(const engine::PointerEventData&) {
    // If the pointer has already entered an overlapping item, SelectedItem names that one, and
    // this later exit must not clear it.
    if (GameManager::Instance && GameManager::Instance->SelectedItem.get() == this)
        GameManager::Instance->SelectedItem = nullptr;
}

void Item::OnRotationReset() {
    if (StatisticManager::Instance) ++StatisticManager::Instance->RotationReseted;
}

void Item::OnRotated() {
    if (TutorialManager* t = TutorialManager::Running()) t->ItemRotated();
}

void Item::OnReleased() {
    // Let go during a pause puts it down without a drop.
    if (engine::Time::timeScale == 0) return;
    if (TutorialManager* t = TutorialManager::Running()) t->ItemDropped();
}

// ---- hand-over ----

void Item::OnTriggerEnter2D(engine::Collider2D* other) {
    TryHandOver(&other->gameObject());
}
// A drop onto a receiver the item already overlaps gets no new enter: the stay catches it.
void Item::OnTriggerStay2D(engine::Collider2D* other) {
    if (Handed && !getHumanOnce) TryHandOver(&other->gameObject());
}
void Item::OnCollisionEnter2D(const engine::Collision2D& c) {
    if (c.gameObject) TryHandOver(c.gameObject);
}

void Item::TryHandOver(engine::GameObject* other) {
    if (!Handed || getHumanOnce || willDelete || !other) return;
    auto* touched = other->GetComponent<ItemCollecter>();
    if (!touched) return;
    // Set before shapes are removed and the receiver is called, so a contact callback arriving
    // during those steps cannot hand the item over again.
    getHumanOnce = true;
    DestroyOtherColliders();
    ItemCollecter* receiver = touched;
    // The touched object only sets off the hand-over. If the manager has a selected collecter,
    // that one receives the item: touching one receiver while another is selected gives it to the
    // selected one.
    if (GameManager* gm = GameManager::Instance; gm && gm->SelectedCollecter)
        if (auto* sel = gm->SelectedCollecter->GetComponent<ItemCollecter>()) receiver = sel;
    receiver->GetItem(this);
    SetStatistics();
}

void Item::DestroyOtherColliders() {
    for (auto* c : gameObject().GetComponents<engine::CircleCollider2D>()) {
        // Switching the shape off first ends its contacts without depending on when the
        // destruction takes effect.
        c->SetEnabled(false);
        engine::GameObject::Destroy(c);
    }
}

void Item::SetStatistics() {
    StatisticManager* s = StatisticManager::Instance;
    if (!s) return;
    ++s->TotalGivedItem;
    static const char* const kCategories[] = {"Boarding Pass", "Accesories", "Clothing", "Electronic",
                                              "Pharmacy",      "Personal",   "Item"};
    // The category must match an entry letter for letter, including the spelling "Accesories".
    // With no match only the total has gone up.
    for (const char* c : kCategories)
        if (ItemCategory == c) return s->CountCategory(ItemCategory);
}

// ---- delete effect ----

void Item::StartDelete(engine::Vec3 target) {
    // Delete sets willDelete before its first wait, so a second call while the effect runs is
    // dropped here.
    if (!gameObject().activeInHierarchy() || willDelete) return;
    StartRoutine(Delete(target));
}

engine::Routine Item::Delete(engine::Vec3 target) {
    if (engine::GameObject* s = Shadow.get()) engine::GameObject::Destroy(s);
    Shadow = nullptr;
    // This timer bounds the effect. The 24 steps below ask for 24 × 0.01 = 0.24 s of waiting, and
    // if they take far longer the object still goes after 0.8 s.
    engine::GameObject::Destroy(&gameObject(), 0.8f);
    if (GameManager* gm = GameManager::Instance) {
        auto& t = gm->ItemsOnTable;
        // Compared by object, not by id, so another item with the same id keeps its place.
        t.erase(std::remove_if(t.begin(), t.end(),
                               [this](const engine::Ref<Item>& r) { return r.get() == this; }),
                t.end());
    }
    willDelete = true;
    mouseDrag = false;
    turnLastPos = false;
    // Switching the shape off delivers its exits now: the conveyor forgets the item at once.
    if (col) col->SetEnabled(false);
    // The starting scale is kept so that every step has the same size. From scale 1, ten steps of
    // 0.05 grow it to 1.5, and fourteen steps down leave it at 0.8 when it is destroyed.
    const engine::Vec3 s0 = transform().localScale;
    auto* r = Renderer();
    for (int i = 0; i < 10; ++i) {
        MoveToward(target, 1.5f);
        transform().localScale = {transform().localScale.x + s0.x / 20, transform().localScale.y + s0.y / 20,
                                  transform().localScale.z};
        co_await engine::Seconds(0.01f);
    }
    for (int i = 0; i < 14; ++i) {
        MoveToward(target, 1.5f);
        transform().localScale = {transform().localScale.x - s0.x / 20, transform().localScale.y - s0.y / 20,
                                  transform().localScale.z};
        // Fourteen steps of 0.03 take 0.42 off each colour channel, so white ends at 0.58; alpha
        // is unchanged.
        if (r) r->color = {r->color.r - 0.03f, r->color.g - 0.03f, r->color.b - 0.03f, r->color.a};
        co_await engine::Seconds(0.01f);
    }
    engine::GameObject::Destroy(&gameObject());
}

}  // namespace game
