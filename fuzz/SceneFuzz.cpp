// A hostile scene file, and the same bytes as a template: checking and building never crash; a bad
// file ends in the loader's own error.
#include <fstream>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "fuzz/FuzzSupport.h"

namespace {

// A template the fuzzed scenes may name.
const char kCrate[] = R"({"name": "Crate", "position": [1, 2, 0], "components": [{"type": "SpriteRenderer"},)"
                      R"( {"type": "BoxCollider2D", "size": [1, 1]}], "children": [{"name": "Lid"}]})";

void Setup() {
    fuzz::Quiet();
    const std::string dir = fuzz::Scratch();
    engine::SceneManager::SetSceneDir(dir);
    engine::SceneManager::SetTemplateDir(dir);
    std::ofstream(dir + "Crate.json") << kCrate;
    engine::EngineConfig cfg;
    cfg.headless = true;
    engine::Engine::Init(cfg);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (Setup(), true);
    (void)ready;
    const std::string dir = fuzz::Scratch();
    std::ofstream(dir + "Fuzzed.json", std::ios::binary | std::ios::trunc) << fuzz::Text(data, size);
    // Re-reads the template files, the fuzzed one among them.
    engine::SceneManager::SetTemplateDir(dir);
    try {
        engine::SceneManager::Validate("Fuzzed");
    } catch (const engine::SceneError&) {
    }
    std::vector<std::unique_ptr<engine::GameObject>> owner;
    std::string err;
    (void)engine::SceneManager::BuildDetached("Fuzzed", owner, err);
    return 0;
}
