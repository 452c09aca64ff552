#include "game/campaign/Initilize.h"

#include <cmath>

#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/presentation/Settings.h"

namespace game {

CLAIMDESK_COMPONENT(Initilize);

void Initilize::Describe(engine::Fields<Initilize>& f) {
    f.Field("ShowFPS", &Initilize::ShowFPS).Field("fpsText", &Initilize::fpsText);
}

void Initilize::Awake() {
    Boot();
}
void Initilize::Start() {
    Boot();
}

void Initilize::Boot() {
    // The scene's settings object applies the stored settings, or they are applied without one.
    Settings::BootStoredSettings();
}

void Initilize::Update() {
    if (!ShowFPS) return;
    deltaTime += (engine::Time::unscaledDeltaTime - deltaTime) * 0.1f;
    if (fpsText && deltaTime > 0)
        fpsText->text = std::to_string(static_cast<int>(std::ceil(1.0f / deltaTime)));
}

}  // namespace game
