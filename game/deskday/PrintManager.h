#pragma once
// Floating texts: a copy of the PrintedText template rises, shows an amount or a word, and goes.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Prefab.h"

namespace engine {
class AudioClip;
}

namespace game {

class PrintManager : public engine::Behaviour {
  public:
    static PrintManager* Instance;
    engine::Prefab* PrintedText = nullptr;
    static void Describe(engine::Fields<PrintManager>& f);
    void Awake() override;
    void OnDestroy() override;

    // Colours of the common style.
    static constexpr engine::Color kLoss{1, 0, 0, 1};
    static constexpr engine::Color kGain{0, 1, 0, 1};

    engine::GameObject* Print(const std::string& text, float speed, engine::Vec3 position,
                              engine::Color color, float destroyTime, int fontSize, bool playSound);
    engine::GameObject* PrintConfig(int textId, float speed, engine::Vec3 position, engine::Color color,
                                    float destroyTime, int fontSize, engine::AudioClip* clip);
};

}  // namespace game
