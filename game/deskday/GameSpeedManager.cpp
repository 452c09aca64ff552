/*
 * Lets the player set the game clock from four buttons and keeps the panel in step with it. Each
 * button method passes its scale to Select, which leaves a lost day alone and otherwise writes the
 * clock and redraws at once through Show. LateUpdate calls Show again with the clock's present
 * scale. No speed is stored here, so the clock stays the single source.
 */
#include "game/deskday/GameSpeedManager.h"

#include <cstdio>

#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/presentation/PauseManager.h"

namespace game {

CLAIMDESK_COMPONENT(GameSpeedManager);

namespace {
// The position in this table is the button number: ButtonFor returns it and Show uses it to index
// its highlights, so both orders must agree.
constexpr float kButtonScales[] = {0, 1, 4, 8};
}

void GameSpeedManager::Describe(engine::Fields<GameSpeedManager>& f) {
    using G = GameSpeedManager;
    f.Field("GameSpeedPauseActive", &G::GameSpeedPauseActive)
        .Field("GameSpeedPlayActive", &G::GameSpeedPlayActive)
        .Field("GameSpeedFastActive", &G::GameSpeedFastActive)
        .Field("GameSpeedFasterActive", &G::GameSpeedFasterActive)
        .Field("SpeedText", &G::SpeedText)
        .Method("GameSpeedPause", &G::GameSpeedPause)
        .Method("GameSpeedPlay", &G::GameSpeedPlay)
        .Method("GameSpeedFast", &G::GameSpeedFast)
        .Method("GameSpeedFaster", &G::GameSpeedFaster);
}

int GameSpeedManager::ButtonFor(float scale) {
    // Exact comparison works because these small whole numbers have exact float values; 4 gives 2,
    // while 2 matches nothing and gives -1.
    for (int i = 0; i < 4; ++i)
        if (scale == kButtonScales[i]) return i;
    return -1;
}

void GameSpeedManager::Select(float scale) {
    // The game-over screen keeps a lost day stopped.
    if (PauseManager::DayLost()) return;
    engine::Time::timeScale = scale;
    Show(scale);
}

// After every frame's updates, so a speed set anywhere this frame is what the panel shows.
void GameSpeedManager::LateUpdate() {
    Show(engine::Time::timeScale);
}

void GameSpeedManager::Show(float scale) {
    int lit = ButtonFor(scale);
    engine::GameObject* highlights[] = {GameSpeedPauseActive.get(), GameSpeedPlayActive.get(),
                                        GameSpeedFastActive.get(), GameSpeedFasterActive.get()};
    // With lit at -1 no index matches, so all four highlights go dark.
    for (int i = 0; i < 4; ++i)
        if (highlights[i] && highlights[i]->activeSelf() != (i == lit)) highlights[i]->SetActive(i == lit);
    if (engine::Text* t = SpeedText.get()) {
        bool odd = lit < 0;
        if (t->gameObject().activeSelf() != odd) t->gameObject().SetActive(odd);
        if (odd) {
            char buf[32];
            // The two escaped bytes are the multiplication sign in UTF-8, and %g drops trailing
            // zeros: 2 reads "×2", 0.5 reads "×0.5".
            std::snprintf(buf, sizeof buf, "\xC3\x97%g", static_cast<double>(scale));
            t->text = buf;
        }
    }
}

void GameSpeedManager::GameSpeedPause() {
    Select(0);
}
void GameSpeedManager::GameSpeedPlay() {
    Select(1);
}
void GameSpeedManager::GameSpeedFast() {
    Select(4);
}
void GameSpeedManager::GameSpeedFaster() {
    Select(8);
}

}  // namespace game
