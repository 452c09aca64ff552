// The floating money texts on the shipped desk: readable for most of their life, and starting where
// they hide neither the balance nor the register and the spray can under it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Render.h"
#include "engine/Time.h"
#include "game/deskday/PrintedText.h"
#include "game/visitors/Banknote.h"
#include "game/visitors/PayMoney.h"
#include "support/ShippedScene.h"

using namespace game;

namespace {

class MoneyText : public game::testing::ShippedScene {
  protected:
    // Taps the day's starting money and returns the text printed when it is booked.
    PrintedText* BookStartingMoney() {
        h->StepSeconds(1.5f);
        auto bundles = engine::GameObject::FindObjectsOfType<PayMoney>();
        if (bundles.empty()) return nullptr;
        const engine::Vec2 at =
            engine::Camera::main()->WorldToScreenPoint(bundles[0]->transform().position());
        h->PointerMove(at);
        h->Step();
        h->PointerDown(at);
        h->Step();
        h->PointerUp(at);
        for (int f = 0; f < 240; ++f) {
            h->Step();
            for (PrintedText* p : engine::GameObject::FindObjectsOfType<PrintedText>())
                if (p->GetComponent<engine::TextRenderer>()->text.rfind("$", 0) == 0) return p;
        }
        return nullptr;
    }
};

float Top(const engine::GameObject& o) {
    const auto* r = o.GetComponent<engine::SpriteRenderer>();
    return o.transform().position().y + (r ? r->WorldSize().y / 2 : 0);
}

}  // namespace

TEST_F(MoneyText, ABookedPaymentStaysReadableAndStartsAboveTheBalance) {
    Open("Game");
    PrintedText* p = BookStartingMoney();
    ASSERT_NE(p, nullptr) << "booking the starting money printed nothing";
    engine::Ref<engine::GameObject> text = &p->gameObject();
    auto* t = p->GetComponent<engine::TextRenderer>();

    const float halfHeight = t->fontSize * engine::TextRenderer::kUnitsPerPoint / 2;
    const float bottom = text->transform().position().y - halfHeight;
    for (const char* below :
         {"Fixtures/Money Display", "Fixtures/Cash Register", "Spray Holder/Pepper Spray"}) {
        const engine::GameObject* o = h->Find(below);
        ASSERT_NE(o, nullptr) << below;
        EXPECT_GE(bottom, Top(*o) - 0.05f) << "the text starts over " << below;
    }

    // Age in seconds of a 2 s text, and the least and most of its own alpha it shows then.
    struct Case {
        float age, least, most;
    };
    const std::vector<Case> cases = {{0.5f, 1, 1}, {1.0f, 1, 1}, {1.4f, 1, 1}, {1.75f, 0.35f, 0.65f}};
    float lived = p->age;
    for (const Case& c : cases) {
        h->StepSeconds(c.age - lived);
        lived = c.age;
        ASSERT_TRUE(text) << "gone at " << c.age << " s";
        EXPECT_GE(t->color.a, c.least - 0.02f) << "at " << c.age << " s";
        EXPECT_LE(t->color.a, c.most + 0.02f) << "at " << c.age << " s";
    }
    h->StepSeconds(0.4f);
    EXPECT_FALSE(text) << "outlived its 2 s";
}
