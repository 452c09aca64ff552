// A UI image of an opaque picture is drawn without blending: it must give the very pixels a blended
// draw gives, tinted or not, scaled directly or from the scaled copy.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "Pixels.h"
#include "engine/Render.h"
#include "engine/Sprite.h"
#include "engine/UI.h"
#include "engine/internal/TextureDraw.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::Harness;
using testing_support::MaxChannelDifference;
using testing_support::ReadScreen;

TEST(OpaqueImage, DrawsTheSamePixelsAsABlendedDraw) {
    struct Case {
        const char* color;
        Color tint;
    };
    for (const Case& c :
         {Case{"[1, 1, 1, 1]", {1, 1, 1, 1}}, Case{"[0.8, 0.55, 0.9, 1]", {0.8f, 0.55f, 0.9f, 1}}}) {
        SCOPED_TRACE(c.color);
        Harness h(640, 360, /*render*/ true);
        // An odd size and place, so the picture is scaled and not aligned to anything.
        h.LoadScene(std::string(R"({"name": "T", "objects": [{"name": "C", "components": [
          {"type": "Canvas", "referenceResolution": [640, 360]}, {"type": "RectTransform"}], "children": [
          {"name": "Back", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "anchoredPosition": [13.3, 21.7], "sizeDelta": [517.4, 291.2]},
           {"type": "Image", "sprite": "demo/background", "color": )") +
                    c.color + "}]}]}]}");
        Sprite* sprite = Sprite::Find("demo/background");
        ASSERT_FALSE(sprite->missing());
        std::vector<std::vector<Uint32>> drawn;
        for (int frame = 0; frame < 2; ++frame) {  // directly scaled, then from the scaled copy
            RenderSystem::RenderFrame();
            drawn.push_back(ReadScreen());
        }
        ASSERT_TRUE(sprite->opaque());
        Rect r = h.Find("C/Back")->GetComponent<RectTransform>()->ScreenRect();
        SDL_Renderer* dev = draw::Device();
        SDL_SetRenderDrawColor(dev, 0, 0, 0, 255);
        SDL_RenderClear(dev);
        SDL_SetTextureBlendMode(internal::SpriteTexture::Of(*sprite), SDL_BLENDMODE_BLEND);
        draw::Texture(internal::SpriteTexture::Of(*sprite), r, 0, c.tint);
        auto blended = ReadScreen();
        EXPECT_EQ(MaxChannelDifference(drawn[0], blended), 0);
        EXPECT_EQ(MaxChannelDifference(drawn[1], blended), 0);
    }
}
