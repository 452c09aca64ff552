// A new player must find out how the journal opens: on the shipped desk it lights up under the pointer
// and its tooltip names the gestures, and the end-of-day mark says so too, in the current language.
// With CLAIMDESK_SHOTS set the steps are saved as pictures in /tmp.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/content/ContentRecords.h"
#include "game/content/Language.h"
#include "game/content/LocalizeManager.h"
#include "game/content/TextIds.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Journal.h"
#include "game/deskday/Timer.h"
#include "support/ShippedScene.h"

using namespace game;

namespace {

std::string Text(int32_t id) {
    for (const TranslateConfig& r : CurrentTranslates().Translates)
        if (r.Id == id) return DisplayCleanup(Translation(r, CurrentLanguage()).value_or(""));
    return "";
}

class JournalHints : public game::testing::ShippedScene {
  protected:
    void SetUp() override {
        Open("Game");
        h->StepSeconds(1.5f);                                  // the curtain has opened
        if (Timer::Instance) Timer::Instance->Active = false;  // a quiet desk: no belt, no visitors
        j = Journal::Instance;
        ASSERT_NE(j, nullptr);
        onJournal =
            engine::Camera::main()->WorldToScreenPoint(j->transform().position() + engine::Vec3{0.4f, 0, 0});
        away = engine::Camera::main()->WorldToScreenPoint({0, 3, 0});
    }
    void Shot(const char* name) {
        if (Shots()) engine::Engine::SaveScreenshot(std::string("/tmp/journal_") + name + ".png");
    }
    engine::GameObject* Glow() const { return j->gameObject().FindChild("Glow"); }
    std::string Tooltip() const {
        engine::GameObject* tip = GameManager::Instance->tooltipDisplay.get();
        engine::GameObject* label = tip && tip->activeSelf() ? tip->transform().GetChild(1) : nullptr;
        return label ? label->GetComponent<engine::Text>()->text : "";
    }
    Journal* j = nullptr;
    engine::Vec2 onJournal, away;
};

}  // namespace

TEST_F(JournalHints, UnderThePointerTheJournalLightsUpAndSaysHowItOpens) {
    ASSERT_NE(Glow(), nullptr);
    EXPECT_FALSE(Glow()->activeSelf());
    const std::string how = Text(TextId::JournalHowToOpen);
    ASSERT_FALSE(how.empty());

    h->PointerMove(onJournal);
    h->Step(2);
    Shot("hover");
    EXPECT_TRUE(Glow()->activeSelf());
    EXPECT_EQ(Tooltip(), how);

    // A single click does what the tooltip says it does not: nothing; the second click opens.
    h->PointerDown(onJournal);
    h->Step();
    h->PointerUp(onJournal);
    h->Step();
    EXPECT_FALSE(j->IsJournalOpen);
    h->PointerDown(onJournal);
    h->Step();
    EXPECT_TRUE(j->IsJournalOpen);
    EXPECT_FALSE(Glow()->activeSelf()) << "the light stays on over the open journal";
    h->PointerUp(onJournal);
    h->Step();
    j->CloseJournal();

    h->PointerMove(away);
    h->Step(2);
    EXPECT_FALSE(Glow()->activeSelf());
    EXPECT_NE(Tooltip(), how);
}

TEST_F(JournalHints, TheEndOfDayMarkSaysHowToOpenTheJournal) {
    engine::GameObject* hint = j->gameObject().FindChild("Mark/Hint/Text");
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->activeInHierarchy()) << "shown before the day is over";
    j->OpenMark();
    h->Step(2);
    Shot("mark");
    ASSERT_TRUE(hint->activeInHierarchy());
    const std::string said = hint->GetComponent<engine::TextRenderer>()->text;
    EXPECT_EQ(said, Text(TextId::DayOverOpenJournal));
    EXPECT_FALSE(said.empty());
}
