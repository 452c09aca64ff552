// The sticker album: today's stickers, the stored counts, grades and stars.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Render.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/content/Configurator.h"
#include "game/content/ShippedContent.h"
#include "game/deskday/Journal.h"
#include "game/deskday/Sticker.h"
#include "game/deskday/StickerManager.h"
#include "game/persistence/StatisticManager.h"
#include "support/Harness.h"
#include "support/ShippedScene.h"
#include "support/TempDataFolder.h"

using namespace game;

namespace {

class Album : public game::testing::TempDataFolder {
  protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        h = std::make_unique<testing_support::Harness>(640, 360, false, 1);
    }
    void TearDown() override {
        h.reset();
        TempDataFolder::TearDown();
    }
    // Kept apart from SetUp so that a test can store counts in PlayerPrefs before the scene comes
    // up. The catalogue has three stickers with rarities 50, 5 and 100, shown one at a time
    // through a single slot and badge.
    StickerManager* Load() {
        h->LoadScene(R"({"name": "Album", "objects": [
  {"name": "Stats", "components": [{"type": "StatisticManager"}]},
  {"name": "Catalogue", "components": [{"type": "Sticker", "Sprites": ["ui/icon_star", "ui/icon_star", "ui/icon_star"],
     "ShadowSprites": ["ui/sticker_locked", "ui/sticker_locked", "ui/sticker_locked"], "Rarities": [50, 5, 100]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Slot", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
    {"name": "Badge", "components": [{"type": "RectTransform"}, {"type": "Image"}], "children": [
      {"name": "Copy", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"name": "Count", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "Stars", "children": [
        {"name": "S0", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "S1", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "S2", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]}]},
  {"name": "Manager", "components": [{"type": "StickerManager", "Stckr": "Catalogue",
     "Stickers": ["Canvas/Slot"], "Stats": ["Canvas/Badge"],
     "OtherSprites": ["ui/icon_star_empty", "ui/icon_star_empty", "ui/icon_star", "ui/sticker_locked",
                      "ui/sticker_frame", "ui/sticker_frame", "ui/sticker_frame"]}]}
]})");
        h->Step();
        return StickerManager::Instance;
    }
    std::unique_ptr<testing_support::Harness> h;
};

}  // namespace

// The five stored and the two added today are summed to x7, while progress counts kinds, not
// copies: one of twelve. Sticker numbers run from 0 to 11, so 12 is refused and the collected
// total stays at 2.
TEST_F(Album, TwoTodayAndFiveBeforeShowX7WithOneFullStar) {
    engine::PlayerPrefs::SetInt("Sticker0", 5);
    StickerManager* m = Load();
    m->AddSticker(0), m->AddSticker(0);
    m->AddSticker(12);  // no such sticker: ignored
    EXPECT_EQ(StatisticManager::Instance->CollectedStickers, 2);
    m->ShowStickers(0, 0);
    EXPECT_EQ(h->Find("Canvas/Badge/Count")->GetComponent<engine::Text>()->text, "x7");
    EXPECT_EQ(m->progress, "1/12");
    // Seven copies earn the first star; rarity 50 makes the remaining ones the common empty kind.
    const auto stars = StickerManager::Stars(7, 50);
    EXPECT_EQ(stars[0], StickerManager::Full);
    EXPECT_EQ(stars[1], StickerManager::EmptyCommon);

    // The same badge now shows sticker 1, of which there is none, so the count turns to a question
    // mark and the stars are hidden.
    m->ShowStickers(0, 1);
    EXPECT_EQ(h->Find("Canvas/Badge/Count")->GetComponent<engine::Text>()->text, "?");
    EXPECT_FALSE(h->Find("Canvas/Badge")->FindChild("Stars")->activeSelf());

    // Saving moves today's two into the stored count, 5 + 2 = 7. If today's count were kept after
    // that, the second save would make it 9.
    m->SaveStickers();
    m->SaveStickers();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Sticker0"), 7) << "a second save adds nothing";
}

// The count sets how many stars are full, and the rarity sets which kind the empty ones are. The
// rows probe the limits: 49 copies give one star and 50 give two, 150 still give two and 200 give
// three, while rarity 10 is rare and 11 common.
TEST_F(Album, StarsByCountAndGrade) {
    using S = StickerManager;
    struct Case {
        int count, rarity;
        std::array<S::Star, 3> stars;
    } cases[] = {{1, 50, {S::Full, S::EmptyCommon, S::EmptyCommon}},
                 {49, 10, {S::Full, S::EmptyRare, S::EmptyRare}},
                 {50, 11, {S::Full, S::Full, S::EmptyCommon}},
                 {150, 5, {S::Full, S::Full, S::EmptyRare}},
                 {200, 100, {S::Full, S::Full, S::Full}}};
    for (const auto& c : cases) EXPECT_EQ(S::Stars(c.count, c.rarity), c.stars) << c.count << " " << c.rarity;
}

// The scene starts with mode 1 lit and one leftover row, the opposite of the expected result, so
// the panel has to change both once it is activated.
TEST_F(Album, TheLeaderboardSelectsItsModeAndListsNoRows) {
    h->LoadScene(R"({"name": "Board", "objects": [
  {"name": "Panel", "active": false, "components": [{"type": "LeaderboardUI", "userInfoParentObject": "Panel/Rows",
     "updateLeaderboardButtonList": ["Panel/Mode1", "Panel/Mode2"]}], "children": [
    {"name": "Rows", "children": [{"name": "Old row"}]},
    {"name": "Mode1", "components": [{"type": "UpdateLeaderboardButton", "modeId": 1, "background": "Panel/Mode1/Lit"}],
     "children": [{"name": "Lit"}]},
    {"name": "Mode2", "components": [{"type": "UpdateLeaderboardButton", "modeId": 2, "background": "Panel/Mode2/Lit"}],
     "children": [{"name": "Lit", "active": false}]}]}
]})");
    h->Step();
    engine::GameObject* panel = nullptr;
    // The panel starts inactive, so it is picked by name out of the scene's object list.
    for (engine::GameObject* o : engine::SceneManager::Objects())
        if (o->name == "Panel") panel = o;
    ASSERT_NE(panel, nullptr);
    panel->SetActive(true);
    h->Step();
    // A null from Find is taken as hidden here: the light of mode 1 is off and that of mode 2 is
    // on.
    EXPECT_FALSE(h->Find("Panel/Mode1/Lit"));
    EXPECT_TRUE(h->Find("Panel/Mode2/Lit"));
    EXPECT_TRUE(h->Find("Panel/Rows")->transform().children().empty());
}

namespace {
class ShippedAlbum : public game::testing::ShippedScene {};
}  // namespace

// The desk's journal, opened by a right press, turns to an album page of twelve stickers.
TEST_F(ShippedAlbum, TheJournalsAlbumPageShowsGradesCountsAndProgress) {
    // The counts are stored before the scene opens, three kinds in all; sticker 4, added today,
    // makes the fourth of 4/12.
    engine::PlayerPrefs::SetInt("Sticker0", 5);
    engine::PlayerPrefs::SetInt("Sticker8", 60);
    engine::PlayerPrefs::SetInt("Sticker11", 250);
    Open("Game");
    ASSERT_NE(Journal::Instance, nullptr);
    ASSERT_NE(StickerManager::Instance, nullptr);
    StickerManager::Instance->AddSticker(4);
    h->StepSeconds(2);  // the curtain is open
    // The press goes where the camera shows the journal, so the test does not depend on a fixed
    // place on the desk.
    const engine::Vec2 at =
        engine::Camera::main()->WorldToScreenPoint(Journal::Instance->transform().position());
    h->PointerMove(at);
    h->Step();
    h->PointerDown(at, 1);
    h->Step();
    h->PointerUp(at, 1);
    h->Step();
    ASSERT_TRUE(Journal::Instance->IsJournalOpen);
    Journal::Instance->OpenSticker();
    h->Step(2);
    StickerManager* m = StickerManager::Instance;
    ASSERT_EQ(m->Stickers.size(), 12u);
    EXPECT_EQ(m->ProgressText->text, "4/12");
    EXPECT_EQ(m->NameText->GetComponent<Configurator>()->Id, 45) << "the first page's title";
    EXPECT_FALSE(m->NameText->text.empty());
    // The count label is the badge's second child, as in the small scene above.
    auto count = [&](int k) {
        return m->Stats[k]->transform().GetChild(1)->GetComponent<engine::Text>()->text;
    };
    EXPECT_EQ(count(0), "x5");
    EXPECT_EQ(count(4), "x1") << "today's sticker counts before the day is saved";
    EXPECT_EQ(count(1), "?");
    EXPECT_EQ(m->Stats[11]->GetComponent<engine::Image>()->sprite, m->OtherSprites[4]) << "the special grade";
    EXPECT_EQ(m->Stats[8]->GetComponent<engine::Image>()->sprite, m->OtherSprites[6]) << "a rare one";
    for (int k : {0, 8, 11}) {
        const engine::Sprite* pic = m->Stckr->Sprites[k];
        // A slot takes its width from its own picture times SlotScale, so pictures of different
        // widths keep their proportions to one another.
        EXPECT_NEAR(m->Stickers[k]->GetComponent<engine::RectTransform>()->sizeDelta.x,
                    pic->width() * m->SlotScale, 1e-3);
    }
    // The picture is for looking at; it is taken after the checks and decides nothing.
    if (Shots()) {
        engine::RenderSystem::RenderFrame();
        engine::Engine::SaveScreenshot("/tmp/album.png");
    }
}
