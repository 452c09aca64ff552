/*
 * Turns play and stop requests, and the enable and disable hooks, into calls on the voice
 * functions in internal, each handed this source. No voice is kept here, so isPlaying asks there
 * too. Starting the main voice stops the old one first, while a one-shot is simply added.
 */
#include "AudioSource.h"

#include "GameObject.h"
#include "Log.h"
#include "Registry.h"
#include "internal/AudioVoices.h"

namespace engine {

CLAIMDESK_COMPONENT(AudioSource);

void AudioSource::Describe(Fields<AudioSource>& f) {
    f.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
        .Field("soundGroup", &AudioSource::soundGroup)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

namespace {
// Said once per source: a game loop asking every frame must not flood the log.
void WarnOnce(bool& said, const AudioSource& s, const std::string& what) {
    // One flag covers every reason: after a warning about a missing clip, a later Play on a
    // disabled source fails without a word.
    if (said) return;
    said = true;
    Log::Warning("audio source on '" + s.gameObject().Path() + "': " + what);
}
}  // namespace

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return WarnOnce(warned_, *this, "cannot play while disabled or inactive");
    if (!clip) return WarnOnce(warned_, *this, "Play with no clip");
    internal::StopVoices(*this, true);
    internal::StartVoice(*this, *clip, 1, true);
}

void AudioSource::Stop() {
    internal::StopVoices(*this, false);
}

void AudioSource::PlayOneShot(AudioClip* oneShotClip, float volumeScale) {
    if (!isActiveAndEnabled()) return WarnOnce(warned_, *this, "cannot play while disabled or inactive");
    if (!oneShotClip) return WarnOnce(warned_, *this, "PlayOneShot with no clip");
    internal::StartVoice(*this, *oneShotClip, volumeScale, false);
}

bool AudioSource::isPlaying() const {
    return internal::Sounding(*this);
}

void AudioSource::OnEnable() {
    // Tests the clip here rather than calling Play, so enabling a source with no clip logs nothing
    // and leaves its one warning unspent.
    if (playOnAwake && clip) {
        internal::StopVoices(*this, true);
        internal::StartVoice(*this, *clip, 1, true);
    }
}

void AudioSource::OnDisable() {
    internal::StopVoices(*this, false);
}

AudioSource::~AudioSource() {
    // The base destructor does not call OnDisable, so voices are ended here as well.
    internal::StopVoices(*this, false, false);
}

}  // namespace engine
