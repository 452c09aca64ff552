/*
 * Saves input events as text, one JSON object per line, and injects them again at the same frame
 * numbers. A Recorder is opened first, which writes the header, then attached, which adds a line
 * per observed event, and then closed, which writes the "end" line with the frame count. A
 * Replayer checks the whole text while loading, so Feed can pass on events without further tests.
 * EventToJson and EventFromJson are the two halves of the format and must change together;
 * engine::Time::frameCount is the clock that both sides share.
 */
#include "app/autoplay/Recording.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/DataFolder.h"
#include "engine/Time.h"

namespace app {
namespace {

using Type = engine::InputEvent::Type;
// The position in this table is the enum's value, and it is used both ways, so the order must
// match InputEvent::Type exactly. The names are what recordings store, so renaming one makes older
// files unreadable.
constexpr const char* kTypeNames[] = {"KeyDown",
                                      "KeyUp",
                                      "PointerMove",
                                      "PointerDown",
                                      "PointerUp",
                                      "Scroll",
                                      "Text",
                                      "Quit",
                                      "ControllerAdded",
                                      "ControllerRemoved",
                                      "ControllerButtonDown",
                                      "ControllerButtonUp",
                                      "ControllerAxis",
                                      "FocusLost",
                                      "FocusGained"};
constexpr int kTypeCount = sizeof(kTypeNames) / sizeof(kTypeNames[0]);

// The match is exact, including case: "keydown" gives nothing.
std::optional<Type> TypeFromName(const std::string& s) {
    for (int i = 0; i < kTypeCount; ++i)
        if (s == kTypeNames[i]) return static_cast<Type>(i);
    return std::nullopt;
}

// A recording covers at most a day of frames at 60 a second; anything longer is a damaged file.
constexpr int64_t kMaxFrames = int64_t{60} * 60 * 60 * 24;

// A whole number of the JSON value that fits T, or nothing (a float, a string, or out of range).
template <class T>
std::optional<T> WholeNumber(const nlohmann::json& v) {
    // Unsigned values are handled first because those above the int64_t range would not survive
    // the signed path below. For uint32_t, 4294967296 is refused here.
    if (v.is_number_unsigned()) {
        auto n = v.get<uint64_t>();
        if (n > static_cast<uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
        return static_cast<T>(n);
    }
    // A number written with a fraction is refused even when it is whole, such as 3.0.
    if (!v.is_number_integer()) return std::nullopt;
    auto n = v.get<int64_t>();
    // For an unsigned T the minimum is 0, so -1 stops at the first test. The n > 0 check keeps a
    // negative from being cast to a huge unsigned number: -5 would become 18446744073709551611 and
    // be refused for an int.
    if (n < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        (n > 0 && static_cast<uint64_t>(n) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
        return std::nullopt;
    return static_cast<T>(n);
}

// A missing key counts as success and leaves out as it was, which is how events can omit fields
// they do not use. A key that is present with the wrong type or range is an error, and out is not
// changed.
template <class T>
bool Read(const nlohmann::json& j, const char* key, T& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    const std::string name = std::string("\"") + key + "\"";
    if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string()) return error = name + " must be a string", false;
        out = it->get<std::string>();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!it->is_number()) return error = name + " must be a number", false;
        const double d = it->get<double>();
        // The test is written as a negated <= so that NaN, which fails every comparison, is
        // refused along with values too large for T, such as 1e300 for a float.
        if (!(std::fabs(d) <= std::numeric_limits<T>::max())) return error = name + " is out of range", false;
        out = static_cast<T>(d);
    } else {
        if (!it->is_number()) return error = name + " must be a number", false;
        auto n = WholeNumber<T>(*it);
        if (!n) return error = name + " must be a whole number in range", false;
        out = *n;
    }
    return true;
}

// The first line: that this is a recording, its version, and the run it was made on.
bool ReadHeader(const std::string& line, RecordingHeader& header, std::string& why) {
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object and
    // so fails the next test.
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object() || !j.contains("recording"))
        return why = "not a claimdesk recording (no header line)", false;
    if (!j["recording"].is_number_integer()) return why = "\"recording\" must be the version number", false;
    if (j["recording"].get<int64_t>() != 1) return why = "unsupported recording version", false;
    // The remaining keys are optional, and one that is missing leaves its header field untouched.
    if (j.contains("seed")) {
        auto seed = WholeNumber<uint32_t>(j["seed"]);
        if (!seed) return why = "\"seed\" must be a whole number from 0 to 4294967295", false;
        header.seed = *seed;
    }
    if (j.contains("difficulty")) {
        auto d = WholeNumber<int>(j["difficulty"]);
        if (!d || *d < 0 || *d > 3) return why = "\"difficulty\" must be 0, 1, 2 or 3", false;
        header.difficulty = *d;
    }
    if (j.contains("autoplay")) {
        if (!j["autoplay"].is_boolean()) return why = "\"autoplay\" must be true or false", false;
        header.autoplay = j["autoplay"].get<bool>();
    }
    return true;
}

}  // namespace

std::string EventToJson(int64_t frame, const engine::InputEvent& e) {
    nlohmann::json j;
    j["frame"] = frame;
    j["type"] = kTypeNames[static_cast<int>(e.type)];
    // Floats go through double exactly, so positions come back bit for bit.
    switch (e.type) {
        case Type::KeyDown:
        case Type::KeyUp:
            j["key"] = e.key;
            break;
        case Type::PointerDown:
        case Type::PointerUp:
            j["button"] = e.button;
            // Button events carry a position as well, so they go on into the PointerMove case.
            [[fallthrough]];
        case Type::PointerMove:
            j["x"] = e.position.x;
            j["y"] = e.position.y;
            break;
        case Type::Scroll:
            j["scroll"] = e.scroll;
            // EventFromJson leaves the field at its default when the key is missing.
            if (e.scrollX != 0) j["scrollX"] = e.scrollX;
            break;
        case Type::Text:
            j["text"] = e.text;
            break;
        case Type::Quit:
        case Type::FocusLost:
        case Type::FocusGained:
            break;
        case Type::ControllerAdded:
            j["device"] = e.device;
            j["text"] = e.text;
            // The kind is stored as a number, so the order of GamepadKind is part of the file
            // format.
            j["kind"] = static_cast<int>(e.kind);
            break;
        case Type::ControllerRemoved:
            j["device"] = e.device;
            break;
        case Type::ControllerButtonDown:
        case Type::ControllerButtonUp:
            j["device"] = e.device;
            j["button"] = e.button;
            break;
        case Type::ControllerAxis:
            j["device"] = e.device;
            j["axis"] = e.axis;
            j["value"] = e.value;
            break;
    }
    // Invalid UTF-8 in typed text is replaced rather than throwing mid-run.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool EventFromJson(const std::string& line, RecordedEvent& out, std::string& error) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) return error = "not a JSON object", false;
    auto frame = j.contains("frame") ? WholeNumber<int64_t>(j["frame"]) : std::nullopt;
    if (!frame) return error = "needs a whole \"frame\" number", false;
    // The frame is stored before the rest is checked, so after a failure out may be partly filled
    // and should be dropped.
    out.frame = *frame;
    if (out.frame < 0) return error = "\"frame\" must not be negative", false;
    if (out.frame > kMaxFrames) return error = "\"frame\" lies beyond " + std::to_string(kMaxFrames), false;
    if (!j.contains("type") || !j["type"].is_string()) return error = "needs a \"type\" name", false;
    auto t = TypeFromName(j["type"].get<std::string>());
    if (!t) return error = "unknown event type \"" + j["type"].get<std::string>() + "\"", false;
    engine::InputEvent e;
    e.type = *t;
    int kind = 0;
    // Each known key is checked whatever the event's type. The chain stops at the first bad one,
    // so error names that key.
    if (!Read(j, "key", e.key, error) || !Read(j, "button", e.button, error) ||
        !Read(j, "x", e.position.x, error) || !Read(j, "y", e.position.y, error) ||
        !Read(j, "scroll", e.scroll, error) || !Read(j, "scrollX", e.scrollX, error) ||
        !Read(j, "text", e.text, error) || !Read(j, "device", e.device, error) ||
        !Read(j, "axis", e.axis, error) || !Read(j, "value", e.value, error) || !Read(j, "kind", kind, error))
        return false;
    // The range is checked before the cast, with Nintendo as the upper bound; a kind added after
    // it would be refused until this bound moves.
    if (kind < 0 || kind > static_cast<int>(engine::GamepadKind::Nintendo))
        return error = "unknown pad \"kind\"", false;
    e.kind = static_cast<engine::GamepadKind>(kind);
    out.event = std::move(e);
    return true;
}

// ---- Recorder ----

Recorder::~Recorder() {
    // The observer holds this object's address, so it has to go before the object does. No "end"
    // line is written here, so a recording dropped without Close is refused by LoadText as ending
    // early.
    if (observer_ >= 0) engine::Input::RemoveObserver(observer_);
    if (file_) std::fclose(file_);
}

bool Recorder::Open(const std::string& path, const RecordingHeader& h, std::string& error) {
    // Binary mode keeps each line break as a single byte on every platform. An existing file at
    // this path is overwritten.
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return error = "cannot write the recording " + path, false;
    nlohmann::json j{{"recording", 1}, {"seed", h.seed}, {"autoplay", h.autoplay}};
    // A negative difficulty means none was set; ReadHeader would refuse it, so the key is left
    // out.
    if (h.difficulty >= 0) j["difficulty"] = h.difficulty;
    std::string line = j.dump() + "\n";
    if (std::fputs(line.c_str(), file_) < 0) return error = "cannot write the recording " + path, false;
    return true;
}

void Recorder::Attach() {
    // Attaching needs an open file, and a second call does nothing, since two observers would
    // write each event twice.
    if (!file_ || observer_ >= 0) return;
    observer_ = engine::Input::AddObserver([this](const engine::InputEvent& e) {
        if (!file_) return;
        std::string line = EventToJson(engine::Time::frameCount, e) + "\n";
        // A failed write does not stop the run; it is remembered and makes Close return false.
        if (std::fputs(line.c_str(), file_) < 0) failed_ = true;
        ++count_;
    });
}

bool Recorder::Close(int64_t frames) {
    // The observer goes first, so that no event can land after the "end" line, which LoadText
    // would refuse. The frame count must lie above the last event's frame: an event at frame 99
    // needs at least 100.
    if (observer_ >= 0) engine::Input::RemoveObserver(observer_);
    observer_ = -1;
    if (!file_) return false;
    std::string line = nlohmann::json{{"end", frames}}.dump() + "\n";
    if (std::fputs(line.c_str(), file_) < 0) failed_ = true;
    // Closing flushes buffered text, so a full disk may show up only here.
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

// ---- Replayer ----

bool Replayer::Load(const std::string& path, std::string& error) {
    auto text = engine::ReadFile(path);
    if (!text) return error = "cannot read the recording " + path, false;
    return LoadText(*text, path, error);
}

bool Replayer::LoadText(const std::string& text, const std::string& name, std::string& error) {
    // Loading starts over from the first event. After a failure the events read before the bad
    // line remain, so the result must be checked before Feed is used.
    events_.clear();
    next_ = 0;
    end_ = -1;
    size_t pos = 0;
    int lineNo = 0;
    bool sawHeader = false;
    auto fail = [&](const std::string& why) {
        error = name + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        // A last line without a line break is read up to the end of the text.
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? text.size() : nl + 1;
        ++lineNo;
        // Files saved with Windows line endings are accepted too.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (end_ >= 0) return fail("nothing may follow the closing \"end\" line");
        if (!sawHeader) {
            std::string why;
            if (!ReadHeader(line, header_, why)) return fail(why);
            sawHeader = true;
            continue;
        }
        auto j = nlohmann::json::parse(line, nullptr, false);
        // The closing line is told from an event by having "end" and no "type".
        if (j.is_object() && j.contains("end") && !j.contains("type")) {
            auto end = WholeNumber<int64_t>(j["end"]);
            if (!end || *end < 0) return fail("\"end\" needs the number of frames");
            if (*end > kMaxFrames)
                return fail("\"end\" lies beyond " + std::to_string(kMaxFrames) + " frames");
            end_ = *end;
            // Events may use frames 0 to end - 1, because Done is already true once the clock
            // reaches end.
            if (!events_.empty() && events_.back().frame >= end_) return fail("an event lies after the end");
            continue;
        }
        RecordedEvent ev;
        std::string why;
        if (!EventFromJson(line, ev, why)) return fail(why);
        // Equal frames are allowed: several events in one frame keep their order in the file.
        if (!events_.empty() && ev.frame < events_.back().frame) return fail("frames must not go back");
        events_.push_back(std::move(ev));
    }
    if (!sawHeader) return fail("the recording is empty");
    // Without the closing line a file that was cut off between two lines would look complete.
    if (end_ < 0) return fail("the recording ends early (no closing \"end\" line)");
    return true;
}

void Replayer::Feed() {
    // Events from earlier frames that have not been fed yet go in as well: at frame 12, pending
    // events at 10, 12 and 13 give the first two, in order, and leave the third waiting.
    const int64_t f = engine::Time::frameCount;
    while (next_ < events_.size() && events_[next_].frame <= f) engine::Input::Inject(events_[next_++].event);
}

bool Replayer::Done() const {
    // The end is set by the frame count and not by the last event, so the quiet frames after it
    // are played out too.
    return engine::Time::frameCount >= end_;
}

}  // namespace app
