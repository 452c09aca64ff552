// Screenshots of the shipped game along one bot-played day: the main menu, a busy desk, the journal
// and the map. Each must show a real picture, and no two may be the same picture. The PNGs stay in
// <build>/screenshots/ to be looked at.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "RealGame.h"
#include "app/autoplay/Bot.h"
#include "app/autoplay/Perception.h"
#include "engine/Engine.h"
#include "engine/Render.h"

namespace fs = std::filesystem;
namespace pc = app::perception;

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;  // RGBA, row by row
};

Picture LoadPng(const std::string& path) {
    Picture p;
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return p;
    p.w = s->w;
    p.h = s->h;
    p.px.resize(static_cast<size_t>(p.w) * p.h);
    for (int y = 0; y < p.h; ++y)
        std::memcpy(&p.px[static_cast<size_t>(y) * p.w], static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                    p.w * 4);
    SDL_FreeSurface(s);
    return p;
}

int Channel(uint32_t c, int i) {
    return (c >> (8 * i)) & 0xff;
}

// Colours at 5 bits a channel, so dithering and blending noise do not count as many colours.
size_t DistinctColours(const Picture& p) {
    std::set<uint32_t> seen;
    for (uint32_t c : p.px) seen.insert(c & 0x00f8f8f8u);
    return seen.size();
}

double LumaSpread(const Picture& p) {
    double sum = 0, sq = 0;
    for (uint32_t c : p.px) {
        double l = 0.299 * Channel(c, 0) + 0.587 * Channel(c, 1) + 0.114 * Channel(c, 2);
        sum += l;
        sq += l * l;
    }
    double n = static_cast<double>(p.px.size()), mean = sum / n;
    return std::sqrt(std::max(0.0, sq / n - mean * mean));
}

// The share of pixels that changed visibly from one picture to the other.
double ChangedShare(const Picture& a, const Picture& b) {
    size_t changed = 0;
    for (size_t i = 0; i < a.px.size(); ++i) {
        int d = 0;
        for (int ch = 0; ch < 3; ++ch) d = std::max(d, std::abs(Channel(a.px[i], ch) - Channel(b.px[i], ch)));
        changed += d > 24;
    }
    return static_cast<double>(changed) / a.px.size();
}

bool Shoot(const std::string& path) {
    // Frames are not drawn in this run (it would cost the whole day's drawing): draw this one now.
    engine::RenderSystem::RenderFrame();
    return engine::Engine::SaveScreenshot(path);
}

}  // namespace

TEST(Screenshots, MenuBusyDeskJournalAndMapAreRealAndDistinct) {
    // Beside the build's staged assets, wherever the test is started from.
    const fs::path dir = fs::path(CLAIMDESK_ASSET_DIR).parent_path() / "screenshots";
    fs::create_directories(dir);
    struct Shot {
        std::string name;
        Picture picture;
    };
    std::vector<Shot> shots;
    {
        testing_support::RealGame g("screenshots", 3);
        ASSERT_TRUE(g.ok());
        auto take = [&](const std::string& name) {
            const std::string path = (dir / (name + ".png")).string();
            ASSERT_TRUE(Shoot(path)) << path;
            shots.push_back({name, LoadPng(path)});
        };
        g.Step(60);
        ASSERT_FALSE(pc::MenuPanel().empty()) << "the main menu shows a panel";
        take("menu");

        app::Bot::Get().Start(0);
        auto busy = [] {
            auto d = pc::ReadDesk();
            return d.present && d.clockRunning && !d.customers.empty() && d.items.size() >= 8;
        };
        ASSERT_TRUE(g.StepUntil(busy, 20000)) << "the desk never got busy";
        take("desk");

        ASSERT_TRUE(g.StepUntil([] { return pc::ReadDesk().journalOpen; }, 60000))
            << "the bot never opened the journal";
        // Hold the bot while the journal is open, so the picture shows it and not the next scene.
        app::Bot::Get().Stop();
        g.Step(60);
        ASSERT_TRUE(pc::ReadDesk().journalOpen);
        take("journal");

        app::Bot::Get().Start(0);
        ASSERT_TRUE(g.StepUntil([] { return pc::ReadMap().present; }, 20000))
            << "the day did not end on the map";
        g.Step(90);
        take("map");
    }
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        ASSERT_EQ(s.picture.w, 1280);
        ASSERT_EQ(s.picture.h, 720);
        EXPECT_GE(DistinctColours(s.picture), 64u);
        EXPECT_GE(LumaSpread(s.picture), 12.0);
    }
    for (size_t i = 0; i < shots.size(); ++i)
        for (size_t j = i + 1; j < shots.size(); ++j)
            EXPECT_GE(ChangedShare(shots[i].picture, shots[j].picture), 0.15)
                << shots[i].name << " and " << shots[j].name << " look the same";
}
