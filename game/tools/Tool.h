#pragma once
// A bought tool on the desk (or an exhibit on a shop shelf): moves like a lost item, carries its
// catalogue id for the purchase lists, and its ability component reads the Ability switch.
#include <cstdint>
#include <string>

#include "engine/Prefab.h"
#include "game/deskday/DeskMovement.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class Tool : public DeskMovement {
  public:
    bool Ability = true;                    // false: the ability component does nothing
    int32_t ToolId = 0;                     // catalogue id, kept in the purchase lists
    std::string ToolName, ToolDescription;  // filled by the tool's text applier
    float ToolValue = 0;                    // price
    engine::Prefab* OldVersion = nullptr;   // the tool this one upgrades; null for a first version
    float WaitDay = 0;                      // days after buying OldVersion before the shop offers this one
    engine::Prefab* ShadowObject = nullptr;
    bool Buyed = false;   // set by the shop when the exhibit is bought
    bool InShop = false;  // a shop exhibit: no ability, no shadow, shop selection
    engine::Ref<engine::GameObject> Shadow;
    // Entry of the purchase lists this tool was placed from at the start of the day; -1 otherwise.
    int purchaseEntry = -1;

    static void Describe(engine::Fields<Tool>& f);

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnPointerEnter(const engine::PointerEventData& e) override;
    void OnPointerExit(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    // The tool's ability should take effect: Ability is on and it is not a shop exhibit.
    bool Applies() const { return Ability && !InShop; }

  protected:
    const char* DragLayer() const override { return "SelectedTool"; }
    const char* RestLayer() const override { return "Default"; }
    void OnReleased() override;

  private:
    void PlaceShadow();
    engine::Ref<engine::SpriteRenderer> renderer_, shadowRenderer_;
};

}  // namespace game
