#pragma once
// Animation clips: keyframe tracks on objects below the animated one, plus timed events.
// Clips are assets loaded once by name from <assets>/animations/<name>.json, or built in code.
//
// File format (the top-level fields are all optional):
//   {
//     "length": 1.0,        // seconds; default: the last key or event time
//     "loop": false,        // wraps at the end when true
//     "tracks": [
//       {"path": "",        // target below the animated object: "" itself, "Child/Sub" deeper
//        "property": "position",
//        "relative": false, // true: values are offsets from the target's rest value (see below)
//        "keys": [[0, [-6, 0]], {"t": 0.5, "v": [0, 0], "ease": "outBack"}]},
//       {"property": "sprite", "frames": ["desk/belt_0", "desk/belt_1"], "fps": 12},
//       {"path": "Lid", "property": "active", "keys": [[0, false], [0.4, true]]}
//     ],
//     "events": [{"t": 1.0, "fn": "Arrived"}, {"t": 0.2, "fn": "PlaySound", "arg": "thud"}]
//   }
// A key is [time, value] or {"t": time, "v": value, "ease": name}. The ease of key k shapes the
// segment from key k to key k + 1: linear (default), step (hold until the next key), inQuad, outQuad,
// inOutQuad, inCubic, outCubic, inOutCubic, inSine, outSine, inOutSine, inBack, outBack, outBounce.
// Properties and their values:
//   position          [x, y] or [x, y, z]: Transform.localPosition (relative: added)
//   anchoredPosition  [x, y]: RectTransform.anchoredPosition in canvas units (relative: added)
//   scale             s, [x, y] or [x, y, z]: Transform.localScale (relative: multiplied)
//   angle             degrees: Transform.localAngle (relative: added)
//   color             "#rrggbb[aa]" or [r, g, b, a]: SpriteRenderer, Graphic (Image/Text) and
//                     TextRenderer colours on the target (relative: multiplied)
//   alpha             0..1: only the alpha of those colours (relative: multiplied)
//   fillAmount        0..1: Image.fillAmount (relative: added)
//   sprite            sprite name, always stepped: SpriteRenderer.sprite or Image.sprite;
//                     "frames" + "fps" is shorthand for keys at i / fps, each shown 1 / fps
//                     (the default length lets the last frame show its full time)
//   active            true/false, always stepped: the target's active flag
// Events call methods by name on the animated object (GameObject::SendMessage), with the optional
// string argument ("arg", a number is passed as its text).
// Rest values for relative tracks are taken the first time a player writes that target property; a
// state that starts after something else changed the property rests on its new value, and changes
// made while a state runs carry along (see ClipBinder).
#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Object.h"

namespace engine {

class GameObject;
class Sprite;
class SpriteRenderer;
class TextRenderer;
class Graphic;
class Image;
class RectTransform;
using Json = nlohmann::json;

enum class Ease {
    Linear,
    Step,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    OutBounce
};
float ApplyEase(Ease e, float t);  // t in 0..1 -> shaped 0..1 (Step gives 0 below 1)
bool EaseFromName(const std::string& name, Ease& out);

enum class ClipProperty {
    Position,
    AnchoredPosition,
    Scale,
    Angle,
    Color,
    Alpha,
    FillAmount,
    Sprite,
    Active
};
const char* ClipPropertyName(ClipProperty p);

struct Keyframe {
    float time = 0;
    std::array<float, 4> value{0, 0, 0, 0};  // numeric channels (count given by the track)
    std::string sprite;                      // Sprite property
    mutable Sprite* spriteRef = nullptr;     // looked up on first use
    bool active = false;                     // Active property
    Ease ease = Ease::Linear;                // shape of the segment to the next key
};

struct ClipTrack {
    std::string path;  // "" is the animated object itself
    ClipProperty property = ClipProperty::Position;
    int channels = 1;  // numeric channels each key carries (position 2 or 3, scale 1..3, colour 4)
    bool relative = false;
    std::vector<Keyframe> keys;  // sorted by time
    float hold = 0;              // how long the last key lasts when the clip's length is derived

    // Numeric value at time t (clamped to the first/last key). Needs at least one key.
    std::array<float, 4> Evaluate(float t) const;
    // Index of the last key at or before t (0 before the first key); -1 when there are no keys.
    int KeyAt(float t) const;
    bool Stepped() const { return property == ClipProperty::Sprite || property == ClipProperty::Active; }
    // Builders for clips made in code; keys must be added in time order.
    ClipTrack& Key(float t, float v, Ease e = Ease::Linear);
    ClipTrack& Key(float t, std::array<float, 4> v, Ease e = Ease::Linear);
    ClipTrack& SpriteKey(float t, std::string spriteName);
    ClipTrack& ActiveKey(float t, bool on);
};

struct AnimationEvent {
    float time = 0;
    std::string function;
    std::string argument;
};

class AnimationClip {
  public:
    // The clip of that name: registered in code, or loaded from animations/<name>.json on first use.
    // nullptr (and one error line per name) when the file is missing or bad.
    static AnimationClip* Find(const std::string& name);
    // Registers a clip under a name, replacing an earlier one in place (pointers stay valid).
    static AnimationClip* Add(const std::string& name, AnimationClip clip);
    // Parses the file format above; false with err naming the problem.
    static bool Parse(const Json& j, AnimationClip& out, std::string& err);
    // Parses and registers; nullptr (and an error line) when the text is bad.
    static AnimationClip* Define(const std::string& name, const std::string& jsonText);

    const std::string& Name() const { return name_; }
    uint64_t revision() const { return revision_; }  // changes when the clip is replaced

    float length = 0;  // seconds; <= 0 means "until the last key or event" (FinishEdits fills it in)
    bool loop = false;
    std::vector<ClipTrack> tracks;
    std::vector<AnimationEvent> events;  // sorted by time by FinishEdits

    ClipTrack& AddTrack(ClipProperty property, const std::string& path = "", int channels = 1,
                        bool relative = false);
    AnimationClip& AddEvent(float time, std::string function, std::string argument = {});
    // Sorts events, fills in a missing length, clamps event times to the length.
    void FinishEdits();

    // Events of play time (from, to] (or [from, to] with includeFrom), times unwrapped across loops
    // (elapsed seconds since the clip started), in firing order, at most maxCycles loop cycles.
    // cycle > 0 replaces the length as the loop period (a clip riding a longer frame sequence).
    struct DueEvent {
        double at;
        const AnimationEvent* event;
    };
    void EventsBetween(double from, double to, bool includeFrom, bool looping, std::vector<DueEvent>& out,
                       int maxCycles = 10000, double cycle = 0) const;
    // Clip-local time of an elapsed play time (wrapped when looping, clamped otherwise); cycle as above,
    // the result still clamped to the clip's length.
    float LocalTime(double elapsed, bool looping, double cycle = 0) const;

  private:
    std::string name_;
    uint64_t revision_ = 0;
};

// Calls the event's method on the object (described methods, then OnMessage); warns once per
// clip and method when nothing receives it.
void SendAnimationEvent(GameObject& target, const AnimationEvent& e, const AnimationClip& clip);

// Tolerance of time comparisons, so that a sum of frame times ends a clip on the frame it should.
constexpr double kAnimTimeEpsilon = 1e-5;

// Applies clips to the objects under one root; remembers the rest values of relative tracks.
// Targets and their components (the first SpriteRenderer, Graphic, Image, TextRenderer and
// RectTransform) are looked up when a clip is first applied; a path that did not resolve is retried.
class ClipBinder {
  public:
    // Samples every track of the clip at clip-local time t onto the targets under root.
    void Apply(const AnimationClip& clip, GameObject& root, float t);
    // A state is starting: a relative property that something else changed since the last write
    // takes its current value as its new rest (an object placed anew plays from its new place).
    // While a state runs, outside changes carry along (a bobbing item can be dragged).
    void Restart() { restart_ = true; }
    // Forgets resolved targets and rest values (the next Apply takes fresh ones).
    void Reset();

  private:
    struct Target {
        Ref<GameObject> go;
        Ref<SpriteRenderer> sprite;
        Ref<Graphic> graphic;
        Ref<Image> image;
        Ref<TextRenderer> text;
        Ref<RectTransform> rect;
    };
    struct Rest {
        Ref<GameObject> target;
        ClipProperty property = ClipProperty::Position;
        std::array<float, 4> rest{};
        std::array<float, 4> last{};  // the value last written
        bool written = false;
    };
    void Resolve(const AnimationClip& clip, GameObject& root);
    std::array<float, 4> Read(const Target& t, ClipProperty p) const;
    Rest& RestOf(const Target& t, ClipProperty p);
    void Follow(Rest& r, const Target& t, ClipProperty p, unsigned mask);

    const AnimationClip* clip_ = nullptr;
    uint64_t revision_ = 0;
    const GameObject* root_ = nullptr;
    std::vector<Target> targets_;  // per track; go is null when the path does not resolve
    std::vector<Rest> rest_;
    bool restart_ = false;
};

}  // namespace engine
