#include "game/tools/MinigameManager.h"

#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/PrintManager.h"
#include "game/persistence/StatisticManager.h"
#include "game/tools/BombMinigameTrigger.h"
#include "game/tools/CleaningMinigameTrigger.h"
#include "game/tools/PhoneMinigameTrigger.h"
#include "game/tools/SignatureMinigameTrigger.h"
#include "game/tools/SuitcaseMinigameTrigger.h"
#include "game/tools/WalletMinigameTrigger.h"

namespace game {

CLAIMDESK_COMPONENT(MinigameManager);

MinigameManager* MinigameManager::Instance = nullptr;

void MinigameManager::Describe(engine::Fields<MinigameManager>& f) {
    using M = MinigameManager;
    f.Field("IsMinigameActive", &M::IsMinigameActive)
        .Field("MinigameArea", &M::MinigameArea)
        .Field("Panel", &M::Panel)
        .Field("MinigameObjects", &M::MinigameObjects)
        .Field("minigameCloseable", &M::minigameCloseable)
        .Field("OpenSound", &M::OpenSound)
        .Field("CloseSound", &M::CloseSound)
        .Field("WinSound", &M::WinSound)
        .Field("LoseSound", &M::LoseSound)
        .Method("OpenMinigame", &M::OpenMinigame)
        .Method("SetCloseable", &M::SetCloseable)
        .Method("CloseAllMinigames", &M::CloseAllMinigames)
        .Method("CloseMinigamePanel", &M::CloseMinigamePanel);
}

void MinigameManager::Awake() {
    Instance = this;
    InstallMinigameHooks();
    if (Panel) Panel->SetActive(false);
}

void MinigameManager::OnDestroy() {
    // Another host may have taken Instance in its own Awake by now; only the current holder clears
    // it.
    if (Instance == this) Instance = nullptr;
}

void MinigameManager::Update() {
    // A press while the result is showing closes the panel early; the reward or penalty has
    // already been applied by then.
    if (minigameCloseable && engine::Input::GetMouseButtonDown(1)) CloseMinigamePanel();
}

void MinigameManager::OpenMinigame(int index) {
    if (IsMinigameActive) return;
    if (GameManager* gm = GameManager::Instance;
        gm && gm->AutoMinigame && index >= 0 && index < kMinigameKinds) {
        SolveAtOnce(index);
        return;
    }
    engine::Prefab* tmpl =
        index >= 0 && index < static_cast<int>(MinigameObjects.size()) ? MinigameObjects[index] : nullptr;
    if (!tmpl || !MinigameArea) {
        // No puzzle to show: forget the request so the next one is not mistaken for this kind.
        engine::Log::Warning("No puzzle template for puzzle " + std::to_string(index));
        CleaningItem = nullptr, BombItem = nullptr, PhoneItem = nullptr;
        WalletItem = nullptr, SignatureItem = nullptr, SuitcaseItem = nullptr;
        return;
    }
    if (Panel) Panel->SetActive(true);
    IsMinigameActive = true;
    ending_ = false;
    openKind_ = index;
    tmpl->Instantiate(MinigameArea->transform().position(), 0, &MinigameArea->transform());
    PlayOneShot(OpenSound);
    Invoke(&MinigameManager::SetCloseable, kCloseableAfter);
}

void MinigameManager::SetCloseable() {
    minigameCloseable = true;
}

void MinigameManager::CloseAllMinigames(bool success) {
    // A puzzle ends once; a second report while its last animation shows would pay or punish twice.
    if (!IsMinigameActive || ending_) return;
    ending_ = true;
    if (success) {
        engine::Log::Info("success");
        // Must come before CloseMinigamePanel, which clears the item fields that OpenTrigger
        // reads.
        if (MinigameTrigger* t = OpenTrigger()) t->Clean();
        if (StatisticManager* s = StatisticManager::Instance) {
            // Counted first, so the achievement check runs with this win included.
            s->MinigamesComplated += 1;
            s->AchievementControl();
        }
        PlayOneShot(WinSound);
        PrintResult(kSolvedText, PrintManager::kGain);
    } else {
        PlayOneShot(LoseSound);
        PrintResult(kFailedText, PrintManager::kLoss);
        // Only the bomb on screen goes off: a bomb whose request was ignored meanwhile does not.
        if (openKind_ == kBombMinigame && BombItem) {
            // Cleared before GameOver, so nothing set off by that call finds this bomb in the
            // field.
            BombItem = nullptr;
            if (GameManager* gm = GameManager::Instance) gm->GameOver(kBombReason);
        }
    }
    Invoke(&MinigameManager::CloseMinigamePanel, kEndingTime);
}

void MinigameManager::CloseMinigamePanel() {
    // Both pending calls must go, or they would hit the next puzzle. Solved at 10.0 s, closed by
    // hand at 10.3 and followed by another at 10.5, a leftover close would shut the new one at
    // 11.0; a leftover SetCloseable would cut its opening delay short.
    CancelInvoke(&MinigameManager::SetCloseable);
    CancelInvoke(&MinigameManager::CloseMinigamePanel);
    // Kept from before the reset, so a call on a closed panel plays no sound.
    const bool wasOpen = IsMinigameActive;
    CleaningItem = nullptr, BombItem = nullptr, PhoneItem = nullptr;
    WalletItem = nullptr, SignatureItem = nullptr, SuitcaseItem = nullptr;
    if (Panel) Panel->SetActive(false);
    IsMinigameActive = false;
    minigameCloseable = false;
    ending_ = false;
    openKind_ = -1;
    if (MinigameArea) {
        // A copy of the list, so the loop does not depend on the live children while they are
        // being destroyed.
        const std::vector<engine::GameObject*> puzzles = MinigameArea->transform().children();
        for (engine::GameObject* child : puzzles) engine::GameObject::Destroy(child);
    }
    if (wasOpen) PlayOneShot(CloseSound);
}

// The guard's badge: the puzzle asked for is solved on the spot, paid and marked as if the player
// had played it, with no panel in the way. It only ever succeeds, so a bomb is always defused.
void MinigameManager::SolveAtOnce(int index) {
    openKind_ = index;
    MinigameTrigger* t = OpenTrigger();
    // Where the item lay, for the word: a defused bomb leaves the desk as it is paid.
    const engine::Vec3 at = t ? t->transform().position() : engine::Vec3{};
    if (t) t->Clean();
    if (StatisticManager* s = StatisticManager::Instance) {
        s->MinigamesComplated += 1;
        s->AchievementControl();
    }
    PlayOneShot(WinSound);
    if (PrintManager::Instance && t)
        PrintManager::Instance->PrintConfig(kSolvedText, 1, at + engine::Vec3{0, 0.6f, -1.5f},
                                            PrintManager::kGain, 1.5f, 40, nullptr);
    CleaningItem = nullptr, BombItem = nullptr, PhoneItem = nullptr;
    WalletItem = nullptr, SignatureItem = nullptr, SuitcaseItem = nullptr;
    openKind_ = -1;
}

// The reference of the kind on screen: a request ignored while it is open stores another kind's
// reference, and that item must be neither paid nor set off by this puzzle's end.
MinigameTrigger* MinigameManager::OpenTrigger() const {
    switch (openKind_) {
        case kBombMinigame:
            return BombItem.get();
        case kCleaningMinigame:
            return CleaningItem.get();
        case kPhoneMinigame:
            return PhoneItem.get();
        case kWalletMinigame:
            return WalletItem.get();
        case kSignatureMinigame:
            return SignatureItem.get();
        case kSuitcaseMinigame:
            return SuitcaseItem.get();
        default:
            return nullptr;
    }
}

// The word rises over the middle of the puzzle, in front of it, and stops short of the puzzle's
// title above (a 1.5 s rise at speed 1 ends 2.3 units up, under a title at 3.5).
void MinigameManager::PrintResult(int textId, engine::Color color) {
    if (!PrintManager::Instance || !MinigameArea) return;
    const engine::Vec3 at = MinigameArea->transform().position() + engine::Vec3{0, 0.8f, -1.5f};
    PrintManager::Instance->PrintConfig(textId, 1, at, color, 1.5f, 40, nullptr);
}

void MinigameManager::PlayOneShot(engine::AudioClip* clip) {
    if (!clip) return;
    if (auto* src = GetComponent<engine::AudioSource>()) src->PlayOneShot(clip);
}

}  // namespace game
