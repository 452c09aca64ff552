#pragma once
// A customer at a counter slot: asks for a lost item in a speech bubble, waits while its patience bar
// drains, and leaves with the right item (pays), a wrong one (costs), pepper spray, a phone number or
// nothing. Every random choice is recorded in the game manager's customer lists (entry Id), so the
// same customer can be brought back by a call or a saved game.
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/Prefab.h"
#include "game/deskday/ItemCollecter.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Image;
class SpriteRenderer;
class TextRenderer;
}  // namespace engine

namespace game {

class Item;
class GameManager;

class Human : public ItemCollecter {
  public:
    enum class CharacterType { Normal = 0, SecurityGuard = 1, BlackMarketeer = 2 };
    enum class GenderType { Male = 0, Female = 1 };

    CharacterType CharType = CharacterType::Normal;
    GenderType Gender = GenderType::Male;
    bool MazharValues = false;  // pay the item's own value instead of TrueItemMoney
    int Id = 0;                 // index in the game manager's customer lists
    int Order = 0;              // counter slot
    std::string Message;        // request text with one "#" for the item name

    // Copied from the day's difficulty record by StartSettings.
    float TrueItemMoney = 0;
    float StandbyTime = 0;
    float NoItemSatisfaction = 0, FalseItemSatisfaction = 0, TrueItemSatisfaction = 0;
    float SecurityNoItemScore = 0, SecurityFalseItemScore = 0, SecurityTrueItemScore = 0;
    float BlackMarketeerNoItemScore = 0, BlackMarketeerFalseItemScore = 0, BlackMarketeerTrueItemScore = 0;
    int TableItemSelectChance = 0;

    // The wanted item: a catalogue template's prototype (read only) for a normal customer, the desk
    // item itself for a special one. Matched by ItemId.
    engine::Ref<Item> TargetItem;

    engine::Ref<engine::GameObject> Canvas;      // the patience bar's world canvas
    engine::Ref<engine::GameObject> MessageBox;  // speech bubble
    engine::Ref<engine::GameObject> BoxButton;   // "leave a number"
    engine::Prefab* HappyEmo = nullptr;
    engine::Prefab* AngryEmo = nullptr;
    engine::Ref<engine::GameObject> MessageText;
    engine::Ref<engine::TextRenderer> MessageText2;  // shows the request
    engine::Ref<engine::Image> Slider;               // patience bar fill; its parent is the whole bar
    engine::Color SecurityBubbleColor{0.55f, 0.7f, 1, 1};
    engine::Color BlackMarketerBubbleColor{0.45f, 0.4f, 0.5f, 1};
    // The bar's colour from full to empty patience.
    engine::Color PatienceFullColor{0.36f, 0.78f, 0.39f, 1};
    engine::Color PatienceHalfColor{0.98f, 0.78f, 0.25f, 1};
    engine::Color PatienceLowColor{0.9f, 0.25f, 0.22f, 1};
    engine::AudioClip* FootstepsClip = nullptr;

    float sliderValue = 1;
    std::string itemStat;  // "t" right item, "f" wrong item (or sprayed, or refused), empty: no item

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;

    // Reports whether a handed item is clean enough to be paid for (the cleaning puzzle installs it);
    // unset: every item is clean.
    static inline std::function<bool(const Item&)> CleanCheck;

    static void Describe(engine::Fields<Human>& f);
    void Awake() override;
    void Start() override;

    void StartSettings(int mode);
    void UploadData();
    void DownloadData();
    // Called back: shows the customer again with its saved traits, and it walks in. One still walking
    // out from its last visit ends that walk at once and turns back, rather than vanishing afterwards.
    void ComeBack();
    void Arrived();
    void GetItem(Item* item) override;
    void Leave();
    void Leaved();
    void PepperSpray();
    void SearchTargetItem();
    engine::Routine SetSlider(float totalWaitTime);
    // Animation event of the walk: footsteps.
    void Footsteps();

    bool IsSpecial() const { return CharType != CharacterType::Normal; }
    bool IsFemale() const { return Gender == GenderType::Female; }
    // Between Arrived and Leave: waiting at the counter.
    bool IsWaiting() const { return waiting_; }
    // The wait time of the patience bar on the current day with the current modifiers.
    float TotalWaitTime() const;
    // The bubble text: the request with the item's name in place of "#".
    std::string RequestText() const;
    // The wanted item's name in the current language.
    std::string TargetItemName() const;

  private:
    void ShowFace(int index);
    void SetVoice(bool female, int index);
    void SetReceiving(bool on);
    void React(engine::Prefab* emo, float life);
    void TintBar();
    bool waiting_ = false;
};

}  // namespace game
