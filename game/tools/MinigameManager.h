#pragma once
// The puzzle host of the desk: opens an item's puzzle in a panel over the desk, pays or punishes when
// the puzzle ends and closes the panel. One per desk scene, reached through Instance.
//
// How a puzzle plugs in:
// - Register: its template name goes at its number in MinigameObjects (0 bomb, 1 cleaning, 2 phone,
//   3 wallet, 4 signature, 5 suitcase); the item template carries the matching trigger
//   (BombMinigameTrigger.h, ...) and an indicator child.
// - Open: the trigger's RunMinigame stores itself in the host's field for its kind (BombItem, ...)
//   and calls OpenMinigame(number); the host creates the template under MinigameArea. The puzzle
//   reads the item that opened it from that field (e.g. Instance->CleaningItem) in its Start.
// - End: the puzzle calls Win() or Lose() (Minigame.h), i.e. CloseAllMinigames(true/false), once.
//   Success pays through the open kind's trigger (its Clean); a failed bomb ends the game. The panel closes 1
//   s later and the puzzle object is destroyed with it; keep nothing in it that must outlive the panel.
// - Abandon: the secondary button closes the panel at once (after the first 0.1 s), no reward, no
//   penalty; the item stays playable.
// - Template rules: every object of a puzzle template is on the layer "Minigame" (it meets only
//   itself, so desk items never touch a puzzle's bodies and the panel's trigger never pushes them).
//   The root's animation must not scale (colliders keep the size they are made with). A template's
//   fields cannot name its own root: a child finds the puzzle with GetComponentInParent. In the desk
//   scene the host is the object "Minigames"; its templates are set by a scene patch.
// - The puzzle sits at MinigameArea (in front of the desk camera, which does not move while a puzzle
//   is on screen); the desk itself goes on (clock, customers, belt), as the player expects of a quick
//   side task.
#include <array>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Prefab.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class MinigameTrigger;
class BombMinigameTrigger;
class CleaningMinigameTrigger;
class PhoneMinigameTrigger;
class WalletMinigameTrigger;
class SignatureMinigameTrigger;
class SuitcaseMinigameTrigger;

// Puzzle numbers: index into MinigameObjects and the minigame number of each trigger kind.
enum MinigameKind {
    kBombMinigame = 0,
    kCleaningMinigame,
    kPhoneMinigame,
    kWalletMinigame,
    kSignatureMinigame,
    kSuitcaseMinigame,
    kMinigameKinds
};

class MinigameManager : public engine::Behaviour {
  public:
    static MinigameManager* Instance;

    bool IsMinigameActive = false;                 // a puzzle is on screen, from opening to closing
    engine::Ref<engine::GameObject> MinigameArea;  // parent and place of the puzzle instance
    engine::Ref<engine::GameObject> Panel;         // the overlay shown while a puzzle is open
    std::vector<engine::Prefab*> MinigameObjects;  // puzzle templates by number; a missing one opens nothing
    // The trigger whose puzzle is open, one field per kind; the host does not own the items.
    engine::Ref<CleaningMinigameTrigger> CleaningItem;
    engine::Ref<BombMinigameTrigger> BombItem;
    engine::Ref<PhoneMinigameTrigger> PhoneItem;
    engine::Ref<WalletMinigameTrigger> WalletItem;
    engine::Ref<SignatureMinigameTrigger> SignatureItem;
    engine::Ref<SuitcaseMinigameTrigger> SuitcaseItem;
    bool minigameCloseable = false;  // the secondary button may close the panel
    // Feedback sounds (optional).
    engine::AudioClip* OpenSound = nullptr;
    engine::AudioClip* CloseSound = nullptr;
    engine::AudioClip* WinSound = nullptr;
    engine::AudioClip* LoseSound = nullptr;

    static constexpr float kCloseableAfter = 0.1f;  // seconds before the secondary button may close
    static constexpr float kEndingTime = 1.0f;      // seconds the last animation shows before closing
    static constexpr int kBombReason = 3;           // game-over reason of a failed bomb
    static constexpr int kSolvedText = 106, kFailedText = 107;  // interface texts shown as the puzzle ends

    static void Describe(engine::Fields<MinigameManager>& f);
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Opens puzzle number index (0..5) unless one is already on screen. With the game manager's
    // AutoMinigame set, the puzzle is solved at once instead: paid and marked, no panel.
    void OpenMinigame(int index);
    void SetCloseable();
    // Every puzzle calls this once when it ends: pays (success) or ends the game (failed bomb), and
    // closes the panel 1 s later. Later calls before the panel closes are ignored.
    void CloseAllMinigames(bool success);
    // Closes at once, without reward or penalty, and destroys the puzzle.
    void CloseMinigamePanel();
    void AchievementControl(int) {}

    // True between CloseAllMinigames and the panel closing.
    bool Ending() const { return ending_; }
    // The trigger of the puzzle on screen (the reference of the open kind); null when none.
    MinigameTrigger* OpenTrigger() const;
    // The number of the puzzle on screen, -1 when none.
    int OpenKind() const { return openKind_; }

  private:
    void SolveAtOnce(int index);
    void PlayOneShot(engine::AudioClip* clip);
    void PrintResult(int textId, engine::Color color);
    bool ending_ = false;
    int openKind_ = -1;
};

}  // namespace game
