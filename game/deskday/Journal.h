#pragma once
// The journal on the desk: opening it pauses the day and shows the day's statistics and stickers;
// once the clock has run out it also offers the button that ends the day.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class AudioSource;
}

namespace game {

class Journal : public engine::Behaviour {
  public:
    static Journal* Instance;
    bool IsJournalOpen = false;
    engine::Ref<engine::GameObject> Mark;
    engine::Ref<engine::GameObject> JournalPanel, StatisticPanel, StickerPanel, EndDayButton;
    std::vector<std::string> Sounds;  // 0 page, 1 closing
    int page = 0;
    float clickCount = 0;
    float firstClickTime = -1;
    float doubleClickThreshold = 0.3f;
    engine::Ref<engine::AudioSource> audioSource;

    static void Describe(engine::Fields<Journal>& f);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnPointerDown(const engine::PointerEventData& e) override;

    void OpenJournal();
    void CloseJournal();
    void OpenMark();
    void OpenStatistic();
    void OpenSticker();
    void OpenPage(int pageId);
    void EndDay();
    void PlayAudio(int id);
};

// The double-click rule shared by the journal and the special note: true when this press opens.
bool DoubleClickOpens(const engine::PointerEventData& e, float& clickCount, float& firstClickTime,
                      float threshold);

}  // namespace game
