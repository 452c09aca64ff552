/*
 * Plays sounds through a running harness and checks three things: a radio switch that trails its
 * object and flips between tracks, an ambient player that waits on game time, and the volume at
 * which seven clips are heard. The volume test writes levels to Preferences.json, loads a scene
 * whose Save reads them, and compares the group and gain caught by Heard with Expected. It then
 * stores other levels, calls OnAudioSettingsChanged on the players and compares again. The
 * preferences and the listener must be in place before the scene loads, because the music starts
 * without being asked.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/Prefab.h"
#include "engine/Time.h"
#include "game/persistence/Save.h"
#include "game/presentation/Music.h"
#include "game/presentation/MusicPlayer.h"
#include "game/presentation/RandAudioPlayer.h"
#include "game/presentation/SFX.h"
#include "game/presentation/UIAudioManager.h"
#include "game/visitors/Speech.h"
#include "support/Harness.h"
#include "support/TempDataFolder.h"

using namespace game;
using testing_support::Harness;

namespace {

TEST(MusicSwitch, FollowsItsObjectAndAlternatesBetweenTwoTracks) {
    Harness h;
    h.LoadScene(R"({"objects": [{"name": "Radio", "position": [2, 1, 0], "children": [
      {"name": "Body", "position": [1, 0, 0]},
      {"name": "Switch", "components": [{"type": "MusicPlayer"}]}]}]})");
    h.Step(2);
    auto* sw = engine::GameObject::Find("Switch")->GetComponent<MusicPlayer>();
    EXPECT_EQ(sw->transform().parent(), nullptr);  // detached, following Body
    h.Find("Radio")->transform().localPosition = {5, 1, 0};
    h.Step();
    // Body sits 1 to the right of Radio, so moving Radio to x = 5 puts it at 5 + 1 = 6, and the
    // detached switch must have followed.
    EXPECT_FLOAT_EQ(sw->transform().position().x, 6);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        sw->OnPointerDown({});
        seen.push_back(sw->index);
    }
    // Starting from index 0, three presses give 1, 0, 1: the switch wraps after two tracks.
    EXPECT_EQ(seen, (std::vector<int>{1, 0, 1}));
}

TEST(AmbientPlayer, PlaysAtRandomIntervalsOfGameTimeOnly) {
    Harness h;
    // 441 silent samples at 44100 per second make a clip of 10 ms.
    engine::AudioClip::Create("t_bird", std::vector<int16_t>(441, 0), 1, 44100);
    h.LoadScene(R"({"objects": [{"name": "Birds", "components": [
      {"type": "AudioSource", "playOnAwake": false},
      {"type": "RandAudioPlayer", "MinTime": 2, "MaxTime": 3, "Clips": ["t_bird"]}]}]})");
    engine::Audio::ClearPlayed();
    // Stays below MinTime, so whatever interval was drawn cannot have ended yet.
    h.StepSeconds(1.9f);
    EXPECT_EQ(engine::Audio::LastPlayed("t_bird"), nullptr);
    // 1.9 + 1.2 = 3.1 seconds, past MaxTime, so a sound is certain for any interval between 2 and
    // 3.
    h.StepSeconds(1.2f);
    EXPECT_NE(engine::Audio::LastPlayed("t_bird"), nullptr);
    engine::Audio::ClearPlayed();
    // With game time stopped, ten seconds of stepping must not use up the interval.
    engine::Time::timeScale = 0;
    h.StepSeconds(10);
    EXPECT_EQ(engine::Audio::LastPlayed("t_bird"), nullptr);
    // The scale is static, so it must go back to 1 for the check below and for tests that run
    // later in the same process.
    engine::Time::timeScale = 1;
    h.StepSeconds(3.1f);
    EXPECT_NE(engine::Audio::LastPlayed("t_bird"), nullptr);
}

}  // namespace

namespace {

// What the audio system heard start, by clip.
struct Heard {
    // One slot for each clip: a later start replaces the earlier event, so the map holds the
    // latest.
    std::map<std::string, engine::SoundEvent> started;
    Heard() {
        // The listener captures this object's address, so the destructor has to remove it, and the
        // object must stay where it was built.
        engine::Audio::SetListener([this](const engine::SoundEvent& e) {
            if (e.started) started[e.clip] = e;
        });
    }
    ~Heard() { engine::Audio::SetListener(nullptr); }
};

// Factors from 0 to 1, in the order that the aggregate initialisers below rely on.
struct Levels {
    float master, music, effects, speech;
};

class VolumeChain : public game::testing::TempDataFolder, public ::testing::WithParamInterface<Levels> {};

// Every kind of player, each with its own clip; the authored volumes are the clips' own gains.
const char* kPlayers = R"({"objects": [
  {"name": "Services", "components": [{"type": "Save"}]},
  {"name": "Music", "components": [{"type": "AudioSource", "playOnAwake": false, "loop": true},
                                   {"type": "Music", "musics": ["t_music"]}]},
  {"name": "Effects", "components": [{"type": "SFX", "sources": ["Effects/Belt"]}],
   "children": [{"name": "Belt", "components": [{"type": "AudioSource", "clip": "t_fx", "volume": 0.8,
                                                 "playOnAwake": false}]}]},
  {"name": "Voice", "components": [{"type": "AudioSource", "clip": "t_voice", "playOnAwake": false},
                                   {"type": "Speech"}]},
  {"name": "UI Audio", "components": [{"type": "UIAudioManager", "ButtonClicked": "UI Audio/Clicked"},
                                      {"type": "SFX", "soundGroup": "interface", "sources": ["UI Audio/Clicked"]}],
   "children": [{"name": "Clicked", "components": [{"type": "AudioSource", "clip": "t_click", "volume": 0.7,
                                                    "playOnAwake": false}]}]},
  {"name": "Ambience", "components": [{"type": "AudioSource", "volume": 0.5, "playOnAwake": false},
                                      {"type": "SFX", "soundGroup": "ambient", "sources": ["Ambience"]},
                                      {"type": "RandAudioPlayer", "MinTime": 100, "MaxTime": 100,
                                       "Clips": ["t_amb"]}]}]})";

// Made and played in the same frame, before they start: their groups take hold when they wake.
const char* kItem = R"({"name": "Item", "components": [{"type": "SFX", "includeChildren": true},
  {"type": "AudioSource", "clip": "t_item", "volume": 0.8, "playOnAwake": false}]})";
// The source has an authored volume of 0.5, but Expected has no such factor for this clip: a
// source with Speech plays at master times speech.
const char* kVisitor = R"({"name": "Visitor", "components": [
  {"type": "AudioSource", "clip": "t_visitor", "volume": 0.5, "playOnAwake": false}, {"type": "Speech"}]})";

void WritePrefs(const std::string& file, const Levels& l) {
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the scene is loaded. Values are quoted because the store keeps them as text.
    std::ofstream(file) << "{\"playerPrefs\":[{\"key\":\"MasterVolume\",\"value\":\"" << l.master
                        << "\"},{\"key\":\"TrackVolume\",\"value\":\"" << l.music
                        << "\"},{\"key\":\"SoundEffects\",\"value\":\"" << l.effects
                        << "\"},{\"key\":\"SpeechVolume\",\"value\":\"" << l.speech << "\"}]}";
}

// clip -> (group, expected gain) for the levels.
std::map<std::string, std::pair<std::string, float>> Expected(const Levels& l) {
    // Interface and ambient sounds have groups of their own but follow the effects level. With
    // master 0.5, effects 0.2 and speech 0.9, t_click is 0.5 * 0.2 * 0.7 = 0.07 and t_voice is 0.5
    // * 0.9 = 0.45.
    return {{"t_music", {"music", l.master * l.music}},
            {"t_fx", {"effects", l.master * l.effects * 0.8f}},
            {"t_voice", {"speech", l.master * l.speech}},
            {"t_click", {"interface", l.master * l.effects * 0.7f}},
            {"t_amb", {"ambient", l.master * l.effects * 0.5f}},
            {"t_item", {"effects", l.master * l.effects * 0.8f}},
            {"t_visitor", {"speech", l.master * l.speech}}};
}

void PlayEverything(Harness& h) {
    // Music is not played here, because its component starts the track by itself when the scene
    // runs.
    h.Find("Effects/Belt")->GetComponent<engine::AudioSource>()->Play();
    h.Find("Voice")->GetComponent<engine::AudioSource>()->Play();
    UIAudioManager::instance->Play("ButtonClicked");
    // Called directly, since the interval of 100 seconds keeps the player's own timer from firing
    // during the test.
    h.Find("Ambience")->GetComponent<RandAudioPlayer>()->PlayAudio();
    // No step lies between creating and playing, so the right group and gain must already apply in
    // the frame of creation.
    engine::GameObject::Instantiate("Item", engine::Vec3(0, 0, 0))
        ->GetComponent<engine::AudioSource>()
        ->Play();
    // As the game makes its visitors: copies of a template's prototype.
    engine::Prefab::Find("Visitor")->Instantiate({0, 0, 0})->GetComponent<engine::AudioSource>()->Play();
}

}  // namespace

// Stored levels apply when the players start and again when the settings change: each sound is master
// x its kind's level x its clip's authored gain.
TEST_P(VolumeChain, EachSoundIsMasterTimesItsGroupTimesItsClip) {
    // One second of silence for each clip, since only the start events and gains matter.
    for (const char* c : {"t_music", "t_fx", "t_voice", "t_click", "t_amb", "t_item", "t_visitor"})
        engine::AudioClip::Create(c, std::vector<int16_t>(44100, 0), 1, 44100);
    const Levels l = GetParam();
    WritePrefs(File("Preferences.json"), l);
    Harness h;
    h.WriteTemplate("Item", kItem);
    h.WriteTemplate("Visitor", kVisitor);
    // Declared after the harness, so it is destroyed first and no event can reach it while the
    // engine shuts down.
    Heard heard;
    h.LoadScene(kPlayers);
    h.Step(2);
    PlayEverything(h);
    for (const auto& [clip, want] : Expected(l)) {
        ASSERT_TRUE(heard.started.count(clip)) << clip;
        EXPECT_EQ(heard.started[clip].group, want.first) << clip;
        EXPECT_NEAR(heard.started[clip].gain, want.second, 1e-5f) << clip;
    }

    // The settings change: every player of every kind is told, and the sounds follow.
    const Levels changed{l.master / 2, 1.0f - l.music, 1.0f - l.effects, 1.0f - l.speech};
    auto& prefs = Save::instance->PlayerPrefs;
    prefs.SetFloat("MasterVolume", changed.master);
    prefs.SetFloat("TrackVolume", changed.music);
    prefs.SetFloat("SoundEffects", changed.effects);
    prefs.SetFloat("SpeechVolume", changed.speech);
    // The stored values alone do not reach the players; these calls, one for each kind of
    // component, make them take up the new levels.
    for (auto* m : engine::GameObject::FindObjectsOfType<Music>()) m->OnAudioSettingsChanged();
    for (auto* s : engine::GameObject::FindObjectsOfType<SFX>()) s->OnAudioSettingsChanged();
    for (auto* s : engine::GameObject::FindObjectsOfType<Speech>()) s->OnAudioSettingsChanged();
    // Without this, the starts from the first round would satisfy the count checks below.
    heard.started.clear();
    PlayEverything(h);
    // Levels of 0.5, 0.9, 0.2 and 0.9 change to 0.25, 0.1, 0.8 and 0.1, so t_fx goes from 0.5 *
    // 0.2 * 0.8 = 0.08 to 0.25 * 0.8 * 0.8 = 0.16.
    for (const auto& [clip, want] : Expected(changed)) {
        if (clip == "t_music") continue;  // plays on, checked below
        ASSERT_TRUE(heard.started.count(clip)) << clip;
        EXPECT_NEAR(heard.started[clip].gain, want.second, 1e-5f) << clip << " after the change";
    }
    h.Step();
    // The looping track does not start again, so Heard has no new event for it; its current volume
    // is read after a step instead.
    const engine::PlayedSound* music = engine::Audio::LastPlayed("t_music");
    ASSERT_NE(music, nullptr);
    EXPECT_NEAR(music->currentVolume, changed.master * changed.music, 1e-5f)
        << "music already playing follows";
}

// The sets include the ends of the range. A level of 0, or a 1 that changes to 0, expects a gain
// of 0, yet the sound must still report its start.
INSTANTIATE_TEST_SUITE_P(Levels, VolumeChain,
                         ::testing::Values(Levels{1, 0.5f, 0.5f, 0.5f}, Levels{0.5f, 0.5f, 0.2f, 0.3f},
                                           Levels{0.5f, 0.9f, 0.2f, 0.9f}, Levels{1, 1, 1, 1},
                                           Levels{0.8f, 0, 0.25f, 0.6f}),
                         [](const auto& i) {
                             // Test names allow no decimal point, so levels become whole
                             // percentages; adding 0.5 rounds instead of cutting off. The last set
                             // is named master80_music0_effects25_speech60.
                             auto pc = [](float v) {
                                 return std::to_string(static_cast<int>(v * 100 + 0.5f));
                             };
                             const Levels& l = i.param;
                             return "master" + pc(l.master) + "_music" + pc(l.music) + "_effects" +
                                    pc(l.effects) + "_speech" + pc(l.speech);
                         });
