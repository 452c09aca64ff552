// The suitcase puzzle: the desk suitcase's stickers on the big suitcase, dragged onto the board.
#include <gtest/gtest.h>

#include <algorithm>

#include "ItemPuzzleDesk.h"
#include "ItemPuzzleFixture.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Item.h"
#include "game/deskday/Sticker.h"
#include "game/deskday/StickerManager.h"
#include "game/tools/SuitcaseMinigame.h"
#include "game/tools/SuitcaseMinigameArea.h"
#include "game/tools/SuitcaseMinigameSticker.h"
#include "game/tools/SuitcaseMinigameTrigger.h"

using namespace game;

namespace {

// Plays the suitcase puzzle with simulated pointer drags and checks how many stickers are left,
// when the puzzle finishes and what reaches the album. One fixture opens the puzzle alone and
// hands desk stickers straight to Setup; the other starts from a suitcase item on a desk, so
// opening, payment and closing are covered too. Objects are found by path, so names in the scene
// text and in the helpers must agree, and a scene has to be loaded before Setup or a drag. The
// drop point here repeats the position of Board in the hand-built scene.
constexpr engine::Vec2 kBoard{5, 0};

// Holds the tests that call Setup themselves. The helpers read the scene that was loaded last, so
// pointers from an earlier Load must not be kept across a new one.
class Suitcase : public game::testing::ItemPuzzleTest {
  protected:
    // The desk suitcase carries four sticker pictures; the puzzle has a three-slot and a two-slot variant.
    // `manager`: a desk game manager too, for the shop flags it carries.
    SuitcaseMinigame* Load(bool manager = false) {
        // Slots start out with a star picture, which no desk sticker uses. A slot that Setup
        // failed to fill would therefore show up when the sprite name is compared.
        auto slot = [](const char* name, float x, float y) {
            return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(x) + ", " +
                   std::to_string(y) +
                   R"(, -1], "components": [{"type": "SpriteRenderer", "sprite": "ui/icon_star"},
              {"type": "BoxCollider2D", "size": [1.1, 1.1]}, {"type": "SuitcaseMinigameSticker"},
              {"type": "Animator", "states": [{"name": "Idle"}, {"name": "Collect"}]}]})";
        };
        // The names D0, D1 and so on are what DeskStickers looks up. Picture n is the n-th entry
        // of the sprite list, so picture 2 is drawn as minigames/sticker_2.
        auto deskSticker = [](int n) {
            return std::string(R"({"name": "D)") + std::to_string(n) +
                   R"(", "components": [{"type": "SpriteRenderer"}, {"type": "Sticker", "Rarities": [100, 100, 100, 100],
              "Sprites": ["minigames/sticker_0", "minigames/sticker_1", "minigames/sticker_2", "minigames/sticker_3"]}]})";
        };
        // Suitcases and StickerParents are parallel lists: entry n of both belongs to variant n.
        // Both variants start inactive, so a test that finds one of them active knows that Setup
        // switched it on. The album's catalogue has four entries to match the four picture numbers
        // 0 to 3 of the desk stickers.
        h->LoadScene(
            std::string(R"({"name": "C", "objects": [)") + kCamera + R"(,
  {"name": "Catalogue", "components": [{"type": "Sticker", "Sprites": ["ui/icon_star", "ui/icon_star", "ui/icon_star",
     "ui/icon_star"], "Rarities": [50, 50, 50, 50]}]},
  {"name": "Album", "components": [{"type": "StickerManager", "Stckr": "Catalogue"}]},)" +
            (manager ? R"({"name": "Manager", "components": [{"type": "GameManager", "Tutorial": true}]},)"
                     : "") +
            R"(
  {"name": "Desk", "children": [)" +
            deskSticker(0) + "," + deskSticker(1) + "," + deskSticker(2) + R"(]},
  {"name": "Puzzle", "components": [{"type": "SuitcaseMinigame", "Objects": "Puzzle/Objects",
     "Suitcases": ["Puzzle/Objects/Case0", "Puzzle/Objects/Case1"],
     "StickerParents": ["Puzzle/Objects/Slots0", "Puzzle/Objects/Slots1"]}], "children": [
    {"name": "Objects", "components": [{"type": "Animator", "states": [{"name": "Idle"}, {"name": "Suitcase Finish"}]}],
     "children": [
      {"name": "Case0", "active": false}, {"name": "Case1", "active": false},
      {"name": "Slots0", "active": false, "children": [)" +
            slot("A", -3, 1) + "," + slot("B", -2, -1) + "," + slot("C", -1, 1) + R"(]},
      {"name": "Slots1", "active": false, "children": [)" +
            slot("A", -3, 0) + "," + slot("B", -1, 0) + R"(]},
      {"name": "Board", "layer": "Ignore Raycast", "position": [5, 0, 0], "components": [
        {"type": "BoxCollider2D", "size": [3, 3], "isTrigger": true}, {"type": "SuitcaseMinigameArea"}]}]}]}
]})");
        // One frame runs before the puzzle is handed out, so Setup is called on a scene that is
        // already running.
        h->Step();
        return h->Find("Puzzle")->GetComponent<SuitcaseMinigame>();
    }
    // The desk stickers showing pictures a, b, c (only as many as given).
    std::vector<Sticker*> DeskStickers(std::vector<int> pictures) {
        // Entry i of the list goes to desk sticker Di, so {2, 0, 3} gives D0 picture 2, D1 picture
        // 0 and D2 picture 3. Load makes three desk stickers, so the list may hold at most three
        // pictures.
        std::vector<Sticker*> out;
        for (size_t i = 0; i < pictures.size(); ++i) {
            auto* s = h->Find("Desk/D" + std::to_string(i))->GetComponent<Sticker>();
            s->SetSticker(pictures[i]);
            out.push_back(s);
        }
        return out;
    }
    // Doubles as a visibility check: the tests count on the lookup giving null for an inactive
    // slot or one under an inactive parent, as well as for a name the variant lacks.
    engine::GameObject* Slot(int variant, const char* name) {
        return h->Find("Puzzle/Objects/Slots" + std::to_string(variant) + "/" + name);
    }
    // Starts from where the sticker is now, not from its slot, so it can also pick up one that was
    // dropped elsewhere before.
    void DragToBoard(engine::GameObject* sticker) { Drag(sticker->transform().position().xy(), kBoard, 40); }
    // The index is the picture number on the sticker, not the slot it sat in.
    int Album(int sticker) { return StickerManager::Instance->CollectedStickers[sticker]; }
};

// The pictures 2, 0, 3 are neither sorted nor equal to the slot numbers, so a puzzle that numbered
// its slots 0, 1, 2 or sorted the stickers would fail.
TEST_F(Suitcase, TheStickersOfThatVeryItemAppearInOrder) {
    SuitcaseMinigame* p = Load();
    p->Setup(0, DeskStickers({2, 0, 3}));
    EXPECT_EQ(p->Id, 0);
    EXPECT_EQ(p->count, 3);
    // Case0 and Case1 both exist in the scene. The lookup finds just the active one, which is how
    // the test tells that the right variant was opened.
    EXPECT_TRUE(h->Find("Puzzle/Objects/Case0"));
    EXPECT_FALSE(h->Find("Puzzle/Objects/Case1"));
    const char* names[] = {"A", "B", "C"};
    const int pictures[] = {2, 0, 3};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* s = Slot(0, names[i]);
        ASSERT_TRUE(s) << names[i];
        // The number and the drawn sprite are compared separately, since a slot could carry the
        // right number and still show the wrong picture.
        EXPECT_EQ(s->GetComponent<SuitcaseMinigameSticker>()->Id, pictures[i]);
        EXPECT_EQ(s->GetComponent<engine::SpriteRenderer>()->sprite->Name(),
                  "minigames/sticker_" + std::to_string(pictures[i]));
    }
}

// Follows the count through one whole game: 3 at Setup, 2 after A, still 2 after A again and after
// B beside the board, 1 after B lands, 0 after C.
TEST_F(Suitcase, ThreeStickersNeedThreeOnTheBoardAndEachCountsOnce) {
    SuitcaseMinigame* p = Load();
    p->Setup(0, DeskStickers({2, 0, 3}));
    engine::GameObject* a = Slot(0, "A");
    DragToBoard(a);
    EXPECT_EQ(p->count, 2);
    EXPECT_TRUE(a->GetComponent<SuitcaseMinigameSticker>()->collected());
    EXPECT_NEAR(a->transform().position().x, kBoard.x, 0.2f) << "the sticker stays where it was dropped";
    // The board is 3 by 3 around (5, 0), so y runs from -1.5 to 1.5 and -4 is well outside. Taking
    // A off and dropping it again must neither give the count back nor lower it twice.
    Drag(kBoard, {kBoard.x, -4}, 40);
    DragToBoard(a);
    EXPECT_EQ(p->count, 2) << "the same sticker again counts nothing";

    // The board begins at x 3.5, so (0, -4) misses it. B has to stay uncollected here, or the next
    // drag would have nothing to count.
    Drag(Slot(0, "B")->transform().position().xy(), {0, -4}, 40);
    EXPECT_EQ(p->count, 2) << "dropped beside the board";
    DragToBoard(Slot(0, "B"));
    EXPECT_FALSE(p->finished());
    EXPECT_EQ(Album(2) + Album(0), 0) << "stickers join the album only with the finished suitcase";
    DragToBoard(Slot(0, "C"));
    EXPECT_EQ(p->count, 0);
    EXPECT_TRUE(p->finished());
    EXPECT_EQ(h->Find("Puzzle/Objects")->GetComponent<engine::Animator>()->GetCurrentStateName(),
              "Suitcase Finish");
    EXPECT_EQ(Album(2), 1);
    EXPECT_EQ(Album(0), 1);
    EXPECT_EQ(Album(3), 1);
    // Calls the finishing step by hand on a puzzle that has finished already. The album count has
    // to stay at 1, so repeating the call must not hand out the stickers again.
    p->FinishControl();
    EXPECT_EQ(Album(2), 1) << "a finished suitcase does not pay again";
}

// The count must be the smaller of the number of stickers and the number of slots: three stickers
// on the two-slot variant give 2, and one sticker on the three-slot variant gives 1. Counting a
// sticker without a slot would leave a puzzle nobody can finish.
TEST_F(Suitcase, SlotsAndStickersThatDoNotMatchStillMakeAFinishablePuzzle) {
    struct Case {
        int id;
        std::vector<int> stickers;
        int variant, count;
        std::vector<const char*> hidden;
    } cases[] = {
        {0, {1}, 0, 1, {"B", "C"}},  // fewer stickers than slots: the empty slots are hidden
        {1, {1, 2, 3}, 1, 2, {}},    // more stickers than slots: only the shown ones count
        {7, {1, 2}, 0, 2, {"C"}},    // no such variant: the first one
        {-1, {3, 3, 3}, 0, 3, {}},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        // The scene is loaded afresh for each row, so stickers moved and slots hidden in one row
        // don't carry over to the next.
        SuitcaseMinigame* p = Load();
        p->Setup(c.id, DeskStickers(c.stickers));
        // Id reports the variant really in use, not the number asked for: 7 and -1 both end up as
        // 0.
        EXPECT_EQ(p->Id, c.variant) << c.id;
        EXPECT_EQ(p->count, c.count) << c.id;
        for (const char* name : c.hidden) EXPECT_FALSE(Slot(c.variant, name)) << c.id << " " << name;
        // Runs over all three names whatever the row. Hidden slots, and slot C in the two-slot
        // variant, come back null and are skipped, so just the visible stickers are dragged.
        for (const char* name : {"A", "B", "C"})
            if (engine::GameObject* s = Slot(c.variant, name)) DragToBoard(s);
        EXPECT_TRUE(p->finished()) << c.id;
    }
}

// The marketeer's tie loosens half of the stickers (rounded down): they lie on the board already and
// still go into the album with the rest.
TEST_F(Suitcase, TheTieLeavesHalfTheStickersOnTheBoardAlready) {
    // The count left is n minus n / 2 in whole numbers: 3 stickers leave 2, 2 leave 1, and 1
    // leaves 1 because 1 / 2 is 0. The loosened ones are taken from the end of the slots, hence C
    // of three and B of two.
    struct Case {
        bool tie;
        std::vector<int> stickers;
        int count;
        std::vector<const char*> loose;
    } cases[] = {
        {false, {2, 0, 3}, 3, {}},
        {true, {2, 0, 3}, 2, {"C"}},
        {true, {2, 0}, 1, {"B"}},
        {true, {1}, 1, {}},  // one sticker is still the player's to peel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tie) + " " + std::to_string(c.stickers.size()));
        SuitcaseMinigame* p = Load(true);
        // Has to be set before Setup, because the count and the loosened stickers are checked
        // straight after that call. The flag lives on the game manager, which is why Load gets
        // true here.
        GameManager::Instance->EasyBlackMinigames = c.tie;
        p->Setup(0, DeskStickers(c.stickers));
        EXPECT_EQ(p->count, c.count);
        const char* names[] = {"A", "B", "C"};
        for (size_t i = 0; i < c.stickers.size(); ++i) {
            engine::GameObject* s = Slot(0, names[i]);
            // The names are plain character pointers. Searching for a std::string makes the
            // comparison go by text instead of by address.
            const bool loose =
                std::find(c.loose.begin(), c.loose.end(), std::string(names[i])) != c.loose.end();
            EXPECT_EQ(s->GetComponent<SuitcaseMinigameSticker>()->collected(), loose) << names[i];
            bool onBoard = false;
            // The collected flag alone would not show that the sticker was moved, so its centre is
            // tested against the board as well. The sticker has a collider of its own at that
            // point, so the hits are searched for one that carries the board's area.
            for (engine::Collider2D* hit : engine::Physics2D::OverlapPointAll(s->transform().position().xy()))
                onBoard = onBoard || hit->gameObject().GetComponent<SuitcaseMinigameArea>();
            EXPECT_EQ(onBoard, loose) << names[i] << " lies where the player sees it is done";
        }
        EXPECT_FALSE(p->finished());
        // Loosened stickers are left alone, so the puzzle must finish from the others by
        // themselves. The album check afterwards includes the loosened ones, and as no row repeats
        // a picture, each must stand at exactly 1.
        for (size_t i = 0; i < c.stickers.size(); ++i)
            if (!Slot(0, names[i])->GetComponent<SuitcaseMinigameSticker>()->collected())
                DragToBoard(Slot(0, names[i]));
        EXPECT_TRUE(p->finished());
        for (int picture : c.stickers) EXPECT_EQ(Album(picture), 1) << picture;
    }
}

// With no stickers there is nothing to drag that could trigger the finish, so Setup itself has to
// end the puzzle and hide the unused slots.
TEST_F(Suitcase, ASuitcaseWithoutStickersIsDoneAtOnce) {
    SuitcaseMinigame* p = Load();
    p->Setup(0, {});
    EXPECT_TRUE(p->finished());
    EXPECT_FALSE(Slot(0, "A"));
}

}  // namespace

namespace {

TEST_F(Suitcase, TheShippedSuitcaseIsClearedOntoTheBoard) {
    // Each entry starts with a comma because the text is appended to the object list of the
    // shipped scene. Twelve pictures are needed, as the highest number used below is 11.
    std::string desk;
    for (int i = 0; i < 3; ++i)
        desk += R"(, {"name": "D)" + std::to_string(i) + R"(", "components": [{"type": "SpriteRenderer"},
            {"type": "Sticker", "Rarities": [100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100],
             "Sprites": ["minigames/sticker_0", "minigames/sticker_1", "minigames/sticker_2", "minigames/sticker_3",
                         "minigames/sticker_4", "minigames/sticker_5", "minigames/sticker_6", "minigames/sticker_7",
                         "minigames/sticker_8", "minigames/sticker_9", "minigames/sticker_10", "minigames/sticker_11"]}]})";
    for (int variant : {2, 0}) {
        OpenShipped("SuitcaseMinigame", desk);
        h->Step();
        auto* p = h->Find("Puzzle")->GetComponent<SuitcaseMinigame>();
        ASSERT_TRUE(p);
        std::vector<Sticker*> stickers;
        const int pictures[] = {4, 9, 1};
        for (int i = 0; i < 3; ++i) {
            stickers.push_back(h->Find("D" + std::to_string(i))->GetComponent<Sticker>());
            // Adding the variant gives each round its own pictures: 6, 11 and 3 for variant 2,
            // then 4, 9 and 1 for variant 0.
            stickers.back()->SetSticker(pictures[i] + variant);
        }
        p->Setup(variant, stickers);
        EXPECT_EQ(p->count, 3);
        h->StepSeconds(1.2f);
        const std::string v = std::to_string(variant);
        Shot("suitcase" + v + "_0_open");
        // Read from the shipped scene instead of using kBoard, which holds for the hand-built
        // scene alone.
        const engine::Vec2 board = h->Find("Puzzle/Objects/Board")->transform().position().xy();
        const std::string slots = "Puzzle/Objects/Slots" + v + "/Sticker";
        // Three different corners around the board's centre, 1.4 apart along a side, so the
        // stickers don't cover each other in the last picture.
        const engine::Vec2 spots[] = {{board.x - 0.7f, board.y + 0.7f},
                                      {board.x + 0.7f, board.y + 0.7f},
                                      {board.x - 0.7f, board.y - 0.7f}};
        for (int i = 0; i < 3; ++i) {
            Drag(h->Find(slots + std::to_string(i))->transform().position().xy(), spots[i], 40);
            if (i == 0) Shot("suitcase" + v + "_1_one_peeled");
        }
        EXPECT_TRUE(p->finished());
        h->StepSeconds(0.5f);
        Shot("suitcase" + v + "_2_cleared");
    }
}

}  // namespace

namespace {

// Opens the puzzle the way the desk does, through an item's trigger. WriteCase comes first in each
// test, because the Case template must exist before an item is made from it.
class SuitcaseOnDesk : public minigames_testing::ItemPuzzleDesk {
  protected:
    // A suitcase item with three stickers drawn from four pictures, all accepted at once.
    void WriteCase(int id) {
        std::string stickers;
        for (int i = 0; i < 3; ++i)
            stickers +=
                std::string(i ? "," : "") + R"({"name": "S)" + std::to_string(i) +
                R"(", "components": [{"type": "SpriteRenderer"}, {"type": "Sticker", "Rarities": [100, 100, 100, 100],
              "Sprites": ["minigames/sticker_0", "minigames/sticker_1", "minigames/sticker_2", "minigames/sticker_3"]}]})";
        // The Stickers list names the children S0 to S2 built above, so both must change together.
        // Id is the variant the trigger asks for, though a variation of the item can lead to
        // another one.
        h->WriteTemplate("Case", R"({"name": "Case", "components": [
  {"type": "Rigidbody2D", "gravityScale": 0, "drag": 8}, {"type": "BoxCollider2D", "size": [1, 1]},
  {"type": "Item", "ItemId": 54, "ItemName": "Suitcase"},
  {"type": "SuitcaseMinigameTrigger", "Indicator": "Mark", "Id": )" +
                                     std::to_string(id) +
                                     R"(, "Stickers": ["S0", "S1", "S2"]}, {"type": "PeeledStickers"}],
  "children": [{"name": "Mark", "active": false, "components": [{"type": "SpriteRenderer"}]}, )" +
                                     stickers + "]}");
    }
    // Starts with a comma because it is appended to the desk's objects. Tests that don't look at
    // the album load the desk without it.
    static constexpr const char* kAlbum = R"(,
  {"name": "Catalogue", "components": [{"type": "Sticker", "Sprites": ["ui/icon_star", "ui/icon_star", "ui/icon_star",
     "ui/icon_star"], "Rarities": [50, 50, 50, 50]}]},
  {"name": "Album", "components": [{"type": "StickerManager", "Stckr": "Catalogue"}]})";
};

TEST_F(SuitcaseOnDesk, TheItemsOwnStickersArePeeledForPayAndAlbum) {
    WriteCase(1);
    LoadItemDesk(kAlbum);
    auto* t = static_cast<SuitcaseMinigameTrigger*>(Place(kSuitcaseMinigame, -6, -3, "Case"));
    ASSERT_TRUE(t && t->Playable);
    // The pictures are drawn, not set by the test, so they are noted before the puzzle opens and
    // compared with what it shows.
    std::vector<int> desk;
    for (const auto& s : t->Stickers) desk.push_back(s->Id);
    DoubleClick({-6, -3});
    auto* p = Open<SuitcaseMinigame>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Id, 1);
    EXPECT_EQ(p->shownStickers(), desk) << "the stickers drawn on that very item";
    const engine::Vec2 board = p->Objects->FindChild("Board")->transform().position().xy();
    // The pieces are gathered before the first drag, so nothing that happens while dragging can
    // change the list being walked.
    std::vector<engine::GameObject*> pieces;
    for (auto* piece : engine::GameObject::FindObjectsOfType<SuitcaseMinigameSticker>())
        pieces.push_back(&piece->gameObject());
    ASSERT_EQ(pieces.size(), 3u);
    for (engine::GameObject* piece : pieces) Drag(piece->transform().position().xy(), board);
    EXPECT_TRUE(p->finished());
    h->StepSeconds(1.1f);
    EXPECT_FALSE(host->IsMinigameActive);
    // Comparing the whole list checks the amount and also that there was a single payment.
    EXPECT_EQ(Payments(), std::vector<int>{10});
    EXPECT_TRUE(t->IsClean);
    EXPECT_EQ(stats->BlackMarketScore, 1);
    for (const auto& s : t->Stickers)
        EXPECT_FALSE(s->gameObject().activeSelf()) << "peeled off the desk suitcase too";
    // The three drawn pictures may repeat, so just the sum is certain: pictures 2, 2 and 0 give
    // counts 1, 0, 2, 0, which add up to 3.
    int album = 0;
    for (int n : StickerManager::Instance->CollectedStickers) album += n;
    EXPECT_EQ(album, 3);
}

// The template asks for variant 0, yet the item's variation must win and open variant 2. The
// variation is put in place before the first frame, and the trigger is then run directly, without
// a double click.
TEST_F(SuitcaseOnDesk, TheRedSuitcaseOpensAsTheRedVariant) {
    WriteCase(0);
    LoadItemDesk();
    engine::GameObject* go = engine::GameObject::Instantiate("Case", {-6, -3, 0});
    auto* item = go->GetComponent<Item>();
    item->Variations = {engine::Sprite::Find("items/suitcase_v1")};
    item->VariationGived = true;  // as a saved red suitcase comes back
    item->TakenVariation = 0;
    item->ForceVariation(0);
    h->Step();
    go->GetComponent<MinigameTrigger>()->RunMinigame();
    h->Step();
    auto* p = Open<SuitcaseMinigame>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Id, 2);
    EXPECT_TRUE(p->Suitcases[2]->activeSelf());
}

}  // namespace

namespace {

TEST_F(Suitcase, APausedDeskHoldsTheStickerInHand) {
    SuitcaseMinigame* p = Load();
    p->Setup(0, DeskStickers({1, 2, 3}));
    engine::GameObject* a = Slot(0, "A");
    const engine::Vec2 from = a->transform().position().xy();
    Press(from);
    MoveTo({from.x + 0.1f, from.y});
    engine::Time::timeScale = 0;
    // Twenty moves of 0.4 carry the pointer 8 further, from x -2.9 to 5.1 at y 1, which lies over
    // the board. A sticker that followed during the pause would be far from its slot.
    for (int i = 1; i <= 20; ++i) MoveTo({from.x + 0.1f + 0.4f * i, from.y});
    // Time scale is shared by the whole program, so it is put back before the checks. The
    // tolerance of 0.15 leaves room for the 0.1 moved before the pause.
    engine::Time::timeScale = 1;
    EXPECT_NEAR(a->transform().position().x, from.x, 0.15f);
    EXPECT_EQ(p->count, 3);
}

}  // namespace

namespace {

TEST_F(SuitcaseOnDesk, ASuitcaseBroughtBackClosedShowsNoStickersAFreshOneDoes) {
    WriteCase(0);
    LoadItemDesk();
    for (bool closed : {true, false}) {
        // Both suitcases stand on the same desk, 12 apart, so closing the first must not affect
        // the fresh one made after it.
        engine::GameObject* go = engine::GameObject::Instantiate("Case", {closed ? -6.f : 6.f, -3, 0});
        auto* t = go->GetComponent<SuitcaseMinigameTrigger>();
        if (closed) t->CloseMinigame();  // as the desk's loading does before the first frame
        h->Step();
        for (const auto& s : t->Stickers) EXPECT_EQ(s->gameObject().activeSelf(), !closed) << closed;
        EXPECT_EQ(t->Playable, !closed);
    }
}

}  // namespace

namespace {

// On the shipped board the loosened sticker lies inside the board, apart from where the rest go.
TEST_F(Suitcase, TheShippedBoardShowsTheLoosenedStickerWithTheTie) {
    std::string desk = R"(, {"name": "Manager", "components": [{"type": "GameManager", "Tutorial": true}]})";
    for (int i = 0; i < 3; ++i)
        desk += R"(, {"name": "D)" + std::to_string(i) + R"(", "components": [{"type": "SpriteRenderer"},
            {"type": "Sticker", "Rarities": [100, 100, 100, 100, 100], "Sprites": ["minigames/sticker_0",
             "minigames/sticker_1", "minigames/sticker_2", "minigames/sticker_3", "minigames/sticker_4"]}]})";
    OpenShipped("SuitcaseMinigame", desk);
    h->Step();
    GameManager::Instance->EasyBlackMinigames = true;
    auto* p = h->Find("Puzzle")->GetComponent<SuitcaseMinigame>();
    ASSERT_TRUE(p);
    std::vector<Sticker*> stickers;
    for (int i = 0; i < 3; ++i) {
        stickers.push_back(h->Find("D" + std::to_string(i))->GetComponent<Sticker>());
        stickers.back()->SetSticker(i + 1);
    }
    p->Setup(0, stickers);
    EXPECT_EQ(p->count, 2);
    // Three stickers loosen one, and it comes from the last slot, here Sticker2.
    engine::GameObject* loose = h->Find("Puzzle/Objects/Slots0/Sticker2");
    ASSERT_TRUE(loose);
    bool onBoard = false;
    for (engine::Collider2D* hit : engine::Physics2D::OverlapPointAll(loose->transform().position().xy()))
        onBoard = onBoard || hit->gameObject().GetComponent<SuitcaseMinigameArea>();
    EXPECT_TRUE(onBoard);
    h->StepSeconds(1.2f);
    Shot("suitcase_tie_open");
}

}  // namespace
