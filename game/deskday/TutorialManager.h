#pragma once
// The tutorial: a scripted desk day. Holds the step, decides when a step is done (the OK button and
// the desk's tutorial hooks call StepControl) and runs the timed sequences that bring the scripted
// visitors and items in. Active only in the tutorial scene, where GameManager::Tutorial is set.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Routine.h"

namespace game {

class Configurator;

// One line of the script: entering Step starts sequence Sequence after Delay seconds of game time.
struct TutorialCue {
    int32_t Step = 0;
    int32_t Sequence = 0;
    float Delay = 0;
    static void Describe(engine::Fields<TutorialCue>& f);
};

class TutorialManager : public engine::Behaviour {
  public:
    static TutorialManager* Instance;

    static constexpr int32_t kLastStep = 21;  // steps 0..21 have a step rule; later ones advance
    static constexpr const char* kNumber = "55-017";

    bool Active = false;
    int32_t Step = 0;
    engine::Ref<engine::GameObject> Bubble, OkButton;
    engine::Ref<Configurator> Text;
    engine::Ref<engine::GameObject> Security, Marketeer;
    engine::Ref<engine::GameObject> Items, Items2;
    engine::Ref<engine::GameObject> HumanObj, HumanObj2, HumanObj3;
    engine::Ref<engine::GameObject> Phone, Thief;
    engine::Ref<engine::GameObject> CleaningTrigger, StickerTrigger;
    engine::Ref<engine::GameObject> JournalObj, Box;
    bool Rotate = false, HumanItem = false, HumanCalled = false, PayMoneyGetted = false,
         ThiefSprayyed = false, CleaningDone = false, StickersDone = false;
    // Which sequence each step starts (the script of the scene, read top to bottom).
    std::vector<TutorialCue> Cues;

    static void Describe(engine::Fields<TutorialManager>& f);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void StepControl();
    void NextStep();
    void ActivateItems2();     // sequence 4
    void GetBlackMarketeer();  // sequence 10
    void CloseMarketeer();     // sequence 11
    void Adjustments(int32_t sequence);
    void FinishTutorial();
    void SkipTutorial();  // the bubble's skip button: the same as finishing

    // The hooks of the desk, each acting only at its step (and only while the tutorial runs).
    void ItemDropped();
    void ItemRotated();  // Rotate and StepControl one second later
    void CustomerLeft();
    void Called(const std::string& number);
    void MoneyTaken();
    void ThiefLeft();
    void PuzzleWon(int kind);
    bool JournalOpening();  // true when the tutorial took the opening over

    // Is a tutorial running in this scene?
    static TutorialManager* Running();

  private:
    engine::Routine Sequence(int32_t n);
    engine::Routine Cue(int32_t sequence, float delay);
    engine::Routine RotateLater();
    // Step += 1 with the new text and the OK button shown or hidden, then the step's cues.
    void Advance(bool showOk);
    void ShowNextText();  // the next step and its record
    // Starts the cues of the step just entered.
    void EnterStep();
    // Puts a payment on the desk for step 10 when none lies there.
    void LayOutPayment();
    int ItemsOnDesk() const;
    void RecountDesk();

    bool rotatePending_ = false;  // a rotation is being reported; the next frames' turns add nothing
    bool items2Called_ = false;
    bool marketeerCalled_ = false;
    bool closing_ = false;    // the closing sequence has begun
    bool finishing_ = false;  // the desk is being loaded
};

}  // namespace game
