/*
 * Plays sprite-frame animations on numbered tracks and turns track time into a sprite on the
 * object's renderer. UpdateAll walks the enabled components and calls Advance, which runs Update
 * to move time, send clip events, report completions and promote queued entries, then Apply to
 * write the clip's pose and the sprite. Entries hold pointers into the owner's animations vector,
 * so Relink looks them up again by name. Callbacks can replace entries in the middle of an update,
 * so replaced ones are parked in retired_ until Advance ends. FlushPoses draws entries set after
 * that pass.
 */
#include "FrameSequence.h"

#include <algorithm>
#include <cmath>

#include "GameObject.h"
#include "Log.h"
#include "Registry.h"
#include "Render.h"
#include "Sprite.h"
#include "Time.h"
#include "UI.h"

namespace engine {

namespace {

// Raw pointers, so OnEnable, OnDisable and OnDestroy must keep the list in step with the
// components' lives.
std::vector<SkeletonAnimation*>& Enabled() {
    static std::vector<SkeletonAnimation*> list;
    return list;
}

// Completion callbacks per entry and frame are capped, so a tiny cycle and a huge step cannot stall.
constexpr long long kMaxCompletesPerFrame = 1000;

}  // namespace

CLAIMDESK_COMPONENT(SkeletonAnimation);

// --- sequences ---

void FrameSequence::Describe(Fields<FrameSequence>& f) {
    // The strings are the keys used in scene data; renaming one breaks scenes that use it.
    f.Field("name", &FrameSequence::name)
        .Field("frames", &FrameSequence::frames)
        .Field("fps", &FrameSequence::fps)
        .Field("clip", &FrameSequence::clip);
}

float FrameSequence::Duration() const {
    float span = fps > 0 ? static_cast<float>(frames.size()) / fps : 0;
    return std::max(span, clip ? clip->length : 0.0f);
}

// With 3 frames at 12 fps and no clip a cycle lasts 0.25 s: at 0.35 s a loop wraps to 0.1 s and
// gives frame 1, while a single play computes 4 and is clamped to frame 2. If a longer clip
// stretches the cycle, the last frame holds until the wrap.
int FrameSequence::FrameAt(double time, bool loop) const {
    const int n = static_cast<int>(frames.size());
    if (n == 0 || fps <= 0) return n == 0 ? -1 : 0;
    double d = Duration();
    // The epsilon goes in before the wrap, so a time a hair short of the cycle's end counts as
    // frame 0 of the next cycle.
    if (loop && d > kAnimTimeEpsilon) time = std::fmod(std::max(0.0, time) + kAnimTimeEpsilon, d);
    long long i = static_cast<long long>(std::floor(time * fps + kAnimTimeEpsilon));
    return static_cast<int>(std::clamp(i, 0LL, static_cast<long long>(n - 1)));
}

// --- state ---

std::unique_ptr<TrackEntry> AnimationState::Make(int track, const std::string& name, bool loop) {
    const FrameSequence* seq = owner_ ? owner_->FindAnimation(name) : nullptr;
    if (!seq) {
        Log::Warning("SkeletonAnimation" + (owner_ ? " on " + owner_->gameObject().Path() : std::string()) +
                     ": no animation \"" + name + "\"");
        return nullptr;
    }
    auto e = std::make_unique<TrackEntry>();
    e->trackIndex = track;
    e->name = name;
    e->animation = seq;
    e->loop = loop;
    return e;
}

// Creating track 5 also creates any missing tracks below it, left empty. Growth can move the
// tracks, so the returned pointer must not be kept across a call that may add one.
AnimationState::Track* AnimationState::TrackAt(int track, bool create) {
    if (track < 0) return nullptr;
    if (track >= static_cast<int>(tracks_.size())) {
        if (!create) return nullptr;
        tracks_.resize(track + 1);
    }
    return &tracks_[track];
}

// Keeps a replaced entry alive, because its own onComplete may be what is running. It also keeps
// the address from being reused, which Update's pointer comparison relies on.
void AnimationState::Retire(std::unique_ptr<TrackEntry> e) {
    if (e) retired_.push_back(std::move(e));
}

TrackEntry* AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    if (track < 0) return nullptr;
    // Made before the track is touched, so an unknown name leaves the current animation and queue
    // playing.
    auto e = Make(track, name, loop);
    if (!e) return nullptr;
    Track* t = TrackAt(track, true);
    Retire(std::move(t->current));
    for (auto& q : t->queue) Retire(std::move(q));
    t->queue.clear();
    t->current = std::move(e);
    t->binder.Restart();
    pending_ = true;
    return t->current.get();
}

TrackEntry* AnimationState::AddAnimation(int track, const std::string& name, bool loop, float delay) {
    Track* t = TrackAt(track, false);
    if (!t || !t->current) {
        TrackEntry* e = SetAnimation(track, name, loop);
        // Update sends no clip events while the time is below zero, and Apply clamps it to 0, so
        // the first frame is already visible during the wait.
        if (e && delay > 0) e->trackTime = -delay;  // waits before its first frame counts
        return e;
    }
    auto e = Make(track, name, loop);
    if (!e) return nullptr;
    const TrackEntry* before = t->queue.empty() ? t->current.get() : t->queue.back().get();
    // After an entry lasting 0.5 s, a delay of -0.1 starts this one at 0.4 s of that entry's track
    // time; the result never drops below 0.
    e->delay = delay <= 0 ? std::max(0.0f, before->Duration() + delay) : delay;
    t->queue.push_back(std::move(e));
    return t->queue.back().get();
}

void AnimationState::ClearTrack(int track) {
    Track* t = TrackAt(track, false);
    if (!t) return;
    Retire(std::move(t->current));
    for (auto& q : t->queue) Retire(std::move(q));
    t->queue.clear();
}

void AnimationState::ClearTracks() {
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) ClearTrack(i);
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[track].current.get();
}

// Sequences are matched by name, and a removed one leaves a null pointer that Update and Apply
// skip.
void AnimationState::Relink() {
    for (auto& t : tracks_) {
        if (t.current) t.current->animation = owner_->FindAnimation(t.current->name);
        for (auto& q : t.queue) q->animation = owner_->FindAnimation(q->name);
    }
}

void AnimationState::Update(float dt) {
    Relink();  // the owner's list may have been edited directly
    // This state lives inside the component, so once a callback has destroyed it no member may be
    // read. The handle is a local and is tested first for that reason.
    Ref<SkeletonAnimation> self(owner_);
    auto alive = [&] { return self && !owner_->IsDestroying(); };
    std::vector<AnimationClip::DueEvent> due;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        double step = dt;
        // A queued entry may take over; its leftover time plays on at once (bounded hops).
        for (int hop = 0; hop < 8; ++hop) {
            TrackEntry* e = tracks_[i].current.get();
            if (!e || !e->animation) break;
            // True while the entry still plays on this track. The index is checked again because a
            // callback may have changed tracks_.
            auto still = [&] { return alive() && i < tracks_.size() && tracks_[i].current.get() == e; };
            const double before = e->trackTime;
            const double after = before + step * std::max(0.0f, e->timeScale);
            e->trackTime = after;
            const double dur = e->Duration();
            if (after >= 0) {
                if (const AnimationClip* clip = e->animation->clip) {
                    due.clear();
                    double from = std::max(0.0, before),
                           to = e->loop ? after : std::min(after, static_cast<double>(clip->length));
                    clip->EventsBetween(from, to, !e->started, e->loop, due, 10000, dur);
                    e->started = true;
                    for (const auto& d : due) {
                        SendAnimationEvent(owner_->gameObject(), *d.event, *clip);
                        if (!still()) break;
                    }
                    // The break above leaves only the event loop; this one ends the track's work
                    // for this update.
                    if (!still()) break;
                }
                e->started = true;
            }
            if (dur > kAnimTimeEpsilon) {
                long long completes = 0;
                if (e->loop) {
                    // Counts cycle boundaries crossed in this step: with a 0.25 s cycle, going
                    // from 0.2 to 0.8 gives 3 - 0 = 3 completions.
                    completes = static_cast<long long>(std::floor((after + kAnimTimeEpsilon) / dur)) -
                                static_cast<long long>(std::floor((before + kAnimTimeEpsilon) / dur));
                    completes = std::clamp(completes, 0LL, kMaxCompletesPerFrame);
                } else if (before + kAnimTimeEpsilon < dur && after + kAnimTimeEpsilon >= dur) {
                    completes = 1;
                }
                bool replaced = false;
                for (long long c = 0; c < completes && !replaced; ++c) {
                    if (e->onComplete) e->onComplete(*e);
                    if (!still()) {
                        replaced = true;
                        break;
                    }
                    for (size_t k = 0; k < complete_.size(); ++k) {
                        // The copy keeps the running callable alive if complete_ reallocates. The
                        // size is read again each time round, so a listener added here also hears
                        // this completion.
                        auto fn = complete_[k];  // a listener may add listeners
                        fn(*e);
                        if (!still()) {
                            replaced = true;
                            break;
                        }
                    }
                }
                if (replaced) break;
            }
            // Fetched only now, since callbacks may have grown tracks_ and moved its elements.
            Track& t = tracks_[i];
            if (t.queue.empty() || e->trackTime + kAnimTimeEpsilon < t.queue.front()->delay) break;
            // If the next entry was due at 0.5 s and the track stands at 0.53 s, it starts with a
            // step of 0.03 s, so no time is lost at the switch.
            double leftover = std::max(0.0, e->trackTime - t.queue.front()->delay);
            Retire(std::move(t.current));
            t.current = std::move(t.queue.front());
            t.binder.Restart();
            t.queue.erase(t.queue.begin());
            step = leftover;
        }
        if (!alive()) return;
    }
}

void AnimationState::Apply() {
    if (!owner_) return;
    pending_ = false;
    // Callbacks run during Update may have edited the animation list, so the pointers are
    // refreshed once more.
    Relink();
    GameObject& go = owner_->gameObject();
    Sprite* shown = nullptr;
    for (auto& t : tracks_) {
        TrackEntry* e = t.current.get();
        if (!e || !e->animation) continue;
        int f = e->animation->FrameAt(std::max(0.0, e->trackTime), e->loop);
        // Tracks are visited in rising order, so a higher track overwrites the choice of a lower
        // one, while clips are applied for each track in turn.
        if (f >= 0) shown = e->animation->frames[f];
        if (const AnimationClip* clip = e->animation->clip)
            t.binder.Apply(*clip, go, clip->LocalTime(std::max(0.0, e->trackTime), e->loop, e->Duration()));
    }
    // With no frame to show, the renderer keeps its last sprite.
    if (!shown) return;
    if (auto* sr = go.GetComponent<SpriteRenderer>())
        sr->sprite = shown;
    else if (auto* im = go.GetComponent<Image>())
        im->sprite = shown;
}

// --- component ---

void SkeletonAnimation::Describe(Fields<SkeletonAnimation>& f) {
    f.Field("animations", &SkeletonAnimation::animations)
        .Field("startingAnimation", &SkeletonAnimation::startingAnimation)
        .Field("startingLoop", &SkeletonAnimation::startingLoop)
        .Field("timeScale", &SkeletonAnimation::timeScale)
        .Field("updateMode", &SkeletonAnimation::updateMode);
}

// With duplicate names the first in the list wins.
const FrameSequence* SkeletonAnimation::FindAnimation(const std::string& name) const {
    for (const auto& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

FrameSequence& SkeletonAnimation::AddSequence(const std::string& name, std::vector<Sprite*> frames, float fps,
                                              AnimationClip* clip) {
    animations.push_back({name, std::move(frames), fps, clip});
    // Adding may reallocate the vector and move the sequences, which would leave playing entries
    // with dangling pointers. The returned reference is likewise good only until the list next
    // changes.
    state_.Relink();
    return animations.back();
}

std::string SkeletonAnimation::CurrentAnimationName(int track) const {
    TrackEntry* e = state_.GetCurrent(track);
    return e ? e->name : std::string();
}

// An animation already set on track 0 by code takes precedence over the configured one.
void SkeletonAnimation::Awake() {
    if (!startingAnimation.empty() && !state_.GetCurrent(0))
        state_.SetAnimation(0, startingAnimation, startingLoop);
}

void SkeletonAnimation::OnEnable() {
    Enabled().push_back(this);
}
void SkeletonAnimation::OnDisable() {
    std::erase(Enabled(), this);
}
void SkeletonAnimation::OnDestroy() {
    std::erase(Enabled(), this);
}

// Negative steps and scales count as 0, so time never runs backwards here. A step of 0 still
// applies the pose.
void SkeletonAnimation::Advance(float dt) {
    state_.Update(std::max(0.0f, dt) * std::max(0.0f, timeScale) * std::max(0.0f, state_.timeScale));
    Ref<SkeletonAnimation> self(this);
    if (!self || IsDestroying()) return;
    state_.Apply();
    state_.retired_.clear();
}

// SetAnimation marks the state pending and Apply clears the mark, so only states changed since
// their last draw are applied, without moving time.
void SkeletonAnimation::FlushPoses() {
    for (SkeletonAnimation* s : Enabled())
        if (s->state_.pending_ && !s->IsDestroying()) s->state_.Apply();
}

void SkeletonAnimation::UpdateAll() {
    // A kept buffer, so a frame allocates nothing (a nested call just gets a fresh one).
    static std::vector<Ref<SkeletonAnimation>> spare;
    std::vector<Ref<SkeletonAnimation>> list = std::move(spare);
    // Callbacks may enable, disable or destroy components during the walk, so it runs over a
    // snapshot of handles and checks each one just before use. A component enabled meanwhile waits
    // for the next call.
    list.assign(Enabled().begin(), Enabled().end());
    for (auto& ref : list) {
        SkeletonAnimation* s = ref.get();
        if (!s || s->IsDestroying() || !s->isActiveAndEnabled()) continue;
        float dt = s->updateMode == AnimatorUpdateMode::UnscaledTime
                       ? std::min(Time::unscaledDeltaTime, Time::maximumDeltaTime)
                       : Time::deltaTime;
        s->Advance(dt);
    }
    list.clear();
    spare = std::move(list);
}

}  // namespace engine
