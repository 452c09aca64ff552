/*
 * Lifts the face a little each frame and, once PlaySfx is called, voices it and schedules its
 * removal. Human calls PlaySfx right after creating it.
 */
#include "game/visitors/Emoji.h"

#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"

namespace game {

CLAIMDESK_COMPONENT(Emoji);

void Emoji::Describe(engine::Fields<Emoji>& f) {
    f.Field("Speed", &Emoji::Speed)
        .Field("MaleClips", &Emoji::MaleClips)
        .Field("FemaleClips", &Emoji::FemaleClips);
}

void Emoji::Update() {
    engine::Vec3 p = transform().localPosition;
    p.y += Speed * engine::Time::deltaTime;
    transform().localPosition = p;
}

void Emoji::PlaySfx(bool female, float destroyTime) {
    const auto& clips = female ? FemaleClips : MaleClips;
    // An empty list or an empty slot only means silence; the removal below is still scheduled, so
    // the face does not stay behind.
    if (!clips.empty())
        if (engine::AudioClip* c = clips[engine::Random::Range(0, static_cast<int>(clips.size()))])
            if (auto* source = GetComponent<engine::AudioSource>()) source->PlayOneShot(c);
    engine::GameObject::Destroy(&gameObject(), destroyTime);
}

}  // namespace game
