/*
 * Runs small state machines that sample animation clips onto game objects. An animation hook
 * advances the enabled animators: Advance first tries parameter transitions, then plays the
 * elapsed time, writes the pose through binder_, sends the clip events that were crossed, and
 * follows an exit transition if the clip ended. Play and the transitions change state through
 * Enter, which resets the timing and bumps generation_, so a running Advance can tell that an
 * event handler switched the state. A state started by Play only marks its pose as pending, and
 * the next Advance or the later FlushPoses hook writes it.
 */
#include "Animator.h"

#include <algorithm>

#include "Engine.h"
#include "FrameSequence.h"
#include "GameObject.h"
#include "Log.h"
#include "Registry.h"
#include "Time.h"

namespace engine {

namespace {

// Raw pointers in the order of enabling, which is also the update order. OnEnable adds and both
// OnDisable and OnDestroy remove, so an entry must not outlive its animator.
std::vector<Animator*>& Enabled() {
    static std::vector<Animator*> list;
    return list;
}

// An exit-time hop chain longer than this in one frame is a loop of empty states.
constexpr int kMaxHopsPerFrame = 8;

void InitAnimation() {
    EngineHooks h;
    h.animate = [] {
        Animator::UpdateAll();
        SkeletonAnimation::UpdateAll();
    };
    // Catches states started after the animate pass, whose pose would otherwise appear only with
    // the next frame's Advance.
    h.afterUpdate = [] {
        Animator::FlushPoses();
        SkeletonAnimation::FlushPoses();
    };
    Engine::AddHooks(std::move(h));
}

// The value itself is unused; initialising it at program load is what registers the enum names and
// the module.
const bool kRegistered = [] {
    EnumNames::Register<AnimatorUpdateMode>({"Normal", "UnscaledTime"});
    EnumNames::Register<LoopMode>({"Clip", "Loop", "Once"});
    Engine::RegisterModule({"animation", 40, InitAnimation, nullptr});
    return true;
}();

}  // namespace

CLAIMDESK_COMPONENT(Animator);

void AnimatorState::Describe(Fields<AnimatorState>& f) {
    f.Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed)
        .Field("loop", &AnimatorState::loop);
}

void AnimatorTransition::Describe(Fields<AnimatorTransition>& f) {
    f.Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("param", &AnimatorTransition::param)
        .Field("equals", &AnimatorTransition::equals)
        .Field("notEquals", &AnimatorTransition::notEquals)
        .Field("greater", &AnimatorTransition::greater)
        .Field("less", &AnimatorTransition::less)
        .Field("exitTime", &AnimatorTransition::exitTime);
}

// The conditions that are set must all hold, so greater 1 with less 4 accepts 2 and 3. With none
// set the result is true, and INT_MIN cannot be used as a comparison value because it marks a
// condition as unset.
bool AnimatorTransition::ConditionHolds(int v) const {
    if (equals != kUnset && v != equals) return false;
    if (notEquals != kUnset && v == notEquals) return false;
    if (greater != kUnset && !(v > greater)) return false;
    if (less != kUnset && !(v < less)) return false;
    return true;
}

void Animator::Describe(Fields<Animator>& f) {
    f.Field("states", &Animator::states)
        .Field("transitions", &Animator::transitions)
        .Field("defaultState", &Animator::defaultState)
        .Field("speed", &Animator::speed)
        .Field("updateMode", &Animator::updateMode)
        .Method("PlayState", &Animator::PlayStateMethod);
}

// These checks only warn. A transition to an unknown state stays in the list and is passed over at
// run time, when FindState returns null for its target.
void Animator::Awake() {
    // Authoring mistakes show up once, when the object wakes.
    for (size_t i = 0; i < states.size(); ++i)
        for (size_t j = i + 1; j < states.size(); ++j)
            if (states[i].name == states[j].name)
                Log::Warning("Animator on " + gameObject().Path() + ": two states named \"" + states[i].name +
                             "\"");
    for (const auto& t : transitions) {
        if (!FindState(t.to))
            Log::Warning("Animator on " + gameObject().Path() + ": transition to unknown state \"" + t.to +
                         "\"");
        if (t.from != "Any" && !FindState(t.from))
            Log::Warning("Animator on " + gameObject().Path() + ": transition from unknown state \"" +
                         t.from + "\"");
        if (!t.exitTime && t.param.empty())
            Log::Warning("Animator on " + gameObject().Path() + ": transition to \"" + t.to +
                         "\" has neither a parameter nor an exit time");
    }
    if (!defaultState.empty() && !FindState(defaultState))
        Log::Warning("Animator on " + gameObject().Path() + ": unknown default state \"" + defaultState +
                     "\"");
}

void Animator::OnEnable() {
    // Set before Play below, because Play records playedWhileOff_ whenever on_ is false, and that
    // flag would wrongly suppress the default state at the next enabling.
    on_ = true;
    Enabled().push_back(this);
    // Like a fresh start: a re-activated object plays its entry animation again.
    if (!playedWhileOff_ && !states.empty()) Play(defaultState.empty() ? states.front().name : defaultState);
    playedWhileOff_ = false;
}

void Animator::OnDisable() {
    on_ = false;
    std::erase(Enabled(), this);
}

void Animator::OnDestroy() {
    std::erase(Enabled(), this);
}

// The first match wins, so a later state with the same name cannot be reached by name. The pointer
// leads into the states vector: callers subtract states.data() from it to get an index, and it
// goes stale when the vector grows.
const AnimatorState* Animator::FindState(const std::string& name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimatorState* Animator::Current() const {
    // The upper bound matters because states is public and may have shrunk since current_ was set.
    return current_ >= 0 && current_ < static_cast<int>(states.size()) ? &states[current_] : nullptr;
}

// The returned reference is good only until the next AddState, which may move the vector's
// elements.
AnimatorState& Animator::AddState(const std::string& name, AnimationClip* clip, float stateSpeed,
                                  LoopMode loop) {
    states.push_back({name, clip, stateSpeed, loop});
    return states.back();
}

AnimatorTransition& Animator::AddTransition(const std::string& from, const std::string& to,
                                            const std::string& param, int equals) {
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    t.param = param;
    t.equals = equals;
    transitions.push_back(t);
    return transitions.back();
}

// A state without a clip, or with one of practically zero length, does not loop even under
// LoopMode::Loop. It counts as ending at once, so exit transitions can leave it.
bool Animator::Looping() const {
    const AnimatorState* s = Current();
    if (!s || !s->clip || s->clip->length <= kAnimTimeEpsilon) return false;
    if (s->loop == LoopMode::Clip) return s->clip->loop;
    return s->loop == LoopMode::Loop;
}

double Animator::Length() const {
    const AnimatorState* s = Current();
    return s && s->clip ? s->clip->length : 0.0;
}

// The single place where the state changes. Clearing started_ makes the next Advance include
// events lying exactly at the start time, and the new generation_ makes an Advance that is still
// sending events stop.
void Animator::Enter(int index, double elapsed) {
    current_ = index;
    currentName_ = states[index].name;
    elapsed_ = elapsed;
    started_ = false;
    ended_ = false;
    ++generation_;
    binder_.Restart();
}

bool Animator::Play(const std::string& state, float normalizedTime) {
    const AnimatorState* s = FindState(state);
    if (!s) {
        Log::Warning("Animator on " + gameObject().Path() + ": no state \"" + state + "\"");
        return false;
    }
    double len = s->clip ? s->clip->length : 0.0;
    // Only the lower end is clamped. On a 2 second clip, 0.5 starts at 1.0 seconds; a value above
    // 1 starts a looping clip in a later cycle, while a clip that does not loop ends at its next
    // Advance.
    Enter(static_cast<int>(s - states.data()), std::max(0.0f, normalizedTime) * len);
    posePending_ = true;
    // Also before the first OnEnable (another component's Awake), so the default state does not win.
    if (!on_) playedWhileOff_ = true;
    return true;
}

void Animator::SetInteger(const std::string& param, int value) {
    ints_[param] = value;
}

int Animator::GetInteger(const std::string& param) const {
    auto it = ints_.find(param);
    return it == ints_.end() ? 0 : it->second;
}

const std::string& Animator::GetCurrentStateName() const {
    static const std::string none;
    return Current() ? currentName_ : none;
}

std::string Animator::GetCurrentClipName() const {
    const AnimatorState* s = Current();
    if (!s || !s->clip) return {};
    const std::string& n = s->clip->Name();
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept;
    // "npc/walk" becomes "walk".
    return n.substr(n.find_last_of('/') + 1);
}

bool Animator::IsPlaying() const {
    return Current() && (Looping() || !ended_);
}

// Not wrapped for loops: 5 seconds into a 2 second clip gives 2.5.
float Animator::normalizedTime() const {
    double len = Length();
    return len > kAnimTimeEpsilon ? static_cast<float>(elapsed_ / len) : 1.0f;
}

void Animator::ApplyPose() {
    posePending_ = false;
    const AnimatorState* s = Current();
    if (!s || !s->clip) return;
    binder_.Apply(*s->clip, gameObject(), s->clip->LocalTime(elapsed_, Looping()));
}

// Takes at most one transition per call. Skipping those that lead to the current state keeps a
// condition that stays true from restarting its target every frame.
bool Animator::CheckParameterTransitions() {
    for (const auto& t : transitions) {
        if (t.exitTime || t.param.empty() || t.to == currentName_) continue;
        if (t.from != "Any" && t.from != currentName_) continue;
        if (!t.ConditionHolds(GetInteger(t.param))) continue;
        if (const AnimatorState* s = FindState(t.to)) {
            Enter(static_cast<int>(s - states.data()), 0);
            return true;
        }
    }
    return false;
}

// Unlike the parameter check, this one lets a state lead back to itself, which replays it. An exit
// transition with a parameter must also meet its conditions.
const AnimatorTransition* Animator::ExitTransition() const {
    for (const auto& t : transitions) {
        if (!t.exitTime || (t.from != "Any" && t.from != currentName_)) continue;
        if (!t.param.empty() && !t.ConditionHolds(GetInteger(t.param))) continue;
        if (FindState(t.to)) return &t;
    }
    return nullptr;
}

// Plays dt seconds, passing through several states if clips end on the way. Negative dt and speeds
// count as 0, so time does not run backwards.
void Animator::Advance(float dt) {
    if (!Current()) {
        if (states.empty()) return;
        Play(defaultState.empty() ? states.front().name : defaultState);
        if (!Current()) return;
    }
    CheckParameterTransitions();
    const float rate = std::max(0.0f, speed);
    double real = std::max(0.0f, dt);  // seconds of this animator's clock still to play
    // Tells after each event whether this animator still exists, since a handler may destroy its
    // object.
    Ref<Animator> self(this);
    std::vector<AnimationClip::DueEvent> due;
    for (int hop = 0; hop < kMaxHopsPerFrame; ++hop) {
        const AnimatorState& st = *Current();
        const uint64_t gen = generation_;
        const double stateRate = static_cast<double>(rate) * std::max(0.0f, st.speed);
        const bool loop = Looping();
        const double len = Length();
        // Parameter transitions were already tried above, so a finished state can still be left
        // that way. Exit transitions are considered only at the moment the clip ends, not again on
        // later frames.
        if (ended_) return;  // a finished clip holds its last pose and stops writing it
        double from = elapsed_, to = elapsed_ + real * stateRate;
        bool ending = !loop && to + kAnimTimeEpsilon >= len;
        double leftoverReal = 0;
        if (ending) {
            to = std::max(from, len);
            // Time beyond the end goes to the next state in clock seconds, not clip seconds. With
            // 0.5 s to play at rate 2 from 0.8 in a 1 s clip, the end takes 0.2 / 2 = 0.1 s and
            // 0.4 s are left over.
            leftoverReal = stateRate > 0 ? std::max(0.0, real - (to - from) / stateRate) : 0;
        }
        elapsed_ = to;
        // The pose comes before the events, so handlers see the object where the clip has put it.
        ApplyPose();
        if (st.clip) {
            due.clear();
            st.clip->EventsBetween(from, to, !started_, loop, due);
        }
        started_ = true;
        // Copied out because a handler may change the states vector that st refers into.
        const AnimationClip* clip = st.clip;
        for (const auto& d : due) {
            SendAnimationEvent(gameObject(), *d.event, *clip);
            // An event may destroy, disable or replay this animator: its choice wins.
            if (!self || IsDestroying() || !isActiveAndEnabled() || generation_ != gen) return;
        }
        if (!ending) return;
        ended_ = true;
        const AnimatorTransition* t = ExitTransition();
        if (!t) return;
        // Moving on from the end starts the next state at 0; the loop then plays the leftover time
        // in it, even if that is zero, so its first pose and start events come in the same frame.
        Enter(static_cast<int>(FindState(t->to) - states.data()), 0);
        real = leftoverReal;
    }
}

void Animator::FlushPoses() {
    for (Animator* a : Enabled())
        if (a->posePending_ && !a->IsDestroying()) a->ApplyPose();
}

void Animator::UpdateAll() {
    // A kept buffer, so a frame allocates nothing (a nested call just gets a fresh one).
    static std::vector<Ref<Animator>> spare;
    std::vector<Ref<Animator>> list = std::move(spare);
    // A snapshot of weak references, because event handlers can enable, disable or destroy
    // animators while the list is being walked. One enabled during the pass is first advanced in
    // the next frame.
    list.assign(Enabled().begin(), Enabled().end());
    for (auto& ref : list) {
        Animator* a = ref.get();
        if (!a || a->IsDestroying() || !a->isActiveAndEnabled()) continue;
        float dt = a->updateMode == AnimatorUpdateMode::UnscaledTime
                       ? std::min(Time::unscaledDeltaTime, Time::maximumDeltaTime)
                       : Time::deltaTime;
        a->Advance(dt);
    }
    list.clear();
    spare = std::move(list);
}

}  // namespace engine
