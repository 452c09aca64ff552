/*
 * Turns items and papers dropped over the bin into a charge, statistics and a delete effect.
 * Trigger contacts lead to TryThrow, which takes an item only when it was handed over and is the
 * one SelectedItem points to; TrashAnimator writes that reference from its own trigger, so the two
 * must refer to the same bin. A paper needs no selection and costs nothing. An item is removed
 * through its own StartDelete, a paper through the DeleteEffect coroutine at the end.
 */
#include "game/tools/Trash.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "game/deskday/DeskMovement.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/GeneralMovement.h"
#include "game/deskday/Item.h"
#include "game/deskday/PrintManager.h"
#include "game/persistence/StatisticManager.h"
#include "game/visitors/Banknote.h"

namespace game {

CLAIMDESK_COMPONENT(Trash);

void Trash::Describe(engine::Fields<Trash>& f) {
    using T = Trash;
    f.Field("OtherAudioSource", &T::OtherAudioSource)
        .Field("firstSoundPlay", &T::firstSoundPlay)
        .Method("PlaySound", &T::PlaySound);
}

void Trash::Awake() {
    animator = GetComponent<engine::Animator>();
    audioSource = GetComponent<engine::AudioSource>();
}

void Trash::SetLid(int state) {
    if (animator) animator->SetInteger("State", state);
}

void Trash::OnPointerEnter(const engine::PointerEventData&) {
    SetLid(1);
}
void Trash::OnPointerExit(const engine::PointerEventData&) {
    SetLid(0);
}

// The first call only sets the flag and stays silent; later calls play the sound. A scene that
// stores firstSoundPlay as true skips the silent call.
void Trash::PlaySound() {
    if (!firstSoundPlay) {
        firstSoundPlay = true;
        return;
    }
    if (engine::AudioSource* a = OtherAudioSource.get(); a && a->clip && a->isActiveAndEnabled()) a->Play();
}

// A tenth of the value without its fraction, but at least 1: 47 gives 4.7 and costs 4, while 5
// gives 0.5, truncates to 0 and costs 1. An infinite or NaN value costs 1, because converting it
// to int is undefined.
int Trash::Punishment(float itemValue) {
    const float tenth = std::trunc(itemValue / 10);
    return std::max(1, std::isfinite(tenth) ? static_cast<int>(tenth) : 1);
}

void Trash::OnTriggerEnter2D(engine::Collider2D* other) {
    TryThrow(other);
}
// The drop happens over the bin the carried object already overlaps: no new enter comes.
void Trash::OnTriggerStay2D(engine::Collider2D* other) {
    TryThrow(other);
}

void Trash::TryThrow(engine::Collider2D* other) {
    if (!other || dynamic_cast<engine::CircleCollider2D*>(other)) return;
    engine::GameObject& go = other->gameObject();
    if (Item* item = go.GetComponent<Item>()) {
        // Once thrown it is gone (its delete effect marks it): a second contact the same step, or
        // one that can no longer start the effect, is not charged or counted again.
        if (item->Handed && !item->willDelete && !item->getHumanOnce && !go.IsDestroying() &&
            SelectedItem.get() == item)
            ThrowItem(*item);
        // A refused item ends here too, so it is not tried as a paper even if it also carries a
        // GeneralMovement.
        return;
    }
    if (auto* paper = go.GetComponent<GeneralMovement>();
        paper && paper->Trashable && paper->Handed && !paper->willDelete)
        ThrowPaper(*paper);
}

void Trash::ThrowItem(Item& item) {
    if (audioSource && audioSource->clip && audioSource->isActiveAndEnabled()) audioSource->Play();
    const engine::Vec3 p = transform().position();
    GameManager* gm = GameManager::Instance;
    StatisticManager* s = StatisticManager::Instance;
    if (gm && gm->SelectedDifficultyGenerator.TrashPunishment) {
        const int penalty = Punishment(item.ItemValue);
        gm->Money -= static_cast<float>(penalty);  // may go below zero: the money display judges that
        if (s) {
            s->MoneyEarned -= penalty;
            s->TrashItemMoney += penalty;
        }
        if (PrintManager* pm = PrintManager::Instance)
            pm->Print("-$" + std::to_string(penalty), 2, Banknote::TextPosition({p.x, p.y, -7}),
                      PrintManager::kLoss, 2, 20, true);
    }
    if (s) ++s->TrashItem;
    // Until TrashAnimator selects the item again, this alone makes TryThrow refuse it.
    SelectedItem = nullptr;
    item.StartDelete({p.x, p.y, -1});
}

void Trash::ThrowPaper(DeskMovement& paper) {
    if (auto* a = gameObject().GetComponentInParent<engine::AudioSource>();
        a && a->clip && a->isActiveAndEnabled())
        a->Play();
    const engine::Vec3 p = transform().position();
    // Started on the paper, so the routine belongs to the object being removed and not to the bin.
    paper.StartRoutine(DeleteEffect(&paper, {p.x, p.y, -1}));
}

engine::Routine DeleteEffect(engine::Ref<DeskMovement> m, engine::Vec3 target) {
    // Repeats TryThrow's test, so a second routine for the same object ends without touching it.
    if (!m || m->willDelete) co_return;
    engine::GameObject& go = m->gameObject();
    // A fallback for when the loop does not reach its end; normally the object goes after 24 waits
    // of 0.01 s. On slow frames this timer can fire first, which the check in the loop handles.
    engine::GameObject::Destroy(&go, 0.8f);
    m->willDelete = true;
    m->mouseDrag = false;
    m->turnLastPos = false;
    if (engine::Collider2D* c = m->col.get()) c->SetEnabled(false);
    const engine::Vec3 s0 = go.transform().localScale;
    auto* r = go.GetComponent<engine::SpriteRenderer>();
    if (!r) r = go.GetComponentInChildren<engine::SpriteRenderer>(true);
    engine::Ref<engine::SpriteRenderer> rr = r;
    // Moves at most 1.5 units towards the target and keeps the object's own z. The snap at short
    // range also covers a distance of 0, which would otherwise be divided by.
    auto step = [&] {
        engine::Vec3 p = go.transform().position();
        const float dx = target.x - p.x, dy = target.y - p.y, d = std::sqrt(dx * dx + dy * dy);
        if (d <= 1.5f)
            go.transform().SetPosition({target.x, target.y, p.z});
        else
            go.transform().SetPosition({p.x + dx / d * 1.5f, p.y + dy / d * 1.5f, p.z});
    };
    for (int i = 0; i < 24; ++i) {
        // go is a plain reference and must not be used once the object is destroyed; m tells
        // whether it still exists.
        if (!m) co_return;
        step();
        // Ten steps of +1/20 bring the size to 1.5 times the start, then fourteen of -1/20 bring
        // it down to 0.8. Steps are taken from s0, so they stay equal.
        const float grow = i < 10 ? 1.0f : -1.0f;
        engine::Vec3& sc = go.transform().localScale;
        sc = {sc.x + grow * s0.x / 20, sc.y + grow * s0.y / 20, sc.z};
        if (i >= 10)
            if (engine::SpriteRenderer* sr = rr.get())
                sr->color = {sr->color.r - 0.03f, sr->color.g - 0.03f, sr->color.b - 0.03f, sr->color.a};
        co_await engine::Seconds(0.01f);
    }
    if (m) engine::GameObject::Destroy(&go);
}

}  // namespace game
