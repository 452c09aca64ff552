#include "game/publisher/MyHelper.h"

#include "engine/Host.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "game/publisher/MiApkBapXiang.h"
#include "game/publisher/OvtraEventByAndMgr.h"

namespace game {

engine::GameObject* MyHelper::CreateSurvivor(std::type_index type) {
    // The host addresses its answers to this name.
    const engine::ComponentType* t = engine::ComponentRegistry::Find(type);
    engine::GameObject* obj = engine::SceneManager::CreateObject(t ? t->name : "Publisher");
    engine::GameObject::DontDestroyOnLoad(obj);
    return obj;
}

engine::GameObject* MyHelper::FindChild(const engine::Transform& t, const std::string& name) {
    for (engine::GameObject* c : t.children())
        if (c && c->name == name) return c;
    for (engine::GameObject* c : t.children())
        if (engine::GameObject* found = c ? FindChild(c->transform(), name) : nullptr) return found;
    return nullptr;
}

void MyHelper::BaoXiangFunAPK(std::function<void()> action) {
    OvtraEventByAndMgr* gate = OvtraEventByAndMgr::Ins();
    // An answer already in (a host that replies at once, the desktop's) counts now, not a frame late.
    if (!gate->isOk) engine::Host::DeliverMessages();
    if (gate->isOk) {
        if (action) action();
        return;
    }
    engine::GameObject* box = engine::GameObject::Instantiate(kBoxTemplate);
    auto* gateKeeper = box ? box->GetComponent<MiApkBapXiang>() : nullptr;
    if (!gateKeeper) {
        // A box that cannot be shown must not stand between the player and the game.
        if (box) engine::GameObject::Destroy(box);
        if (action) action();
        return;
    }
    gateKeeper->ac = std::move(action);
}

}  // namespace game
