// Pictures read ahead on worker threads at start-up must become the very textures a read on first
// use makes: the same pixels on screen and the same opacity, for opaque and see-through pictures.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/Render.h"
#include "engine/Sprite.h"
#include "engine/internal/TextureDraw.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

std::vector<Uint32> DrawAll(const std::vector<Sprite*>& sprites) {
    SDL_Renderer* r = draw::Device();
    SDL_SetRenderDrawColor(r, 40, 60, 80, 255);
    SDL_RenderClear(r);
    float x = 0;
    for (Sprite* s : sprites) {
        SDL_Texture* t = internal::SpriteTexture::Of(*s);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        draw::Texture(t, {x, 10, static_cast<float>(s->width()) / 2, static_cast<float>(s->height()) / 2}, 0,
                      {1, 1, 1, 1});
        x += 90;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    std::vector<Uint32> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4);
    return px;
}

}  // namespace

TEST(SpriteReadAhead, GivesTheTexturesAReadOnUseGives) {
    Harness h(640, 360, /*render*/ true);
    // Pictures no other engine test draws, so this process has not read them ahead before.
    std::vector<Sprite*> sprites;
    for (const char* name : {"desk/background", "items/toy_robot_v1", "items/lucky_coin", "map/background"})
        sprites.push_back(Sprite::Find(name));
    for (Sprite* s : sprites) ASSERT_FALSE(s->missing()) << s->Name();
    Sprite::PrefetchFound();
    const auto ahead = DrawAll(sprites);
    std::vector<bool> opaqueAhead;
    for (Sprite* s : sprites) opaqueAhead.push_back(s->opaque());

    Sprite::ReleaseTextures();  // read again on use, on the main thread
    const auto onUse = DrawAll(sprites);
    EXPECT_TRUE(ahead == onUse);
    for (size_t i = 0; i < sprites.size(); ++i)
        EXPECT_EQ(opaqueAhead[i], sprites[i]->opaque()) << sprites[i]->Name();
    EXPECT_TRUE(sprites[0]->opaque());
    EXPECT_FALSE(sprites[1]->opaque());
}

TEST(SpriteReadAhead, ReleasingWhileReadingLosesNothing) {
    Harness h(640, 360, /*render*/ true);
    Sprite* s = Sprite::Find("shop/background_mall");
    ASSERT_FALSE(s->missing());
    Sprite::PrefetchFound();
    Sprite::ReleaseTextures();  // the read may be under way: it is waited for and dropped
    EXPECT_TRUE(s->LoadTexture());
    EXPECT_TRUE(s->opaque());
}
