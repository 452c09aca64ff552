#pragma once
// Headless test harness: a fresh engine with a fixed 1/60 s frame and a seed, scenes and templates
// written from strings into a temporary folder, and helpers to step frames and inject input.
#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"

namespace testing_support {

class Harness {
  public:
    explicit Harness(int width = 640, int height = 360, bool render = false, uint32_t seed = 1);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Writes scenes/<name>.json (or templates/<name>.json) into the harness folder.
    void WriteScene(const std::string& name, const std::string& json);
    void WriteTemplate(const std::string& name, const std::string& json);
    // Writes the scene and loads it at once; throws engine::SceneError on a bad file.
    void LoadScene(const std::string& json, const std::string& name = "TestScene");

    void Step(int frames = 1);
    // Steps whole frames until this much unscaled time has passed.
    void StepSeconds(float seconds);

    // Input helpers: queue events that the next Step applies.
    void PointerMove(engine::Vec2 screen);
    void PointerDown(engine::Vec2 screen, int button = 0);
    void PointerUp(engine::Vec2 screen, int button = 0);
    void KeyDown(engine::KeyCode k);
    void KeyUp(engine::KeyCode k);

    engine::GameObject* Find(const std::string& path) const { return engine::GameObject::Find(path); }
    const std::filesystem::path& folder() const { return dir_; }

  private:
    std::filesystem::path dir_;
};

}  // namespace testing_support
