#pragma once
// The pepper spray's nozzle: a trigger zone under the can. While the can is carried the cloud shows
// and hisses; a troublemaker or a customer it reaches is sprayed away at once, a thief loses health
// for as long as the nozzle stays on him.
#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Object.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

class DeskMovement;

class Spray : public engine::Behaviour {
  public:
    static inline Spray* Instance = nullptr;
    engine::Ref<engine::GameObject> SprayAnimator;  // the visible cloud
    bool working = false;                           // touching a target
    engine::Ref<engine::AudioSource> sound;

    static void Describe(engine::Fields<Spray>& f);
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerStay2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

    // The can is being carried.
    bool Dragged() const;

  private:
    DeskMovement* Can() const;
};

}  // namespace game
