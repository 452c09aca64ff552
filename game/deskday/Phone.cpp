/*
 * Places calls to customers in two ways, both ending in GameManager::CallHuman. Keys find the
 * phone through SmartPhone::Instance and send it their text, which Write gathers in shown until
 * the number is complete. The call machine instead takes the number from a Note lying in its
 * trigger, then locks itself for Cooldown seconds and draws the note in. The phone's hover flags
 * are set by pointer events and turned into an animator state by a repeating UpdateState.
 */
#include "game/deskday/Phone.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/GeneralMovement.h"
#include "game/deskday/Note.h"

namespace game {

SmartPhone* SmartPhone::Instance = nullptr;
CLAIMDESK_COMPONENT(SmartPhone);
CLAIMDESK_COMPONENT(SmartPhoneButton);
CLAIMDESK_COMPONENT(CallMachine);

void SmartPhone::Describe(engine::Fields<SmartPhone>& f) {
    f.Field("Tutorial", &SmartPhone::Tutorial)
        .Field("Text", &SmartPhone::Text)
        .Field("animator", &SmartPhone::animator)
        .Method("Write", &SmartPhone::Write)
        .Method("Call", &SmartPhone::Call)
        .Method("DeleteText", &SmartPhone::DeleteText);
}

void SmartPhone::Awake() {
    Instance = this;
}
void SmartPhone::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SmartPhone::Start() {
    if (!animator) animator = GetComponent<engine::Animator>();
    InvokeRepeating(&SmartPhone::UpdateState, 0, 0.1f);
    Show();
}

void SmartPhone::UpdateState() {
    // Phone and keys report the pointer separately, so moving from one to the other keeps the
    // state at 1 as long as either flag is set.
    state = MouseOnPhone || MouseOnButton ? 1 : 0;
    if (animator) animator->SetInteger("State", state);
}

void SmartPhone::Show() {
    if (Text) Text->text = shown;
}

void SmartPhone::Write(const std::string& key) {
    if (key == "call") return Call();
    if (key == "cancel") return DeleteText();
    const size_t n = shown.size();
    if (n > 5) return;  // a full number, or "Calling"
    if (n == 2) shown += "-";
    shown += key;
    Show();
    // n is the length before this key. Typing 5, 5, 0, 1, 7 gives "5", "55", "55-0", "55-01" and
    // "55-017"; at the last key n is 5, so the number is dialled.
    if (n == 5) Call();
}

void SmartPhone::Call() {
    // The tutorial's own step control listens for "55-017" once the tutorial exists.
    if (GameManager::Instance) GameManager::Instance->CallHuman(shown);
    shown = kCalling;
    Show();
    // A clear still pending from an earlier call would wipe this one's display before its full
    // second is over.
    CancelInvoke(&SmartPhone::DeleteText);
    Invoke(&SmartPhone::DeleteText, 1);
}

void SmartPhone::DeleteText() {
    shown.clear();
    Show();
}

void SmartPhoneButton::Describe(engine::Fields<SmartPhoneButton>& f) {
    f.Field("text", &SmartPhoneButton::text).Field("Sound", &SmartPhoneButton::Sound);
}

void SmartPhoneButton::OnPointerEnter(const engine::PointerEventData&) {
    if (SmartPhone::Instance) SmartPhone::Instance->MouseOnButton = true;
}
void SmartPhoneButton::OnPointerExit(const engine::PointerEventData&) {
    if (SmartPhone::Instance) SmartPhone::Instance->MouseOnButton = false;
}

void SmartPhoneButton::OnPointerDown(const engine::PointerEventData&) {
    // Keys are dead while time is stopped, as it is when the journal is open.
    if (engine::Time::timeScale == 0) return;
    if (auto* a = GetComponent<engine::AudioSource>()) a->PlayOneShot(Sound ? Sound : a->clip);
    if (SmartPhone::Instance) SmartPhone::Instance->Write(text);
}

void CallMachine::Describe(engine::Fields<CallMachine>& f) {
    f.Field("Cooldown", &CallMachine::Cooldown).Method("SetAvailable", &CallMachine::SetAvailable);
}

void CallMachine::OnTriggerStay2D(engine::Collider2D* other) {
    if (!other || !available) return;
    engine::GameObject& go = other->gameObject();
    Note* note = go.GetComponent<Note>();
    // The trigger reports a resting note again and again; willDelete keeps one already taken from
    // being dialled twice.
    DeskMovement* move = go.GetComponent<DeskMovement>();
    // The money bundle carries a note look too; it is never dialled.
    if (!note || !move || move->willDelete || go.name == "Money") return;
    if (GameManager::Instance) GameManager::Instance->CallHuman(note->Text);
    available = false;
    Invoke(&CallMachine::SetAvailable, Cooldown);
    Tint(true);
    // Set before the routine starts, since the note still lies in the trigger while it shrinks.
    move->willDelete = true;
    StartRoutine(DrawIn(&go));
}

void CallMachine::SetAvailable() {
    available = true;
    Tint(false);
}

void CallMachine::Tint(bool busy) {
    engine::Transform* p = transform().parent();
    engine::SpriteRenderer* r = p ? p->gameObject().GetComponent<engine::SpriteRenderer>() : nullptr;
    // The machine's look sits on its parent: red while busy, white, which leaves the sprite's own
    // colours, when free.
    if (r) r->color = busy ? engine::Color{1, 0, 0, 1} : engine::Color{1, 1, 1, 1};
}

// The note is pulled into the slot, shrinking, and is gone.
engine::Routine CallMachine::DrawIn(engine::Ref<engine::GameObject> note) {
    const engine::Vec3 to = transform().position();
    // The note can be destroyed elsewhere between frames, so the reference is tested before each
    // step and once more at the end.
    for (float t = 0; t < 0.4f && note; t += engine::Time::deltaTime) {
        engine::Transform& n = note->transform();
        engine::Vec3 at = n.position();
        // A frame of 0.02 s gives k = 0.2: the note covers a fifth of the remaining way and
        // shrinks to 0.9 of its size. The cap stops a frame longer than 0.1 s from overshooting
        // the slot.
        const float k = std::min(1.0f, engine::Time::deltaTime * 10);
        n.SetPosition({at.x + (to.x - at.x) * k, at.y + (to.y - at.y) * k, at.z});
        n.localScale = n.localScale * (1 - k * 0.5f);
        co_await engine::NextFrame();
    }
    if (note) engine::GameObject::Destroy(note.get());
}

}  // namespace game
