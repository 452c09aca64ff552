#pragma once
// UI events: lists of calls authored by name in scene data, plus code listeners.
// Authored as
//   "onClick": [{"target": "Canvas/Panel", "method": "OpenPanel", "arg": "2"}]
// which calls GameObject::SendMessage(method, arg) on the target (methods described with
// Fields::Method). A call without "arg" passes the event's own value ("true", "3", "0.5").
// Code adds listeners with AddListener.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Fields.h"
#include "Math.h"
#include "Object.h"

namespace engine {

// One authored call of an event.
struct PersistentCall {
    Ref<GameObject> target;
    std::string method;
    std::string arg;              // passed as is; empty passes the event's value
    bool hasArg = false;          // "arg" was written (even as "")
    mutable bool warned = false;  // a missing method is reported once per binding
};

template <>
struct FieldCodec<PersistentCall> {
    // {"target": path, "method": name, "arg": string | number | bool}
    static bool Read(const Json& j, PersistentCall& v, BindContext& ctx, std::string& err);
    static Json Write(const PersistentCall& v);
    static void Copy(const PersistentCall& s, PersistentCall& d, const CloneMap& m);
};

namespace ui_detail {
std::string ToArg();
std::string ToArg(bool v);
std::string ToArg(int v);
std::string ToArg(float v);
std::string ToArg(Vec2 v);
inline std::string ToArg(const std::string& v) {
    return v;
}
// Sends one authored call; a target without the method logs one warning naming both.
void Send(const PersistentCall& c, const std::string& value);
}  // namespace ui_detail

// An event with authored calls (scene data) and code listeners.
template <class... A>
class UIEvent {
  public:
    using Listener = std::function<void(A...)>;
    std::vector<PersistentCall> calls;

    int AddListener(Listener fn) {
        listeners_.push_back({next_, std::move(fn)});
        return next_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    // Authored calls first, then listeners in the order added; a listener may add or remove listeners.
    void Invoke(A... a) {
        if (!calls.empty()) {
            std::string value = ui_detail::ToArg(a...);
            // By index: a handler may add or remove calls.
            for (size_t i = 0; i < calls.size(); ++i) ui_detail::Send(calls[i], value);
        }
        auto copy = listeners_;
        for (auto& l : copy) l.second(a...);
    }

  private:
    std::vector<std::pair<int, Listener>> listeners_;
    int next_ = 1;
};

template <class... A>
struct FieldCodec<UIEvent<A...>> {
    static bool Read(const Json& j, UIEvent<A...>& v, BindContext& ctx, std::string& err) {
        return FieldCodec<std::vector<PersistentCall>>::Read(j, v.calls, ctx, err);
    }
    static Json Write(const UIEvent<A...>& v) {
        return FieldCodec<std::vector<PersistentCall>>::Write(v.calls);
    }
    // Code listeners belong to the original object; a copy keeps the authored calls only.
    static void Copy(const UIEvent<A...>& s, UIEvent<A...>& d, const CloneMap& m) {
        FieldCodec<std::vector<PersistentCall>>::Copy(s.calls, d.calls, m);
    }
};

}  // namespace engine
