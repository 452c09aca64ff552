/*
 * Builds the run report by polling the game's managers after a frame. Observe drives it:
 * ObserveTutorial looks first, and while a tutorial runs nothing else is read; otherwise a desk
 * that appears opens a new entry at the back of days_, Snapshot refreshes that entry frame by
 * frame, and Close seals it when the desk goes or the game is over. Begin clears the state before
 * a run and Finish seals what is still open after it. ToJson works on whatever has been gathered
 * so far, so a report can be written before the first day too.
 */
#include "app/autoplay/RunReport.h"

#include <cmath>

#include "engine/DataFolder.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/campaign/MapManager.h"
#include "game/content/Configurator.h"
#include "game/content/TextIds.h"
#include "game/deskday/Calendar.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Timer.h"
#include "game/deskday/TutorialManager.h"
#include "game/persistence/StatisticManager.h"
#include "game/visitors/BlackMarketeer.h"
#include "game/visitors/HomelessMan.h"
#include "game/visitors/Thief.h"
#include "game/visitors/Trouble.h"

namespace app {

// Takes the text id carried by the game-over message, not an enum of its own. An id outside the
// five cases, including the -1 that Observe passes when it finds no message, gives "unknown".
std::string GameOverReasonName(int textId) {
    switch (textId) {
        case game::TextId::GameOverCash:
            return "money";
        case game::TextId::GameOverAnger:
            return "anger";
        case game::TextId::GameOverCaught:
            return "caught";
        case game::TextId::GameOverBomb:
            return "bomb";
        case game::TextId::GameOverHouseMoney:
            return "house_money";
        default:
            return "unknown";
    }
}

// The per-day fields, such as calling_, visitorsSeen_ and the start marks, are not reset here
// because Observe sets them again whenever it opens a day.
void RunReport::Begin(uint32_t seed, int difficulty) {
    seed_ = seed;
    difficulty_ = difficulty;
    days_.clear();
    tutorial_.reset();
    tutorialDesk_ = nullptr;
    open_ = gameOver_ = false;
    debtPaidDay_.reset();
}

// Overwrites the entry with the current values, so the last call before the desk goes leaves the
// day's result. Only numbers_called adds up from call to call, which is why this has to run on
// each frame of the day. A manager that is absent leaves its fields as they were.
void RunReport::Snapshot(DayReport& d) {
    const game::GameManager* gm = game::GameManager::Instance;
    const game::StatisticManager* s = game::StatisticManager::Instance;
    if (gm) d.money_end = gm->Money;
    if (game::Calendar::Instance) d.day = game::Calendar::Instance->Day;
    if (s) {
        d.customers = s->CustomerCount;
        d.right = s->TrueItem;
        d.wrong = s->FalseItem;
        d.lost = s->DeletedItem;
        d.trashed = s->TrashItem;
        d.stolen = s->StealingItem;
        d.numbers_given = s->PhoneNumberCount;
        // Once the day is saved the record already holds today's counters; the score taken just
        // before that stands.
        if (!gm || !gm->Leaving()) d.score = s->CalculateScore();
    }
    // A call back shows as a slot taking a customer's id; each new id there is one number called.
    if (gm) {
        // New slots start at -1, an id no customer has here, so a slot already filled when first
        // seen is counted. A slot reading -1, 7, 7, -1, 7 over five frames counts two calls: the
        // repeated 7 adds nothing, but the emptied slot makes the next 7 new.
        calling_.resize(gm->callingHumanIds.size(), -1);
        for (size_t i = 0; i < gm->callingHumanIds.size(); ++i) {
            int k = gm->callingHumanIds[i];
            if (k >= 0 && k != calling_[i]) ++d.numbers_called;
            calling_[i] = k;
        }
    }
    // Counted from the opening frame, which itself gives 0: a day opened at frame 100 and last
    // seen at frame 160 reports 60.
    d.frames = engine::Time::frameCount - startFrame_;
    d.wall_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startWall_).count();
}

void RunReport::NoteVisitors(DayReport& d) {
    const int second = game::Timer::Instance ? game::Timer::Instance->PassingTime : 0;
    auto note = [&](const engine::Object& o, const char* kind) {
        // Visitors are told apart by life token rather than by address, since a new object may be
        // placed where a destroyed one was. The tokens are weak, so the list keeps no visitor
        // alive, and expired ones are passed over.
        for (const auto& w : visitorsSeen_)
            if (!w.expired() && w.lock() == o.LifeToken().lock()) return;
        visitorsSeen_.push_back(o.LifeToken());
        d.visitors.push_back({kind, second});
        engine::Log::Info(std::string("Report: ") + kind + " at the counter on day " + std::to_string(d.day) +
                          ", second " + std::to_string(second));
    };
    // A thief counts as soon as its object is active in the scene; the three other kinds count
    // once they are waiting.
    for (const game::Thief* t : engine::GameObject::FindObjectsOfType<game::Thief>())
        if (t->gameObject().activeInHierarchy()) note(*t, "thief");
    for (const game::Trouble* t : engine::GameObject::FindObjectsOfType<game::Trouble>())
        if (t->IsWaiting()) note(*t, "troublemaker");
    for (const game::BlackMarketeer* m : engine::GameObject::FindObjectsOfType<game::BlackMarketeer>())
        if (m->IsWaiting()) note(*m, "black_marketeer");
    for (const game::HomelessMan* h : engine::GameObject::FindObjectsOfType<game::HomelessMan>())
        if (h->IsWaiting()) note(*h, "homeless_man");
}

// tutorial_ holds a value whenever tutorialDesk_ is set, since both are set together below; the
// dereferences rely on that. The old tutorial is settled before the running test, so leaving the
// scene and switching to another manager both reach it.
bool RunReport::ObserveTutorial() {
    const game::GameManager* gm = game::GameManager::Instance;
    const game::TutorialManager* t = game::TutorialManager::Instance;
    const bool running = gm && gm->Tutorial && t && t->Active;
    if (tutorialDesk_ && (!running || t != tutorialDesk_)) {
        // Left before the closing sequence raised the step past the last one: skipped.
        tutorialDesk_ = nullptr;
        tutorial_->skipped =
            tutorial_->steps.empty() || tutorial_->steps.back() <= game::TutorialManager::kLastStep;
    }
    if (!running) return false;
    if (!tutorialDesk_) {
        tutorialDesk_ = t;
        tutorial_ = TutorialReport{};
        tutorialStartFrame_ = engine::Time::frameCount;
        tutorialStartWall_ = std::chrono::steady_clock::now();
    }
    TutorialReport& r = *tutorial_;
    // Records changes only: steps read as 0, 0, 1, 1, 2 are kept as 0, 1, 2. A return to an
    // earlier step is listed again.
    if (r.steps.empty() || r.steps.back() != t->Step) r.steps.push_back(t->Step);
    r.frames = engine::Time::frameCount - tutorialStartFrame_;
    r.wall_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tutorialStartWall_)
            .count();
    return true;
}

void RunReport::ObserveDebt() {
    const game::MapManager* mm = game::MapManager::Instance;
    // The end screen shows only once an ending of the paid debt was chosen.
    if (debtPaidDay_ || !mm || !mm->FinalPanel || !mm->FinalPanel->activeInHierarchy()) return;
    // Set once and then kept, because the test above returns as soon as debtPaidDay_ has a value.
    debtPaidDay_ = mm->loadedData.Day;
    engine::Log::Info("Report: the debt was paid after day " + std::to_string(*debtPaidDay_));
}

void RunReport::Observe() {
    if (ObserveTutorial()) return;
    ObserveDebt();
    game::GameManager* gm = game::GameManager::Instance;
    const bool desk = gm && !gm->Tutorial && game::StatisticManager::Instance;
    // A day counts as finished only if the map is there when its desk has gone. If another desk
    // has taken its place without the map, the old day is closed unfinished and a new entry is
    // opened below.
    if (open_ && (!desk || gm != desk_)) Close(game::MapManager::Instance != nullptr && !gameOver_);
    // After a game over no further day is opened until Begin clears the flag.
    if (!desk || gameOver_) return;
    if (!open_) {
        open_ = true;
        clockSeen_ = false;
        desk_ = gm;
        startFrame_ = engine::Time::frameCount;
        startWall_ = std::chrono::steady_clock::now();
        calling_.clear();
        visitorsSeen_.clear();
        days_.emplace_back();
        // Only an unknown difficulty is taken from the game; one given to Begin stands.
        if (difficulty_ < 0) difficulty_ = gm->Difficulty();
    }
    DayReport& d = days_.back();
    // The balance the day starts from is the one the clock starts with (the record's).
    if (!clockSeen_) {
        // Overwritten on each frame up to and including the first one with an active clock. If
        // Money reads 0 while loading and 250 when the clock starts, 250 stays.
        d.money_start = gm->Money;
        clockSeen_ = game::Timer::Instance && game::Timer::Instance->Active;
    }
    Snapshot(d);
    // A visitor waits at the counter for seconds; a look every quarter second finds each one.
    if (engine::Time::frameCount % 15 == 0) NoteVisitors(d);
    if (gm->IsGameOver) {
        // Stays -1 when the reason object or its Configurator is missing.
        int id = -1;
        if (gm->GameOverReason)
            if (auto* c = gm->GameOverReason->gameObject().GetComponent<game::Configurator>()) id = c->Id;
        d.game_over = GameOverReasonName(id);
        gameOver_ = true;
        // Snapshot has already run in this frame, so the entry holds the final counters. Closing
        // it as unfinished keeps a lost day out of FinishedDays.
        Close(false);
    }
}

// Does nothing when no day is open, so Finish can call it after a game over has closed the day.
// While open_ is true days_ has at least one entry, which back() needs.
void RunReport::Close(bool finished) {
    if (!open_) return;
    open_ = false;
    desk_ = nullptr;
    days_.back().finished = finished;
}

// A day cut off here stays in the report but does not count as finished. A tutorial still being
// followed is marked skipped whatever step it had reached.
void RunReport::Finish() {
    Close(false);
    if (tutorialDesk_) {
        tutorialDesk_ = nullptr;
        tutorial_->skipped = true;
    }
}

int RunReport::FinishedDays() const {
    int n = 0;
    for (const DayReport& d : days_) n += d.finished;
    return n;
}

nlohmann::json RunReport::ToJson(bool withWallTime) const {
    nlohmann::json days = nlohmann::json::array();
    for (const DayReport& d : days_) {
        nlohmann::json j{{"day", d.day},
                         {"money_start", d.money_start},
                         {"money_end", d.money_end},
                         {"customers", d.customers},
                         {"right", d.right},
                         {"wrong", d.wrong},
                         {"lost", d.lost},
                         {"trashed", d.trashed},
                         {"stolen", d.stolen},
                         {"numbers_given", d.numbers_given},
                         {"numbers_called", d.numbers_called},
                         {"score", d.score},
                         {"game_over", d.game_over ? nlohmann::json(*d.game_over) : nlohmann::json(nullptr)},
                         {"frames", d.frames}};
        // Rounds to three decimals: 12.34567 becomes 12345.67, then 12346, then 12.346. Without
        // wall time the key stays and holds 0.0, so machine speed does not make two reports
        // differ.
        j["wall_ms"] = withWallTime ? std::round(d.wall_ms * 1000) / 1000 : 0.0;
        nlohmann::json visitors = nlohmann::json::array();
        for (const VisitorSeen& v : d.visitors) visitors.push_back({{"kind", v.kind}, {"second", v.second}});
        j["visitors"] = std::move(visitors);
        days.push_back(std::move(j));
    }
    // Stays null in the output when no tutorial was seen.
    nlohmann::json tutorial = nullptr;
    if (tutorial_)
        tutorial = {{"steps", tutorial_->steps},
                    {"frames", tutorial_->frames},
                    {"wall_ms", withWallTime ? std::round(tutorial_->wall_ms * 1000) / 1000 : 0.0},
                    {"skipped", tutorial_->skipped}};
    return {{"seed", seed_},
            {"difficulty", difficulty_},
            {"tutorial", std::move(tutorial)},
            {"debt_paid_day", debtPaidDay_ ? nlohmann::json(*debtPaidDay_) : nlohmann::json(nullptr)},
            {"days", std::move(days)}};
}

bool RunReport::Write(const std::string& path, std::string& error) const {
    // The comma expression stores the reason first and then yields false as the return value;
    // error is left untouched on success.
    if (!engine::WriteFileAtomic(path, ToJson().dump(2) + "\n"))
        return error = "cannot write the report " + path, false;
    return true;
}

}  // namespace app
