#pragma once
// The autoplay bot: it looks at the scene (perception readers) and plays only through injected
// pointer events, as a person at the screen would. Driven from the engine's end of frame, so the
// events it queues apply at the start of the next frame.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Input.h"

namespace app {

class Bot {
public:
    static Bot& Get();
    // Starts playing from the scene showing now: a new campaign on this difficulty (0..3).
    void Start(int difficulty);
    void Stop();
    bool Active() const { return active_; }
    int difficulty() const { return difficulty_; }
    // Looks and queues the next frame's events. Called once a frame by the engine hook.
    void Tick();
    // Lines describing what the bot did, for a debugging run (kept only when verbose).
    bool verbose = false;
    // Set while a recording plays back: the recorded clicks must not start a second source of input.
    bool locked = false;

private:
    using Frame = std::vector<engine::InputEvent>;
    void Think();
    void ThinkMenu();
    void ThinkDesk();
    void ThinkMap();
    // Gestures: each appends frames to the plan.
    void Wait(int frames);
    void Click(engine::Vec2 p);
    void DoubleClick(engine::Vec2 p);
    void Drag(engine::Vec2 from, engine::Vec2 to);
    void Note(const std::string& what);
    // Spots on the desk away from the items already lying there.
    bool FreeDeskSpot(engine::Vec2& out) const;
    bool Tried(const void* target, int limit);

    bool active_ = false;
    int difficulty_ = 2;
    std::deque<Frame> plan_;
    engine::Vec2 pointer_{};
    std::map<const void*, int> attempts_;  // per target object, for giving up on what does not work
    int64_t lastScene_ = -1;
    std::string sceneName_;
    bool clockSeen_ = false;  // the day's clock has run in this scene
};

// The credits' "Watch the bot" button: starts the bot on the difficulty last chosen.
class WatchBot : public engine::Behaviour {
public:
    static void Describe(engine::Fields<WatchBot>& f) { f.Method("Watch", &WatchBot::Watch); }
    void Watch();
};

}  // namespace app
