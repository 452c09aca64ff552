#include "game/deskday/Journal.h"

#include "engine/Registry.h"
#include "game/persistence/StatisticManager.h"

namespace game {

Journal* Journal::Instance = nullptr;
CLAIMDESK_COMPONENT(Journal);

void Journal::Describe(engine::Fields<Journal>& f) {
    f.Field("Mark", &Journal::Mark).Method("OpenMark", &Journal::OpenMark).Method("OpenStatistic", &Journal::OpenStatistic);
}

void Journal::Awake() { Instance = this; }
void Journal::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Journal::OpenMark() {
    DayOver = true;
    if (Mark) Mark->SetActive(true);
}

void Journal::OpenStatistic() {
    if (StatisticManager::Instance) StatisticManager::Instance->ShowForJournal();
}

}  // namespace game
