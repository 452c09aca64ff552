// Long clips from files (the music) stream from their file on a real output instead of being held
// decoded whole; one stream at a time, and only at the clip's own pitch. Run on SDL's dummy output.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/SceneManager.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

// seconds of a quiet mono tone at 22050 Hz as a 16-bit WAV file.
std::string ToneWav(double seconds) {
    auto put = [](std::string& s, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const uint32_t frames = static_cast<uint32_t>(seconds * 22050);
    std::string s = "RIFF";
    put(s, 36 + frames * 2, 4);
    s += "WAVEfmt ";
    put(s, 16, 4), put(s, 1, 2), put(s, 1, 2), put(s, 22050, 4), put(s, 22050 * 2, 4), put(s, 2, 2),
        put(s, 16, 2);
    s += "data";
    put(s, frames * 2, 4);
    for (uint32_t i = 0; i < frames; ++i)
        put(s, static_cast<uint16_t>(static_cast<int16_t>(900 * std::sin(i * 0.07))), 2);
    return s;
}

class AudioStream : public ::testing::Test {
  protected:
    void SetUp() override {
        audioDir = h.folder() / "audio";
        std::filesystem::create_directories(audioDir);
        std::ofstream(audioDir / "theme.wav", std::ios::binary) << ToneWav(12);
        std::ofstream(audioDir / "theme_b.wav", std::ios::binary) << ToneWav(11);
        std::ofstream(audioDir / "blip.wav", std::ios::binary) << ToneWav(0.3);
        AudioClip::UnloadAll();
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        Audio::Init(false, audioDir.string());
        Audio::InstallFrameHook();
    }
    void TearDown() override {
        SceneManager::Clear();
        AudioClip::UnloadAll();
        Audio::Init(true);
        Audio::Shutdown();
        unsetenv("SDL_AUDIODRIVER");
    }
    AudioSource* Source(const std::string& name, const std::string& clip) {
        auto* s = SceneManager::CreateObject(name)->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = AudioClip::Find(clip);
        return s;
    }
    Harness h;
    std::filesystem::path audioDir;
};

}  // namespace

TEST_F(AudioStream, LongClipsStreamOneAtATimeAtTheirOwnPitch) {
    if (Audio::Silent()) GTEST_SKIP() << "no dummy audio output in this SDL";
    AudioSource* music = Source("music", "theme");
    ASSERT_TRUE(music->clip);
    music->loop = true;
    music->Play();
    h.Step(30);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(music->clip->loaded()) << "streamed: its samples were never read whole";
    music->volume = 0.3f;  // follows into the stream
    h.Step(2);
    EXPECT_TRUE(music->isPlaying());

    // A second long clip while the first streams, and one at another pitch: both decoded and mixed.
    AudioSource* other = Source("other", "theme_b");
    other->Play();
    AudioSource* low = Source("low", "theme");
    low->pitch = 0.8f;
    low->Play();
    AudioSource* blip = Source("blip", "blip");
    blip->Play();
    h.Step(2);
    EXPECT_TRUE(other->isPlaying());
    EXPECT_TRUE(other->clip->loaded());
    EXPECT_TRUE(low->isPlaying());
    EXPECT_TRUE(music->clip->loaded()) << "the pitched voice needed the samples";
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(blip->isPlaying());

    music->Stop();
    h.Step(2);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(other->isPlaying());
    // The stream is free again for the next long clip.
    other->Stop();
    AudioSource* again = Source("again", "theme_b");
    again->loop = true;
    again->Play();
    h.Step(2);
    EXPECT_TRUE(again->isPlaying());
    Audio::SimulateDeviceLost();
    h.Step(2);
    EXPECT_TRUE(Audio::Silent());
    EXPECT_TRUE(again->isPlaying()) << "kept playing on the silent output";
}
