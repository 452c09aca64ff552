#pragma once
// The shop's way out: back to the town map behind the curtain.
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class ShopExit : public engine::Behaviour {
public:
    static void Describe(engine::Fields<ShopExit>& f) { f.Method("Leave", &ShopExit::Leave); }
    void Start() override;
    void Leave();

private:
    engine::Routine LeaveRoutine();
    bool leaving_ = false;
};

}  // namespace game
