/*
 * Writes the day number, or the saved message for one second, into the text of the second child.
 * Assigning Day by itself changes nothing on screen until LoadDay runs.
 */
#include "game/deskday/Calendar.h"

#include "engine/Registry.h"
#include "game/content/LocalizeManager.h"
#include "game/content/TextIds.h"
#include "game/presentation/TextOut.h"

namespace game {

Calendar* Calendar::Instance = nullptr;
CLAIMDESK_COMPONENT(Calendar);

void Calendar::Describe(engine::Fields<Calendar>& f) {
    f.Field("Day", &Calendar::Day)
        .Method("LoadDay", &Calendar::LoadDay)
        .Method("IncreaseDay", &Calendar::IncreaseDay)
        .Method("PrintSaved", &Calendar::PrintSaved);
}

void Calendar::Awake() {
    Instance = this;
}
void Calendar::OnDestroy() {
    // If another calendar woke before this one was destroyed, Instance already points to that one
    // and must stay.
    if (Instance == this) Instance = nullptr;
}

void Calendar::Show(const std::string& s) {
    SetText(transform().GetChild(1), s);
}

void Calendar::LoadDay() {
    Show(std::to_string(Day));
}

void Calendar::IncreaseDay() {
    ++Day;
    LoadDay();
}

void Calendar::PrintSaved() {
    StartRoutine(PrintSavedRoutine());
}

engine::Routine Calendar::PrintSavedRoutine() {
    Show(InterfaceText(TextId::Saved, "Saved"));
    co_await engine::Seconds(1);
    // Day is read after the wait, so an increase during that second is shown.
    LoadDay();
}

}  // namespace game
