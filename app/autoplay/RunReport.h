#pragma once
// The run report: one entry per desk day played, read from the day's counters as the run goes, and
// the tutorial's steps when it was played.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

// A special visitor who reached the counter: who, and how many clock seconds into the day.
struct VisitorSeen {
    std::string kind;  // "thief", "troublemaker", "black_marketeer" or "homeless_man"
    int second = 0;
};

struct DayReport {
    int day = 0;
    double money_start = 0, money_end = 0;
    int customers = 0, right = 0, wrong = 0, lost = 0, trashed = 0, stolen = 0;
    int numbers_given = 0, numbers_called = 0, score = 0;
    std::optional<std::string> game_over;  // null, or why the campaign ended
    std::vector<VisitorSeen> visitors;
    int64_t frames = 0;
    double wall_ms = 0;
    bool finished = false;  // ended through the journal and reached the map (not written)
};

// The tutorial, when the run played it: the steps it went through in order, and whether it was left
// before its last step (skipped).
struct TutorialReport {
    std::vector<int> steps;
    int64_t frames = 0;
    double wall_ms = 0;
    bool skipped = false;
};

// The name of a game-over reason as the report writes it.
std::string GameOverReasonName(int textId);

class RunReport {
  public:
    void Begin(uint32_t seed, int difficulty);
    // After each frame: opens a day when a desk appears, keeps its counters, closes it when the desk goes.
    void Observe();
    // Closes a day still open (the run stopped at the desk).
    void Finish();

    int FinishedDays() const;
    bool GameOver() const { return gameOver_; }
    // The day after which the debt was paid, which ends the campaign won; nothing while unpaid.
    std::optional<int> DebtPaidDay() const { return debtPaidDay_; }
    const std::vector<DayReport>& days() const { return days_; }
    const std::optional<TutorialReport>& tutorial() const { return tutorial_; }
    int difficulty() const { return difficulty_; }

    nlohmann::json ToJson(bool withWallTime = true) const;
    // Writes the report atomically; false with a reason.
    bool Write(const std::string& path, std::string& error) const;

  private:
    void Snapshot(DayReport& d);
    void Close(bool finished);
    void NoteVisitors(DayReport& d);
    // Follows the tutorial scene's steps; true while a tutorial runs.
    bool ObserveTutorial();
    // The map's end screen after the debt was paid.
    void ObserveDebt();

    uint32_t seed_ = 0;
    int difficulty_ = -1;
    std::vector<DayReport> days_;
    std::optional<TutorialReport> tutorial_;
    const void* tutorialDesk_ = nullptr;  // the tutorial manager being followed
    int64_t tutorialStartFrame_ = 0;
    std::chrono::steady_clock::time_point tutorialStartWall_;
    bool open_ = false;
    bool clockSeen_ = false;
    bool gameOver_ = false;
    std::optional<int> debtPaidDay_;
    const void* desk_ = nullptr;  // the game manager of the open day
    int64_t startFrame_ = 0;
    std::chrono::steady_clock::time_point startWall_;
    std::vector<int> calling_;
    std::vector<std::weak_ptr<char>> visitorsSeen_;  // visitors of the open day already listed
};

}  // namespace app
