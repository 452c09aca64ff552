// A sprite's size comes from its PNG header without decoding the picture; files that are not
// pictures, or whose picture does not decode, still end as the visible placeholder with an error.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "support/Harness.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

bool Logged(const LogCapture& cap, const std::string& fragment) {
    for (const auto& l : cap.Lines())
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(SpriteProbe, SizeFromTheHeaderAndBrokenFilesAsThePlaceholder) {
    testing_support::Harness h(320, 240, /*render*/ true);
    const fs::path root = h.folder() / "assets";
    fs::create_directories(root / "sprites/probe");
    const std::string oldRoot = Assets::Root();
    Assets::SetRoot(root.string());

    SDL_Surface* odd = SDL_CreateRGBSurfaceWithFormat(0, 37, 21, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SavePNG(odd, (root / "sprites/probe/odd.png").c_str()), 0);
    SDL_FreeSurface(odd);
    std::string header;
    {
        std::ifstream in(root / "sprites/probe/odd.png", std::ios::binary);
        header.assign(33, '\0');
        in.read(header.data(), 33);  // signature and the whole IHDR chunk
    }
    std::ofstream(root / "sprites/probe/cut.png", std::ios::binary) << header << "not a picture's data";
    std::ofstream(root / "sprites/probe/text.png", std::ios::binary) << "hello, not a PNG at all";

    LogCapture cap;
    Sprite* good = Sprite::Find("probe/odd");
    EXPECT_FALSE(good->missing());
    EXPECT_EQ(good->width(), 37);
    EXPECT_EQ(good->height(), 21);
    EXPECT_TRUE(good->LoadTexture());
    EXPECT_TRUE(cap.Lines().empty());

    // A right header over a broken picture: the size stands, drawing falls back to the placeholder.
    Sprite* cut = Sprite::Find("probe/cut");
    EXPECT_FALSE(cut->missing());
    EXPECT_EQ(cut->width(), 37);
    EXPECT_TRUE(cut->LoadTexture());
    EXPECT_TRUE(Logged(cap, "cannot read sprite 'probe/cut'"));

    Sprite* text = Sprite::Find("probe/text");
    EXPECT_TRUE(text->missing());
    EXPECT_TRUE(Logged(cap, "missing sprite 'probe/text'"));
    EXPECT_TRUE(text->LoadTexture());

    Assets::SetRoot(oldRoot);
}
