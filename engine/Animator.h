#pragma once
// Animator: a small state machine of clips on one object, advanced after Update every frame.
// Scene data:
//   {"type": "Animator", "defaultState": "Idle", "speed": 1, "updateMode": "UnscaledTime",
//    "states": [{"name": "Idle", "clip": "bob"},
//               {"name": "Hit", "clip": "shake", "speed": 2, "loop": "Once"}],
//    "transitions": [{"from": "Idle", "to": "Walk", "param": "State", "equals": 1},
//                    {"from": "Any", "to": "Idle", "param": "State", "less": 1},
//                    {"from": "Hit", "to": "Idle", "exitTime": true}]}
// A transition with "exitTime" is taken when the from-state's clip ends (not looping), after the end's
// events; its conditions, when given, must also hold then. Other transitions are checked every frame
// before time advances, first match in listed order; "Any" matches every state but the target itself.
// Conditions on integer parameters (unset ones read 0): equals, notEquals, greater, less.
// Events fire exactly once per crossing, however large the frame step, across loop wraps too.
// A finished (not looping) state holds its last pose and stops writing it, so game code may move the
// object afterwards. Enabling the animator (or activating its object) restarts the default state
// unless Play was called while it was off. Scene objects call "PlayState" by message with a state name.
#include <climits>
#include <string>
#include <unordered_map>
#include <vector>

#include "AnimationClip.h"
#include "Behaviour.h"
#include "Fields.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };
enum class LoopMode { Clip, Loop, Once };  // Clip: as the clip says

struct AnimatorState {
    std::string name;
    AnimationClip* clip = nullptr;  // none: an empty state that ends at once
    float speed = 1;
    LoopMode loop = LoopMode::Clip;
    static void Describe(Fields<AnimatorState>& f);
};

struct AnimatorTransition {
    static constexpr int kUnset = INT_MIN;
    std::string from;  // a state name, or "Any"
    std::string to;
    std::string param;  // empty: no condition
    int equals = kUnset, notEquals = kUnset, greater = kUnset, less = kUnset;
    bool exitTime = false;
    static void Describe(Fields<AnimatorTransition>& f);
    bool ConditionHolds(int value) const;
};

class Animator : public Behaviour {
  public:
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // empty: the first state
    float speed = 1;           // multiplies every state's speed; 0 freezes (negative counts as 0)
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    static void Describe(Fields<Animator>& f);

    // Starts the state from normalizedTime (0..1 of its clip) at once, wherever the animator stands;
    // its events fire from that time on. The pose is written by this frame's animation pass, or after
    // LateUpdate when the call came later (so an object placed right after it is created starts its
    // relative tracks from where it was placed). False (and a warning) for an unknown state.
    bool Play(const std::string& state, float normalizedTime = 0);
    void SetInteger(const std::string& param, int value);
    int GetInteger(const std::string& param) const;  // 0 when never set
    const std::string& GetCurrentStateName() const;  // empty before any state played
    std::string GetCurrentClipName() const;          // the current clip's name without folders, or empty
    bool IsInState(const std::string& state) const { return GetCurrentStateName() == state; }
    // True while the current state runs: looping, or not yet at its end.
    bool IsPlaying() const;
    // Seconds played in the current state over its clip length (loops count past 1); 1 for empty clips.
    float normalizedTime() const;
    float stateTime() const { return static_cast<float>(elapsed_); }  // seconds played in this state
    bool HasState(const std::string& state) const { return FindState(state) != nullptr; }

    // Builders for animators made in code.
    AnimatorState& AddState(const std::string& name, AnimationClip* clip, float stateSpeed = 1,
                            LoopMode loop = LoopMode::Clip);
    AnimatorTransition& AddTransition(const std::string& from, const std::string& to,
                                      const std::string& param = {}, int equals = AnimatorTransition::kUnset);

    // Advances by dt seconds of its own clock (the engine calls this every frame).
    void Advance(float dt);
    // Every enabled animator, in the order they were enabled.
    static void UpdateAll();
    // Writes the pose of animators that started a state after their last advance.
    static void FlushPoses();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void PlayStateMethod(const std::string& state) { Play(state); }
    const AnimatorState* FindState(const std::string& name) const;
    void Enter(int index, double elapsed);
    bool Looping() const;
    double Length() const;
    void ApplyPose();
    bool CheckParameterTransitions();
    const AnimatorTransition* ExitTransition() const;

    const AnimatorState* Current() const;
    int current_ = -1;  // index into states
    std::string currentName_;
    double elapsed_ = 0;
    bool started_ = false;  // events at the state's start time fired
    bool ended_ = false;
    bool on_ = false;  // between OnEnable and OnDisable
    bool playedWhileOff_ = false;
    bool posePending_ = false;
    uint64_t generation_ = 0;  // bumps on every state change, so events notice a Play from inside
    std::unordered_map<std::string, int> ints_;
    ClipBinder binder_;
};

}  // namespace engine
