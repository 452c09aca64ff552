#pragma once
// The desk journal's day-end side: the reminder mark on the last second and the statistics page.
// (Opening, pages and the end-of-day button come with the journal itself.)
#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class Journal : public engine::Behaviour {
public:
    static Journal* Instance;
    engine::Ref<engine::GameObject> Mark;  // the reminder shown when the day's clock has run out
    bool DayOver = false;
    static void Describe(engine::Fields<Journal>& f);
    void Awake() override;
    void OnDestroy() override;
    void OpenMark();
    void OpenStatistic();
};

}  // namespace game
