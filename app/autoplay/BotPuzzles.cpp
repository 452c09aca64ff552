// The bot's puzzle skills: which marked desk item to open and when, and how each kind of puzzle is
// played, through the pointer only, from what the puzzle shows.
//   when to open one      CleanForCustomer, OpenPuzzle and the verdict behind them
//   the open puzzle       SolvePuzzle, then one player's way per kind
#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

#include "app/autoplay/Bot.h"
#include "app/autoplay/Perception.h"
#include "app/autoplay/PuzzlePerception.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Item.h"
#include "game/deskday/TutorialManager.h"
#include "game/tools/MinigameManager.h"
#include "game/tools/MinigameTrigger.h"

namespace app {

using engine::InputEvent;
using engine::Vec2;
using engine::Vec3;
namespace pc = perception;

namespace {

// Seconds the bot needs for a puzzle, from the opening press to the panel closing.
float PuzzleSeconds(const pc::PuzzleItem& p) {
    switch (p.kind) {
        case game::kBombMinigame:
            return 8;  // up to sixteen codes, then perhaps four cables
        case game::kCleaningMinigame:
            return 4;
        case game::kPhoneMinigame:
            return 17;  // the whole course flies past at its own pace
        case game::kWalletMinigame:
            return 4;
        case game::kSignatureMinigame:
            return 3;
        case game::kSuitcaseMinigame:
            return 2 + 0.6f * static_cast<float>(p.stickers);
        default:
            return 10;
    }
}

// The guard's badge solves a puzzle on the spot, with no panel.
bool Badge() {
    const game::GameManager* gm = game::GameManager::Instance;
    return gm && gm->AutoMinigame;
}

float SecondsFor(const pc::PuzzleItem& p) {
    return Badge() ? 1 : PuzzleSeconds(p);
}

const char* KindName(int kind) {
    switch (kind) {
        case game::kBombMinigame:
            return "bomb";
        case game::kCleaningMinigame:
            return "cleaning";
        case game::kPhoneMinigame:
            return "phone";
        case game::kWalletMinigame:
            return "wallet";
        case game::kSignatureMinigame:
            return "signature";
        case game::kSuitcaseMinigame:
            return "suitcase";
        default:
            return "unknown";
    }
}

std::string Whole(float v) {
    return std::to_string(static_cast<int>(v));
}

// Left over at the day's end, and the time a fresh wave takes to clear off the belt.
constexpr float kDayMargin = 3;
constexpr float kClearBelt = 4;
// A puzzle this short may keep a waiting customer a moment; a longer one waits for an empty counter.
constexpr float kShortPuzzle = 5;
// Patience below which a customer is not kept waiting for a puzzle, and below which an open one is
// left for him when his item is here.
constexpr float kPatienceToOpen = 0.5f;
constexpr float kPatienceToLeave = 0.2f;
constexpr int kOpensPerItem = 2;
// An open puzzle that has not ended in this long (frames) is stuck: the bot leaves it.
constexpr int kStuckFrames = 1800;
// Seconds from deciding on a press to the bird feeling it.
constexpr float kPressLag = 0.05f;
// The wallet drops presses closer than 0.4 s together: a press every half second.
constexpr int kWalletPressGap = 27;

// A point of a piece the pointer can take hold of: its middle, or a side of it that a screen panel
// (the tutorial's bubble) leaves uncovered.
std::optional<Vec2> GrabPoint(const Vec3& piece) {
    for (Vec2 off : {Vec2{0, 0}, Vec2{0.3f, 0}, Vec2{-0.3f, 0}, Vec2{0, 0.3f}, Vec2{0, -0.3f}, Vec2{0.55f, 0},
                     Vec2{-0.55f, 0}, Vec2{0, 0.55f}, Vec2{0, -0.55f}}) {
        const Vec2 s = pc::ToScreen({piece.x + off.x, piece.y + off.y, piece.z});
        const engine::UIHit hit = engine::RaycastUIHit(s);
        if (pc::OnScreen(s) && (!hit.object || hit.worldSpace)) return s;
    }
    return std::nullopt;
}

bool SameColor(engine::Color a, engine::Color b) {
    constexpr float kNear = 1e-3f;
    return std::abs(a.r - b.r) < kNear && std::abs(a.g - b.g) < kNear && std::abs(a.b - b.b) < kNear;
}

int Gray(int i) {
    return i ^ (i >> 1);
}

int FromGray(int g) {
    int i = 0;
    for (; g; g >>= 1) i ^= g;
    return i;
}

}  // namespace

// ---- when to open one ----

bool Bot::CleanForCustomer(const pc::DeskView& d) {
    const game::MinigameManager* host = game::MinigameManager::Instance;
    if (!host || host->IsMinigameActive || engine::Time::timeScale == 0 || Away() ||
        engine::Input::GetMouseButton(0))
        return false;
    const std::vector<pc::PuzzleItem> puzzles = pc::PuzzlesOnDesk(d);
    for (const pc::CustomerView& c : d.customers) {
        if (c.wantedId < 0) continue;
        // A clean one of the same kind is handed over as it is.
        bool cleanOne = false, dirtyOne = false;
        for (const pc::ItemView& v : d.items) {
            if (v.id != c.wantedId || v.onBelt) continue;
            const bool dirty = std::any_of(puzzles.begin(), puzzles.end(),
                                           [&v](const pc::PuzzleItem& p) { return p.dirty && p.view == &v; });
            (dirty ? dirtyOne : cleanOne) = true;
        }
        if (cleanOne || !dirtyOne) continue;
        for (const pc::PuzzleItem& p : puzzles) {
            if (!p.dirty || p.view->id != c.wantedId || puzzleTries_[p.trigger] >= kOpensPerItem) continue;
            if (!pc::OnScreen(pc::ToScreen(p.view->position))) continue;
            // The belt's items are worth as much as his payment: they are not lost for it.
            const bool beltDue =
                (pc::ItemsOnBelt() > 0 || pc::WaveUnderWay()) && SecondsFor(p) > pc::SecondsToNextWave() - 1;
            if (c.patience < kPatienceToOpen || beltDue) {
                const int why = beltDue ? 2 : 1;
                if (std::exchange(puzzleNoted_[p.trigger], why) != why)
                    Note("hands item " + std::to_string(p.view->id) + " over dirty: " +
                         (beltDue ? "the belt's items would go meanwhile"
                                  : "its customer cannot wait for the cleaning"));
                continue;
            }
            OpenPuzzleOf(p, "its customer is waiting and pays nothing for it dirty");
            return true;
        }
    }
    return false;
}

std::string Bot::PuzzleVerdict(const pc::DeskView& d, const pc::PuzzleItem& p) {
    const game::GameManager* gm = game::GameManager::Instance;
    const float seconds = SecondsFor(p);
    if (!pc::OnScreen(pc::ToScreen(p.view->position))) return "not on this screen";
    if (puzzleTries_[p.trigger] >= kOpensPerItem) return "opened twice already";
    if (givenUp_.Has(p.view->item)) return "it goes back on the belt";
    // A defused bomb leaves the desk with its case: not one that someone is waiting for.
    if (p.kind == game::kBombMinigame && Kept(d, p.view->id)) return "someone wants the case";
    if (static_cast<float>(d.secondsLeft) < seconds + kDayMargin)
        return "the day has " + std::to_string(d.secondsLeft) + " s left, it takes " + Whole(seconds) + " s";
    // Solved on the spot, it always pays, whoever waits.
    if (Badge()) return "";
    if (!d.customers.empty() && seconds > kShortPuzzle)
        return "customers are waiting, it takes " + Whole(seconds) + " s";
    for (const pc::CustomerView& c : d.customers)
        if (c.patience < kPatienceToOpen) return "a customer's patience runs low";
    const float toWave = pc::SecondsToNextWave();
    if ((pc::ItemsOnBelt() > 0 || pc::WaveUnderWay()) && seconds > toWave - 1)
        return "the belt's items would go with the wave in " + Whole(toWave) + " s";
    const float every = gm ? gm->SelectedDifficultyGenerator.NewItemTime : 0;
    if (seconds > toWave + every - kClearBelt)
        return "two waves would come meanwhile (next in " + Whole(toWave) + " s)";
    return "";
}

bool Bot::OpenPuzzle(const pc::DeskView& d) {
    const game::MinigameManager* host = game::MinigameManager::Instance;
    if (!host || host->IsMinigameActive || !d.clockRunning || engine::Time::timeScale == 0 || Away() ||
        engine::Input::GetMouseButton(0))
        return false;
    std::vector<pc::PuzzleItem> puzzles = pc::PuzzlesOnDesk(d);
    // A dirty item someone has left a number for first (he pays nothing for it dirty), then the
    // quickest: each pays the same.
    auto wanted = [this, &d](const pc::PuzzleItem& p) { return p.dirty && Kept(d, p.view->id); };
    std::stable_sort(puzzles.begin(), puzzles.end(), [&](const pc::PuzzleItem& a, const pc::PuzzleItem& b) {
        if (wanted(a) != wanted(b)) return wanted(a);
        return PuzzleSeconds(a) < PuzzleSeconds(b);
    });
    for (const pc::PuzzleItem& p : puzzles) {
        const std::string why = PuzzleVerdict(d, p);
        if (why.empty()) {
            OpenPuzzleOf(p, std::to_string(d.secondsLeft) + " s left in the day, the next wave in " +
                                Whole(pc::SecondsToNextWave()) + " s");
            return true;
        }
        // Each reason once per item, not every look nor every second its numbers change.
        std::string gist = why;
        std::erase_if(gist, [](char ch) { return ch >= '0' && ch <= '9'; });
        const int code = static_cast<int>(std::hash<std::string>{}(gist) % 1000000007u) + 3;
        if (std::exchange(puzzleNoted_[p.trigger], code) != code)
            Note("leaves the " + std::string(KindName(p.kind)) + " puzzle on item " +
                 std::to_string(p.view->id) + " alone: " + why);
    }
    return false;
}

void Bot::OpenPuzzleOf(const pc::PuzzleItem& p, const std::string& why) {
    ++puzzleTries_[p.trigger];
    puzzleNoted_[p.trigger] = 0;
    Note("opens the " + std::string(KindName(p.kind)) + " puzzle on item " + std::to_string(p.view->id) +
         ": " + why);
    RightClick(pc::ToScreen(p.view->position));
    Wait(20);
}

void Bot::RightClick(Vec2 p) {
    plan_.push_back({InputEvent::MakePointer(InputEvent::Type::PointerMove, p)});
    plan_.push_back({InputEvent::MakePointer(InputEvent::Type::PointerDown, p, 1)});
    plan_.push_back({InputEvent::MakePointer(InputEvent::Type::PointerUp, p, 1)});
}

// ---- the open puzzle ----

bool Bot::SolvePuzzle() {
    const game::MinigameManager* host = game::MinigameManager::Instance;
    if (!host || !host->IsMinigameActive) {
        puzzleOpenedAt_ = -1;
        return false;
    }
    // A pop-up stopped the day: nothing in the puzzle moves until it is closed.
    if (engine::Time::timeScale == 0) return false;
    const pc::PuzzleView p = pc::ReadPuzzle();
    if (p.ending) {
        Wait(6);
        return true;
    }
    const int64_t now = engine::Time::frameCount;
    if (puzzleOpenedAt_ < 0) puzzleOpenedAt_ = static_cast<int>(now);
    // The tutorial waits for its puzzle to be done; on a working day the counter comes first.
    if (!game::TutorialManager::Running() && host->minigameCloseable) {
        std::string why;
        if (pc::CounterNeedsTheDesk(kPatienceToLeave))
            why = "the counter needs the desk";
        else if (pc::ItemsOnBelt() > 0 && pc::SecondsToNextWave() <= 2)
            why = "the next wave would throw the belt's items away";
        else if (now - puzzleOpenedAt_ > kStuckFrames)
            why = "it does not come out";
        if (!why.empty()) {
            Note("leaves the " + std::string(KindName(p.kind)) + " puzzle: " + why);
            // Over the panel's middle: a secondary press over a marked desk item would open its puzzle.
            RightClick(pc::ToScreen(p.centre));
            Wait(10);
            return true;
        }
    }
    bool acted = false;
    switch (p.kind) {
        case game::kBombMinigame:
            acted = p.lockOpen ? CutCables(p) : CrackCode(p);
            break;
        case game::kCleaningMinigame:
            acted = Scrub(p);
            break;
        case game::kPhoneMinigame:
            acted = Fly(p);
            break;
        case game::kWalletMinigame:
            acted = ShakeWallet(p);
            break;
        case game::kSignatureMinigame:
            acted = Sign(p);
            break;
        case game::kSuitcaseMinigame:
            acted = PeelStickers(p);
            break;
        default:
            break;
    }
    // Between moves (an animation plays, the bomb comes out) the desk waits under the panel.
    if (!acted) Wait(3);
    return true;
}

bool Bot::CrackCode(const pc::PuzzleView& p) {
    const int n = static_cast<int>(p.codeButtons.size());
    if (n == 0 || n > 16) return false;
    // The code is not shown: every setting in turn, one press apart. A Gray code steps through all of
    // them, the one showing at the start last, and the lock checks each as it is set.
    int shown = 0;
    for (int i = 0; i < n; ++i) shown |= (p.codeButtons[static_cast<size_t>(i)].digit ? 1 : 0) << i;
    const int at = FromGray(shown);
    const int next = Gray((at + 1) % (1 << n));
    const int button = std::countr_zero(static_cast<unsigned>(shown ^ next));
    std::string code;
    for (int i = 0; i < n; ++i) code += (next >> i) & 1 ? '1' : '0';
    Note("puzzle: tries the code " + code);
    Click(pc::ToScreen(p.codeButtons[static_cast<size_t>(button)].at));
    Wait(4);
    return true;
}

bool Bot::CutCables(const pc::PuzzleView& p) {
    // The case opens and the bomb comes out; a lock that was the whole puzzle ends on its own.
    if (!p.bombShown || p.cables.empty()) return false;
    const size_t next = static_cast<size_t>(p.cablesCut);
    if (next < p.order.size())
        for (const pc::PuzzleView::Cable& c : p.cables)
            if (SameColor(c.color, p.order[next])) {
                Note("puzzle: cuts cable " + std::to_string(next + 1) + " of " +
                     std::to_string(p.order.size()) + " in the order on the display");
                Click(pc::ToScreen(c.at));
                Wait(10);
                return true;
            }
    // No cable matches what the display shows: a wrong cut ends the game, leaving it costs nothing.
    Note("leaves the bomb: the display's order matches no cable");
    RightClick(pc::ToScreen(p.centre));
    Wait(10);
    return true;
}

bool Bot::Fly(const pc::PuzzleView& p) {
    if (!p.flight) return false;
    const pc::PuzzleView::Flight& f = *p.flight;
    if (f.over) return false;
    const Vec2 tap = pc::ToScreen(p.centre);
    auto press = [this, tap] {
        plan_.push_back({InputEvent::MakePointer(InputEvent::Type::PointerMove, tap),
                         InputEvent::MakePointer(InputEvent::Type::PointerDown, tap)});
        plan_.push_back({InputEvent::MakePointer(InputEvent::Type::PointerUp, tap)});
    };
    if (!f.started) {
        Note("puzzle: starts the flight");
        press();
        return true;
    }
    // Aim for the middle of the next gap the bird has not cleared yet, or of the screen.
    float low = f.low, high = f.high;
    for (const pc::PuzzleView::Flight::Gap& g : f.gaps)
        if (g.x + g.halfWidth + f.birdRadius > f.bird.x) {
            low = g.low, high = g.high;
            break;
        }
    const float aim = (low + high) / 2;
    // A press lifts the bird by a hop: pressed while sinking half a hop under the aim, it tops out
    // half a hop over it. It takes a physics step or two to tell, so the bird is judged where it will
    // be by then.
    const float soon = f.bird.y + f.climb * kPressLag;
    if (f.climb <= 0 && soon < aim - f.hop / 2) {
        press();
        return true;
    }
    Wait(1);
    return true;
}

bool Bot::Scrub(const pc::PuzzleView& p) {
    const auto sponge = p.sponge ? GrabPoint(*p.sponge) : std::nullopt;
    if (!sponge || p.dirt.empty()) return false;
    Note("puzzle: scrubs " + std::to_string(p.dirt.size()) + " spots");
    std::vector<Vec2> path;
    // Over each spot and a little past it, so the sponge's edge crosses it too.
    for (const Vec3& s : p.dirt) {
        path.push_back(pc::ToScreen(s));
        path.push_back(pc::ToScreen({s.x + 0.3f, s.y + 0.3f, 0}));
    }
    Carry(*sponge, path);
    Release();
    Wait(20);
    return true;
}

bool Bot::PeelStickers(const pc::PuzzleView& p) {
    for (const Vec3& sticker : p.stickers) {
        const auto at = p.board ? GrabPoint(sticker) : std::nullopt;
        if (!at) continue;
        Note("puzzle: peels a sticker, " + std::to_string(p.stickers.size()) + " left");
        Drag(*at, pc::ToScreen(*p.board));
        Wait(10);
        return true;
    }
    return false;
}

bool Bot::ShakeWallet(const pc::PuzzleView& p) {
    if (!p.wallet) return false;
    Note("puzzle: turns and shakes the wallet");
    Click(pc::ToScreen(*p.wallet));
    Wait(kWalletPressGap);
    return true;
}

bool Bot::Sign(const pc::PuzzleView& p) {
    if (p.marks.empty()) return false;
    const auto start = GrabPoint(p.marks.front());
    if (!start) return false;
    Note("puzzle: signs along " + std::to_string(p.marks.size()) + " marks");
    std::vector<Vec2> path;
    for (size_t i = 1; i < p.marks.size(); ++i) path.push_back(pc::ToScreen(p.marks[i]));
    Carry(*start, path);
    Release();
    Wait(10);
    return true;
}

}  // namespace app
