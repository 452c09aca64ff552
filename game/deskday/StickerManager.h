#pragma once
// The sticker album: stickers collected today, the counts stored from earlier days (keys "Sticker" +
// index), and the album page in the journal with grade badges, counts and stars.
#include <array>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Sprite.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class Sticker;

class StickerManager : public engine::Behaviour {
  public:
    static StickerManager* Instance;
    enum Star { Full, EmptyCommon, EmptyRare };
    static constexpr int kPerPage = 12;  // stickers on one album page

    engine::Ref<Sticker> Stckr;
    engine::Ref<engine::Text> NameText;  // page title: interface text 45 + page
    engine::Ref<engine::Text> ProgressText;
    engine::Ref<engine::GameObject> Content;  // the scrolling page content, back at its origin per page
    std::vector<int> CollectedStickers;       // collected today, per sticker
    std::vector<engine::Ref<engine::Image>> Stickers;    // the page's slots
    std::vector<engine::Ref<engine::GameObject>> Stats;  // per slot: badge; children: copy, count, stars
    // 0 empty common star, 1 empty rare star, 2 full star, 3 locked, 4 special, 5 common, 6 rare badge.
    std::vector<engine::Sprite*> OtherSprites;
    // Slot and badge copy sizes as fractions of the sticker picture's pixel size; the page's art
    // decides them for its own picture resolution.
    float SlotScale = 1.0f / 3, CopyScale = 1.0f / 5;

    static void Describe(engine::Fields<StickerManager>& f);
    void Awake() override;
    void OnDestroy() override;

    void AddSticker(int stickerID);
    void ShowStickers(int page, int startIndex);
    void SaveStickers();
    void AchievementControl(int) {}

    // Earlier days' count plus today's.
    int Count(int sticker) const;
    // The three stars for a count and rarity. From 100 to 199 two stars: the third comes at 200.
    static std::array<Star, 3> Stars(int count, int rarity);
    // The count text: "?" for none, else "x" + count.
    static std::string CountText(int count);

    std::string progress;  // "found/12" of the page last shown
};

}  // namespace game
