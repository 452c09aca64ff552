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

TEST_F(MapTooltips, TheNameTooltipIsFoundThoughItStartsHidden) {
    Open("Map");
    ASSERT_NE(MapManager::Instance, nullptr);
    ASSERT_TRUE(MapManager::Instance->tooltipDisplay);
    MapManager::Instance->SelectedNameTag = h->Find("Places/Cafe");
    h->Step();
    EXPECT_TRUE(MapManager::Instance->tooltipDisplay->activeSelf());
    EXPECT_EQ(
        MapManager::Instance->tooltipDisplay->transform().GetChild(1)->GetComponent<engine::Text>()->text,
        "Cafe");
}

}  // namespace
