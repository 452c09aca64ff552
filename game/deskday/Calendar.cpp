#include "game/deskday/Calendar.h"

#include "engine/Registry.h"
#include "engine/UI.h"

namespace game {

Calendar* Calendar::Instance = nullptr;
CLAIMDESK_COMPONENT(Calendar);

void Calendar::Describe(engine::Fields<Calendar>& f) {
    f.Field("Day", &Calendar::Day)
        .Method("LoadDay", &Calendar::LoadDay)
        .Method("IncreaseDay", &Calendar::IncreaseDay)
        .Method("PrintSaved", &Calendar::PrintSaved);
}

void Calendar::Awake() { Instance = this; }
void Calendar::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Calendar::Show(const std::string& s) {
    if (engine::GameObject* c = transform().GetChild(1))
        if (auto* t = c->GetComponent<engine::Text>()) t->text = s;
}

void Calendar::LoadDay() { Show(std::to_string(Day)); }

void Calendar::IncreaseDay() {
    ++Day;
    LoadDay();
}

void Calendar::PrintSaved() { StartRoutine(PrintSavedRoutine()); }

engine::Routine Calendar::PrintSavedRoutine() {
    Show("Saved");
    co_await engine::Seconds(1);
    LoadDay();
}

}  // namespace game
