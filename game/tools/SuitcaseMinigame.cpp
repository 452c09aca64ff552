#include "game/tools/SuitcaseMinigame.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Sprite.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Item.h"
#include "game/deskday/PrintManager.h"
#include "game/deskday/Sticker.h"
#include "game/deskday/StickerManager.h"
#include "game/tools/MinigameManager.h"
#include "game/tools/SuitcaseMinigameArea.h"
#include "game/tools/SuitcaseMinigameSticker.h"
#include "game/tools/SuitcaseMinigameTrigger.h"

namespace game {

CLAIMDESK_COMPONENT(SuitcaseMinigame);

void SuitcaseMinigame::Describe(engine::Fields<SuitcaseMinigame>& f) {
    using S = SuitcaseMinigame;
    f.Field("Id", &S::Id)
        .Field("Objects", &S::Objects)
        .Field("Suitcases", &S::Suitcases)
        .Field("StickerParents", &S::StickerParents)
        .Field("count", &S::count)
        .Field("VariationVariants", &S::VariationVariants)
        .Field("FinishSound", &S::FinishSound)
        .Field("LooseSpots", &S::LooseSpots)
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
    if (GameManager* gm = GameManager::Instance; gm && gm->EasyBlackMinigames) count -= LoosenStickers();
    // A suitcase without stickers has nothing left to peel.
    if (count == 0) Finish();
}

// The marketeer's tie: half of the stickers (rounded down, so at least one is left to peel) come off
// by themselves and lie on the board already, so the player sees how much less is left to do.
int SuitcaseMinigame::LoosenStickers() {
    const SuitcaseMinigameArea* board = gameObject().GetComponentInChildren<SuitcaseMinigameArea>();
    if (!board || Id < 0 || Id >= static_cast<int>(StickerParents.size()) || !StickerParents[Id]) return 0;
    std::vector<SuitcaseMinigameSticker*> pieces;
    for (engine::GameObject* slot : StickerParents[Id]->transform().children())
        if (auto* piece = slot->GetComponent<SuitcaseMinigameSticker>(); piece && slot->activeSelf())
            pieces.push_back(piece);
    const int loose = static_cast<int>(pieces.size()) / 2;
    const engine::Vec3 c = board->transform().position();
    engine::Vec2 half{0.7f, 0.7f};
    if (const auto* box = board->GetComponent<engine::BoxCollider2D>())
        half = {box->size.x / 4, box->size.y / 4};
    for (int i = 0; i < loose; ++i) {
        SuitcaseMinigameSticker* piece = pieces[pieces.size() - 1 - i];
        engine::Vec2 at{half.x - static_cast<float>(i) * 2 * half.x / std::max(1, loose), -half.y};
        if (i < static_cast<int>(LooseSpots.size())) at = LooseSpots[i];
        piece->PlaceOnBoard({c.x + at.x, c.y + at.y, piece->transform().position().z});
    }
    return loose;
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
    // Each sticker tells the player it went into the album, on the board it was stuck to: the text
    // starts inside the board and rises little enough to stay on it.
    const SuitcaseMinigameArea* board = gameObject().GetComponentInChildren<SuitcaseMinigameArea>();
    const engine::BoxCollider2D* box = board ? board->GetComponent<engine::BoxCollider2D>() : nullptr;
    if (PrintManager* print = PrintManager::Instance;
        print && Id >= 0 && Id < static_cast<int>(StickerParents.size()))
        if (StickerParents[Id])
            for (engine::GameObject* slot : StickerParents[Id]->transform().children()) {
                if (!slot->activeSelf() || !slot->GetComponent<SuitcaseMinigameSticker>()) continue;
                engine::Vec3 at = slot->transform().position();
                at.y += 0.5f;
                if (box) {
                    const engine::Vec3 c = box->transform().position();
                    const engine::Vec2 half{box->size.x / 2 - 0.4f, box->size.y / 2 - 0.4f};
                    at.x = std::clamp(at.x, c.x - half.x, c.x + half.x);
                    at.y = std::clamp(at.y, c.y - half.y, c.y + half.y - kRise);
                }
                print->Print("+1", kRise / kRiseSeconds, {at.x, at.y, std::min(kPrintDepth, at.z - 1)},
                             PrintManager::kGain, kRiseSeconds, 20, false);
            }
}

}  // namespace game
