/*
 * Ties the bot, the recorder or replayer, the traces and the report to the frame loop. Prepare
 * settles seed and difficulty and opens the files, Start hands those settings to the running
 * engine, BeforeFrame and AfterFrame surround each frame and end the loop by returning false, and
 * Finish closes everything and gives the exit status.
 */
#include "app/autoplay/Session.h"

#include <cstdio>

#include "app/autoplay/Bot.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "game/persistence/PrefKeys.h"

namespace app {

// A seed or difficulty from the options wins over the recording's. With a recording made on seed
// 7, no given seed means the run uses 7, while a given 9 is used after a notice. The replay is
// loaded first because the report and a new recording's header need the settled values.
bool RunSession::Prepare(uint32_t& seed, std::string& error) {
    if (!o_.replay.empty()) {
        replayer_ = std::make_unique<Replayer>();
        if (!replayer_->Load(o_.replay, error)) return false;
        const RecordingHeader& h = replayer_->header();
        if (o_.seedGiven && o_.seed != h.seed)
            std::fprintf(stderr, "claimdesk: the recording was made with seed %u; replaying with seed %u\n",
                         h.seed, o_.seed);
        if (!o_.seedGiven) seed = h.seed;
        if (!o_.difficulty && h.difficulty >= 0) difficulty_ = h.difficulty;
    }
    if (o_.difficulty) difficulty_ = *o_.difficulty;
    seed_ = seed;
    report_.Begin(seed_, difficulty_);
    // An empty report now: a path that cannot be written fails before anything runs.
    if (!o_.report.empty() && !report_.Write(o_.report, error)) return false;
    if (!o_.trace.empty() && !trace_.Open(o_.trace, error)) return false;
    if (!o_.audioLog.empty() && !audioLog_.Open(o_.audioLog, error)) return false;
    if (!o_.record.empty()) {
        RecordingHeader h{seed_, difficulty_, o_.autoplay};
        if (!recorder_.Open(o_.record, h, error)) return false;
        recording_ = true;
    }
    return true;
}

void RunSession::Start() {
    // A negative difficulty means none was chosen, so the stored preference is left alone and the
    // bot reads it below.
    if (difficulty_ >= 0) engine::PlayerPrefs::SetInt(game::EngineKeys::Difficulty.name, difficulty_);
    if (recording_) recorder_.Attach();
    Bot& bot = Bot::Get();
    bot.locked = replayer_ != nullptr;
    bot.verbose = o_.botLog;
    bot.newcomer = o_.botNewcomer;
    if (o_.autoplay)
        bot.Start(difficulty_ >= 0 ? difficulty_
                                   : engine::PlayerPrefs::GetInt(game::EngineKeys::Difficulty.name,
                                                                 game::EngineKeys::Difficulty.fallback));
}

bool RunSession::BeforeFrame() {
    if (!replayer_) return true;
    // Tested before feeding, so the loop ends once the recording's last frame has run.
    if (replayer_->Done()) return false;
    replayer_->Feed();
    return true;
}

bool RunSession::AfterFrame() {
    // Traced before the checks that may end the run, so the last frame gets its line too.
    trace_.Frame();
    report_.Observe();
    if (o_.days && report_.FinishedDays() >= *o_.days) return false;
    // A campaign that ended, lost or won, stops a run that was asked for days, or one the bot plays
    // unwatched.
    const bool ended = report_.GameOver() || report_.DebtPaidDay();
    if (ended && (o_.days || (o_.autoplay && o_.headless))) return false;
    return true;
}

// A failed audio log, recording or report turns the status to 1, but the remaining steps still
// run. The report is finished before it is written, so an open day is sealed first.
int RunSession::Finish() {
    int status = 0;
    report_.Finish();
    trace_.Close();
    Bot::Get().Stop();
    if (!audioLog_.Close()) {
        std::fprintf(stderr, "claimdesk: writing the audio log %s failed\n", o_.audioLog.c_str());
        status = 1;
    }
    if (recording_ && !recorder_.Close(engine::Time::frameCount)) {
        std::fprintf(stderr, "claimdesk: writing the recording %s failed\n", o_.record.c_str());
        status = 1;
    }
    // Only a notice: a day limit can end a replay early without changing the status.
    if (replayer_ && !replayer_->Done()) {
        std::fprintf(stderr, "claimdesk: the run stopped before the recording's last frame\n");
    }
    std::string err;
    if (!o_.report.empty() && !report_.Write(o_.report, err)) {
        std::fprintf(stderr, "claimdesk: %s\n", err.c_str());
        status = 1;
    }
    return status;
}

}  // namespace app
