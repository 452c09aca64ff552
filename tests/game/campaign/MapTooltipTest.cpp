// The shipped town map's pointer tooltips: each place tells its name and what is there, a locked one
// how to open it, a visited one that it was used; the name tooltip is found though authored hidden.
#include <gtest/gtest.h>

#include <string>

#include "engine/Camera.h"
#include "engine/PlayerPrefs.h"
#include "engine/UI.h"
#include "game/campaign/MapButton.h"
#include "game/campaign/MapManager.h"
#include "game/content/LocalizeManager.h"
#include "game/presentation/PointerViewController.h"
#include "support/ShippedScene.h"

using namespace game;

namespace {

class MapTooltips : public game::testing::ShippedScene {
  protected:
    std::string HoverOver(const char* place) {
        engine::GameObject* o = h->Find(std::string("Places/") + place);
        engine::Vec3 at = o->transform().position();
        h->PointerMove(engine::Camera::main()->WorldToScreenPoint({at.x, at.y - 0.5f, at.z}));
        h->StepSeconds(0.6f);
        return h->Find("Pointer Kit/Kit Pointer")->GetComponent<PointerViewController>()->TooltipMessage;
    }
};

TEST_F(MapTooltips, EachPlaceSaysWhatIsThereAndWhyItIsClosed) {
    engine::PlayerPrefs::SetInt("AvmVisited", 1);
    Open("Map");
    h->StepSeconds(1.5f);  // the curtain opens and the places learn whether they are locked
    struct Case {
        const char* place;
        int name, about, state;  // interface texts; state -1 for none
    };
    for (Case c : {Case{"Home", 29, 320, -1}, Case{"Mall", 26, 321, 34}, Case{"Security Office", 27, 323, 81},
                   Case{"Black Market", 28, 325, 82}}) {
        std::string want = InterfaceText(c.name, "?") + "\n" + InterfaceText(c.about, "?");
        if (c.state >= 0) want += "\n" + InterfaceText(c.state, "?");
        EXPECT_EQ(HoverOver(c.place), want) << c.place;
    }
}

TEST_F(MapTooltips, TheDifficultyMarkNamesItselfBesideThePointer) {
    engine::PlayerPrefs::SetInt("Difficulty", 1);
    Open("Map");
    h->StepSeconds(0.5f);
    ASSERT_TRUE(MapManager::Instance->tooltipDisplay) << "found though authored hidden";
    engine::GameObject* mark = h->Find("Map UI/Difficulty 1");
    ASSERT_NE(mark, nullptr);
    engine::Rect r = mark->GetComponent<engine::RectTransform>()->ScreenRect();
    h->PointerMove({r.x + r.w / 2, r.y + r.h / 2});
    h->Step(3);
    engine::GameObject* tip = MapManager::Instance->tooltipDisplay;
    ASSERT_TRUE(tip->activeInHierarchy());
    EXPECT_EQ(tip->transform().GetChild(1)->GetComponent<engine::Text>()->text, InterfaceText(77, "?"));
    // Near the right edge the label opens to the left of the pointer, so it stays on the screen.
    engine::Rect box = tip->transform().GetChild(0)->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_GT(box.w, 0);
    EXPECT_LE(box.x + box.w, 1920.5f);
    EXPECT_GE(box.x, 0);
    h->PointerMove({960, 540});
    h->Step(3);
    EXPECT_FALSE(tip->activeSelf());
}

}  // namespace
