/*
 * Polls the balance, writes it to the display and reports a negative one to the manager once. Code
 * that charges money therefore only changes GameManager::Money and needs no call here.
 */
#include "game/visitors/Banknote.h"

#include "engine/Registry.h"
#include "game/deskday/GameManager.h"
#include "game/persistence/NumberFormat.h"
#include "game/presentation/TextOut.h"

namespace game {

Banknote* Banknote::Instance = nullptr;
CLAIMDESK_COMPONENT(Banknote);

void Banknote::Describe(engine::Fields<Banknote>& f) {
    f.Field("Text", &Banknote::Text)
        .Field("onceGameOver", &Banknote::onceGameOver)
        .Method("ShowMoney", &Banknote::ShowMoney);
}

void Banknote::Awake() {
    Instance = this;
}
void Banknote::Start() {
    InvokeRepeating(&Banknote::ShowMoney, 0, 0.1f);
}
void Banknote::OnDestroy() {
    // A newer display may already have taken Instance, and destroying the old one must not clear
    // it.
    if (Instance == this) Instance = nullptr;
}

engine::Vec3 Banknote::TextPosition(engine::Vec3 fallback) {
    if (!Instance) return fallback;
    const engine::Vec3 at = Instance->transform().position();
    return {at.x, at.y + kTextLift, fallback.z};
}

void Banknote::ShowMoney() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    if (gm->Money < 0 && !onceGameOver) {
        onceGameOver = true;
        gm->GameOver(0);
    }
    SetText(Text, FormatN0(gm->Money));
}

}  // namespace game
