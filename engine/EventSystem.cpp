/*
 * Keeps one selected UI object for the whole program and sends keyboard moves and submits to its
 * Selectable. The engine's beginFrame hook calls ReadKeyboard, which goes through Navigate and
 * Submit, while SetSelected tells the old and new widgets about the change. The selection and
 * modal root are shared globals that are cleared when a scene unloads.
 */
#include "EventSystem.h"

#include <SDL.h>

#include "Engine.h"
#include "Input.h"
#include "Registry.h"
#include "UILayout.h"
#include "internal/UIFocus.h"

namespace engine {

CLAIMDESK_COMPONENT(EventSystem);

namespace ui_detail {
Ref<GameObject> g_selected;
Ref<GameObject> g_modal;
}  // namespace ui_detail

using ui_detail::g_modal;
using ui_detail::g_selected;

void EventSystem::Describe(Fields<EventSystem>& f) {
    f.Field("firstSelected", &EventSystem::firstSelected);
}

void EventSystem::Start() {
    if (!currentSelected() && firstSelected) SetSelected(firstSelected.get());
}

// The new selection is stored before the callbacks run, so OnDeselect and OnSelect already see it
// as current. Selecting the same object again calls nothing.
void EventSystem::SetSelected(GameObject* obj) {
    GameObject* old = g_selected.get();
    if (old == obj) return;
    g_selected = obj;
    if (old)
        for (Selectable* s : old->GetComponents<Selectable>()) s->OnDeselect();
    if (obj)
        for (Selectable* s : obj->GetComponents<Selectable>()) s->OnSelect();
}

// An object already being destroyed counts as no selection, so moves and submits do not reach it.
GameObject* EventSystem::currentSelected() {
    GameObject* o = g_selected.get();
    return o && !o->IsDestroying() ? o : nullptr;
}

Selectable* EventSystem::currentSelectable() {
    GameObject* o = currentSelected();
    return o ? o->GetComponent<Selectable>() : nullptr;
}

void EventSystem::SetModalRoot(GameObject* root) {
    g_modal = root;
}
GameObject* EventSystem::modalRoot() {
    return g_modal.get();
}

// Asks less than Submit does: the widget need only be active in the hierarchy, so focus can still
// leave one that is disabled or not interactable.
void EventSystem::Navigate(MoveDirection dir) {
    Selectable* s = currentSelectable();
    if (!s || !s->gameObject().activeInHierarchy()) return;
    s->OnMove(dir);
}

void EventSystem::Submit() {
    Selectable* s = currentSelectable();
    if (s && s->isActiveAndEnabled() && s->IsInteractable()) s->OnSubmit();
}

void EventSystem::ReadKeyboard() {
    if (!keyboardNavigation || !currentSelected()) return;
    // A widget that takes the keyboard for itself keeps the arrows and Enter.
    if (Selectable* s = currentSelectable(); s && s->capturesKeyboard()) return;
    if (Input::GetKeyDown(SDLK_UP)) Navigate(MoveDirection::Up);
    if (Input::GetKeyDown(SDLK_DOWN)) Navigate(MoveDirection::Down);
    if (Input::GetKeyDown(SDLK_LEFT)) Navigate(MoveDirection::Left);
    if (Input::GetKeyDown(SDLK_RIGHT)) Navigate(MoveDirection::Right);
    // Space is left to the game (menus bind it to their own actions).
    if (Input::GetKeyDown(SDLK_RETURN) || Input::GetKeyDown(SDLK_KP_ENTER)) Submit();
}

namespace {
void InitUI() {
    EngineHooks h;
    h.beginFrame = [] { EventSystem::ReadKeyboard(); };
    h.afterUpdate = [] { LayoutRebuilder::RebuildAll(); };
    // Drops both references without calling OnDeselect, as the old scene's widgets are about to
    // go.
    h.sceneUnloading = [] {
        g_selected = nullptr;
        g_modal = nullptr;
    };
    Engine::AddHooks(std::move(h));
}
const bool kReg = (Engine::RegisterModule({"ui", 40, InitUI, nullptr}), true);
}  // namespace

}  // namespace engine
