#pragma once
// What a run does around the frame loop: the bot, the input recorder or replayer, and the report.
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/autoplay/AudioLog.h"
#include "app/autoplay/Recording.h"
#include "app/autoplay/RunReport.h"
#include "app/autoplay/StateDigest.h"

namespace app {

class RunSession {
  public:
    explicit RunSession(const Options& o) : o_(o) {}
    // Before the engine starts: checks the report path, opens the recording or reads the replay.
    // May change the seed (a replay runs on its recording's seed). False with a one-line reason.
    bool Prepare(uint32_t& seed, std::string& error);
    // After the engine started, before the first scene: difficulty, recorder, bot.
    void Start();
    // Before each frame: a replay queues the frame's events. False when the run is over.
    bool BeforeFrame();
    // After each frame: follows the days. False when the run is over.
    bool AfterFrame();
    // After the loop: closes the recording and writes the report. Returns the exit status.
    int Finish();

  private:
    const Options& o_;
    uint32_t seed_ = 0;
    int difficulty_ = -1;
    Recorder recorder_;
    std::unique_ptr<Replayer> replayer_;
    RunReport report_;
    DigestTrace trace_;
    AudioLog audioLog_;
    bool recording_ = false;
};

}  // namespace app
