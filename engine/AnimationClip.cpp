// Section index: parsing | eases and property names | tracks | clips | applying clips.
#include "AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "Assets.h"
#include "Behaviour.h"
#include "Fields.h"
#include "GameObject.h"
#include "Log.h"
#include "Math.h"
#include "Render.h"
#include "Sprite.h"
#include "UI.h"

namespace engine {

// ---- parsing ----

namespace {

// The names a key's "ease" field accepts, matched exactly and with case. A curve without a row
// here cannot be chosen from a clip file.
const std::pair<const char*, Ease> kEaseNames[] = {
    {"linear", Ease::Linear},       {"step", Ease::Step},
    {"inQuad", Ease::InQuad},       {"outQuad", Ease::OutQuad},
    {"inOutQuad", Ease::InOutQuad}, {"inCubic", Ease::InCubic},
    {"outCubic", Ease::OutCubic},   {"inOutCubic", Ease::InOutCubic},
    {"inSine", Ease::InSine},       {"outSine", Ease::OutSine},
    {"inOutSine", Ease::InOutSine}, {"inBack", Ease::InBack},
    {"outBack", Ease::OutBack},     {"outBounce", Ease::OutBounce},
};

// Read both ways: ParseTrack goes from name to property, ClipPropertyName from property to name. A
// new property also needs its case in ReadValue, WrittenChannels, ClipBinder::Read and
// ClipBinder::Apply.
const std::pair<const char*, ClipProperty> kPropertyNames[] = {
    {"position", ClipProperty::Position},     {"anchoredPosition", ClipProperty::AnchoredPosition},
    {"scale", ClipProperty::Scale},           {"angle", ClipProperty::Angle},
    {"color", ClipProperty::Color},           {"alpha", ClipProperty::Alpha},
    {"fillAmount", ClipProperty::FillAmount}, {"sprite", ClipProperty::Sprite},
    {"active", ClipProperty::Active},
};

// Each clip is held by its own pointer, so the addresses that Add and Find hand out stay good
// while the map grows.
struct ClipStore {
    std::unordered_map<std::string, std::unique_ptr<AnimationClip>> clips;
    std::unordered_set<std::string> failed;  // names already reported missing or bad
};
// The store is built on first use, so clips can be added even while other static objects are still
// being set up.
ClipStore& Store() {
    static ClipStore s;
    return s;
}

// Four parabolas that meet at height 1. The first reaches 1 at t = 1/2.75, about 0.364; the others
// are shifted to their own low points, the second dipping to 0.75 at t = 1.5/2.75, about 0.545.
// The comma expressions shift t first and then use the shifted value.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
    return t -= 2.625f / d, n * t * t + 0.984375f;
}

// Integers are tested before the general number case so that 3 becomes "3", while 0.5 goes through
// the stream, which keeps six significant digits. The caller must already have ruled out null,
// arrays and objects, since get<double> throws on them; Parse does so.
std::string ArgumentText(const Json& j) {
    if (j.is_string()) return j.get<std::string>();
    if (j.is_number_integer()) return std::to_string(j.get<long long>());
    if (j.is_boolean()) return j.get<bool>() ? "true" : "false";
    std::ostringstream o;
    o << j.get<double>();
    return o.str();
}

// Reads the numeric value of one key for a property; sets channels on the first key.
bool ReadValue(const Json& v, ClipProperty p, Keyframe& k, int& channels, bool first, std::string& err) {
    int n = 0;
    switch (p) {
        case ClipProperty::Sprite:
            if (!v.is_string()) return err = "a sprite key needs a sprite name", false;
            k.sprite = v.get<std::string>();
            channels = 0;
            return true;
        case ClipProperty::Active:
            if (!v.is_boolean()) return err = "an active key needs true or false", false;
            k.active = v.get<bool>();
            channels = 0;
            return true;
        case ClipProperty::Color:
            if (v.is_string()) {
                Color c;
                if (!Color::FromHex(v.get<std::string>().c_str(), c))
                    return err = "expected a colour \"#rrggbb\" or \"#rrggbbaa\"", false;
                k.value = {c.r, c.g, c.b, c.a};
            } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
                k.value = {1, 1, 1, 1};
                for (size_t i = 0; i < v.size(); ++i) {
                    if (!NumberAs(v[i], k.value[i]))
                        return err = "colour channels must be numbers in range", false;
                }
            } else {
                return err = "expected a colour", false;
            }
            channels = 4;
            return true;
        case ClipProperty::Position:
        case ClipProperty::AnchoredPosition:
        case ClipProperty::Scale:
            if (v.is_number() && p == ClipProperty::Scale) {
                if (!NumberAs(v, k.value[0])) return err = "number " + v.dump() + " is out of range", false;
                n = 1;
            } else if (v.is_array()) {
                size_t maxN = p == ClipProperty::AnchoredPosition ? 2 : 3;
                if (v.size() < 2 || v.size() > maxN)
                    return err = "expected 2" + std::string(maxN == 3 ? " or 3" : "") + " numbers", false;
                for (size_t i = 0; i < v.size(); ++i) {
                    if (!NumberAs(v[i], k.value[i])) return err = "expected numbers in range", false;
                }
                n = static_cast<int>(v.size());
            } else {
                return err = "expected an array of numbers", false;
            }
            break;
        default:
            if (!NumberAs(v, k.value[0])) return err = "expected a number in range", false;
            n = 1;
    }
    if (first)
        channels = n;
    else if (n != channels)
        return err = "every key of a track needs the same number of values", false;
    return true;
}

// A track's own fields, read before its keys so the keys can be checked against the property.
struct TrackFields {
    std::string property;
    const Json* keys = nullptr;
    const Json* frames = nullptr;
    float fps = 12;
};

bool ReadTrackFields(const Json& j, ClipTrack& t, TrackFields& out, std::string& err) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "path") {
            if (!v.is_string()) return err = "\"path\" must be a string", false;
            t.path = v.get<std::string>();
        } else if (key == "property") {
            if (!v.is_string()) return err = "\"property\" must be a string", false;
            out.property = v.get<std::string>();
        } else if (key == "relative") {
            if (!v.is_boolean()) return err = "\"relative\" must be true or false", false;
            t.relative = v.get<bool>();
        } else if (key == "keys") {
            out.keys = &v;
        } else if (key == "frames") {
            out.frames = &v;
        } else if (key == "fps") {
            if (!NumberAs(v, out.fps) || out.fps <= 0)
                return err = "\"fps\" must be a positive number", false;
        } else {
            return err = "unknown track field \"" + key + "\"", false;
        }
    }
    return true;
}

bool ResolveProperty(const std::string& prop, ClipTrack& t, std::string& err) {
    bool known = false;
    for (auto& [n, p] : kPropertyNames)
        if (prop == n) t.property = p, known = true;
    if (!known) return err = "unknown property \"" + prop + "\"", false;
    return true;
}

// A sprite track written as a list of frame names at a fixed rate.
bool ParseFrames(const TrackFields& f, ClipTrack& t, const std::string& where, std::string& err) {
    if (t.property != ClipProperty::Sprite)
        return err = where + "\"frames\" is only for sprite tracks", false;
    if (f.keys) return err = where + "give either \"keys\" or \"frames\"", false;
    if (!f.frames->is_array() || f.frames->empty())
        return err = where + "\"frames\" must list sprite names", false;
    for (size_t i = 0; i < f.frames->size(); ++i) {
        if (!(*f.frames)[i].is_string()) return err = where + "\"frames\" must list sprite names", false;
        Keyframe k;
        k.time = static_cast<float>(i) / f.fps;
        k.sprite = (*f.frames)[i].get<std::string>();
        t.keys.push_back(std::move(k));
    }
    t.channels = 0;
    t.hold = 1 / f.fps;
    return true;
}

// One key: [time, value] or {"t", "v", "ease"}; sets its time and ease and points value at its value.
bool ReadKeyShape(const Json& kj, Keyframe& k, const Json*& value, const std::string& at, std::string& err) {
    if (kj.is_array() && kj.size() == 2 && kj[0].is_number()) {
        if (!NumberAs(kj[0], k.time)) return err = at + "the time is out of range", false;
        value = &kj[1];
        return true;
    }
    if (!kj.is_object()) return err = at + "expected [time, value] or {\"t\", \"v\"}", false;
    for (auto it = kj.begin(); it != kj.end(); ++it) {
        if (it.key() == "t") {
            if (!NumberAs(*it, k.time)) return err = at + "\"t\" must be a number in range", false;
        } else if (it.key() == "v") {
            value = &it.value();
        } else if (it.key() == "ease") {
            if (!it->is_string() || !EaseFromName(it->get<std::string>(), k.ease))
                return err = at + "unknown ease", false;
        } else {
            return err = at + "unknown key field \"" + it.key() + "\"", false;
        }
    }
    if (!kj.contains("t")) return err = at + "needs \"t\"", false;
    return true;
}

bool ParseKeys(const Json* keys, ClipTrack& t, const std::string& where, std::string& err) {
    if (!keys || !keys->is_array() || keys->empty()) return err = where + "needs \"keys\"", false;
    for (size_t i = 0; i < keys->size(); ++i) {
        Keyframe k;
        const Json* value = nullptr;
        const std::string at = where + "key " + std::to_string(i) + ": ";
        if (!ReadKeyShape((*keys)[i], k, value, at, err)) return false;
        if (!value) return err = at + "needs a value", false;
        if (!std::isfinite(k.time) || k.time < 0) return err = at + "time must be 0 or more", false;
        if (!t.keys.empty() && k.time < t.keys.back().time)
            return err = at + "keys must be in time order", false;
        if (!ReadValue(*value, t.property, k, t.channels, i == 0, err)) return err = at + err, false;
        t.keys.push_back(std::move(k));
    }
    return true;
}

bool ParseTrack(const Json& j, ClipTrack& t, std::string& err) {
    if (!j.is_object()) return err = "a track must be an object", false;
    TrackFields f;
    if (!ReadTrackFields(j, t, f, err) || !ResolveProperty(f.property, t, err)) return false;
    const std::string where = "track \"" + t.path + "\" " + f.property + ": ";
    if (f.frames) return ParseFrames(f, t, where, err);
    return ParseKeys(f.keys, t, where, err);
}

}  // namespace

// ---- eases and property names ----

float ApplyEase(Ease e, float t) {
    t = Clamp01(t);
    switch (e) {
        case Ease::Linear:
            return t;
        // Stays at 0 until the end of the segment, so the value holds and then changes at the next
        // key.
        case Ease::Step:
            return t >= 1 ? 1.0f : 0.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        // Two halves that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875. The cubic
        // version is joined in the same way.
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return 0.5f * (1 - std::cos(t * kPi));
        // Pulls back below 0 before it moves forward: t = 0.5 gives about -0.088.
        case Ease::InBack: {
            const float c = 1.70158f;
            return (c + 1) * t * t * t - c * t * t;
        }
        // The mirror image of InBack, running past 1 and settling back: t = 0.5 gives about 1.088.
        case Ease::OutBack: {
            const float c = 1.70158f;
            float u = t - 1;
            return 1 + (c + 1) * u * u * u + c * u * u;
        }
        case Ease::OutBounce:
            return OutBounce(t);
    }
    return t;
}

// When no name matches, the output keeps its old value, so a caller must look at the result.
bool EaseFromName(const std::string& name, Ease& out) {
    for (auto& [n, e] : kEaseNames)
        if (name == n) return out = e, true;
    return false;
}

const char* ClipPropertyName(ClipProperty p) {
    for (auto& [n, q] : kPropertyNames)
        if (q == p) return n;
    return "?";
}

// ---- tracks ----

std::array<float, 4> ClipTrack::Evaluate(float t) const {
    if (keys.empty()) return {0, 0, 0, 0};
    // Outside its keys a track holds the first or last value. These two returns also ensure that
    // the search below finds a key with another one before it, so both neighbours exist.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // First key after t; the segment runs from the key before it.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float span = b.time - a.time;
    // The earlier key's ease governs the segment. With linear keys of 10 at 1 s and 20 at 3 s, t =
    // 1.5 gives u = 0.25 and a value of 12.5.
    float u = span > 0 ? ApplyEase(a.ease, (t - a.time) / span) : 1.0f;
    std::array<float, 4> out;
    for (int i = 0; i < 4; ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * u;
    return out;
}

// Gives the last key that has started, for values that switch instead of blending. A time before
// the first key gives 0, and -1 is returned only for an empty track, so callers must test for that
// before indexing.
int ClipTrack::KeyAt(float t) const {
    if (keys.empty()) return -1;
    // The tolerance lets a key count as started when rounding leaves the time just short of it.
    auto it = std::upper_bound(keys.begin(), keys.end(), t + static_cast<float>(kAnimTimeEpsilon),
                               [](float v, const Keyframe& k) { return v < k.time; });
    return it == keys.begin() ? 0 : static_cast<int>(it - keys.begin()) - 1;
}

// A single value goes into channel 0, for alpha too; Apply moves alpha to its colour channel
// later.
ClipTrack& ClipTrack::Key(float t, float v, Ease e) {
    return Key(t, {v, 0, 0, 0}, e);
}

// Keys are appended as given, without sorting or checking. The caller has to add them in time
// order and to match the channel count passed to AddTrack.
ClipTrack& ClipTrack::Key(float t, std::array<float, 4> v, Ease e) {
    Keyframe k;
    k.time = t;
    k.value = v;
    k.ease = e;
    keys.push_back(std::move(k));
    return *this;
}

// Only the name is stored; the sprite itself is looked up when Apply first shows this key.
ClipTrack& ClipTrack::SpriteKey(float t, std::string spriteName) {
    Keyframe k;
    k.time = t;
    k.sprite = std::move(spriteName);
    keys.push_back(std::move(k));
    return *this;
}

ClipTrack& ClipTrack::ActiveKey(float t, bool on) {
    Keyframe k;
    k.time = t;
    k.active = on;
    keys.push_back(std::move(k));
    return *this;
}

// ---- clips ----

ClipTrack& AnimationClip::AddTrack(ClipProperty property, const std::string& path, int channels,
                                   bool relative) {
    ClipTrack t;
    t.property = property;
    t.path = path;
    t.channels = channels;
    t.relative = relative;
    tracks.push_back(std::move(t));
    // Chain the keys onto this reference before adding another track, since a growing list may
    // move its elements.
    return tracks.back();
}

// Events may be added in any order, because FinishEdits sorts them.
AnimationClip& AnimationClip::AddEvent(float time, std::string function, std::string argument) {
    events.push_back({time, std::move(function), std::move(argument)});
    return *this;
}

void AnimationClip::FinishEdits() {
    // The stable sort keeps events with equal times in the order they were written.
    std::stable_sort(events.begin(), events.end(), [](auto& a, auto& b) { return a.time < b.time; });
    // A length of 0 or less means it is to be worked out: the latest of each track's last key plus
    // its hold and each event. A last key at 1.5 s and an event at 2 s give 2. Once set, a second
    // call does not work it out again, even if tracks were added.
    if (length <= 0) {
        float end = 0;
        for (auto& t : tracks)
            if (!t.keys.empty()) end = std::max(end, t.keys.back().time + t.hold);
        for (auto& e : events) end = std::max(end, e.time);
        length = end;
    }
    // Parse has already refused events beyond a stated length, so moving an event here concerns
    // clips built in code.
    for (auto& e : events) e.time = std::clamp(e.time, 0.0f, length);
}

bool AnimationClip::Parse(const Json& j, AnimationClip& out, std::string& err) {
    if (!j.is_object()) return err = "a clip must be a JSON object", false;
    AnimationClip c;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "length") {
            if (!NumberAs(v, c.length) || c.length < 0)
                return err = "\"length\" must be 0 or more seconds", false;
        } else if (key == "loop") {
            if (!v.is_boolean()) return err = "\"loop\" must be true or false", false;
            c.loop = v.get<bool>();
        } else if (key == "tracks") {
            if (!v.is_array()) return err = "\"tracks\" must be an array", false;
            for (size_t i = 0; i < v.size(); ++i) {
                ClipTrack t;
                if (!ParseTrack(v[i], t, err))
                    return err = "tracks[" + std::to_string(i) + "]: " + err, false;
                c.tracks.push_back(std::move(t));
            }
        } else if (key == "events") {
            if (!v.is_array()) return err = "\"events\" must be an array", false;
            for (size_t i = 0; i < v.size(); ++i) {
                const Json& e = v[i];
                const std::string at = "events[" + std::to_string(i) + "]: ";
                if (!e.is_object()) return err = at + "an event must be an object", false;
                AnimationEvent ev;
                for (auto f = e.begin(); f != e.end(); ++f) {
                    if (f.key() == "t") {
                        if (!NumberAs(*f, ev.time) || ev.time < 0)
                            return err = at + "\"t\" must be 0 or more", false;
                    } else if (f.key() == "fn") {
                        if (!f->is_string() || f->get<std::string>().empty())
                            return err = at + "\"fn\" must name a method", false;
                        ev.function = f->get<std::string>();
                    } else if (f.key() == "arg") {
                        if (!f->is_string() && !f->is_number() && !f->is_boolean())
                            return err = at + "\"arg\" must be a string or a number", false;
                        ev.argument = ArgumentText(f.value());
                    } else {
                        return err = at + "unknown event field \"" + f.key() + "\"", false;
                    }
                }
                if (ev.function.empty()) return err = at + "needs \"fn\"", false;
                c.events.push_back(std::move(ev));
            }
        } else {
            return err = "unknown clip field \"" + key + "\"", false;
        }
    }
    if (c.length > 0)
        for (auto& e : c.events)
            if (e.time > c.length)
                return err = "event \"" + e.function + "\" lies after the clip's end", false;
    c.FinishEdits();
    out = std::move(c);
    return true;
}

// Adding under a name already in use overwrites the existing clip object, so pointers to it stay
// good and see the new content.
AnimationClip* AnimationClip::Add(const std::string& name, AnimationClip clip) {
    auto& s = Store();
    auto& slot = s.clips[name];
    if (!slot) slot = std::make_unique<AnimationClip>();
    // Taken before the assignment, which overwrites the whole clip including its revision. The
    // higher number tells ClipBinder::Resolve to bind again although the address is unchanged.
    uint64_t rev = slot->revision_ + 1;
    *slot = std::move(clip);
    slot->name_ = name;
    slot->revision_ = rev;
    s.failed.erase(name);
    return slot.get();
}

// Parsing runs without exceptions, so broken text comes back as a discarded value. On failure a
// clip already stored under the name stays in place, and the name is not marked as failed.
AnimationClip* AnimationClip::Define(const std::string& name, const std::string& jsonText) {
    Json j = Json::parse(jsonText, nullptr, false);
    AnimationClip c;
    std::string err;
    if (j.is_discarded())
        err = "not valid JSON";
    else if (Parse(j, c, err))
        return Add(name, std::move(c));
    Log::Error("animation \"" + name + "\": " + err);
    return nullptr;
}

AnimationClip* AnimationClip::Find(const std::string& name) {
    auto& s = Store();
    if (auto it = s.clips.find(name); it != s.clips.end()) return it->second.get();
    // A name that failed is answered from memory, so playing a missing clip every frame neither
    // reads the disk nor logs again.
    if (s.failed.count(name)) return nullptr;
    // Names come from authored data; keep them inside the animations folder.
    bool safe = !name.empty() && name.find("..") == std::string::npos && name.front() != '/' &&
                name.find('\\') == std::string::npos;
    std::string err;
    AnimationClip c;
    if (!safe) {
        err = "not a clip name";
    } else {
        // A slash inside the name is allowed, so "menu/open" reads animations/menu/open.json.
        std::ifstream in(Assets::Path("animations/" + name + ".json"));
        if (!in) {
            err = "no file animations/" + name + ".json";
        } else {
            std::stringstream text;
            text << in.rdbuf();
            Json j = Json::parse(text.str(), nullptr, false);
            if (j.is_discarded())
                err = "animations/" + name + ".json is not valid JSON";
            else if (Parse(j, c, err))
                return Add(name, std::move(c));
            else
                err = "animations/" + name + ".json: " + err;
        }
    }
    s.failed.insert(name);
    Log::Error("animation \"" + name + "\": " + err);
    return nullptr;
}

// Collects the events due after one time and up to another, in elapsed time. Both bounds are
// shifted by the same tolerance, so back-to-back calls meet without gap or overlap: an event at
// 0.1 falls in 0 to 0.1 and not again in 0.1 to 0.2. Setting includeFrom lets an event at the very
// start through. The results point into this clip's events and must not outlive them.
void AnimationClip::EventsBetween(double from, double to, bool includeFrom, bool looping,
                                  std::vector<DueEvent>& out, int maxCycles, double cycle) const {
    if (events.empty() || to < from) return;
    const double lo = includeFrom ? from - kAnimTimeEpsilon : from + kAnimTimeEpsilon;
    const double hi = to + kAnimTimeEpsilon;
    // A positive cycle replaces the clip's own length as the period of the loop.
    const double len = cycle > 0 ? cycle : length;
    // A looping clip of practically no length is treated as played once, which keeps the division
    // below away from zero.
    if (!looping || len <= kAnimTimeEpsilon) {
        for (const auto& e : events)
            if (e.time > lo && e.time <= hi) out.push_back({e.time, &e});
        return;
    }
    // With includeFrom at time 0 the lower bound is slightly negative and would round down to
    // cycle -1, hence the floor of 0.
    long long first = std::max(0LL, static_cast<long long>(std::floor(lo / len)));
    long long last = static_cast<long long>(std::floor(hi / len));
    // Limits the work after a long gap by keeping the earliest cycles: with length 1, a span from
    // 0.5 to 10 and a limit of 4, cycles 0 to 3 are looked at and the rest dropped.
    last = std::min(last, first + maxCycles - 1);
    for (long long k = first; k <= last; ++k)
        for (const auto& e : events) {
            // With length 2 and an event at 0.5, the span from 1.8 to 2.6 covers cycles 0 and 1;
            // only the second, at 2.5, lies inside.
            double at = k * len + e.time;
            if (at > lo && at <= hi) out.push_back({at, &e});
        }
}

// Turns elapsed time into a time within the clip: a looping clip of length 2 at 5 s is at 1.
float AnimationClip::LocalTime(double elapsed, bool looping, double cycle) const {
    const double len = cycle > 0 ? cycle : length;
    if (len <= 0) return 0;
    if (!looping) return static_cast<float>(std::clamp(elapsed, 0.0, static_cast<double>(length)));
    // Negative time counts as the start, since fmod would keep the minus sign.
    double t = std::fmod(std::max(0.0, elapsed), len);
    // Within the tolerance of the end counts as the next cycle's start, as it does for events.
    if (t > len - kAnimTimeEpsilon) t = 0;
    // When the cycle is longer than the clip, the last pose holds until the next round: length 1
    // and cycle 3 at 2.5 s give 1.
    return static_cast<float>(std::min(t, static_cast<double>(length)));
}

void SendAnimationEvent(GameObject& target, const AnimationEvent& e, const AnimationClip& clip) {
    if (target.SendMessage(e.function, e.argument)) return;
    // Behaviours may take calls by name that they do not describe.
    auto comps = target.GetComponents<Behaviour>();
    // The first behaviour that accepts the call ends the search, so at most one of them handles it
    // here.
    for (Behaviour* b : comps)
        if (b->OnMessage(e.function, e.argument)) return;
    static std::unordered_set<std::string> warned;
    // The warning is kept to one for each pair of clip and function, whichever object it was first
    // missed on, so a looping clip does not flood the log.
    if (warned.insert(clip.Name() + "/" + e.function).second)
        Log::Warning("animation \"" + clip.Name() + "\": nothing on " + target.Path() + " receives \"" +
                     e.function + "\"");
}

// ---- applying clips ----

void ClipBinder::Reset() {
    // Also forgets the rest values, which Resolve keeps when only the clip changes, so that the
    // next clip's relative tracks start from the same rest.
    clip_ = nullptr;
    root_ = nullptr;
    targets_.clear();
    rest_.clear();
    restart_ = false;
}

void ClipBinder::Resolve(const AnimationClip& clip, GameObject& root) {
    // The revision is compared as well as the address because Add replaces a clip's content in
    // place, which can change the number and order of its tracks.
    bool fresh = clip_ != &clip || revision_ != clip.revision() || root_ != &root;
    if (fresh) {
        clip_ = &clip;
        revision_ = clip.revision();
        root_ = &root;
        targets_.assign(clip.tracks.size(), Target{});
    }
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        // Targets already found are skipped, while empty ones are tried again on each call, so a
        // child that appears later is picked up.
        if (targets_[i].go) continue;
        const std::string& path = clip.tracks[i].path;
        GameObject* go = path.empty() ? &root : root.FindChild(path);
        // Warns only on the first pass after binding, not on every retry.
        if (!go && fresh)
            Log::Warning("animation \"" + clip.Name() + "\" on " + root.Path() + ": no child \"" + path +
                         "\"");
        if (!go) continue;
        // Lookups by type are the costly part of applying a clip: done once per target.
        Target& t = targets_[i];
        // The components are cached with the object, so one added afterwards is not seen until the
        // binder binds afresh.
        t.go = go;
        t.sprite = go->GetComponent<SpriteRenderer>();
        t.graphic = go->GetComponent<Graphic>();
        t.image = go->GetComponent<Image>();
        t.text = go->GetComponent<TextRenderer>();
        t.rect = go->GetComponent<RectTransform>();
    }
}

namespace {

// Channels a track writes, as a bit mask (position without z leaves depth alone; alpha only a).
unsigned WrittenChannels(const ClipTrack& t) {
    // Bit 0 stands for x or red, up to bit 3 for alpha. A uniform scale has one channel but still
    // gives 0b0011, since Apply copies its value to y; z is left alone.
    switch (t.property) {
        case ClipProperty::Position:
        case ClipProperty::Scale:
            return t.channels >= 3 ? 0b0111u : 0b0011u;
        case ClipProperty::AnchoredPosition:
            return 0b0011u;
        case ClipProperty::Color:
            return 0b1111u;
        case ClipProperty::Alpha:
            return 0b1000u;
        default:
            return 0b0001u;
    }
}

// Says how a relative track combines with its rest: these properties multiply, the others add. A
// key of 1.5 on a rest of 2 gives 3 for scale but 3.5 for an angle.
bool Multiplies(ClipProperty p) {
    return p == ClipProperty::Scale || p == ClipProperty::Color || p == ClipProperty::Alpha;
}

}  // namespace

std::array<float, 4> ClipBinder::Read(const Target& t, ClipProperty p) const {
    // The object must still exist; Apply checks that before it gets here.
    GameObject& go = *t.go.get();
    const Transform& tr = go.transform();
    switch (p) {
        case ClipProperty::Position:
            return {tr.localPosition.x, tr.localPosition.y, tr.localPosition.z, 0};
        case ClipProperty::AnchoredPosition:
            if (RectTransform* rt = t.rect.get())
                return {rt->anchoredPosition.x, rt->anchoredPosition.y, 0, 0};
            return {0, 0, 0, 0};
        case ClipProperty::Scale:
            return {tr.localScale.x, tr.localScale.y, tr.localScale.z, 0};
        case ClipProperty::Angle:
            return {tr.localAngle, 0, 0, 0};
        case ClipProperty::Color:
        case ClipProperty::Alpha: {
            Color c;
            // An object may carry several coloured components, but only the first found in this
            // order is read, and it alone supplies the rest colour.
            if (SpriteRenderer* sr = t.sprite.get())
                c = sr->color;
            else if (Graphic* g = t.graphic.get())
                c = g->color;
            else if (TextRenderer* tx = t.text.get())
                c = tx->color;
            return {c.r, c.g, c.b, c.a};
        }
        case ClipProperty::FillAmount:
            if (Image* im = t.image.get()) return {im->fillAmount, 0, 0, 0};
            return {0, 0, 0, 0};
        default:
            return {0, 0, 0, 0};
    }
}

// Finds the rest value of an object and property, or records the present value as the rest on
// first use. It must therefore be called before the track writes, or the animated value would
// become the rest. The reference holds only until the next call, which may add or remove entries.
ClipBinder::Rest& ClipBinder::RestOf(const Target& t, ClipProperty p) {
    // Colour and alpha share one rest colour.
    ClipProperty key = p == ClipProperty::Alpha ? ClipProperty::Color : p;
    GameObject* go = t.go.get();
    for (auto& r : rest_)
        if (r.property == key && r.target.get() == go) return r;
    // Entries of objects that are gone are cleared out before a new one is added, so the list does
    // not keep growing as objects come and go.
    std::erase_if(rest_, [](const Rest& r) { return !r.target; });
    Rest r;
    r.target = go;
    r.property = key;
    r.rest = Read(t, key);
    rest_.push_back(r);
    return rest_.back();
}

void ClipBinder::Follow(Rest& r, const Target& t, ClipProperty p, unsigned mask) {
    // Before the first write there is no last value to compare with, and the rest has just been
    // read from the object.
    if (!r.written) return;
    std::array<float, 4> now = Read(t, p == ClipProperty::Alpha ? ClipProperty::Color : p);
    // Only channels this track writes are compared. For an added property, rest 10, last written
    // 12 and now 15 move the rest to 13. For a multiplied one, rest 2, last 3 and now 6 double it
    // to 4; if the last value was practically zero no ratio exists and the rest stays.
    for (int c = 0; c < 4; ++c) {
        if (!(mask & (1u << c)) || std::abs(now[c] - r.last[c]) <= 1e-5f) continue;
        // Something else moved it since the last write: a state that is starting takes the new
        // value as its rest (the object was placed anew); a running one carries the change along.
        if (restart_)
            r.rest[c] = now[c];
        else if (!Multiplies(p))
            r.rest[c] += now[c] - r.last[c];
        else if (std::abs(r.last[c]) > 1e-6f)
            r.rest[c] *= now[c] / r.last[c];
    }
}

void ClipBinder::Apply(const AnimationClip& clip, GameObject& root, float t) {
    Resolve(clip, root);
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const ClipTrack& track = clip.tracks[i];
        const Target& tg = targets_[i];
        GameObject* go = tg.go.get();
        // Skipping tracks without keys matters for the two branches below, which use KeyAt's
        // result as an index without testing for -1.
        if (!go || go->IsDestroying() || track.keys.empty()) continue;
        if (track.property == ClipProperty::Sprite) {
            const Keyframe& k = track.keys[track.KeyAt(t)];
            // The sprite found is stored in the clip's own key, so everything that plays this clip
            // shares the lookup. While nothing is found, it is tried again on each pass.
            if (!k.spriteRef) k.spriteRef = Sprite::Find(k.sprite);
            if (SpriteRenderer* sr = tg.sprite.get()) sr->sprite = k.spriteRef;
            if (Image* im = tg.image.get()) im->sprite = k.spriteRef;
            continue;
        }
        if (track.property == ClipProperty::Active) {
            bool on = track.keys[track.KeyAt(t)].active;
            // Called only on a real change, so a running clip does not switch the object to the
            // same state every frame.
            if (go->activeSelf() != on) go->SetActive(on);
            continue;
        }
        std::array<float, 4> v = track.Evaluate(t);
        if (track.property == ClipProperty::Scale && track.channels == 1) v[1] = v[0];
        // Moves alpha from channel 0 to channel 3, where the mask and the shared rest colour
        // expect it.
        if (track.property == ClipProperty::Alpha) v = {0, 0, 0, v[0]};
        const unsigned mask = WrittenChannels(track);
        Rest* rest = nullptr;
        if (track.relative) {
            rest = &RestOf(tg, track.property);
            // Has to run before the values are combined and written: it compares the object's
            // present value with the last one written and may shift the rest used just below.
            Follow(*rest, tg, track.property, mask);
            for (int c = 0; c < 4; ++c)
                if (mask & (1u << c))
                    v[c] = Multiplies(track.property) ? rest->rest[c] * v[c] : rest->rest[c] + v[c];
        }
        Transform& tr = go->transform();
        // Unlike Read, this reaches every coloured component on the object, so a sprite and a text
        // on it change together.
        auto eachColour = [&tg](auto fn) {
            if (SpriteRenderer* sr = tg.sprite.get()) fn(sr->color);
            if (Graphic* g = tg.graphic.get()) fn(g->color);
            if (TextRenderer* tx = tg.text.get()) fn(tx->color);
        };
        switch (track.property) {
            case ClipProperty::Position:
                tr.localPosition.x = v[0];
                tr.localPosition.y = v[1];
                // Without a third value in the keys the object keeps its own depth, so a flat
                // movement does not disturb the drawing order.
                if (mask & 0b100u) tr.localPosition.z = v[2];
                break;
            case ClipProperty::AnchoredPosition:
                if (RectTransform* rt = tg.rect.get()) rt->anchoredPosition = {v[0], v[1]};
                break;
            case ClipProperty::Scale:
                tr.localScale.x = v[0];
                tr.localScale.y = v[1];
                if (mask & 0b100u) tr.localScale.z = v[2];
                break;
            case ClipProperty::Angle:
                tr.localAngle = v[0];
                break;
            case ClipProperty::Color:
                eachColour([&](Color& col) { col = {v[0], v[1], v[2], v[3]}; });
                break;
            case ClipProperty::Alpha:
                // Only alpha is touched, so each component keeps its own red, green and blue.
                eachColour([&](Color& col) { col.a = v[3]; });
                break;
            case ClipProperty::FillAmount:
                if (Image* im = tg.image.get()) im->fillAmount = v[0];
                break;
            default:
                break;
        }
        if (rest) {
            // What was written, as it reads back (so later outside changes can be told apart).
            rest->last = Read(tg, rest->property);
            rest->written = true;
        }
    }
    // Cleared after the loop and not inside it, so that all relative tracks of this pass take
    // outside changes as their new rest.
    restart_ = false;
}

}  // namespace engine
