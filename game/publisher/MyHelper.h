#pragma once
// Helpers of the publisher's objects: the one object of a behaviour type, a child by name at any
// depth, and the reward box that stands before an action unless the host has switched it off.
#include <functional>
#include <string>
#include <typeindex>

#include "engine/GameObject.h"

namespace game {

class MyHelper {
  public:
    // The one live T: an existing one, or a new object named after the type that survives scene loads.
    template <class T>
    static T* Create();
    // Descendants of t, each level's direct children before their own children; nullptr when none.
    static engine::GameObject* FindChild(const engine::Transform& t, const std::string& name);
    // The action at once when the host's switch says so, else behind a reward box.
    static void BaoXiangFunAPK(std::function<void()> action);
    static constexpr const char* kBoxTemplate = "APKBaoXiangHOR";

  private:
    static engine::GameObject* CreateSurvivor(std::type_index type);
};

template <class T>
T* MyHelper::Create() {
    if (T* existing = engine::GameObject::FindObjectOfType<T>(true)) return existing;
    return CreateSurvivor(typeid(T))->template AddComponent<T>();
}

}  // namespace game
