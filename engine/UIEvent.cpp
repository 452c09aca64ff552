/*
 * Turns authored UI event calls into messages. The codec reads a call object from scene JSON,
 * writes it back and remaps its target on cloning, while the ToArg overloads turn an event's value
 * into text. When an event fires, UIEvent::Invoke converts its value once through ToArg and hands
 * each authored call to Send, which reaches the target by method name. An argument written in the
 * scene takes the place of the event's value.
 */
#include "UIEvent.h"

#include <cstdio>

#include "GameObject.h"
#include "Log.h"

namespace engine {

bool FieldCodec<PersistentCall>::Read(const Json& j, PersistentCall& v, BindContext& ctx, std::string& err) {
    if (!j.is_object())
        return err = "expected a call {\"target\", \"method\", \"arg\"}, got " + JsonTypeName(j), false;
    // Parsed into a local and moved into v at the very end, so a failed read leaves the caller's
    // value as it was.
    PersistentCall c;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const Json& x = it.value();
        if (k == "target") {
            if (!FieldCodec<Ref<GameObject>>::Read(x, c.target, ctx, err))
                return err = "target: " + err, false;
        } else if (k == "method") {
            if (!x.is_string() || x.get<std::string>().empty())
                return err = "method: expected a method name", false;
            c.method = x.get<std::string>();
        } else if (k == "arg") {
            // Set even for an empty string, so "arg": "" sends empty text instead of the event's
            // value.
            c.hasArg = true;
            if (x.is_string())
                c.arg = x.get<std::string>();
            else if (x.is_boolean())
                c.arg = x.get<bool>() ? "true" : "false";
            else if (long long n = 0; NumberAs(x, n))
                c.arg = std::to_string(n);
            else if (float f = 0; !x.is_number_integer() && NumberAs(x, f))
                c.arg = ui_detail::ToArg(f);
            else if (x.is_number())
                return err = "arg: number " + x.dump() + " is out of range", false;
            else
                return err = "arg: expected a string, number or true/false, got " + JsonTypeName(x), false;
        } else {
            return err = "unknown field \"" + k + "\" in a call", false;
        }
    }
    // Required fields are checked after the loop because the keys may come in any order.
    if (c.method.empty()) return err = "a call needs a \"method\"", false;
    if (!c.target) return err = "a call needs a \"target\"", false;
    v = std::move(c);
    return true;
}

Json FieldCodec<PersistentCall>::Write(const PersistentCall& v) {
    Json j = {{"target", FieldCodec<Ref<GameObject>>::Write(v.target)}, {"method", v.method}};
    if (v.hasArg) j["arg"] = v.arg;
    return j;
}

void FieldCodec<PersistentCall>::Copy(const PersistentCall& s, PersistentCall& d, const CloneMap& m) {
    d = s;
    // The plain copy still refers to the source's target, so the reference is replaced through the
    // clone map afterwards.
    d.target = Ref<GameObject>(m.Map(s.target.get()));
}

namespace ui_detail {
std::string ToArg() {
    return {};
}
std::string ToArg(bool v) {
    return v ? "true" : "false";
}
std::string ToArg(int v) {
    return std::to_string(v);
}
std::string ToArg(float v) {
    char buf[32];
    // Nine significant digits are enough for a float to survive the trip through text.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}
std::string ToArg(Vec2 v) {
    return ToArg(v.x) + "," + ToArg(v.y);
}

void Send(const PersistentCall& c, const std::string& value) {
    GameObject* t = c.target.get();
    if (!t || t->IsDestroying()) return;
    if (!t->SendMessage(c.method, c.hasArg ? c.arg : value)) {
        // Once per binding, so a broken one does not flood the log on every click.
        if (!c.warned)
            Log::Warning("UI event: no component of '" + t->Path() + "' has a method '" + c.method + "'");
        c.warned = true;
    }
}
}  // namespace ui_detail

}  // namespace engine
