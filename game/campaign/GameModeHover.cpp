/*
 * Grows a button while the pointer is on it and swaps the shared description text. Start records
 * the resting scale that both animations rely on. Entering and leaving each stop the running
 * animation before starting their own, so two never write the scale at once.
 */
#include "game/campaign/GameModeHover.h"

#include "engine/AudioSource.h"
#include "engine/Registry.h"
#include "game/content/Configurator.h"

namespace game {

CLAIMDESK_COMPONENT(GameModeHover);

void GameModeHover::Describe(engine::Fields<GameModeHover>& f) {
    f.Field("LocalizationId", &GameModeHover::LocalizationId)
        .Field("Configurator", &GameModeHover::Configurator);
}

void GameModeHover::Start() {
    startScale = transform().localScale;
}

void GameModeHover::OnPointerEnter(const engine::PointerEventData&) {
    if (Configurator) Configurator->Configurate(LocalizationId);
    if (hover_) StopRoutine(hover_);
    hover_ = StartRoutine(Grow());
    if (auto* s = GetComponent<engine::AudioSource>()) s->Play();
}

void GameModeHover::OnPointerExit(const engine::PointerEventData&) {
    if (Configurator) Configurator->Configurate(kIdleText);
    if (hover_) StopRoutine(hover_);
    hover_ = StartRoutine(Shrink());
}

// Starting from startScale keeps repeated hovers from adding up; eight steps of 1/200 end at about
// 1.041 times the resting size.
engine::Routine GameModeHover::Grow() {
    transform().localScale = startScale;
    for (int i = 0; i < 8; ++i) {
        auto& s = transform().localScale;
        s.x += s.x / 200;
        s.y += s.y / 200;
        co_await engine::Seconds(0.01f);
    }
}

engine::Routine GameModeHover::Shrink() {
    for (int i = 0; i < 8; ++i) {
        auto& s = transform().localScale;
        s.x -= s.x / 200;
        s.y -= s.y / 200;
        co_await engine::Seconds(0.01f);
    }
    // The eight steps down undo the growth only to about 0.9998, so the exact scale is put back.
    transform().localScale = startScale;
}

}  // namespace game
