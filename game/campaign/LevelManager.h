#pragma once
// The player's experience points, kept in the JSON preference file across campaigns.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class LevelManager : public engine::Behaviour {
  public:
    static LevelManager* instance;
    int playerExp = 0;
    static void Describe(engine::Fields<LevelManager>& f);
    void Awake() override;
    void OnDestroy() override;
    static int CalculateExp(int level);
    static int CalculateLevel(int exp);
    int GetExp() const { return playerExp; }
    int GetLevel() const { return CalculateLevel(playerExp); }
    void SetExp(int e);
    void AddExp(int e) { SetExp(playerExp + e); }
};

}  // namespace game
