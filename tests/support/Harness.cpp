/*
 * Builds and tears down a headless engine around a private temporary folder. The constructor
 * points the scene manager at that folder before starting engine and audio; the write helpers then
 * fill it, and LoadScene, the step helpers and the injected input drive the running engine. The
 * engine's state is global, so the destructor resets what the next harness would otherwise
 * inherit.
 */
#include "support/Harness.h"

#include <unistd.h>
#include <fstream>

#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Layers.h"
#include "engine/Time.h"

namespace testing_support {

namespace {
// Tells apart several harnesses within one process; the process id in the folder name tells apart
// test programs running at the same time.
int g_counter = 0;
void WriteText(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    // The unnamed stream closes at the end of this statement, so the text is on disk before a
    // caller loads the file.
    std::ofstream(p) << text;
}
}  // namespace

Harness::Harness(int width, int height, bool render, uint32_t seed) {
    dir_ = std::filesystem::temp_directory_path() /
           ("claimdesk-harness-" + std::to_string(getpid()) + "-" + std::to_string(++g_counter));
    std::filesystem::create_directories(dir_ / "scenes");
    std::filesystem::create_directories(dir_ / "templates");
#ifdef CLAIMDESK_ASSET_DIR
    engine::Assets::SetRoot(CLAIMDESK_ASSET_DIR);
#endif
    std::string err;
    if (!engine::Layers::LoadFile(engine::Assets::Path("config/layers.json"), err))
        engine::Layers::ResetToDefault();
    engine::SceneManager::SetSceneDir((dir_ / "scenes").string() + "/");
    engine::SceneManager::SetTemplateDir((dir_ / "templates").string() + "/");
    engine::EngineConfig cfg;
    cfg.headless = true;
    cfg.renderHeadless = render;
    cfg.width = width;
    cfg.height = height;
    cfg.seed = seed;
    engine::Engine::Init(cfg);
    engine::Audio::Init(true);
    engine::Audio::InstallFrameHook();
    engine::Input::Reset();
}

Harness::~Harness() {
    // Audio stops before the engine it was started on, and the folder goes last. The error code
    // keeps a failed removal from throwing out of the destructor.
    engine::Audio::Shutdown();
    engine::Engine::Shutdown();
    engine::SceneManager::SetSceneDir("");
    engine::SceneManager::SetTemplateDir("");
    engine::Time::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void Harness::WriteScene(const std::string& name, const std::string& json) {
    WriteText(dir_ / "scenes" / (name + ".json"), json);
}

void Harness::WriteTemplate(const std::string& name, const std::string& json) {
    WriteText(dir_ / "templates" / (name + ".json"), json);
    // Templates are cached by name; pointing the folder again drops the cache.
    engine::SceneManager::SetTemplateDir((dir_ / "templates").string() + "/");
}

void Harness::LoadScene(const std::string& json, const std::string& name) {
    WriteScene(name, json);
    engine::SceneManager::LoadNow(name);
}

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine::Engine::RunFrame();
}

void Harness::StepSeconds(float seconds) {
    // Unscaled time advances even at a time scale of 0, so a paused game cannot hang the loop. The
    // small margin absorbs rounding: 3.5 seconds at 1/60 are 210 frames, not 211.
    double end = engine::Time::unscaledTime + seconds - 1e-6;
    while (engine::Time::unscaledTime < end) engine::Engine::RunFrame();
}

void Harness::PointerMove(engine::Vec2 p) {
    engine::Input::Inject(engine::InputEvent::MakePointer(engine::InputEvent::Type::PointerMove, p));
}
void Harness::PointerDown(engine::Vec2 p, int button) {
    engine::Input::Inject(engine::InputEvent::MakePointer(engine::InputEvent::Type::PointerDown, p, button));
}
void Harness::PointerUp(engine::Vec2 p, int button) {
    engine::Input::Inject(engine::InputEvent::MakePointer(engine::InputEvent::Type::PointerUp, p, button));
}
void Harness::KeyDown(engine::KeyCode k) {
    engine::Input::Inject(engine::InputEvent::MakeKey(k, true));
}
void Harness::KeyUp(engine::KeyCode k) {
    engine::Input::Inject(engine::InputEvent::MakeKey(k, false));
}

}  // namespace testing_support
