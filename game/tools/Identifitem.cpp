/*
 * Shows the dollar value of an item lying in the trigger area, then waits Cooldown seconds before
 * the next reading. Enter and stay contacts both lead to Read, which clears available and
 * schedules SetAvailable; that call blanks the label and opens the gate again. lastRead_ outlives
 * the cooldown, so an item left in place is read again without repeating the sound.
 */
#include "game/tools/Identifitem.h"

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "game/deskday/Item.h"
#include "game/persistence/NumberFormat.h"

namespace game {

CLAIMDESK_COMPONENT(Identifitem);

void Identifitem::Describe(engine::Fields<Identifitem>& f) {
    f.Field("Cooldown", &Identifitem::Cooldown)
        .Field("available", &Identifitem::available)
        .Method("SetAvailable", &Identifitem::SetAvailable);
}

void Identifitem::OnTriggerEnter2D(engine::Collider2D* other) {
    OnTriggerStay2D(other);
}

void Identifitem::OnTriggerStay2D(engine::Collider2D* other) {
    if (!available || !other) return;
    const Item* item = other->GetComponent<Item>();
    if (!item || item->willDelete) return;
    Read(*item);
}

void Identifitem::OnTriggerExit2D(engine::Collider2D* other) {
    // Only the item last read is forgotten, so when a neighbour leaves, the sound does not play
    // again for the one that stays.
    if (other && lastRead_ && other->GetComponent<Item>() == lastRead_.get()) lastRead_ = nullptr;
}

void Identifitem::Read(const Item& item) {
    available = false;
    Invoke(&Identifitem::SetAvailable, Cooldown);
    Show("$" + FormatN0(item.ItemValue), {1, 0, 0, 1});
    if (lastRead_.get() != &item)
        if (auto* a = GetComponent<engine::AudioSource>(); a && a->clip && a->isActiveAndEnabled()) a->Play();
    lastRead_ = &item;
}

void Identifitem::SetAvailable() {
    available = true;
    Show("", {1, 1, 1, 1});
}

void Identifitem::Show(const std::string& label, engine::Color tint) {
    const auto& kids = transform().children();
    if (!kids.empty())
        if (auto* t = kids.front()->GetComponent<engine::TextRenderer>()) t->text = label;
    if (engine::Transform* p = transform().parent())
        if (auto* r = p->gameObject().GetComponent<engine::SpriteRenderer>()) r->color = tint;
}

}  // namespace game
