/*
 * Checks the parts that surround a visitor: the introduction speaker, handing over an item, the
 * pointer's receiver marker, the voice volume and the emoji. Tests either load a small scene of
 * their own or take the shared visitor desk and its customer from the fixture. They then act
 * through the pointer, through direct calls or by placing objects, step the harness so scripts and
 * physics can react, and read the result from components and from singletons such as GameManager
 * and Timer.
 */
#include <gtest/gtest.h>

#include "engine/AudioSource.h"
#include "engine/Physics.h"
#include "engine/UI.h"
#include "game/content/Configurator.h"
#include "game/content/Language.h"
#include "game/content/LocalizeManager.h"
#include "game/persistence/Save.h"
#include "game/visitors/Emoji.h"
#include "game/visitors/HumanSelecter.h"
#include "game/visitors/SpeakerHuman.h"
#include "game/visitors/Speech.h"
#include "support/VisitorFixture.h"

using namespace game;
using namespace visitors_test;

namespace {

class Companions : public VisitorTest {};

}  // namespace

TEST_F(Companions, SpeakerTalksLineByLineAndStartsTheClockWhenGone) {
    h->LoadScene(R"({"objects": [
      {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "Clock", "components": [{"type": "Timer"}]},
      {"name": "Manager", "components": [{"type": "GameManager", "Tutorial": true}]},
      {"name": "Speaker", "components": [{"type": "SpeakerHuman", "TextBox": "Speaker/Bubble/Text", "Dialogues": [0, 1, 2]}],
       "children": [{"name": "Bubble", "active": false, "children": [
         {"name": "Text", "components": [{"type": "TextRenderer"}, {"type": "Configurator", "Type": "Dialogue", "Id": 7}]},
         {"name": "Next", "position": [2, -1, 0], "components": [
           {"type": "Canvas", "renderMode": "WorldSpace", "worldUnitsPerPixel": 0.01}, {"type": "RectTransform", "sizeDelta": [80, 80]},
           {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Speaker", "method": "DialogueButton"}]}]}]}]}
    ]})");
    h->Step();
    ASSERT_TRUE(GameManager::Instance && Timer::Instance);
    // The scene starts with the tutorial on and the test turns it off after the first step. The
    // clock is stopped as well, so when it is found running at the end, the speaker must have
    // started it.
    GameManager::Instance->Tutorial = false;
    Timer::Instance->Active = false;
    auto* s = h->Find("Speaker")->GetComponent<SpeakerHuman>();
    auto* text = h->Find("Speaker")->FindChild("Bubble/Text")->GetComponent<engine::TextRenderer>();
    ASSERT_TRUE(s && text && s->TextBox);
    // Looks the expected line up in the loaded table and passes it through the same cleanup as
    // displayed text. An id missing from the table gives "?", which shows up as a mismatch rather
    // than a crash.
    auto line = [&](int id) {
        for (const auto& d : CurrentDialogues().Dialogues)
            if (d.Id == id) return DisplayCleanup(d.DialogueEn.value_or(""));
        return std::string("?");
    };

    s->Arrived();
    EXPECT_TRUE(h->Find("Speaker")->FindChild("Bubble")->activeSelf());
    EXPECT_EQ(text->text, line(0)) << "dialogue 0 is a line, not \"keep the current id\"";
    // Taken after Arrived(), once the bubble holding the button is active, and reused for both
    // clicks.
    const engine::Vec2 next = engine::Camera::main()->WorldToScreenPoint(
        h->Find("Speaker")->FindChild("Bubble/Next")->transform().position());
    for (int i = 1; i <= 2; ++i) {
        h->PointerDown(next);
        h->Step();
        h->PointerUp(next);
        h->Step();
        EXPECT_EQ(s->order, i);
        EXPECT_EQ(text->text, line(i));
    }
    EXPECT_FALSE(Timer::Instance->Active);
    // Kept so the object can still be asked after the speaker has sent itself away; it is
    // deactivated, not destroyed.
    engine::GameObject* speaker = &s->gameObject();
    s->DialogueButton();  // past the last line: off it goes (no walk here, so at once)
    EXPECT_FALSE(speaker->activeSelf());
    EXPECT_TRUE(Timer::Instance->Active) << "the day's clock starts after the introduction";
}

TEST_F(Companions, DroppingAnItemOnAWaitingCustomerHandsItOver) {
    // Templates first: writing one drops the loaded ones.
    h->WriteTemplate("Desk Item", R"({"name": "Desk Item", "components": [
      {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [0.6, 0.6]},
      {"type": "Item", "ItemId": 0, "ItemValue": 10}]})");
    GameManager* gm = Load({.difficulty = {{"TrueItemMoney", 20}}});
    // Without a tip the payment is exactly TrueItemMoney, 20. The item's own value of 10 plays no
    // part in it.
    gm->TipPossibility = 0;
    Human* c = Customer(false);
    const int wanted = c->TargetItem->ItemId;
    // Puts a matching item right on the customer. The id is overwritten before any step runs, so
    // the customer never meets the template's id 0, and the steps afterwards let physics report
    // the overlap.
    auto drop = [&] {
        engine::GameObject* go = engine::Prefab::Find("Desk Item")->Instantiate(c->transform().position());
        auto* item = go->GetComponent<Item>();
        item->ItemId = wanted;
        item->Handed = true;  // just released over the customer
        h->Step(3);
        return item;
    };
    Item* early = drop();
    EXPECT_FALSE(early->getHumanOnce) << "nobody takes an item before reaching the counter";
    EXPECT_TRUE(BundleProbe::amounts.empty());

    c->Arrived();
    // The early item was never removed, so a single payment and a count of 1 also show that it was
    // not taken later on.
    Item* given = drop();
    EXPECT_TRUE(given->getHumanOnce);
    EXPECT_EQ(BundleProbe::amounts, std::vector<int>{20});
    EXPECT_EQ(c->itemStat, "t");
    EXPECT_EQ(StatisticManager::Instance->TotalGivedItem, 1);
}

TEST_F(Companions, SelecterFollowsThePointerAndNamesTheReceiverUnderIt) {
    h->WriteTemplate("Selecter", R"({"name": "Selecter", "layer": "Ignore Raycast", "components": [
      {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "isTrigger": true, "radius": 0.1},
      {"type": "HumanSelecter"}]})");
    GameManager* gm = Load({});
    engine::Prefab::Find("Selecter")->Instantiate({0, 0, 0});
    Human* c = Customer();
    const engine::Vec2 over = engine::Camera::main()->WorldToScreenPoint(c->transform().position());
    h->PointerMove(over);
    h->Step(3);
    EXPECT_EQ(gm->SelectedCollecter.get(), &c->gameObject());
    h->PointerMove({5, 5});
    h->Step(3);
    EXPECT_FALSE(gm->SelectedCollecter);
    h->PointerMove(over);
    h->Step(3);
    // No step follows, so the selection has to be cleared within Leave() itself and not by a later
    // physics exit.
    c->Leave();  // its shape goes with it
    EXPECT_FALSE(gm->SelectedCollecter);
}

TEST_F(Companions, VoiceVolumeIsMasterTimesSpeech) {
    h->LoadScene(R"({"objects": [{"name": "Services", "components": [{"type": "Save"}]},
      {"name": "Voice", "components": [{"type": "AudioSource"}, {"type": "Speech"}]}]})");
    h->Step();
    auto* source = h->Find("Voice")->GetComponent<engine::AudioSource>();
    EXPECT_FLOAT_EQ(source->volume, 0.5f) << "defaults 1 and 0.5";
    // 80 is read as 0.8, and 0.8 times the speech volume 0.5 gives the 0.4 expected below.
    Save::instance->PlayerPrefs.SetFloat("MasterVolume", 80);  // an older setter stored percent
    Save::instance->PlayerPrefs.SetFloat("SpeechVolume", 0.5f);
    h->Find("Voice")->GetComponent<Speech>()->OnAudioSettingsChanged();
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
}

TEST_F(Companions, EmojiRisesAndGoesAfterItsLifetime) {
    h->LoadScene(
        R"({"objects": [{"name": "Face", "components": [{"type": "Emoji", "Speed": 2}, {"type": "AudioSource"}]}]})");
    h->Step();
    // A Ref turns empty when its object is destroyed, which the last check relies on; a raw
    // pointer would dangle there.
    engine::Ref<engine::GameObject> face = h->Find("Face");
    face->GetComponent<Emoji>()->PlaySfx(true, 1);  // no clips: silent, still goes
    const float y0 = face->transform().position().y;
    // At speed 2, half a second lifts it by 1 unit. The next 0.6 s bring the total to 1.1 s, by
    // which time it must be gone.
    h->StepSeconds(0.5f);
    EXPECT_NEAR(face->transform().position().y - y0, 1, 0.05f);
    h->StepSeconds(0.6f);
    EXPECT_FALSE(face);
}
