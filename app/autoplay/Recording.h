#pragma once
// Input recordings: one JSON object a line. The first line is a header with the run's seed and
// difficulty, then one line per input event with the frame it was applied in, and a closing
// {"end": frames} line, so a cut-off file is told apart from a finished one.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/Input.h"

namespace app {

struct RecordedEvent {
    int64_t frame = 0;
    engine::InputEvent event;
};

struct RecordingHeader {
    uint32_t seed = 0;
    int difficulty = -1;  // -1: not given
    bool autoplay = false;
};

// One event as its line's JSON (without the newline); default fields are left out.
std::string EventToJson(int64_t frame, const engine::InputEvent& e);
// Parses one event line; false with a reason on a bad line.
bool EventFromJson(const std::string& line, RecordedEvent& out, std::string& error);

// Writes every event the engine applies, with its frame number, as the run goes.
class Recorder {
  public:
    ~Recorder();
    // Opens the file (truncating) and writes the header; false with a reason when it cannot.
    bool Open(const std::string& path, const RecordingHeader& header, std::string& error);
    // Starts observing engine::Input (after Engine::Init, which resets input).
    void Attach();
    // Writes the closing line and closes the file; false when a write failed.
    bool Close(int64_t frames);
    size_t Count() const { return count_; }

  private:
    std::FILE* file_ = nullptr;
    int observer_ = -1;
    size_t count_ = 0;
    bool failed_ = false;
};

// Feeds a recording back: before each frame, queues the events recorded for that frame.
class Replayer {
  public:
    // Reads and checks the whole file; false with a message naming the line on a bad or cut-off file.
    bool Load(const std::string& path, std::string& error);
    bool LoadText(const std::string& text, const std::string& name, std::string& error);
    const RecordingHeader& header() const { return header_; }
    // Queues the events of the frame about to run (Time::frameCount).
    void Feed();
    bool Done() const;                       // every frame of the recording has run
    int64_t Frames() const { return end_; }  // frames the recorded run lasted
    size_t Count() const { return events_.size(); }

  private:
    RecordingHeader header_;
    std::vector<RecordedEvent> events_;
    size_t next_ = 0;
    int64_t end_ = 0;
};

}  // namespace app
