#pragma once
// The pointer kit's events and their records: what the pointer is over, what was clicked, what the
// drawn pointer shows. Events with no argument are UI events, so scene data can wire them by name.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/UIEvent.h"

namespace engine {
class GameObject;
}

namespace game {

enum class PointerDisplayMode { Normal = 0, Locked = 1 };
enum class PointerMode { Mouse = 0, Controller = 1 };

struct ObjectPrimaryClicked {
    engine::GameObject* Object = nullptr;
};
struct PointerDisplayModeChanged {
    PointerDisplayMode Mode = PointerDisplayMode::Normal;
};
struct PointerDisplayModeReset {};
struct PointerTooltipUpdated {
    std::string Message;
};
struct PointerTooltipUpdatedLeft {
    bool isLeft = false;
};

using PointerAction = engine::UIEvent<>;
using PointerReactor = engine::UIEvent<>;

// A plain callback list with one argument; listeners are removed by the id Add returned.
template <class T>
class PointerEvent {
  public:
    using Listener = std::function<void(const T&)>;
    int Add(Listener fn) {
        listeners_.push_back({next_, std::move(fn)});
        return next_++;
    }
    void Remove(int id) {
        std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
    }
    bool hasListeners() const { return !listeners_.empty(); }
    // A listener may add or remove listeners while it runs.
    void Invoke(const T& value) {
        auto copy = listeners_;
        for (auto& l : copy) l.second(value);
    }

  private:
    std::vector<std::pair<int, Listener>> listeners_;
    int next_ = 1;
};

}  // namespace game
