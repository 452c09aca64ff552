#pragma once
// A template as an asset: authored fields can name one ("TruckObj": "Truck"), its components can be
// read without creating anything in the scene (Peek), and copies are made from a prototype that is
// built once, never woken and never part of the scene.
#include <memory>
#include <string>

#include "GameObject.h"

namespace engine {

class Prefab {
  public:
    // The template of that name (assets/templates/<name>.json); null with one error line when the
    // file is missing or bad.
    static Prefab* Find(const std::string& name);
    // Drops every prototype (templates changed on disk, tests).
    static void ClearCache();

    const std::string& Name() const { return name_; }
    // The prototype's root: inactive, not in the scene. Read fields only; never modify or destroy it.
    const GameObject& Prototype() const { return *root_; }
    template <class T>
    const T* Peek() const {
        return root_->GetComponent<T>();
    }
    // A live copy at a world position and angle, optionally under a parent.
    GameObject* Instantiate(Vec3 position, float angle = 0, Transform* parent = nullptr) const;

    struct Tree;

  private:
    std::string name_;
    std::shared_ptr<Tree> tree_;
    GameObject* root_ = nullptr;
};

}  // namespace engine
