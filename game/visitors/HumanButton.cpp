/*
 * Turns a press on a visitor's button into its effect. Press finds the visitor two transforms up
 * and branches on Id: a dialogue press is handed on, while a number press requires a waiting
 * customer, puts a printed note on the desk and then hides the button. CreateNumber and PlaceNote
 * do the storing and the placing for it.
 */
#include "game/visitors/HumanButton.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "game/content/Configurator.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Item.h"
#include "game/deskday/Note.h"
#include "game/deskday/TutorialManager.h"
#include "game/persistence/StatisticManager.h"
#include "game/visitors/Human.h"
#include "game/visitors/SpeakerHuman.h"

namespace game {

CLAIMDESK_COMPONENT(HumanButton);

void HumanButton::Describe(engine::Fields<HumanButton>& f) {
    f.Field("Id", &HumanButton::Id).Field("Note", &HumanButton::Note).Method("Press", &HumanButton::Press);
}

void HumanButton::OnPointerDown(const engine::PointerEventData&) {
    // A time scale of 0 stops pointer presses here; a direct call to Press skips this check.
    if (engine::Time::timeScale == 0) return;
    Press();
}

engine::GameObject* HumanButton::Visitor() const {
    engine::Transform* p = transform().parent();
    engine::Transform* pp = p ? p->parent() : nullptr;
    return pp ? &pp->gameObject() : nullptr;
}

std::string HumanButton::CreateNumber(Human& h) {
    GameManager* gm = GameManager::Instance;
    if (!gm) return {};
    std::string n = gm->NewPhoneNumber();
    // The bounds check keeps an Id outside the list from writing past its end. The number is still
    // returned, so the note shows one even when nothing was stored.
    if (h.Id >= 0 && h.Id < static_cast<int>(gm->HumanPhoneNumbers.size()))
        gm->HumanPhoneNumbers[h.Id] = n;
    else
        engine::Log::Warning("Customer " + std::to_string(h.Id) + " has no phone-number entry");
    return n;
}

engine::GameObject* HumanButton::PlaceNote(const Human& h) {
    notePosition = engine::GameObject::Find("NotePosition");
    if (!Note) return nullptr;
    engine::Vec3 at = notePosition ? notePosition->transform().position() : engine::Vec3{};
    float angle = notePosition ? notePosition->transform().angle() : 0;
    engine::GameObject* go = Note->Instantiate(at, angle);
    // The note carries the wanted item's text id, so it reads the item's name in any language.
    if (const Item* target = h.TargetItem.get()) {
        const auto* from = target->GetComponent<Configurator>();
        // The item's own Configurator id comes first, and ItemId stands in when the item has no
        // Configurator. With no target, or no Configurator on the note, the note keeps its id.
        if (auto* c = go->GetComponent<Configurator>(); c && from)
            c->Id = from->Id;
        else if (c)
            c->Id = target->ItemId;
    }
    return go;
}

void HumanButton::Press() {
    engine::GameObject* visitor = Visitor();
    if (!visitor) return;
    if (Id == 2) {
        if (auto* s = visitor->GetComponent<SpeakerHuman>()) s->DialogueButton();
        return;
    }
    Human* h = visitor->GetComponent<Human>();
    // A customer still walking in or already leaving is not waiting, so a press then creates
    // neither number nor note.
    if (!h || !h->IsWaiting()) return;
    std::string number = kTutorialNumber;
    if (Id == 1) {
        if (StatisticManager::Instance) ++StatisticManager::Instance->PhoneNumberCount;
        number = CreateNumber(*h);
        h->SearchTargetItem();
    }
    // The tutorial's number brings the item it asks for (this button acts the same outside it).
    if (Id == 3 && TutorialManager::Instance) TutorialManager::Instance->ActivateItems2();
    if (engine::GameObject* go = PlaceNote(*h))
        if (auto* n = go->GetComponent<game::Note>()) {
            n->Text = number;
            n->Print();
        }
    if (Id == 3) h->Leave();
    gameObject().SetActive(false);
}

}  // namespace game
