#pragma once
// Base of everything the scene owns, and the weak reference that turns null once its target is gone.
#include <memory>
#include <string>

namespace engine {

class Object {
  public:
    Object() : life_(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    // True once Destroy was called on it (it still exists until the end of the frame).
    bool IsDestroying() const { return destroying_; }
    const std::weak_ptr<char> LifeToken() const { return life_; }

  protected:
    friend class SceneManager;
    friend struct SceneInternals;
    friend class GameObject;
    bool destroying_ = false;

  private:
    std::shared_ptr<char> life_;
};

// A reference that reads as null after its target was deleted (not merely marked for destruction).
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = static_cast<const Object*>(p)->LifeToken();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}
    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> life_;
};

}  // namespace engine
