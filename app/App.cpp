#include "app/App.h"

#include "app/autoplay/Session.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/content/ShippedContent.h"
#include "game/presentation/Settings.h"

namespace app {

bool PrepareEngineData(const std::string& assetRoot, std::string& error) {
    engine::Assets::SetRoot(assetRoot);
    if (!engine::Layers::LoadFile(engine::Assets::Path("config/layers.json"), error)) return false;
    auto scenes = engine::ReadFile(engine::Assets::Path("config/scenes.json"));
    // The comma operator stores the message first and then yields false as the return value.
    if (!scenes) return error = "cannot read " + engine::Assets::Path("config/scenes.json"), false;
    // With exceptions turned off, malformed JSON gives a discarded value, which is not an object,
    // so the shape check below reports it too.
    auto j = nlohmann::json::parse(*scenes, nullptr, false);
    if (!j.is_object() || !j.contains("buildList") || !j["buildList"].is_array())
        return error = "config/scenes.json: expected {\"buildList\": [scene names]}", false;
    // Names collect in a local list, so one bad entry returns before the build list is set.
    std::vector<std::string> list;
    for (auto& n : j["buildList"]) {
        if (!n.is_string()) return error = "config/scenes.json: scene names must be strings", false;
        list.push_back(n.get<std::string>());
    }
    engine::SceneManager::SetBuildList(list);
    return true;
}

namespace {

int Fail(const std::string& why) {
    std::fprintf(stderr, "claimdesk: %s\n", why.c_str());
    return 1;
}

// Assets, content and the start scene, all read before anything touches the data folder.
bool LoadGameData(const char* argv0, const std::string& start) {
    std::string root = engine::Assets::LocateDefault(argv0);
    if (root.empty()) return Fail("cannot find the game's assets folder next to the program"), false;
    std::string err;
    if (!PrepareEngineData(root, err)) return Fail(err), false;
    // A list that fails to load is logged and the game plays on with what did load.
    game::LoadShippedContent(root);
    // Scenes are checked before anything touches the data folder, so a bad file changes nothing.
    try {
        engine::SceneManager::Validate(start);
    } catch (const engine::SceneError& e) {
        return Fail(e.what()), false;
    }
    return true;
}

uint32_t ChooseSeed(const Options& o) {
    return o.seedGiven ? o.seed : (o.headless ? 1u : static_cast<uint32_t>(std::random_device{}()));
}

bool StartEngine(const Options& o, uint32_t seed) {
    engine::EngineConfig cfg;
    cfg.headless = o.headless;
    cfg.renderHeadless = o.render;
    cfg.width = o.width;
    cfg.height = o.height;
    cfg.fullscreen = o.fullscreen;
    cfg.seed = seed;
    // A window mode asked for on the command line wins over the stored one for this run.
    game::Settings::windowModeFromCommandLine = o.windowed || o.fullscreen;
    if (!engine::Engine::Init(cfg)) return false;
    engine::Audio::Init(o.headless);
    engine::Audio::InstallFrameHook();
    return true;
}

void StopEngine() {
    engine::Audio::Shutdown();
    engine::Engine::Shutdown();
}

bool LoadStartScene(const std::string& start) {
    try {
        engine::SceneManager::LoadNow(start);
    } catch (const engine::SceneError& e) {
        Fail(e.what());
        StopEngine();
        return false;
    }
    return true;
}

// Frames until the game quits, the frame or time limit is reached, or the session ends the run.
void RunFrames(const Options& o, RunSession& session) {
    long frames = 0;
    while (!engine::Engine::QuitRequested()) {
        if (o.frames && frames >= *o.frames) break;
        if (o.seconds && engine::Time::unscaledTime + 1e-9 >= *o.seconds) break;
        if (!session.BeforeFrame()) break;
        engine::Engine::RunFrame();
        ++frames;
        if (!session.AfterFrame()) break;
    }
}

int Finish(const Options& o, RunSession& session) {
    int status = session.Finish();
    if (!o.screenshot.empty() && !engine::Engine::SaveScreenshot(o.screenshot)) status = 1;
    StopEngine();
    return status;
}

}  // namespace

int Run(const Options& o, const char* argv0) {
    const std::string start = o.scene.empty() ? "0" : o.scene;
    if (!LoadGameData(argv0, start)) return 1;
    // The bot, a recording or a replay, and the report plug in around the frame loop.
    RunSession session(o);
    uint32_t seed = ChooseSeed(o);  // a replay plays on the seed it was recorded with
    std::string err;
    if (!session.Prepare(seed, err)) return Fail(err);
    if (!o.dataDir.empty()) {
        // Playing on with nowhere to save would lose the whole campaign without a word.
        if (std::string why = engine::DataFolder::Unusable(o.dataDir); !why.empty())
            return Fail("--data-dir: " + why);
        engine::DataFolder::Override(o.dataDir);
    }
    engine::DataFolder::RemoveLeftovers();
    if (!StartEngine(o, seed)) return 1;
    session.Start();
    if (!LoadStartScene(start)) return 1;
    RunFrames(o, session);
    return Finish(o, session);
}

}  // namespace app
