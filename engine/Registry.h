#pragma once
// The component registry: behaviours register their type name once, in their .cpp:
//   CLAIMDESK_COMPONENT(Door);
// so scene and template files can name them and clones can be made through their fields.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "Behaviour.h"
#include "Fields.h"
#include "GameObject.h"

namespace engine {

// Frame hooks a type declares itself; the scene's phases visit only the behaviours that have them.
enum ComponentHooks : uint8_t { kHookFixedUpdate = 1, kHookUpdate = 2, kHookLateUpdate = 4, kAllHooks = 7 };

// A hook counts as declared unless &T::Hook plainly names Behaviour's own (a hidden or overloaded
// one counts as declared, which only costs a visit).
#define CLAIMDESK_HOOK_BIT(T, HOOK, BIT)                                                  \
    [] {                                                                                  \
        if constexpr (requires { &T::HOOK; }) {                                           \
            return std::is_same_v<decltype(&T::HOOK), void (Behaviour::*)()> ? 0 : (BIT); \
        } else {                                                                          \
            return (BIT);                                                                 \
        }                                                                                 \
    }()

template <class T>
constexpr uint8_t HooksOf() {
    return static_cast<uint8_t>(CLAIMDESK_HOOK_BIT(T, FixedUpdate, kHookFixedUpdate) |
                                CLAIMDESK_HOOK_BIT(T, Update, kHookUpdate) |
                                CLAIMDESK_HOOK_BIT(T, LateUpdate, kHookLateUpdate));
}

struct ComponentType {
    std::string name;
    uint8_t hooks = kAllHooks;
    const TypeInfo* info = nullptr;
    std::function<std::unique_ptr<Behaviour>()> create;
    void* (*cast)(Behaviour*) = nullptr;  // Behaviour* -> pointer to the registered type
    const void* (*ccast)(const Behaviour*) = nullptr;
};

class ComponentRegistry {
  public:
    static void Register(ComponentType type, std::type_index index);
    static const ComponentType* Find(const std::string& name);
    static const ComponentType* Find(std::type_index index);
    static std::vector<std::string> Names();
};

template <class T>
struct ComponentRegistrar {
    explicit ComponentRegistrar(const char* name) {
        ComponentType t;
        t.name = name;
        t.info = &TypeInfoOf<T>();
        t.hooks = HooksOf<T>();
        t.create = [] { return std::make_unique<T>(); };
        t.cast = [](Behaviour* b) -> void* { return static_cast<T*>(b); };
        t.ccast = [](const Behaviour* b) -> const void* { return static_cast<const T*>(b); };
        ComponentRegistry::Register(std::move(t), typeid(T));
    }
};

#define CLAIMDESK_COMPONENT_NAMED(T, NAME)                                 \
    static const ::engine::ComponentRegistrar<T> claimdesk_registrar_##T { \
        NAME                                                               \
    }
#define CLAIMDESK_COMPONENT(T) CLAIMDESK_COMPONENT_NAMED(T, #T)

template <class T>
bool FieldCodec<Ref<T>>::Read(const Json& j, Ref<T>& v, BindContext& ctx, std::string& err) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return v = nullptr, true;
    if (!j.is_string()) return err = "expected an object path, got " + JsonTypeName(j), false;
    const std::string path = j.get<std::string>();
    GameObject* go = ctx.resolve ? ctx.resolve(path) : nullptr;
    if (!go) return err = "reference \"" + path + "\" does not resolve", false;
    if constexpr (std::is_same_v<T, GameObject>) {
        v = go;
    } else {
        T* c = go->GetComponent<T>();
        if (!c) return err = "object \"" + path + "\" has no component of the field's type", false;
        v = c;
    }
    return true;
}

template <class T>
Json FieldCodec<Ref<T>>::Write(const Ref<T>& v) {
    T* p = v.get();
    if (!p) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
        return p->Path();
    else
        return p->gameObject().Path();
}

}  // namespace engine
