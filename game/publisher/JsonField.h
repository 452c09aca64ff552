#pragma once
// Reading one optional field of a JSON record: an absent or null key keeps the field's default; a
// value of the wrong type throws nlohmann::json::type_error.
#include <nlohmann/json.hpp>

namespace game {

template <class T>
void TakeJsonField(const nlohmann::json& record, const char* key, T& field) {
    if (auto it = record.find(key); it != record.end() && !it->is_null()) field = it->get<T>();
}

}  // namespace game
