#pragma once
// The puzzle host's test desk with the shipped wallet, signature and suitcase puzzles at their numbers.
#include <fstream>
#include <sstream>
#include <string>

#include "MinigameFixture.h"
#include "engine/Layers.h"

namespace minigames_testing {

class ItemPuzzleDesk : public PuzzleDesk {
  protected:
    void SetUp() override {
        PuzzleDesk::SetUp();
        Ship("minigames/WalletMinigame", "Puzzle3");
        Ship("minigames/SignatureMinigame", "Puzzle4");
        Ship("minigames/SuitcaseMinigame", "Puzzle5");
        Ship("minigames/SignaturePencil", "minigames/SignaturePencil");
    }
    // The desk, with the panel on the puzzle layer as in the game, so it does not push the items away.
    void LoadItemDesk(const std::string& more = "") {
        LoadDesk(true, more);
        if (host && host->Panel) host->Panel->layer = engine::Layers::NameToLayer("Minigame");
    }
    // Copies a shipped template into the test desk's templates under another name.
    void Ship(const std::string& shipped, const std::string& as) {
        std::ifstream in(std::string(CLAIMDESK_ASSET_DIR) + "/templates/" + shipped + ".json");
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_FALSE(text.str().empty()) << shipped;
        h->WriteTemplate(as, text.str());
    }
    // Two quick primary presses over the item.
    void DoubleClick(engine::Vec2 world) {
        Click(world);
        Click(world);
    }
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 40) {
        h->PointerMove(Screen(from.x, from.y));
        h->Step();
        h->PointerDown(Screen(from.x, from.y));
        h->Step();
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            h->PointerMove(Screen(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
            h->Step();
        }
        h->PointerUp(Screen(to.x, to.y));
        h->Step();
    }
    template <class T>
    T* Open() const {
        return engine::GameObject::FindObjectOfType<T>();
    }
};

}  // namespace minigames_testing
