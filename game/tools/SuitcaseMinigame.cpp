#include "game/tools/SuitcaseMinigame.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Item.h"
#include "game/deskday/PrintManager.h"
#include "game/deskday/Sticker.h"
#include "game/deskday/StickerManager.h"
#include "game/tools/MinigameManager.h"
#include "game/tools/MinigameTriggers.h"

namespace game {

CLAIMDESK_COMPONENT(SuitcaseMinigame);
CLAIMDESK_COMPONENT(SuitcaseMinigameSticker);
CLAIMDESK_COMPONENT(SuitcaseMinigameArea);
CLAIMDESK_COMPONENT(PeeledStickers);

void SuitcaseMinigame::Describe(engine::Fields<SuitcaseMinigame>& f) {
    using S = SuitcaseMinigame;
    f.Field("Id", &S::Id)
        .Field("Objects", &S::Objects)
        .Field("Suitcases", &S::Suitcases)
        .Field("StickerParents", &S::StickerParents)
        .Field("count", &S::count)
        .Field("VariationVariants", &S::VariationVariants)
        .Field("FinishSound", &S::FinishSound)
        .Method("FinishControl", &S::FinishControl)
        .Method("Win", &S::Win);
}

void SuitcaseMinigame::Start() {
    SuitcaseMinigameTrigger* item =
        MinigameManager::Instance ? MinigameManager::Instance->SuitcaseItem.get() : nullptr;
    if (!item) return;
    int id = item->Id;
    if (const Item* look = item->GetComponent<Item>()) {
        const int k = look->TakenVariation;
        if (k >= 0 && k < static_cast<int>(VariationVariants.size())) id = VariationVariants[k];
    }
    std::vector<Sticker*> stickers;
    for (const auto& s : item->Stickers) stickers.push_back(s.get());
    Setup(id, stickers);
}

namespace {
// The picture a desk sticker shows now.
engine::Sprite* CurrentPicture(const Sticker& s) {
    if (auto* r = s.GetComponent<engine::SpriteRenderer>(); r && r->sprite) return r->sprite;
    if (s.Id >= 0 && s.Id < static_cast<int>(s.Sprites.size())) return s.Sprites[s.Id];
    return nullptr;
}
}  // namespace

void SuitcaseMinigame::Setup(int id, const std::vector<Sticker*>& stickers) {
    const int variants = static_cast<int>(std::min(Suitcases.size(), StickerParents.size()));
    if (id < 0 || id >= variants) {
        engine::Log::Warning("Suitcase variant " + std::to_string(id) + " does not exist; showing variant 0");
        id = 0;
    }
    Id = id;
    shown_.clear();
    if (variants == 0) return;
    if (Suitcases[Id]) Suitcases[Id]->SetActive(true);
    if (StickerParents[Id]) {
        StickerParents[Id]->SetActive(true);
        // Slots beyond the item's stickers stay empty; the count is what the player can see, so the
        // puzzle can always be finished.
        const auto& slots = StickerParents[Id]->transform().children();
        for (size_t i = 0; i < slots.size(); ++i) {
            engine::GameObject& slot = *slots[i];
            const Sticker* from = i < stickers.size() ? stickers[i] : nullptr;
            auto* piece = slot.GetComponent<SuitcaseMinigameSticker>();
            if (!from || !piece) {
                slot.SetActive(false);
                continue;
            }
            slot.SetActive(true);
            piece->Id = from->Id;
            if (auto* r = slot.GetComponent<engine::SpriteRenderer>())
                if (engine::Sprite* pic = CurrentPicture(*from)) r->sprite = pic;
            shown_.push_back(from->Id);
        }
    }
    count = static_cast<int>(shown_.size());
    // A suitcase without stickers has nothing left to peel.
    if (count == 0) Finish();
}

void SuitcaseMinigame::FinishControl() {
    if (finished_) return;
    --count;
    if (count <= 0) Finish();
}

void SuitcaseMinigame::Finish() {
    if (Objects)
        if (auto* a = Objects->GetComponent<engine::Animator>()) a->Play("Suitcase Finish");
    if (auto* s = GetComponent<engine::AudioSource>()) s->PlayOneShot(FinishSound);
    Win();
}

void SuitcaseMinigame::Win() {
    if (finished_) return;
    finished_ = true;
    // The suitcase on the desk has lost its stickers too.
    if (SuitcaseMinigameTrigger* item =
            MinigameManager::Instance ? MinigameManager::Instance->SuitcaseItem.get() : nullptr)
        for (const auto& s : item->Stickers)
            if (s) s->gameObject().SetActive(false);
    Minigame::Win();
    // The peeled stickers join the album only when the whole suitcase is done, so a puzzle left
    // half-way and opened again cannot collect the same stickers twice.
    if (StickerManager::Instance)
        for (int sticker : shown_) StickerManager::Instance->AddSticker(sticker);
    // Each sticker tells the player it went into the album.
    if (PrintManager* print = PrintManager::Instance;
        print && Id >= 0 && Id < static_cast<int>(StickerParents.size()))
        if (StickerParents[Id])
            for (engine::GameObject* slot : StickerParents[Id]->transform().children()) {
                if (!slot->activeSelf() || !slot->GetComponent<SuitcaseMinigameSticker>()) continue;
                const engine::Vec3 at = slot->transform().position();
                print->Print("+1", 2, {at.x, at.y + 0.5f, std::min(kPrintDepth, at.z - 1)},
                             PrintManager::kGain, 2, 20, false);
            }
}

// ---- sticker ----

void SuitcaseMinigameSticker::Describe(engine::Fields<SuitcaseMinigameSticker>& f) {
    f.Field("Id", &SuitcaseMinigameSticker::Id)
        .Field("mouseDrag", &SuitcaseMinigameSticker::mouseDrag)
        .Field("CollectSound", &SuitcaseMinigameSticker::CollectSound);
}

void SuitcaseMinigameSticker::OnPointerDown(const engine::PointerEventData& e) {
    if (e.button != 0) return;
    if (auto* s = GetComponent<engine::AudioSource>()) s->Play();
    // The sticker in hand is drawn over its neighbours.
    if (engine::Transform* parent = transform().parent()) {
        float front = transform().localPosition.z;
        for (engine::GameObject* o : parent->children())
            front = std::min(front, o->transform().localPosition.z);
        if (front < transform().localPosition.z) transform().localPosition.z = front - 0.01f;
    }
}

void SuitcaseMinigameSticker::OnDrag(const engine::PointerEventData& e) {
    // A paused desk holds the sticker where it is.
    if (e.button != 0 || engine::Time::timeScale == 0) return;
    // The first frame of a drag keeps the sticker still, so it does not jump under the pointer.
    if (mouseDrag) {
        transform().SetPosition({e.worldPosition.x, e.worldPosition.y, transform().position().z});
        CheckArea();
    }
    mouseDrag = true;
}

void SuitcaseMinigameSticker::OnPointerUp(const engine::PointerEventData& e) {
    if (e.button == 0) CheckArea();
}

void SuitcaseMinigameSticker::OnPointerExit(const engine::PointerEventData&) {
    mouseDrag = false;
}

void SuitcaseMinigameSticker::CheckArea() {
    if (collected_) return;
    bool onArea = false;
    for (engine::Collider2D* c : engine::Physics2D::OverlapPointAll(transform().position().xy()))
        if (c->gameObject().GetComponent<SuitcaseMinigameArea>()) onArea = true;
    if (!onArea) return;
    collected_ = true;
    if (auto* a = GetComponent<engine::Animator>()) a->Play("Collect");
    if (auto* s = GetComponent<engine::AudioSource>()) s->PlayOneShot(CollectSound);
    if (auto* puzzle = gameObject().GetComponentInParent<SuitcaseMinigame>()) puzzle->FinishControl();
}

// ---- desk suitcase ----

void PeeledStickers::Start() {
    const auto* t = GetComponent<SuitcaseMinigameTrigger>();
    // Only a closed order from the desk's loading counts; outside the desk every puzzle is closed.
    if (!t || !t->ForceClosed || t->ForceOpened || !GameManager::Instance) return;
    for (const auto& s : t->Stickers)
        if (s) s->gameObject().SetActive(false);
}

}  // namespace game
