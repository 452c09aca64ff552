/*
 * Keeps a component's enabled state and its list of delayed calls, and passes routines on to
 * SceneManager. SetEnabled sends a hook only on a real change, to an awoken behaviour on an active
 * object. Cancelled calls stay in the list, marked, and the queries skip them.
 */
#include "Behaviour.h"

#include "Registry.h"
#include "SceneManager.h"
#include "Time.h"

namespace engine {

Behaviour::~Behaviour() {
    if (listed_) SceneManager::Unlist(this);
}

Transform& Behaviour::transform() const {
    return owner_->transform();
}

const std::string& Behaviour::TypeName() const {
    static const std::string unnamed = "(unregistered)";
    return type_ ? type_->name : unnamed;
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (on) SceneManager::NoteStartable();
    if (!owner_ || !owner_->activeInHierarchy() || !awoken_ || IsDestroying()) return;
    if (on && !enabledCalled_) {
        // Set before the hook runs, so an OnEnable that disables its own behaviour gets OnDisable
        // at once.
        enabledCalled_ = true;
        OnEnable();
    } else if (!on && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

RoutineId Behaviour::StartRoutine(Routine routine) {
    return SceneManager::StartRoutine(this, std::move(routine));
}
void Behaviour::StopRoutine(RoutineId id) {
    SceneManager::StopRoutine(id);
}
void Behaviour::StopAllRoutines() {
    SceneManager::StopRoutinesOf(this);
}
bool Behaviour::IsRoutineRunning(RoutineId id) const {
    return SceneManager::IsRoutineRunning(id);
}

void Behaviour::AddInvoke(const InvokeKey& key, std::function<void()> call, float delay, float rate) {
    // A negative delay counts as zero: at time 10, -2 gives due 10. The push may move entries,
    // invalidating references into invokes().
    invokes_.push_back({key, std::move(call), Time::time + std::max(0.0f, delay), rate});
    SceneManager::ListInvokes(this);
}

void Behaviour::CancelInvokeKey(const InvokeKey& key) {
    // One method may be scheduled several times, so the loop marks every match.
    for (auto& e : invokes_)
        if (e.key == key) e.cancelled = true;
}

void Behaviour::CancelInvoke() {
    for (auto& e : invokes_) e.cancelled = true;
}

bool Behaviour::IsInvokingKey(const InvokeKey& key) const {
    for (auto& e : invokes_)
        if (e.key == key && !e.cancelled) return true;
    return false;
}

bool Behaviour::IsInvoking() const {
    for (auto& e : invokes_)
        if (!e.cancelled) return true;
    return false;
}

}  // namespace engine
