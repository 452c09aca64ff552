/*
 * Stores component types by name and indexes them by C++ type; registration fills both tables, and
 * lookups return pointers into the name table or null.
 */
#include "Registry.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "Log.h"

namespace engine {
namespace {
struct Tables {
    std::map<std::string, ComponentType> byName;
    std::unordered_map<std::type_index, const ComponentType*> byType;
};
// Built on first use, since registrars run during static initialization, possibly before this
// file's own globals.
Tables& T() {
    static Tables t;
    return t;
}
}  // namespace

void ComponentRegistry::Register(ComponentType type, std::type_index index) {
    auto& t = T();
    if (t.byName.count(type.name)) {
        Log::Error("component type registered twice: " + type.name);
        return;
    }
    std::string name = type.name;
    auto [it, ok] = t.byName.emplace(name, std::move(type));
    // Map nodes stay put as entries are added, so this pointer stays valid.
    t.byType[index] = &it->second;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) {
    auto& t = T();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index index) {
    auto& t = T();
    auto it = t.byType.find(index);
    return it == t.byType.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [n, _] : T().byName) out.push_back(n);
    return out;
}

}  // namespace engine
