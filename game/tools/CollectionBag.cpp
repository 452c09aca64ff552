#include "game/tools/CollectionBag.h"

#include <algorithm>
#include <cmath>

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "game/deskday/CollectionBarrier.h"
#include "game/deskday/DeskSave.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Item.h"
#include "game/deskday/TutorialManager.h"
#include "game/persistence/GameData.h"
#include "game/persistence/StatisticManager.h"
#include "game/presentation/VolumeSetter.h"

namespace game {

CLAIMDESK_COMPONENT(CollectionBag);

CollectionBag* CollectionBag::Instance = nullptr;

namespace {
// Kept items land inside this square around the bag's centre (local units), so they lie neatly
// when the black market lays them out again.
constexpr float kInnerHalf = 0.45f;
constexpr float kKeptDepth = -0.5f;
}  // namespace

void CollectionBag::Describe(engine::Fields<CollectionBag>& f) {
    using B = CollectionBag;
    f.Field("Clicked", &B::Clicked)
        .Field("StealAmount", &B::StealAmount)
        .Field("state", &B::state)
        .Field("mouseOnBag", &B::mouseOnBag)
        .Field("forceClose", &B::forceClose)
        .Field("RefuseSound", &B::RefuseSound)
        .Field("CountText", &B::CountText)
        .Method("OpenOrClose", &B::OpenOrClose)
        .Method("Animate", &B::Animate)
        .Method("OpenLock", &B::OpenLock);
}

void CollectionBag::Awake() {
    Instance = this;
}

void CollectionBag::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void CollectionBag::Start() {
    animator = GetComponent<engine::Animator>();
    audioSource = GetComponent<engine::AudioSource>();
    // The inside is moved beside the bag so it does not grow with the bag's hover effect.
    const auto& kids = transform().children();
    if (!kids.empty()) {
        child = kids.front();
        child->transform().SetParent(transform().parent(), true);
    }
    ShowCount();
    InvokeRepeating(&CollectionBag::Animate, 0, 0.1f);
}

void CollectionBag::OnEnable() {
    forceClose = false;
}

void CollectionBag::Update() {
    engine::Vec3& s = transform().localScale;
    const float dt = engine::Time::deltaTime;
    if (state == 0 && mouseOnBag && s.x < kHoverScale) {
        s.x = std::min(kHoverScale, s.x + dt);
        s.y = std::min(kHoverScale, s.y + dt);
    } else if ((state == 1 || !mouseOnBag) && s.x > 1) {
        s.x = std::max(1.0f, s.x - dt);
        s.y = std::max(1.0f, s.y - dt);
    }
    if (engine::GameObject* in = child.get()) {
        in->transform().SetPosition(transform().position());
        in->transform().localScale = s;
    }
}

void CollectionBag::OnPointerDown(const engine::PointerEventData& e) {
    if (e.button != 0 || engine::Time::timeScale == 0) return;
    Clicked = !Clicked;
}
void CollectionBag::OnPointerEnter(const engine::PointerEventData&) {
    mouseOnBag = true;
}
void CollectionBag::OnPointerExit(const engine::PointerEventData&) {
    mouseOnBag = false;
}

void CollectionBag::Animate() {
    state = forceClose ? 0 : (Clicked ? 1 : 0);
    if (StealAmount > 0) {
        StealAmount = 0;
        forceClose = true;
        state = 0;  // shut from this tick on, whatever was clicked meanwhile
        CancelInvoke(&CollectionBag::OpenLock);
        Invoke(&CollectionBag::OpenLock, kHoldSeconds);
    }
    if (animator) animator->SetInteger("State", state);
}

engine::GameObject* CollectionBag::Inner() const {
    engine::GameObject* in = child.get();
    if (!in) return nullptr;
    const auto& kids = in->transform().children();
    return kids.empty() ? in : kids.front();
}

void CollectionBag::OnTriggerEnter2D(engine::Collider2D* other) {
    TryTake(other);
}
// A drop onto the bag while the item already overlaps it brings no new enter.
void CollectionBag::OnTriggerStay2D(engine::Collider2D* other) {
    TryTake(other);
}

// The same lost item cannot be kept twice: an id already kept, or another item with that id lying
// in the bag's inner area.
bool CollectionBag::HoldsId(const Item& item) const {
    if (std::find(Items.begin(), Items.end(), item.ItemId) != Items.end()) return true;
    const engine::GameObject* in = Inner();
    const auto* barrier = in ? in->GetComponent<CollectionBarrier>() : nullptr;
    if (!barrier) return false;
    return std::any_of(barrier->List.begin(), barrier->List.end(), [&item](const engine::Ref<Item>& r) {
        return r && r.get() != &item && r->ItemId == item.ItemId;
    });
}

void CollectionBag::TryTake(engine::Collider2D* other) {
    if (!other || dynamic_cast<engine::CircleCollider2D*>(other)) return;
    if (state != 1) return;
    Item* item = other->GetComponent<Item>();
    if (!item || !item->Handed || item->willDelete || item->getHumanOnce) return;
    if (HoldsId(*item)) {
        Clicked = false;
        Animate();  // shut now, so the refusal happens once
        if (audioSource && RefuseSound) audioSource->PlayOneShot(RefuseSound);
        item->StartTurnLastPos();
        return;
    }
    Keep(*item);
}

void CollectionBag::Keep(Item& item) {
    engine::GameObject& go = item.gameObject();
    // No receiver, bin or second take sees it again this frame; the behaviour goes at the frame's end.
    item.getHumanOnce = true;
    item.willDelete = true;
    if (StatisticManager* s = StatisticManager::Instance) ++s->StealingItem;
    Items.push_back(item.ItemId);
    ItemTransforms.push_back(&go);
    if (int l = engine::Layers::NameToLayer("CollectionBag"); l >= 0) go.layer = l;

    // A kept item is a picture in the bag: no body, no sound, no shapes. Switching the shapes off first
    // lets the belt and the other areas forget it before the desk lists drop it.
    for (auto* c : go.GetComponents<engine::Collider2D>()) {
        c->SetEnabled(false);
        if (dynamic_cast<engine::CircleCollider2D*>(c)) engine::GameObject::Destroy(c);
    }
    if (auto* b = go.GetComponent<engine::Rigidbody2D>()) {
        b->SetEnabled(false);
        engine::GameObject::Destroy(b);
    }
    if (auto* a = go.GetComponent<engine::AudioSource>()) {
        a->Stop();
        engine::GameObject::Destroy(a);
    }
    if (auto* v = go.GetComponent<VolumeSetter>()) engine::GameObject::Destroy(v);
    if (engine::GameObject* shadow = item.Shadow.get()) engine::GameObject::Destroy(shadow);
    item.Shadow = nullptr;

    engine::GameObject* in = Inner();
    engine::Vec3 rest{0, 0, kKeptDepth};
    if (in) {
        go.transform().SetParent(&in->transform(), true);
        const engine::Vec3 local = go.transform().localPosition;
        rest = {std::clamp(local.x, -kInnerHalf, kInnerHalf), std::clamp(local.y, -kInnerHalf, kInnerHalf),
                kKeptDepth};
        go.transform().localPosition = {local.x, local.y, kKeptDepth};
    }
    go.transform().localScale = item.realScale;

    if (GameManager* gm = GameManager::Instance) {
        auto& t = gm->ItemsOnTable;
        t.erase(std::remove_if(t.begin(), t.end(),
                               [&item](const engine::Ref<Item>& r) { return r.get() == &item; }),
                t.end());
        if (gm->SelectedItem.get() == &item) gm->SelectedItem = nullptr;
    }
    engine::GameObject::Destroy(&item);

    if (audioSource && audioSource->clip) audioSource->Play();
    Clicked = false;
    ++StealAmount;
    Animate();  // shut at once: the hold starts with the take
    ShowCount();
    StartRoutine(SinkIn(&go, rest));
    if (TutorialManager* t = TutorialManager::Running()) t->CloseMarketeer();
}

// The item drops into the bag's mouth, shrinking, and then lies hidden at its place inside.
engine::Routine CollectionBag::SinkIn(engine::Ref<engine::GameObject> kept, engine::Vec3 rest) {
    if (!kept) co_return;
    const engine::Vec3 from = kept->transform().localPosition;
    const engine::Vec3 scale = kept->transform().localScale;
    const engine::Vec3 mouth{0, 0.35f, kKeptDepth};
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i) {
        co_await engine::Seconds(0.016f);
        if (!kept) co_return;
        const float t = static_cast<float>(i) / kSteps;
        const float shrink = 1 - 0.8f * t;
        kept->transform().localPosition = {from.x + (mouth.x - from.x) * t, from.y + (mouth.y - from.y) * t,
                                           kKeptDepth};
        kept->transform().localScale = {scale.x * shrink, scale.y * shrink, scale.z};
    }
    if (!kept) co_return;
    for (auto* r : kept->GetComponentsInChildren<engine::SpriteRenderer>(true)) r->SetEnabled(false);
    kept->transform().localPosition = rest;
    kept->transform().localScale = scale;
}

void CollectionBag::ShowCount() {
    if (engine::TextRenderer* t = CountText.get())
        t->text = Items.empty() ? "" : std::to_string(Items.size());
}

void CollectionBag::SaveItems(GameData& g) const {
    g.CollectedItemIds.clear(), g.CollectedItemPositionsX.clear();
    g.CollectedItemPositionsY.clear(), g.CollectedItemRotationsZ.clear();
    for (size_t i = 0; i < Items.size() && i < ItemTransforms.size(); ++i) {
        const engine::GameObject* go = ItemTransforms[i].get();
        if (!go) continue;
        const engine::Transform& t = go->transform();
        g.CollectedItemIds.push_back(Items[i]);
        g.CollectedItemPositionsX.push_back(t.localPosition.x);
        g.CollectedItemPositionsY.push_back(t.localPosition.y);
        g.CollectedItemRotationsZ.push_back(DeskSave::Degrees0To360(t.localAngle));
    }
}

}  // namespace game
