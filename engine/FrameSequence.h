#pragma once
// Frame-sequence player standing in for a skeletal runtime: named animations played on numbered
// tracks, each a list of sprite frames at a frame rate (and optionally a clip of transforms and
// events), drawn through the SpriteRenderer (or Image) on the same object. Higher tracks draw over
// lower ones: the frame of the highest track that has frames is shown.
// Scene data:
//   {"type": "SkeletonAnimation", "startingAnimation": "action", "startingLoop": true, "timeScale": 1,
//    "animations": [{"name": "action", "frames": ["desk/belt_0", "desk/belt_1", "desk/belt_2"], "fps": 12},
//                   {"name": "Sponge-Hold", "frames": ["..."], "fps": 10, "clip": "pop_in"}]}
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AnimationClip.h"
#include "Animator.h"
#include "Behaviour.h"
#include "Fields.h"

namespace engine {

class Sprite;

struct FrameSequence {
    std::string name;
    std::vector<Sprite*> frames;
    float fps = 12;
    AnimationClip* clip = nullptr;  // transforms and events played alongside, looping with the sequence
    static void Describe(Fields<FrameSequence>& f);
    // One cycle: the frames' span or the clip's length, whichever is longer.
    float Duration() const;
    // Frame index at a track time (wrapped when looping, the last frame once past the end); -1 if no frames.
    int FrameAt(double time, bool loop) const;
};

class SkeletonAnimation;

// One animation playing (or queued) on a track. Valid until its track moves on or is cleared.
struct TrackEntry {
    int trackIndex = 0;
    std::string name;
    const FrameSequence* animation = nullptr;  // null when the owner no longer has that name
    bool loop = false;
    double trackTime = 0;  // seconds played
    float timeScale = 1;
    float delay = 0;  // queued: starts when the entry before it reaches this track time
    std::function<void(TrackEntry&)> onComplete;  // at each cycle's end (looping) or at the end
    bool started = false;                         // its clip's events at time 0 fired
    const std::string& Name() const { return name; }
    float Duration() const { return animation ? animation->Duration() : 0; }
    bool IsComplete() const { return !loop && trackTime + kAnimTimeEpsilon >= Duration(); }
};

class AnimationState {
  public:
    float timeScale = 1;
    // Replaces what the track plays (and its queue) at once; its first frame shows by the end of this
    // frame's update. nullptr (and a warning) for an unknown name.
    TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
    // Queues after the track's last entry: delay <= 0 counts from the end of that entry's cycle.
    // An empty track starts it at once.
    TrackEntry* AddAnimation(int track, const std::string& name, bool loop, float delay = 0);
    void ClearTrack(int track);  // stops the track; the shown frame stays
    void ClearTracks();
    TrackEntry* GetCurrent(int track) const;  // nullptr when the track is empty
    // Called after an entry's own onComplete, whenever an entry completes (see TrackEntry::onComplete).
    void AddCompleteListener(std::function<void(TrackEntry&)> fn) { complete_.push_back(std::move(fn)); }
    int trackCount() const { return static_cast<int>(tracks_.size()); }

  private:
    friend class SkeletonAnimation;
    struct Track {
        std::unique_ptr<TrackEntry> current;
        std::vector<std::unique_ptr<TrackEntry>> queue;
        ClipBinder binder;
    };
    std::unique_ptr<TrackEntry> Make(int track, const std::string& name, bool loop);
    Track* TrackAt(int track, bool create);
    void Retire(std::unique_ptr<TrackEntry> e);
    void Update(float dt);
    void Apply();
    void Relink();          // re-points entries after the owner's animation list changed
    bool pending_ = false;  // set after the last apply

    SkeletonAnimation* owner_ = nullptr;
    std::vector<Track> tracks_;
    std::vector<std::unique_ptr<TrackEntry>> retired_;  // freed after the update that replaced them
    std::vector<std::function<void(TrackEntry&)>> complete_;
};

class SkeletonAnimation : public Behaviour {
  public:
    std::vector<FrameSequence> animations;
    std::string startingAnimation;  // played on track 0 when the object starts; empty: none
    bool startingLoop = true;
    float timeScale = 1;  // 0 stops every track where it stands
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    static void Describe(Fields<SkeletonAnimation>& f);

    SkeletonAnimation() { state_.owner_ = this; }
    AnimationState& state() { return state_; }
    const AnimationState& state() const { return state_; }
    // Shorthands of the state's calls.
    TrackEntry* SetAnimation(int track, const std::string& name, bool loop) {
        return state_.SetAnimation(track, name, loop);
    }
    TrackEntry* AddAnimation(int track, const std::string& name, bool loop, float delay = 0) {
        return state_.AddAnimation(track, name, loop, delay);
    }
    void ClearTrack(int track) { state_.ClearTrack(track); }
    // Name of the animation playing on a track, or empty.
    std::string CurrentAnimationName(int track = 0) const;
    const FrameSequence* FindAnimation(const std::string& name) const;
    FrameSequence& AddSequence(const std::string& name, std::vector<Sprite*> frames, float fps,
                               AnimationClip* clip = nullptr);

    // Advances by dt seconds (before time scales); the engine calls this every frame.
    void Advance(float dt);
    static void UpdateAll();
    static void FlushPoses();  // draws tracks set after this frame's advance

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class AnimationState;
    AnimationState state_;
};

}  // namespace engine
