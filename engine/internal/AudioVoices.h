#pragma once
// The audio system's voice table as AudioSource uses it: voices belong to a source, and their gain
// follows the source's volume and mixer group every frame.
#include "internal/AudioBackend.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace engine::internal {

// Starts a voice of the source (the main voice, or a one-shot scaled by volumeScale); 0 when it cannot.
VoiceId StartVoice(const AudioSource& owner, const AudioClip& clip, float volumeScale, bool main);
// Stops the source's main voice, or all its voices; `tell` false keeps it from the sound listener (a
// source being freed can no longer say where it was).
void StopVoices(const AudioSource& owner, bool mainOnly, bool tell = true);
// True while any voice of the source sounds.
bool Sounding(const AudioSource& owner);

}  // namespace engine::internal
