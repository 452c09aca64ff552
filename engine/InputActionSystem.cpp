#include "internal/InputActionSystem.h"

#include <algorithm>
#include <utility>

#include "Engine.h"
#include "Input.h"
#include "InputAction.h"
#include "internal/InputControl.h"

namespace engine {

using namespace input_detail;

void ActionSystem::Update() {
    ++frame;
    auto& reg = Enabled();
    if (reg.empty()) return;
    // Callbacks may enable, disable or destroy actions: work on a snapshot, and skip the ones freed
    // meanwhile (their destructor notes them while the round runs).
    static std::vector<InputAction*> items;
    items.assign(reg.begin(), reg.end());
    gone.clear();
    updating = true;
    struct Done {
        ~Done() {
            updating = false;
            gone.clear();
        }
    } done;
    auto live = [](InputAction* a) {
        return (gone.empty() || std::find(gone.begin(), gone.end(), a) == gone.end()) && a->enabled_;
    };
    InputState st = Input::FrameStartState();
    // First the state as the frame found it. Only some actions can have moved since the last frame:
    // those reading wheel or pointer deltas (back to rest now), those just enabled, and all of them
    // after a reset of the input or a change of binding mask or devices.
    bool all = dirty || Input::ResetCount() != resets;
    dirty = false;
    resets = Input::ResetCount();
    constexpr uint32_t kDeltas = Bit(Src::Delta) | Bit(Src::Scroll);
    for (InputAction* a : items) {
        if (!live(a)) continue;
        bool fresh = std::exchange(a->fresh_, false);
        if (all || fresh || (a->sources_ & kDeltas)) a->Evaluate(st, frame);
    }
    // Then event by event, each action only for events that can move one of its controls.
    const auto& events = Input::EventsThisFrame();
    for (size_t i = 0; i < events.size(); ++i) {
        const InputEvent e = events[i];
        uint32_t sources = EventSources(e);
        if (!sources) continue;
        st.Apply(e);
        for (InputAction* a : items)
            if (live(a) && a->Reads(e, sources)) a->Evaluate(st, frame);
    }
}

namespace {
const bool kActionModule = (Engine::RegisterModule({"inputactions", 6,
                                                    [] {
                                                        EngineHooks h;
                                                        h.beginFrame = ActionSystem::Update;
                                                        Engine::AddHooks(h);
                                                    },
                                                    nullptr}),
                            true);
}  // namespace

}  // namespace engine
