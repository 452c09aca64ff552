/*
 * Builds each named template once as a detached tree, caches it by name, and clones its root into
 * the scene on request.
 */
#include "Prefab.h"

#include <unordered_map>

#include "Log.h"
#include "SceneManager.h"

namespace engine {

struct Prefab::Tree {
    std::vector<std::unique_ptr<GameObject>> objects;
};

namespace {
std::unordered_map<std::string, std::unique_ptr<Prefab>>& Cache() {
    static std::unordered_map<std::string, std::unique_ptr<Prefab>> c;
    return c;
}
}  // namespace

Prefab* Prefab::Find(const std::string& name) {
    auto& c = Cache();
    auto it = c.find(name);
    if (it != c.end()) return it->second.get();
    auto p = std::make_unique<Prefab>();
    p->name_ = name;
    p->tree_ = std::make_shared<Tree>();
    std::string err;
    p->root_ = SceneManager::BuildDetached(name, p->tree_->objects, err);
    if (!p->root_) {
        Log::Error("template '" + name + "': " + err);
        // A failed build is cached as null, so later calls return null without rebuilding or
        // logging again until ClearCache.
        c[name] = nullptr;
        return nullptr;
    }
    Prefab* raw = p.get();
    c[name] = std::move(p);
    return raw;
}

void Prefab::ClearCache() {
    // Destroys the cached prefabs, so pointers from earlier Find calls must not be used
    // afterwards.
    Cache().clear();
}

GameObject* Prefab::Instantiate(Vec3 position, float angle, Transform* parent) const {
    return SceneManager::Clone(*root_, parent, Placement{position, angle});
}

}  // namespace engine
