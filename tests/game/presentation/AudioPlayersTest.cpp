/*
 * These tests step loaded scenes through the harness to check two sound components: a switch that
 * trails another object and toggles its track, and a player that fires at random intervals of
 * scaled game time.
 */
#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/Time.h"
#include "game/presentation/MusicPlayer.h"
#include "support/Harness.h"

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
    // The radio moves to x = 5 and Body sits 1 further along, so the detached switch must reach 6.
    EXPECT_FLOAT_EQ(sw->transform().position().x, 6);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        sw->OnPointerDown({});
        seen.push_back(sw->index);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 0, 1}));
}

TEST(AmbientPlayer, PlaysAtRandomIntervalsOfGameTimeOnly) {
    Harness h;
    // The clip is 441 silent samples, or 10 ms at 44100 Hz.
    engine::AudioClip::Create("t_bird", std::vector<int16_t>(441, 0), 1, 44100);
    h.LoadScene(R"({"objects": [{"name": "Birds", "components": [
      {"type": "AudioSource", "playOnAwake": false},
      {"type": "RandAudioPlayer", "MinTime": 2, "MaxTime": 3, "Clips": ["t_bird"]}]}]})");
    engine::Audio::ClearPlayed();
    // 1.9 s is below the minimum wait of 2; the next 1.2 s bring the total to 3.1, past the
    // maximum of 3.
    h.StepSeconds(1.9f);
    EXPECT_EQ(engine::Audio::LastPlayed("t_bird"), nullptr);
    h.StepSeconds(1.2f);
    EXPECT_NE(engine::Audio::LastPlayed("t_bird"), nullptr);
    engine::Audio::ClearPlayed();
    // Ten seconds would cover several waits, but none may elapse while time is stopped.
    engine::Time::timeScale = 0;
    h.StepSeconds(10);
    EXPECT_EQ(engine::Audio::LastPlayed("t_bird"), nullptr);
    engine::Time::timeScale = 1;
    h.StepSeconds(3.1f);
    EXPECT_NE(engine::Audio::LastPlayed("t_bird"), nullptr);
}

}  // namespace
