/*
 * Keeps today's sticker gains in memory, adds them to the totals stored in the player prefs, and
 * paints one album page from the sums. Awake sizes the counters from the catalogue, AddSticker
 * raises them, and SaveStickers folds them into the stored totals and zeroes them. Stored and new
 * counts are added in Count alone, so page and save agree.
 */
#include "game/deskday/StickerManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Registry.h"
#include "engine/UI.h"
#include "game/content/Configurator.h"
#include "game/content/TextIds.h"
#include "game/deskday/Sticker.h"
#include "game/persistence/StatisticManager.h"

namespace game {

StickerManager* StickerManager::Instance = nullptr;
CLAIMDESK_COMPONENT(StickerManager);

namespace {
// The catalogue index is the identity of a stored count: reordering the catalogue would hand old
// counts to other stickers.
std::string Key(int a) {
    return "Sticker" + std::to_string(a);
}
}  // namespace

void StickerManager::Describe(engine::Fields<StickerManager>& f) {
    using S = StickerManager;
    f.Field("Stckr", &S::Stckr)
        .Field("NameText", &S::NameText)
        .Field("ProgressText", &S::ProgressText)
        .Field("Content", &S::Content)
        .Field("Stickers", &S::Stickers)
        .Field("Stats", &S::Stats)
        .Field("OtherSprites", &S::OtherSprites)
        .Field("SlotScale", &S::SlotScale)
        .Field("CopyScale", &S::CopyScale)
        .Method("AddSticker", &S::AddSticker)
        .Method("SaveStickers", &S::SaveStickers);
}

void StickerManager::Awake() {
    Instance = this;
    // Without a catalogue the list is empty, and AddSticker then turns down every id.
    CollectedStickers.assign(Stckr ? Stckr->Sprites.size() : 0, 0);
}

void StickerManager::OnDestroy() {
    // If a newer manager has already taken Instance, the older one's end must not clear it.
    if (Instance == this) Instance = nullptr;
}

void StickerManager::AddSticker(int stickerID) {
    if (stickerID < 0 || stickerID >= static_cast<int>(CollectedStickers.size())) {
        engine::Log::Warning("No sticker " + std::to_string(stickerID));
        return;
    }
    ++CollectedStickers[stickerID];
    if (StatisticManager::Instance) ++StatisticManager::Instance->CollectedStickers;
}

int StickerManager::Count(int a) const {
    // An index outside the counters has nothing from today, but its stored count is still read.
    const int today = a >= 0 && a < static_cast<int>(CollectedStickers.size()) ? CollectedStickers[a] : 0;
    return engine::PlayerPrefs::GetInt(Key(a), 0) + today;
}

std::array<StickerManager::Star, 3> StickerManager::Stars(int count, int rarity) {
    // Rarity 10 or less gets the rare empty star. A count of 49 gives one full star, 50 gives two;
    // 0 also gives one, which ShowStickers hides.
    const Star e = rarity < 11 ? EmptyRare : EmptyCommon;
    if (count < 50) return {Full, e, e};
    if (count < 200) return {Full, Full, e};
    return {Full, Full, Full};
}

std::string StickerManager::CountText(int count) {
    return count <= 0 ? "?" : "x" + std::to_string(count);
}

void StickerManager::SaveStickers() {
    {
        engine::PlayerPrefs::Batch batch;
        // Count must be read before the counters are cleared: 3 stored and 2 from today write 5,
        // and Count still gives 5 after the reset.
        for (size_t a = 0; a < CollectedStickers.size(); ++a)
            engine::PlayerPrefs::SetInt(Key(static_cast<int>(a)), Count(static_cast<int>(a)));
    }
    // Saved counts now include today's; a second save the same day must not add them again.
    CollectedStickers.assign(CollectedStickers.size(), 0);
}

namespace {
void SizeTo(engine::GameObject& go, const engine::Sprite* pic, float scale) {
    // Without a picture the rectangle keeps its last size.
    if (!pic) return;
    if (auto* r = go.GetComponent<engine::RectTransform>())
        r->sizeDelta = {static_cast<float>(pic->width()) * scale, static_cast<float>(pic->height()) * scale};
}
}  // namespace

void StickerManager::ShowStickers(int page, int startIndex) {
    auto other = [this](size_t i) { return i < OtherSprites.size() ? OtherSprites[i] : nullptr; };
    if (Content) Content->transform().localPosition = {0, 0, Content->transform().localPosition.z};
    if (NameText)
        if (auto* c = NameText->GetComponent<Configurator>()) c->Configurate(TextId::AlbumPageFirst + page);
    int found = 0;
    for (size_t i = 0; i < Stickers.size(); ++i) {
        // Slots map to consecutive stickers: with startIndex 12, slot 3 shows sticker 15.
        const int a = startIndex + static_cast<int>(i);
        const int c = Count(a);
        const Sticker* cat = Stckr.get();
        auto pick = [a](const std::vector<engine::Sprite*>& v) {
            return a >= 0 && a < static_cast<int>(v.size()) ? v[a] : nullptr;
        };
        // A sticker not owned shows its silhouette; an index outside the list gives null, which
        // clears the picture left by the previous page.
        engine::Sprite* pic = cat ? pick(c > 0 ? cat->Sprites : cat->ShadowSprites) : nullptr;
        // The fallback 50 lands in the common grade for both badge and stars.
        const int rarity =
            cat && a >= 0 && a < static_cast<int>(cat->Rarities.size()) ? cat->Rarities[a] : 50;
        if (c > 0) ++found;
        if (engine::Image* slot = Stickers[i].get()) {
            slot->sprite = pic;
            SizeTo(slot->gameObject(), pic, SlotScale);
        }
        engine::GameObject* badge = i < Stats.size() ? Stats[i].get() : nullptr;
        if (!badge) continue;
        // The locked test comes first, so a sticker's grade stays hidden until one is found.
        if (auto* img = badge->GetComponent<engine::Image>())
            img->sprite = c <= 0 ? other(3) : rarity == 100 ? other(4) : rarity <= 10 ? other(6) : other(5);
        auto& kids = badge->transform().children();
        if (kids.size() > 0)
            if (auto* copy = kids[0]->GetComponent<engine::Image>()) {
                copy->sprite = pic;
                SizeTo(copy->gameObject(), pic, CopyScale);
            }
        if (kids.size() > 1)
            if (auto* t = kids[1]->GetComponent<engine::Text>()) t->text = CountText(c);
        if (kids.size() > 2) {
            engine::GameObject* row = kids[2];
            // Stars gives a full star even for none, so the row is hidden at zero.
            row->SetActive(c > 0);
            const auto stars = Stars(c, rarity);
            auto& s = row->transform().children();
            for (size_t k = 0; k < s.size() && k < 3; ++k)
                if (auto* img = s[k]->GetComponent<engine::Image>())
                    img->sprite = other(stars[k] == Full ? 2 : stars[k] == EmptyRare ? 1 : 0);
        }
    }
    progress = std::to_string(found) + "/" + std::to_string(kPerPage);
    if (ProgressText) ProgressText->text = progress;
}

}  // namespace game
