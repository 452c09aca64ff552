/*
 * Runs the signing of a form from the choice of a signature to the win. Start picks one at random
 * and takes Count from its children. Update starts a stroke for each press, while the marks watch
 * the pointer themselves and call MarkPassed, which lowers Count. At zero MarkControl shows the
 * signed form and calls Win, and finished_ then stops further strokes and marks.
 */
#include "game/tools/SignatureMinigame.h"

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Pointer.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "game/deskday/Item.h"
#include "game/tools/MinigameManager.h"
#include "game/tools/SignatureMinigameTrigger.h"

namespace game {

CLAIMDESK_COMPONENT(SignatureMinigame);

void SignatureMinigame::Describe(engine::Fields<SignatureMinigame>& f) {
    using S = SignatureMinigame;
    f.Field("Count", &S::Count)
        .Field("Page", &S::Page)
        .Field("Pencil", &S::Pencil)
        .Field("PencilsParent", &S::PencilsParent)
        .Field("SelectedSignature", &S::SelectedSignature)
        .Field("Signatures", &S::Signatures)
        .Field("SignedSprites", &S::SignedSprites)
        .Field("ItemPicture", &S::ItemPicture)
        .Field("PencilSound", &S::PencilSound)
        .Field("MarkSound", &S::MarkSound)
        .Field("SignedSound", &S::SignedSound)
        .Method("MarkControl", &S::MarkControl)
        .Method("Win", &S::Win);
}

void SignatureMinigame::Start() {
    const MinigameManager* host = MinigameManager::Instance;
    // Without a host, an item or its renderer, the picture keeps its authored sprite.
    if (const Item* item = host && host->SignatureItem ? host->SignatureItem->GetComponent<Item>() : nullptr)
        if (ItemPicture)
            if (const engine::SpriteRenderer* r = item->Renderer()) ItemPicture->sprite = r->sprite;
    if (Signatures.empty()) return;
    // The same index later picks from SignedSprites, so both lists must be in the same order.
    selected_ = engine::Random::Range(0, static_cast<int>(Signatures.size()));
    SelectedSignature = Signatures[selected_];
    if (!SelectedSignature) return;
    SelectedSignature->SetActive(true);
    // Each direct child counts as one mark, so a child that is no mark would leave Count above
    // zero.
    Count = static_cast<int>(SelectedSignature->transform().children().size());
}

bool SignatureMinigame::Signing() const {
    return !finished_ && MinigameManager::Instance && MinigameManager::Instance->SignatureItem;
}

void SignatureMinigame::Update() {
    if (!engine::Input::GetMouseButtonDown(0) || !Signing() || !Pencil) return;
    // A paused desk, or a press on the interface over the form, draws nothing.
    if (engine::Time::timeScale == 0 || engine::Pointer::IsOverUI()) return;
    engine::Vec2 at = engine::Input::mouseWorldPosition();
    // Smaller z is nearer: a puzzle at z = -2 puts its strokes at -5.
    float z = transform().position().z - kStrokeNearer;
    Pencil->Instantiate({at.x, at.y, z}, 0, PencilsParent ? &PencilsParent->transform() : nullptr);
    PlaySound(PencilSound);
}

void SignatureMinigame::MarkPassed() {
    if (!Signing()) return;
    --Count;
    PlaySound(MarkSound);
    MarkControl();
}

void SignatureMinigame::MarkControl() {
    // The finished_ check keeps the sound, the animation and the win from running twice.
    if (Count > 0 || finished_) return;
    if (PencilsParent) PencilsParent->SetActive(false);
    if (SelectedSignature)
        if (auto* r = SelectedSignature->GetComponent<engine::SpriteRenderer>()) {
            // SignedSprites may be shorter than Signatures or have empty entries; the old sprite
            // then stays and only turns black.
            if (selected_ >= 0 && selected_ < static_cast<int>(SignedSprites.size()) &&
                SignedSprites[selected_])
                r->sprite = SignedSprites[selected_];
            r->color = {0, 0, 0, 1};
        }
    if (Page)
        if (auto* a = Page->GetComponent<engine::Animator>()) a->Play("Signature Open");
    PlaySound(SignedSound);
    Win();
}

void SignatureMinigame::Win() {
    // Set before the base Win, so whatever that runs already sees the form as finished.
    finished_ = true;
    Minigame::Win();
}

void SignatureMinigame::PlaySound(engine::AudioClip* clip) {
    if (auto* s = GetComponent<engine::AudioSource>()) s->PlayOneShot(clip);
}

}  // namespace game
