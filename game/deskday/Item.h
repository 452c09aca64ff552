#pragma once
// A lost item on the desk: its identity, value, category and looks, on top of the desk movement
// mechanic; the hand-over to a receiver and the delete effect used whenever an item leaves play.
#include <string>
#include <vector>

#include "engine/Prefab.h"
#include "game/deskday/DeskMovement.h"

namespace engine {
class Sprite;
class SpriteRenderer;
class GameObject;
}  // namespace engine

namespace game {

class ItemCollecter;

class Item : public DeskMovement {
  public:
    int ItemId = 0;            // index of the item's record; key of every inventory list
    std::string ItemName;      // tooltip name
    std::string ItemCategory;  // "Boarding Pass", "Accesories", "Clothing", ... or "Item"
    float ItemValue = 0;       // reward base, conveyor loss, wrong hand-over penalty
    engine::Prefab* ShadowObject = nullptr;
    std::vector<engine::Sprite*> Variations;  // alternative looks
    bool VariationGived = false;              // the look came from outside (a saved game): no random look
    int TakenVariation = -1;                  // chosen look, -1 for none
    engine::Ref<engine::GameObject> Shadow;
    bool getHumanOnce = false;  // already handed to a receiver

    static void Describe(engine::Fields<Item>& f);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnPointerEnter(const engine::PointerEventData& e) override;
    void OnPointerExit(const engine::PointerEventData& e) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerStay2D(engine::Collider2D* other) override;
    void OnCollisionEnter2D(const engine::Collision2D& c) override;

    // Shows look `index` when that entry is set (loading a saved item).
    void ForceVariation(int index);
    // Removes every circular shape of the item.
    void DestroyOtherColliders();
    // Counts a hand-over and its category into the day's counters.
    void SetStatistics();
    // The delete effect toward a world point: grows, shrinks and darkens, then the item is gone.
    engine::Routine Delete(engine::Vec3 target);
    void StartDelete(engine::Vec3 target);

    engine::SpriteRenderer* Renderer() const;

    // Offset of the shadow from the item, resting and lifted (lifted ones cast it farther).
    static constexpr engine::Vec2 kShadowRest{0.06f, -0.08f};
    static constexpr engine::Vec2 kShadowLifted{0.22f, -0.3f};

  protected:
    const char* DragLayer() const override;
    const char* RestLayer() const override;
    bool RestartsHandedWindow() const override { return false; }
    void OnRotationReset() override;
    void OnRotated() override;
    void OnReleased() override;

  private:
    void TryHandOver(engine::GameObject* other);
    void CreateShadow();
    void PlaceShadow();
    // Cached for the per-frame shadow update, which is skipped while nothing changed.
    engine::Ref<engine::SpriteRenderer> renderer_, shadowRenderer_;
    engine::Vec3 shadowFrom_{};
    float shadowAngle_ = 0;
    engine::Vec2 shadowScale_{};
    const engine::Sprite* shadowSprite_ = nullptr;
    bool shadowLifted_ = false;
};

}  // namespace game
