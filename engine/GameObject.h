#pragma once
// Scene objects: a name, tag, layer, active flag, a 2D transform with depth, and components.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "Math.h"
#include "Object.h"

namespace engine {

class Behaviour;
class GameObject;
struct ComponentType;

// Local pose relative to the parent; world pose derived on demand (no caching, no stale state).
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Vec3 localPosition{0, 0, 0};
    float localAngle = 0;  // degrees, counter-clockwise
    Vec3 localScale{1, 1, 1};

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;
    const std::vector<GameObject*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;  // nullptr when out of range
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();

    Vec3 position() const;  // world position (z is depth; larger is farther from the camera)
    void SetPosition(Vec3 world);
    float angle() const;  // world z angle in degrees
    void SetAngle(float worldDegrees);
    Vec2 lossyScale() const;                       // world scale (product of the chain)
    Vec3 TransformPoint(Vec3 local) const;         // local point -> world
    Vec3 InverseTransformPoint(Vec3 world) const;  // world point -> local
    Vec2 right() const { return Vec2{1, 0}.Rotated(angle()); }
    Vec2 up() const { return Vec2{0, 1}.Rotated(angle()); }
    void Translate(Vec3 delta) { SetPosition(position() + delta); }
    void Rotate(float degrees) { localAngle += degrees; }
    // Re-parents; keepWorld keeps the world pose. A null parent makes it a root.
    void SetParent(Transform* newParent, bool keepWorld = true);
    bool IsChildOf(const Transform* other) const;  // true for itself too

  private:
    friend class GameObject;
    friend class SceneManager;
    friend struct SceneInternals;
    GameObject& owner_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
};

class GameObject : public Object {
  public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // index into the layer table (engine/Layers.h)

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Calls OnEnable/OnDisable down the tree; deactivating stops the tree's routines and
    // delivers physics exits before it returns.
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Adds a component; Awake/OnEnable run at once when the object is active.
    template <class T>
    T* AddComponent();
    // By registered type name; nullptr (and an error line) when the name is unknown.
    Behaviour* AddComponent(const std::string& typeName);
    const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }

    // Child by path "A/B/C" below this object (inactive ones included); nullptr when absent.
    GameObject* FindChild(const std::string& path) const;
    std::string Path() const;  // "Root/Child/This"

    // Calls every component method exposed under that name; false when none has it.
    bool SendMessage(const std::string& method, const std::string& arg = {});
    bool BroadcastMessage(const std::string& method, const std::string& arg = {});

    // --- scene-wide helpers ---
    // First active object whose name (or "A/B" path) matches; nullptr when none.
    static GameObject* Find(const std::string& nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    // Safe from any hook, contact delivery included. At once: the object (children too) or component is
    // marked (IsDestroying, OnMarkedForDestroy) and update, physics and pointer hooks skip it; at the
    // end of the frame OnDisable and OnDestroy run and it is freed. delay > 0: game seconds, checked
    // at the end of each frame.
    static void Destroy(Object* obj, float delay = 0);
    static void Destroy(GameObject* obj, float delay = 0) { Destroy(static_cast<Object*>(obj), delay); }
    // A copy of a template (by name) or of a live object, with references inside the copy remapped.
    // Built whole with its fields copied, parented and placed at position and angle, then activated
    // inside the call: an active copy's Awake and OnEnable run before it returns and see the authored
    // fields and the final place, Start at the next start phase. A missing or
    // bad template logs an error and gives nullptr.
    static GameObject* Instantiate(const std::string& templateName, Vec3 position, float angle = 0,
                                   Transform* parent = nullptr);
    static GameObject* Instantiate(const std::string& templateName, Transform* parent = nullptr);
    static GameObject* Instantiate(const GameObject* original, Vec3 position, float angle = 0,
                                   Transform* parent = nullptr);
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    // Keeps a root object alive across scene loads.
    static void DontDestroyOnLoad(GameObject* obj);
    bool survivesSceneLoad() const { return dontDestroy_; }

    // Engine internals.
    void Attach(std::unique_ptr<Behaviour> c, const std::type_info& type);
    void Attach(std::unique_ptr<Behaviour> c, const ComponentType* type);
    int64_t creationIndex() const { return creationIndex_; }

  private:
    friend class SceneManager;
    friend struct SceneInternals;
    friend class Transform;
    friend class Behaviour;
    void ForEachInTree(const std::function<void(GameObject&)>& fn);
    // Recomputes the cached hierarchy flag after activeSelf_ or the parent changed, down the tree.
    void RefreshActiveInHierarchy();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Transform transform_{*this};
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // activeSelf_ of this object and every parent; kept by Refresh
    bool dontDestroy_ = false;
    int64_t creationIndex_ = 0;
    std::vector<std::unique_ptr<Behaviour>> components_;
};

}  // namespace engine

#include "GameObject.inl"
