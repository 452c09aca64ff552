// The shipped desk: a wallet, a passport and a suitcase lie there with their puzzle markers, open as
// their puzzles when double-clicked, and pay when solved. The pictures stay in
// <build>/screenshots/minigames/ to be looked at.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "game/content/ShippedContent.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Item.h"
#include "game/tools/MinigameManager.h"
#include "game/tools/SignatureMinigame.h"
#include "game/tools/SignatureMinigameTrigger.h"
#include "game/tools/SuitcaseMinigame.h"
#include "game/tools/SuitcaseMinigameSticker.h"
#include "game/tools/SuitcaseMinigameTrigger.h"
#include "game/tools/WalletMinigame.h"
#include "game/visitors/PayMoney.h"
#include "support/Harness.h"
#include "support/TempDataFolder.h"

using namespace game;

namespace {

// Plays the wallet, signature and suitcase puzzles in the real Game scene, with shipped content
// and drawn frames, using pointer input alone once an item lies on the desk. Lay creates the item,
// lists it with the game manager and makes its puzzle available; two clicks then open it, and the
// test finds the puzzle by its component type. Click and Trace take world points and turn them
// into pixels through the main camera, so the scene must be loaded before they are used. After
// solving, each test lets time run until the host closes the puzzle, then checks the item, the
// reward or the sounds.
class ShippedDeskPuzzles : public game::testing::TempDataFolder {
  protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        // A fatal assertion here or below makes googletest skip the test body, while TearDown
        // still runs.
        ASSERT_TRUE(LoadShippedContent(CLAIMDESK_ASSET_DIR));
        h = std::make_unique<testing_support::Harness>(1280, 720, true, 5);
        engine::SceneManager::SetSceneDir("");
        engine::SceneManager::SetTemplateDir("");
        engine::SceneManager::LoadNow("Game");
        // Lay and the tests dereference both instances without a check, so a scene that lacks
        // either must stop here.
        ASSERT_TRUE(GameManager::Instance && MinigameManager::Instance);
        h->StepSeconds(1.5f);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the harness goes before the base fixture that was set up ahead
        // of it.
        h.reset();
        TempDataFolder::TearDown();
    }
    // Lays the item on the desk at a point of the screen, with its puzzle available.
    MinigameTrigger* Lay(const std::string& item, engine::Vec2 screen) {
        // The point is given in pixels of the 1280x720 window; the camera supplies x and y, while
        // the depth is fixed at 4.
        const engine::Vec2 at = engine::Camera::main()->ScreenToWorldPoint(screen).xy();
        engine::GameObject* go = engine::GameObject::Instantiate("items/" + item, {at.x, at.y, 4});
        GameManager::Instance->ItemsOnTable.push_back(go->GetComponent<Item>());
        auto* t = go->GetComponent<MinigameTrigger>();
        // Ordered before the item's first frame, so the random creation roll cannot leave the
        // puzzle unavailable.
        t->OpenMinigame();
        h->Step();
        return t;
    }
    static engine::Vec2 At(const MinigameTrigger* t) { return t->transform().position().xy(); }
    engine::Vec2 Screen(engine::Vec2 w) const {
        return engine::Camera::main()->WorldToScreenPoint({w.x, w.y, 0});
    }
    // Move, press and release each get their own frame. Two calls in a row put the presses three
    // frames apart, 0.05 s at 60 frames a second, which is inside the 0.3 s double-click window.
    void Click(engine::Vec2 w) {
        h->PointerMove(Screen(w));
        h->Step();
        h->PointerDown(Screen(w));
        h->Step();
        h->PointerUp(Screen(w));
        h->Step();
    }
    // Drags along the path with the button held from its first point to its last. The path must
    // not be empty, because front() and back() are read unconditionally.
    void Trace(const std::vector<engine::Vec2>& path, int framesEach = 2) {
        h->PointerMove(Screen(path.front()));
        h->Step();
        h->PointerDown(Screen(path.front()));
        h->Step();
        for (engine::Vec2 p : path) {
            h->PointerMove(Screen(p));
            h->Step(framesEach);
        }
        h->PointerUp(Screen(path.back()));
        h->Step();
    }
    void Shot(const std::string& name) {
        const std::filesystem::path dir = std::filesystem::current_path() / "screenshots" / "minigames";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(engine::Engine::SaveScreenshot((dir / (name + ".png")).string()));
    }
    static void ExpectHeard(std::initializer_list<const char*> clips) {
        for (const char* c : clips) EXPECT_TRUE(engine::Audio::LastPlayed(c)) << c << " was not heard";
    }
    static size_t Payments() { return engine::GameObject::FindObjectsOfType<PayMoney>().size(); }

    std::unique_ptr<testing_support::Harness> h;
};

TEST_F(ShippedDeskPuzzles, TheWalletIsTurnedShakenAndPays) {
    MinigameTrigger* t = Lay("Item43_Wallet", {640, 565});
    Lay("Item06_ExpiredPassport", {660, 440});
    Lay("Item54_Suitcase", {850, 450});
    h->StepSeconds(0.5f);
    Shot("desk_0_markers");
    // Counted before solving, so the later check measures just the payment this puzzle adds.
    const size_t paid = Payments();
    Click(At(t));
    Click(At(t));
    auto* w = engine::GameObject::FindObjectOfType<WalletMinigame>();
    ASSERT_TRUE(w) << "a double click opens the wallet";
    h->StepSeconds(1.0f);
    Shot("desk_wallet_0_open");
    const engine::Vec2 wallet = w->Wallet->FindChild("Body")->transform().position().xy();
    // At most five presses, so a wallet that does not empty fails the checks below instead of
    // looping forever.
    for (int press = 0; press < 5 && !w->finished(); ++press) {
        Click(wallet);
        h->StepSeconds(0.45f);
        if (press == 1) Shot("desk_wallet_1_shaken");
    }
    h->StepSeconds(0.4f);
    Shot("desk_wallet_2_emptied");
    // By the checks below, 0.45 + 0.4 + 1.2 = 2.05 s have passed since the last press, longer than
    // the roughly one second the host keeps a solved puzzle on screen.
    h->StepSeconds(1.2f);
    EXPECT_FALSE(MinigameManager::Instance->IsMinigameActive);
    EXPECT_FALSE(t->Playable);
    EXPECT_EQ(Payments(), paid + 1) << "the reward lies on the desk";
    Shot("desk_wallet_3_paid");
    ExpectHeard({"wallet_flip", "wallet_shake", "wallet_empty"});
}

TEST_F(ShippedDeskPuzzles, ThePassportFormIsSignedAndPays) {
    auto* t = static_cast<SignatureMinigameTrigger*>(Lay("Item06_ExpiredPassport", {660, 440}));
    Click(At(t));
    Click(At(t));
    auto* s = engine::GameObject::FindObjectOfType<SignatureMinigame>();
    ASSERT_TRUE(s) << "a double click opens the form";
    ASSERT_TRUE(s->ItemPicture && s->ItemPicture->sprite);
    EXPECT_EQ(s->ItemPicture->sprite->Name(), "items/passport") << "the passport is clipped to its form";
    h->StepSeconds(1.3f);
    Shot("desk_signature_0_open");
    std::vector<engine::Vec2> marks;
    // Child order serves as the order of the stroke, so the marks have to be stored in the
    // sequence in which they are drawn.
    for (auto* c : s->SelectedSignature->transform().children())
        marks.push_back(c->transform().position().xy());
    Trace(std::vector<engine::Vec2>(marks.begin(), marks.begin() + marks.size() / 2));
    Shot("desk_signature_1_half");
    // The pen was lifted at half way, so the second stroke starts again on the last mark already
    // drawn. With 9 marks the first stroke covers 0 to 3 and this one 3 to 8. At least two marks
    // are needed, or the first stroke would be empty.
    Trace(std::vector<engine::Vec2>(marks.begin() + marks.size() / 2 - 1, marks.end()));
    EXPECT_TRUE(s->finished());
    h->StepSeconds(0.5f);
    Shot("desk_signature_2_signed");
    h->StepSeconds(1.0f);
    EXPECT_TRUE(t->IsClean);
    EXPECT_FALSE(MinigameManager::Instance->IsMinigameActive);
    ExpectHeard({"pencil_scratch", "pencil_tick", "stamp"});
}

TEST_F(ShippedDeskPuzzles, TheSuitcaseStickersGoOntoTheBoardAndPay) {
    auto* t = static_cast<SuitcaseMinigameTrigger*>(Lay("Item54_Suitcase", {850, 450}));
    ASSERT_EQ(t->Stickers.size(), 3u);
    Click(At(t));
    Click(At(t));
    auto* p = engine::GameObject::FindObjectOfType<SuitcaseMinigame>();
    ASSERT_TRUE(p) << "a double click opens the suitcase";
    h->Step();
    // Checked one frame after opening: the puzzle has taken over the three stickers that the
    // trigger held.
    ASSERT_EQ(p->count, 3);
    h->StepSeconds(1.3f);
    Shot("desk_suitcase_0_open");
    const engine::Vec2 board = p->Objects->FindChild("Board")->transform().position().xy();
    int i = 0;
    for (auto* piece : engine::GameObject::FindObjectsOfType<SuitcaseMinigameSticker>()) {
        const engine::Vec2 from = piece->transform().position().xy();
        // Spreads the drops over the board's quarters: piece 0 goes upper left, piece 1 upper
        // right, piece 2 lower left.
        const engine::Vec2 to{board.x + (i % 2 ? 0.65f : -0.65f), board.y + (i < 2 ? 0.7f : -0.7f)};
        std::vector<engine::Vec2> path;
        // 41 points from start to target, one frame each, so the piece is dragged across rather
        // than jumping to the board.
        for (int k = 0; k <= 40; ++k)
            path.push_back({from.x + (to.x - from.x) * k / 40, from.y + (to.y - from.y) * k / 40});
        Trace(path, 1);
        if (i++ == 0) Shot("desk_suitcase_1_one_peeled");
    }
    EXPECT_TRUE(p->finished());
    // Each comparison adds 0 or 1. The labels are counted straight after the last drop, before any
    // waiting could let them disappear.
    int plusOne = 0;
    for (auto* label : engine::GameObject::FindObjectsOfType<engine::TextRenderer>())
        plusOne += label->text == "+1";
    EXPECT_EQ(plusOne, 3) << "each sticker shows it went into the album";
    h->StepSeconds(0.5f);
    Shot("desk_suitcase_2_cleared");
    h->StepSeconds(1.0f);
    EXPECT_TRUE(t->IsClean);
    ExpectHeard({"sticker_peel", "sticker_place", "suitcase_latch"});
    Shot("desk_suitcase_3_done");
}

}  // namespace
