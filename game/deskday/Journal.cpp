/*
 * Opens the journal when its desk object is pressed and runs the panels inside it. Opening stops
 * game time and closing starts it again, so IsJournalOpen and engine::Time::timeScale change
 * together in OpenJournal, CloseJournal and the ordinary end of a day. The page handlers switch
 * panels, and page carries the chosen number from OpenPage to OpenSticker. DoubleClickOpens keeps
 * no state of its own; its callers hand in the counter and the time of the first click.
 */
#include "game/deskday/Journal.h"

#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/StickerManager.h"
#include "game/deskday/Timer.h"
#include "game/deskday/TutorialManager.h"
#include "game/persistence/StatisticManager.h"
#include "game/presentation/PauseManager.h"

namespace game {

Journal* Journal::Instance = nullptr;
CLAIMDESK_COMPONENT(Journal);

void Journal::Describe(engine::Fields<Journal>& f) {
    using J = Journal;
    f.Field("Mark", &J::Mark)
        .Field("JournalPanel", &J::JournalPanel)
        .Field("StatisticPanel", &J::StatisticPanel)
        .Field("StickerPanel", &J::StickerPanel)
        .Field("EndDayButton", &J::EndDayButton)
        .Field("Sounds", &J::Sounds)
        .Field("doubleClickThreshold", &J::doubleClickThreshold)
        .Method("OpenJournal", &J::OpenJournal)
        .Method("CloseJournal", &J::CloseJournal)
        .Method("OpenMark", &J::OpenMark)
        .Method("OpenStatistic", &J::OpenStatistic)
        .Method("OpenSticker", &J::OpenSticker)
        .Method("OpenPage", &J::OpenPage)
        .Method("EndDay", &J::EndDay)
        .Method("PlayAudio", &J::PlayAudio);
}

void Journal::Awake() {
    Instance = this;
}

void Journal::Start() {
    if (engine::GameObject* first = transform().GetChild(0))
        audioSource = first->GetComponent<engine::AudioSource>();
}

void Journal::OnDestroy() {
    // Another Journal may have set Instance in its Awake by now, so only the one still registered
    // clears it.
    if (Instance == this) Instance = nullptr;
}

bool DoubleClickOpens(const engine::PointerEventData& e, float& clickCount, float& firstClickTime,
                      float threshold) {
    if (e.button == 1) return true;
    if (e.button != 0) return false;
    float now = static_cast<float>(engine::Time::time);
    // With a threshold of 0.3, a press at 10.0 starts a new count and a second at 10.2 opens,
    // since 10.2 is not past 10.3. A second press at 10.4 would count as a first one again.
    if (now > firstClickTime + threshold) {
        clickCount = 1;
        firstClickTime = now;
        return false;
    }
    clickCount += 1;
    if (clickCount >= 2) {
        // Back to zero, so a quick third press counts as one and does not open again.
        clickCount = 0;
        return true;
    }
    return false;
}

void Journal::OnPointerDown(const engine::PointerEventData& e) {
    if (IsJournalOpen) return;
    if (DoubleClickOpens(e, clickCount, firstClickTime, doubleClickThreshold)) OpenJournal();
}

void Journal::PlayAudio(int id) {
    if (!audioSource || id < 0 || id >= static_cast<int>(Sounds.size())) return;
    audioSource->clip = engine::AudioClip::Find(Sounds[id]);
    audioSource->Play();
}

void Journal::OpenJournal() {
    // At the tutorial's last step the journal calls the black marketeer instead of opening.
    if (TutorialManager* t = TutorialManager::Running(); t && t->JournalOpening()) return;
    PlayAudio(0);
    engine::Time::timeScale = 0;
    IsJournalOpen = true;
    if (StatisticManager::Instance) StatisticManager::Instance->ShowForJournal();
    if (JournalPanel) JournalPanel->SetActive(true);
    // The button is switched on only when the clock has reached zero at the moment of opening.
    if (EndDayButton && Timer::Instance && Timer::Instance->TotalSecond <= 0) EndDayButton->SetActive(true);
}

void Journal::CloseJournal() {
    // After a lost day time stays stopped even with the journal closed.
    engine::Time::timeScale = PauseManager::DayLost() ? 0.0f : 1.0f;
    PlayAudio(1);
    IsJournalOpen = false;
    if (JournalPanel) JournalPanel->SetActive(false);
}

void Journal::OpenMark() {
    if (Mark) Mark->SetActive(true);
}

void Journal::OpenStatistic() {
    PlayAudio(0);
    if (StickerPanel) StickerPanel->SetActive(false);
    if (StatisticPanel) StatisticPanel->SetActive(true);
}

void Journal::OpenSticker() {
    PlayAudio(0);
    if (StickerPanel) StickerPanel->SetActive(true);
    if (StatisticPanel) StatisticPanel->SetActive(false);
    // The album shows today's stickers too, so it is filled each time it is turned to.
    if (StickerManager::Instance)
        StickerManager::Instance->ShowStickers(page, page * StickerManager::kPerPage);
}

void Journal::OpenPage(int pageId) {
    PlayAudio(0);
    // Only the number is kept here; the stickers change when OpenSticker next runs.
    page = pageId;
}

void Journal::EndDay() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // The tutorial ends through its own manager, and GameManager::EndDay is not reached.
    if (gm->Tutorial) {
        if (TutorialManager* t = TutorialManager::Instance) t->FinishTutorial();
        return;
    }
    // OpenJournal left time stopped, so it must run again before the day is ended.
    engine::Time::timeScale = 1;
    IsJournalOpen = false;
    gm->EndDay();
}

}  // namespace game
