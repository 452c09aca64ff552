/*
 * Checks clip loading, mixer levels and source playback, mostly through the log behind
 * Audio::Played() and Audio::LastPlayed(), so nothing has to be heard. Tone() and Wav() build
 * small PCM files, which the fixture writes to its own folder before Audio::Init points there. A
 * test then finds clips by name, plays them through an AudioSource and steps the harness to move
 * the clock before it reads the log again. Clips, mixer levels and the output are shared static
 * state, so the fixture resets them around each test. LogCapture counts lines where a failure must
 * be reported just once.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

// Returns interleaved samples. The cast comes before the multiplication by channels, so the result
// always holds whole frames: Tone(0.25, 2) is 11025 frames, or 22050 values.
std::vector<int16_t> Tone(double seconds, int channels = 1) {
    std::vector<int16_t> s(static_cast<size_t>(seconds * 44100) * channels);
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(8000 * std::sin(i * 0.05));
    return s;
}

// Lays out a fixed 44-byte header and then the samples, integers in little-endian order. Other
// tests patch bytes by offset, so the layout must hold: channels at 22, bits per sample at 34,
// "data" at 36 and its size at 40.
std::string Wav(const std::vector<int16_t>& pcm, int channels) {
    auto put = [](std::string& s, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    std::string s = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36, plus the samples.
    put(s, 36 + pcm.size() * 2, 4);
    s += "WAVEfmt ";
    put(s, 16, 4), put(s, 1, 2), put(s, channels, 2), put(s, 44100, 4), put(s, 44100 * channels * 2, 4);
    put(s, channels * 2, 2), put(s, 16, 2);
    s += "data";
    put(s, pcm.size() * 2, 4);
    for (int16_t v : pcm) put(s, static_cast<uint16_t>(v), 2);
    return s;
}

// A headless engine whose audio clock follows the frames (1/60 s each), with clips in its own folder.
class AudioTest : public ::testing::Test {
  protected:
    // The files must exist before a test looks them up, and clips left from an earlier test are
    // unloaded so that names resolve in this folder.
    void SetUp() override {
        audioDir = h.folder() / "audio";
        std::filesystem::create_directories(audioDir);
        std::ofstream(audioDir / "beep.wav", std::ios::binary) << Wav(Tone(0.5), 1);
        std::ofstream(audioDir / "hum.wav", std::ios::binary) << Wav(Tone(1.0, 2), 2);
        std::ofstream(audioDir / "broken.wav", std::ios::binary) << "RIFF....WAVEfmt nonsense";
        AudioClip::UnloadAll();
        AudioMixer::Reset();
        Audio::Init(true, audioDir.string());
        Audio::InstallFrameHook();
    }
    // The scene goes first, so no AudioSource still holds a clip pointer when the clips are
    // unloaded.
    void TearDown() override {
        SceneManager::Clear();
        AudioClip::UnloadAll();
        AudioMixer::Reset();
        Audio::Init(true);  // back to the staged clips for whoever runs next
        Audio::Shutdown();
    }
    // The source belongs to the scene; the pointer is good until its object is destroyed or the
    // scene cleared. With playOnAwake off, the log holds just the sounds a test starts itself.
    AudioSource* Source(const std::string& name = "speaker") {
        GameObject* o = SceneManager::CreateObject(name);
        auto* s = o->AddComponent<AudioSource>();
        s->playOnAwake = false;
        return s;
    }

    Harness h;
    std::filesystem::path audioDir;
};

}  // namespace

TEST_F(AudioTest, OneShotPlaysAtSourceVolumeTimesScaleTimesMixerLevel) {
    // Ties the parameter name to the group, so that SetFloat("SFXVolume", ...) below moves the SFX
    // level.
    AudioMixer::Expose("SFXVolume", "SFX");
    // expected is min(volume, 1) * scale * master gain * group gain, with gain = 10^(dB / 20). The
    // fourth row gives 0.5 * 1 * 0.5 * 0.1 = 0.025.
    struct Case {
        float volume, scale, masterDb;
        const char* group;
        float groupDb, expected;
    } cases[] = {
        {1, 1, 0, "Master", 0, 1},
        {0.5f, 0.8f, 0, "Master", 0, 0.4f},
        {0.5f, 0.8f, -6.0206f, "Master", 0, 0.2f},
        {0.5f, 1, -6.0206f, "SFX", -20, 0.025f},
        {1.7f, 1, 0, "SFX", 0, 1},       // source volume stops at 1
        {1, 2, 0, "SFX", 0, 2},          // a one-shot scale may boost
        {1, 1, -100, "SFX", 0, 0},       // below -80 dB is silence
        {1, 1, 0, "NoSuchGroup", 0, 1},  // plays through Master, with one error line
    };
    AudioClip* beep = AudioClip::Find("beep");
    ASSERT_TRUE(beep);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " " + std::to_string(c.expected));
        // Levels persist from one case to the next, so both are set each round; otherwise the -100
        // dB row would silence the one after it.
        AudioMixer::SetFloat("MasterVolume", c.masterDb);
        AudioMixer::SetFloat("SFXVolume", c.groupDb);
        AudioSource* s = Source();
        s->volume = c.volume;
        s->outputAudioMixerGroup = c.group;
        s->PlayOneShot(beep, c.scale);
        // Read without a step in between: a sound enters the log during the PlayOneShot call
        // itself.
        const PlayedSound* p = Audio::LastPlayed("beep");
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->volume, c.expected, 1e-4);
        EXPECT_TRUE(p->oneShot);
        EXPECT_FALSE(p->loop);
        EXPECT_TRUE(s->isPlaying());
    }
}

TEST_F(AudioTest, MasterVolumeIsInDecibels) {
    struct Case {
        float db, linear;
    } cases[] = {{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {-40, 0.01f}, {6.0206f, 2}, {-80, 0}, {-100, 0}};
    // The stored value comes back unchanged, even -100, while the gain is cut to exactly 0 from
    // -80 dB down. The plain formula would give 0.0001 there, which the 1e-5 tolerance rejects.
    for (const Case& c : cases) {
        ASSERT_TRUE(AudioMixer::SetFloat("MasterVolume", c.db));
        float back = 1234;
        ASSERT_TRUE(AudioMixer::GetFloat("MasterVolume", back));
        EXPECT_FLOAT_EQ(back, c.db);
        EXPECT_NEAR(AudioMixer::GroupGain("Master"), c.linear, 1e-5) << c.db;
        EXPECT_NEAR(AudioMixer::GroupGain("Music"), c.linear, 1e-5) << "children follow the master";
    }
    // The settings slider's 0..100 maps through 20 log10(v / 100).
    AudioMixer::SetFloat("MasterVolume", 20 * std::log10(25 / 100.0f));
    EXPECT_NEAR(AudioMixer::GroupGain("SFX"), 0.25f, 1e-5);
    // An unknown parameter makes both calls return false, and GetFloat must leave the caller's
    // variable alone; 7 is there to show an overwrite.
    float untouched = 7;
    EXPECT_FALSE(AudioMixer::SetFloat("MasterVolum", 0));
    EXPECT_FALSE(AudioMixer::GetFloat("MasterVolum", untouched));
    EXPECT_EQ(untouched, 7);
    EXPECT_NEAR(AudioMixer::LinearToDecibels(0.5f), -6.0206f, 1e-3);
    // The logarithm of 0 is minus infinity, so zero has to map to the fixed floor instead.
    EXPECT_EQ(AudioMixer::LinearToDecibels(0), AudioMixer::kSilenceDecibels);
}

TEST_F(AudioTest, VolumeAndMixerChangesReachASoundAlreadyPlaying) {
    AudioSource* music = Source("music");
    music->clip = AudioClip::Find("hum");
    music->loop = true;
    music->volume = 0.5f;
    music->Play();
    h.Step();
    AudioMixer::SetFloat("MasterVolume", -6.0206f);
    h.Step();
    // volume keeps the level at the start, 0.5, while currentVolume follows later changes: 0.5
    // times the halved master is 0.25. The pointer is used again after the next step, with no new
    // sound logged in between.
    const PlayedSound* p = Audio::LastPlayed("hum");
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->volume, 0.5f, 1e-4);
    EXPECT_NEAR(p->currentVolume, 0.25f, 1e-4);
    music->mute = true;
    h.Step();
    EXPECT_EQ(p->currentVolume, 0);
    EXPECT_TRUE(music->isPlaying()) << "a muted source still plays";
}

TEST_F(AudioTest, OneShotsEndAfterTheirLengthOverPitchLoopsRunUntilStopped) {
    AudioSource* a = Source("a");
    AudioSource* b = Source("b");
    b->pitch = 2;
    AudioSource* loop = Source("loop");
    loop->clip = AudioClip::Find("hum");
    loop->loop = true;
    a->PlayOneShot(AudioClip::Find("beep"));
    b->PlayOneShot(AudioClip::Find("beep"));
    loop->Play();
    // At 0.3 s the pitch 2 voice (0.5 / 2 = 0.25 s) is over and the normal one is not; at 0.6 s
    // both are.
    h.StepSeconds(0.3f);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying()) << "pitch 2 halves the length";
    h.StepSeconds(0.3f);
    EXPECT_FALSE(a->isPlaying());
    h.StepSeconds(2.4f);
    EXPECT_TRUE(loop->isPlaying());
    loop->Stop();
    EXPECT_FALSE(loop->isPlaying());

    // Entries stand in the order of the play calls: a, b, loop. stopped marks a sound that was cut
    // off, not one that ran out.
    const auto& log = Audio::Played();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_NEAR(log[0].duration, 0.5, 1e-6);
    EXPECT_FALSE(log[0].stopped);
    EXPECT_NEAR(log[1].duration, 0.25, 1e-6);
    EXPECT_EQ(log[1].pitch, 2);
    EXPECT_TRUE(log[2].loop);
    EXPECT_TRUE(log[2].stopped);
    // A loop has no length of its own, so its duration is the time until Stop: 0.3 + 0.3 + 2.4 =
    // 3.0 s, give or take about a frame.
    EXPECT_NEAR(log[2].duration, 3.0, 0.02);
    // Exact equality holds because the clock does not move between play calls made without a step.
    EXPECT_EQ(log[0].startTime, log[2].startTime);
}

TEST_F(AudioTest, PlayRestartsTheMainVoiceButOneShotsOverlap) {
    AudioSource* s = Source();
    s->clip = AudioClip::Find("beep");
    s->PlayOneShot(s->clip);
    h.StepSeconds(0.2f);
    s->PlayOneShot(s->clip);
    s->Play();
    s->Play();
    // Entries 0 and 1 are the one-shots started at 0 and 0.2 s, 2 and 3 the two Play calls.
    const auto& log = Audio::Played();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_TRUE(log[0].playing);
    EXPECT_TRUE(log[1].playing);
    EXPECT_TRUE(log[2].stopped) << "the second Play restarts the first";
    EXPECT_TRUE(log[3].playing);
    // The clock is now at 0.55 s: the first 0.5 s one-shot has run out, while the second has
    // played for only 0.35 s.
    h.StepSeconds(0.35f);
    EXPECT_FALSE(log[0].playing);
    EXPECT_FALSE(log[0].stopped) << "both clicks play to their end";
    EXPECT_TRUE(log[1].playing);
    s->Stop();
    EXPECT_FALSE(s->isPlaying()) << "Stop ends the one-shots too";
}

TEST_F(AudioTest, SceneSourcesLoadTheirClipByNameAndPlayOnAwake) {
    h.LoadScene(R"({"name": "T", "objects": [
      {"name": "Jukebox", "components": [{"type": "AudioSource", "clip": "hum", "loop": true, "volume": 0.25,
                                         "outputAudioMixerGroup": "Music"}]},
      {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "beep", "playOnAwake": false}]}]})");
    // Jukebox does not set playOnAwake, so it starts by default; Quiet turns it off and must leave
    // no entry. The reference stays live, so later checks see the log change.
    const auto& log = Audio::Played();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].clip, "hum");
    EXPECT_EQ(log[0].group, "Music");
    EXPECT_NEAR(log[0].volume, 0.25f, 1e-6);
    GameObject* jukebox = h.Find("Jukebox");
    jukebox->SetActive(false);
    EXPECT_FALSE(log[0].playing) << "deactivating stops the sound";
    jukebox->SetActive(true);
    EXPECT_EQ(log.size(), 2u) << "and re-activating plays it again";
    GameObject::Destroy(jukebox);
    h.Step();
    EXPECT_FALSE(log.back().playing) << "a destroyed source falls silent";
}

TEST_F(AudioTest, AMissingClipIsOneClearErrorAndNoSound) {
    LogCapture capture;
    EXPECT_EQ(AudioClip::Find("no_such_clip"), nullptr);
    EXPECT_EQ(AudioClip::Find("no_such_clip"), nullptr);
    // Two lookups of the same missing name give one line, so a name used every frame cannot flood
    // the log.
    ASSERT_EQ(capture.Lines().size(), 1u) << capture.Joined();
    EXPECT_TRUE(capture.Contains("missing audio clip 'no_such_clip'"));
    EXPECT_TRUE(capture.Contains((audioDir / "no_such_clip.wav").string()));

    EXPECT_EQ(AudioClip::Find("broken"), nullptr);
    EXPECT_TRUE(capture.Contains("audio clip 'broken' cannot be read"));
    // This path would lead back to the real beep.wav, so null shows that the name itself is
    // refused, not that a file is missing.
    EXPECT_EQ(AudioClip::Find("../audio/beep"), nullptr) << "names stay inside the audio folder";

    h.LoadScene(R"({"name": "T", "objects": [
      {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "gone_clip"}]}]})");
    auto* s = h.Find("Speaker")->GetComponent<AudioSource>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->clip, nullptr);
    s->Play();
    s->Play();
    s->PlayOneShot(nullptr);
    h.Step();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(Audio::Played().empty());
    EXPECT_TRUE(capture.Contains("missing audio clip 'gone_clip'"));
    EXPECT_TRUE(capture.Contains("Speaker': Play with no clip"));
}

TEST_F(AudioTest, ALostDeviceLeavesTheGameRunningSilently) {
    AudioSource* music = Source("music");
    music->clip = AudioClip::Find("hum");
    music->loop = true;
    music->Play();
    // Created after Play, so it counts only what the lost device logs; three steps then show that
    // the line does not repeat each frame.
    LogCapture capture;
    Audio::SimulateDeviceLost();
    h.Step(3);
    EXPECT_EQ(capture.Lines().size(), 1u) << capture.Joined();
    EXPECT_TRUE(capture.Contains("without sound"));
    EXPECT_TRUE(Audio::Silent());
    EXPECT_TRUE(music->isPlaying()) << "sources keep their state on the silent output";
    music->Stop();
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioTest, TheWindowBackendPlaysAndStopsOrFallsBackWithOneLine) {
    LogCapture capture;
    Audio::Init(false, audioDir.string());
    RecordProperty("backend", Audio::Silent() ? "silent" : "mixer");
    // Either outcome passes, since the machine may have no audio device; the fallback must log one
    // line and a working device none.
    if (Audio::Silent()) {
        EXPECT_EQ(capture.Lines().size(), 1u) << capture.Joined();
        EXPECT_TRUE(capture.Contains("no audio device"));
    } else {
        EXPECT_TRUE(capture.Lines().empty()) << capture.Joined();
    }
    AudioSource* s = Source();
    s->clip = AudioClip::Find("hum");
    s->loop = true;
    s->pitch = 1.5f;
    s->Play();
    s->PlayOneShot(AudioClip::Find("beep"), 0.5f);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    if (!Audio::Silent()) {
        // The device is unplugged mid-game: SDL reports it and the game carries on silently.
        s->Play();
        SDL_Event e{};
        e.type = SDL_AUDIODEVICEREMOVED;
        e.adevice.which = 2;
        e.adevice.iscapture = 0;
        // The event waits in SDL's queue until the steps below, so the capture created after this
        // line still sees the message.
        SDL_PushEvent(&e);
        LogCapture lost;
        h.Step(2);
        EXPECT_TRUE(Audio::Silent());
        EXPECT_EQ(lost.Lines().size(), 1u) << lost.Joined();
        EXPECT_TRUE(s->isPlaying());

        // SDL's audio shut down under a live mixer reads as a lost device too, and opening again works.
        Audio::Init(false, audioDir.string());
        ASSERT_FALSE(Audio::Silent());
        s->Play();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        h.Step();
        EXPECT_TRUE(Audio::Silent());
        Audio::Init(false, audioDir.string());
        EXPECT_FALSE(Audio::Silent());
        s->Play();
        EXPECT_TRUE(s->isPlaying());
    }
    Audio::Shutdown();
}

TEST_F(AudioTest, TheGamesStagedClipsLoadByName) {
    Audio::Init(true);  // the staged folder
    auto dir = std::filesystem::path(CLAIMDESK_ASSET_DIR) / "audio";
    // Guards against an empty folder, where the loop would check nothing and pass.
    int count = 0;
    LogCapture capture;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().extension() != ".wav") continue;
        ++count;
        std::string name = e.path().stem().string();
        AudioClip* clip = AudioClip::Find(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->frequency(), 44100) << name;
        EXPECT_GT(clip->length(), 0.01f) << name;
        EXPECT_EQ(clip->Name(), name);
    }
    EXPECT_GT(count, 40);
    EXPECT_TRUE(capture.Lines().empty()) << capture.Joined();
    AudioClip* music = AudioClip::Find("music_day");
    ASSERT_TRUE(music);
    EXPECT_EQ(music->channels(), 2);
    EXPECT_GT(music->length(), 20);
}

TEST_F(AudioTest, DamagedFilesAreRejectedWithTheirReason) {
    std::string good = Wav(Tone(0.01), 1);
    std::string eightBit = good, threeChannels = good, hugeData = good;
    // Each patch changes one header field: bits per sample, channel count, then a data size of
    // 0xFFFFFFFF. Adding the 44-byte offset to that size in 32 bits would wrap to 43 and slip past
    // a bounds check.
    eightBit[34] = 8;
    threeChannels[22] = 3;
    hugeData[40] = hugeData[41] = hugeData[42] = hugeData[43] = '\xff';
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "not a WAV file"},
        {"truncated", good.substr(0, good.size() - 10), "truncated"},
        {"eight_bit", eightBit, "not 16-bit PCM"},
        {"three_channels", threeChannels, "unsupported layout"},
        {"huge_data", hugeData, "truncated"},
        {"header_only", good.substr(0, 36), "no sound data"},
    };
    for (const Case& c : cases) {
        std::ofstream(audioDir / (std::string(c.name) + ".wav"), std::ios::binary) << c.bytes;
        // A fresh capture per case, so a reason logged for an earlier file cannot satisfy this
        // one.
        LogCapture capture;
        EXPECT_EQ(AudioClip::Find(c.name), nullptr) << c.name;
        EXPECT_TRUE(capture.Contains(c.reason)) << c.name << ": " << capture.Joined();
    }
    // The unpatched bytes must load, which shows that the patches cause the rejections: 0.01 s at
    // 44100 Hz is 441 samples.
    std::ofstream(audioDir / "fine.wav", std::ios::binary) << good;
    ASSERT_TRUE(AudioClip::Find("fine"));
    EXPECT_EQ(AudioClip::Find("fine")->samples(), 441);
}

TEST_F(AudioTest, CopiesOfASourcePlayOnTheirOwnAndSoundGoesOnWhileTheGameIsPaused) {
    AudioSource* original = Source("ButtonClicked");
    original->clip = AudioClip::Find("beep");
    original->volume = 0.6f;
    // Each click plays on its own copy, destroyed after 1 s, well past the 0.5 s clip, so the
    // sound ends by itself. A failed ASSERT leaves only the lambda, not the test.
    auto click = [&] {
        GameObject* copy = GameObject::Instantiate(&original->gameObject());
        auto* s = copy->GetComponent<AudioSource>();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->clip, original->clip);
        s->Play();
        GameObject::Destroy(copy, 1.0f);
    };
    click();
    h.StepSeconds(0.2f);
    click();
    Time::timeScale = 0;  // sound runs on real time: a paused game does not freeze it
    h.StepSeconds(0.7f);
    // The time scale is global, so it is restored before the ASSERT below, which could end the
    // test early.
    Time::timeScale = 1;
    const auto& log = Audio::Played();
    ASSERT_EQ(log.size(), 2u);
    for (const PlayedSound& p : log) {
        EXPECT_FALSE(p.playing);
        EXPECT_FALSE(p.stopped) << "both clicks play to their end";
        EXPECT_NEAR(p.volume, 0.6f, 1e-6);
        EXPECT_NEAR(p.duration, 0.5, 1e-6);
    }
    EXPECT_NEAR(log[1].startTime - log[0].startTime, 0.2, 0.02);
}

TEST_F(AudioTest, AClipIsKnownFromItsHeaderAndReadsItsSamplesOnFirstUse) {
    // A chunk before the format and an odd-sized one before the data: the walk must skip both.
    std::vector<int16_t> pcm = Tone(0.25, 2);
    std::string wav = Wav(pcm, 2);
    // A 3-byte chunk plus the pad byte that RIFF requires after an odd size, 12 bytes in all. A
    // walk that ignores the padding would look for "fmt " one byte too early. The explicit length
    // 4 keeps the zero bytes in the string.
    std::string extra = std::string("LIST") + std::string("\x03\0\0\0", 4) + "abc" + '\0';
    // Offset 12 is just past "WAVE", so the extra chunk comes before the format chunk.
    wav.insert(12, extra);
    std::ofstream(audioDir / "chunky.wav", std::ios::binary) << wav;

    AudioClip* clip = AudioClip::Find("chunky");
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->loaded());
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 44100);
    // samples() counts per channel, so the 22050 interleaved values are 11025 samples.
    EXPECT_EQ(clip->samples(), static_cast<int64_t>(pcm.size() / 2));
    EXPECT_NEAR(clip->length(), 0.25f, 1e-4f);

    // Playing headless needs only the length, so nothing is decoded.
    AudioSource* s = Source();
    s->PlayOneShot(clip, 1.0f);
    // 30 frames are 0.5 s, twice the clip's length, so it has ended.
    h.Step(30);
    ASSERT_TRUE(Audio::LastPlayed("chunky"));
    EXPECT_FALSE(Audio::LastPlayed("chunky")->playing);
    EXPECT_NEAR(Audio::LastPlayed("chunky")->duration, 0.25, 1e-3);
    EXPECT_FALSE(clip->loaded());

    EXPECT_EQ(clip->data(), pcm);  // what a real device gets on first play
    EXPECT_TRUE(clip->loaded());
    EXPECT_EQ(clip->samples(), static_cast<int64_t>(pcm.size() / 2));
}

TEST_F(AudioTest, AClipWhoseFileGoesAwayBeforeItPlaysIsSilentWithOneError) {
    AudioClip* clip = AudioClip::Find("beep");
    ASSERT_TRUE(clip);
    // Find has already read the header, so the clip exists; only data() goes back to the file, now
    // 4 bytes long. The second call must return empty again without another error line.
    std::ofstream(audioDir / "beep.wav", std::ios::binary | std::ios::trunc) << "RIFF";
    LogCapture capture;
    EXPECT_TRUE(clip->data().empty());
    EXPECT_TRUE(clip->data().empty());
    EXPECT_EQ(capture.Lines().size(), 1u) << capture.Joined();
    EXPECT_TRUE(capture.Contains("beep")) << capture.Joined();
}
