#pragma once
// The shop between days: one of three interiors by "ShopMode" (mall, security, black market), the
// tools on its shelves (one may be bought a visit), and at the black market the collected items to
// sell and the auction slots, settled on the next visit. Leaving saves the record and goes to the map.
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Prefab.h"
#include "game/deskday/Categorizer.h"
#include "game/persistence/GameData.h"
#include "game/tools/ToolCategorizer.h"

namespace game {

class ShopItem;
class Tool;

class ShopManager : public engine::Behaviour {
  public:
    static ShopManager* Instance;

    int32_t AddDay = 0;  // added to the record's day when the scene is set up
    float TableMode = 0;
    float Money = 0;
    int32_t Day = 0;
    engine::Ref<engine::GameObject> ShopUi, InfoPanel, CollectionBag, MarketerNote, InfoBtn, NotSelledBubble;
    engine::Ref<engine::GameObject> MoneyText;
    std::vector<engine::Ref<engine::GameObject>> Shops;          // interiors by shop mode
    std::vector<engine::Ref<engine::GameObject>> ShelveObjects;  // each child is one shelf slot
    std::vector<engine::Ref<engine::GameObject>> AuctionGrids;
    game::Categorizer ItemCategorizer;  // desk item templates, searched by ItemId
    ToolCategorizer AvmCategorizer, SecurityCategorizer, BlackMarketCategorizer;
    std::vector<engine::Vec3> MoneyPositions;  // where the money display stands in each shop
    std::vector<int32_t> PurchasedTools, PurchasedToolDays;
    std::vector<int32_t> SpawnedToolIds;
    std::vector<float> ToolPositionsX, ToolPositionsY, ToolRotationsZ;
    std::vector<engine::Prefab*> SpawnableTools;
    engine::Ref<ShopItem> SelectedItem;
    engine::Ref<engine::GameObject> SelectedTool, HandingTool;
    bool Buyed = false;
    int32_t shopIndex = 0;
    GameData loadedData;
    engine::Ref<engine::GameObject> tooltipDisplay;

    static void Describe(engine::Fields<ShopManager>& f);
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void LoadGame();
    void Setup();
    void PlaceTools(int index, const ToolCategorizer& catalogue);
    void UpdateUi();
    void ShowItemName();
    void CloseTooltip();
    void SaveGame();
    void ExitBtn();
    void ChangeBtn();
    void OpenInfoPanel();
    void CloseInfoPanel();
    void ChangeScene(int scene);
    void AchievementControl() {}
    void HideNotSold();

    // How long the "not sold" bubble stays once the player has looked at the auction room.
    static constexpr float kNotSoldSeconds = 4;

    // The shop mode of this visit ("ShopMode"; anything but 1 and 2 is the mall).
    int Mode() const { return mode_; }
    // The template of a desk item by id (first match), null when the catalogue has none.
    const engine::Prefab* ItemTemplate(int32_t itemId) const;
    // Turns a copy of a desk item template into a shop item: the ShopItem takes the id, name and value.
    ShopItem* MakeShopItem(engine::GameObject& go);

  private:
    void PlaceCollectedItems();
    void SettleAuctions();
    engine::Routine ChangeSceneRoutine(int scene);
    // Collected items the shop could not lay out; kept in the record as they were.
    struct Unplaced {
        int32_t id;
        float x, y, angle;
    };
    std::vector<Unplaced> unplaced_;
    // Unsold listings whose item has no template: kept on their slot in the record.
    struct Listing {
        size_t slot;
        int32_t id;
        float value, price;
    };
    std::vector<Listing> keptListings_;
    int mode_ = 0;
    bool leaving_ = false;
};

}  // namespace game
