#pragma once
// A sound source on an object: one main voice (Play/Stop) plus any number of one-shots.
// Its gain is volume x (one-shot scale) x the level of its mixer group chain, applied every frame,
// so changing `volume` or a mixer level reaches sounds that are already playing.
#include <string>

#include "Audio.h"
#include "Behaviour.h"
#include "Fields.h"

namespace engine {

class AudioSource : public Behaviour {
  public:
    AudioClip* clip = nullptr;
    float volume = 1;         // 0..1 (clamped when applied)
    float pitch = 1;          // playback rate, 0.05..3 (clamped when applied); length scales by 1 / pitch
    bool loop = false;        // the main voice repeats until stopped
    bool playOnAwake = true;  // Play whenever the source becomes enabled on an active object
    bool mute = false;        // silent but still "playing"
    std::string outputAudioMixerGroup = "Master";
    // What kind of sound this is ("music", "effects", "speech", "interface", "ambient"), for the sound
    // log only; the game's player that owns the source sets it. Empty: nobody claimed the source.
    std::string soundGroup;
    static void Describe(Fields<AudioSource>& f);

    // (Re)starts the main voice with `clip`; no clip or a disabled source logs a warning and does nothing.
    void Play();
    // Stops the main voice and every one-shot of this source.
    void Stop();
    // Plays a clip once beside the main voice without interrupting it; null clip does nothing.
    void PlayOneShot(AudioClip* oneShotClip, float volumeScale = 1);
    // True while the main voice or a one-shot is sounding.
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    ~AudioSource() override;

  private:
    bool warned_ = false;
};

}  // namespace engine
