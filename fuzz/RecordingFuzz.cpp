// A hostile input recording: loading never crashes, and every event line that parses writes out and
// parses again to the same line.
#include "app/autoplay/Recording.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz::Quiet(), true);
    (void)ready;
    const std::string text = fuzz::Text(data, size);
    app::Replayer replayer;
    std::string error;
    (void)replayer.LoadText(text, "fuzz.jsonl", error);

    for (size_t pos = 0; pos < text.size();) {
        size_t nl = text.find('\n', pos);
        const std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? text.size() : nl + 1;
        app::RecordedEvent event;
        if (!app::EventFromJson(line, event, error)) continue;
        const std::string once = app::EventToJson(event.frame, event.event);
        app::RecordedEvent again;
        if (!app::EventFromJson(once, again, error) || app::EventToJson(again.frame, again.event) != once)
            __builtin_trap();  // an event that does not survive its own recording
    }
    return 0;
}
